// The BDF reader on arbitrary text, with and without dropping glyphs that do not fit: it
// must never crash, and a font it reads must come back from the writer's BDF with every
// glyph a save writes, its header bytes and the info text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "bmf/bdf_reader.h"
#include "bmf/bdf_writer.h"
#include "bmf/bmf_writer.h"

namespace {

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

void CheckRoundTrip(const bmf::TBdfRead& first) {
    const bmf::TBdfRead second = bmf::ReadBdf(bmf::WriteBdf(first.Font, "fuzz").Text);
    Check(second.Ok() && second.Warnings.empty());
    Check(second.Font.InfoText == first.Font.InfoText);
    const bmf::TBmfFont& a = first.Font;
    const bmf::TBmfFont& b = second.Font;
    Check(a.ExtraAdvance == b.ExtraAdvance && a.ColorCount == b.ColorCount && a.HeaderByte5 == b.HeaderByte5 &&
          a.HeaderByte6 == b.HeaderByte6 && a.HeaderByte7 == b.HeaderByte7 && a.HeaderByte9 == b.HeaderByte9 &&
          a.HeaderByte11 == b.HeaderByte11);
    for (int code = 0; code < bmf::kCodeCount; ++code) {
        const bmf::TBmfGlyph& x = a.Glyphs[code];
        const bmf::TBmfGlyph& y = b.Glyphs[code];
        if (!bmf::IsWrittenGlyph(x)) {
            Check(y.IsEmpty() && y.Advance == 0);
            continue;
        }
        Check(x.Width == y.Width && x.Height == y.Height && x.OffsetX == y.OffsetX && x.OffsetY == y.OffsetY &&
              x.Advance == y.Advance && x.Pixels == y.Pixels);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const bool force : {false, true}) {
        const bmf::TBdfRead read = bmf::ReadBdf(text, {std::nullopt, force});
        if (!read.Ok()) {
            Check(!read.Message().empty() && (!force || !read.Error->GlyphDoesNotFit));
            continue;
        }
        (void)bmf::EncodeFont(read.Font);
        CheckRoundTrip(read);
    }
    return 0;
}
