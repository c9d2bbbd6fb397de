// The PSF reader on arbitrary bytes: it must never crash, and a font it reads must come
// back from the PSF2 writer, whose cell is then the file's, with the same glyphs.
#include <cstddef>
#include <cstdint>
#include <span>

#include "bmf/psf_font.h"

namespace {

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const bmf::TFontRead first = bmf::ReadPsf(std::span<const std::uint8_t>(data, size));
    if (!first.Ok()) return 0;
    const bmf::TOutcome<bmf::TPsfWrite> written = bmf::WritePsf(first.Font);
    if (!written.Ok()) return 0;  // no glyph, or a cell past 32x32
    const bmf::TFontRead second = bmf::ReadPsf(written.Value->Bytes);
    Check(second.Ok());
    for (int code = 0; code < bmf::kCodeCount; ++code) {
        const bmf::TBmfGlyph& a = first.Font.Glyphs[code];
        const bmf::TBmfGlyph& b = second.Font.Glyphs[code];
        if (!bmf::IsWrittenGlyph(a)) continue;
        Check(a == b);
    }
    return 0;
}
