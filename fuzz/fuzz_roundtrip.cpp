// Decode, encode, decode again: the second font must equal the first in everything the
// format keeps, and a file the writer made must read back without a single oddity.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "bmf/bmf_reader.h"
#include "bmf/bmf_writer.h"

namespace {

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

// What a palette value becomes after the writer narrows it to 6 bits and the reader widens it.
std::uint8_t ThroughFile(std::uint8_t value) { return static_cast<std::uint8_t>((value >> 2) * 4 + 3); }

void CheckHeader(const bmf::TBmfFont& first, const bmf::TBmfFont& second) {
    Check(second.HeaderByte5 == first.HeaderByte5);
    Check(second.HeaderByte6 == first.HeaderByte6);
    Check(second.HeaderByte7 == first.HeaderByte7);
    Check(second.ExtraAdvance == first.ExtraAdvance);
    Check(second.HeaderByte9 == first.HeaderByte9);
    Check(second.ColorCount == first.ColorCount);
    Check(second.HeaderByte11 == first.HeaderByte11);
}

void CheckPalette(const bmf::TBmfFont& first, const bmf::TBmfFont& second, unsigned written) {
    for (unsigned index = 1; index <= written; ++index) {
        const bmf::TPaletteEntry& before = first.Palette[index];
        const bmf::TPaletteEntry& after = second.Palette[index];
        Check(after.Red == ThroughFile(before.Red));
        Check(after.Green == ThroughFile(before.Green));
        Check(after.Blue == ThroughFile(before.Blue));
    }
}

// Written glyphs come back whole; the others (no size, no advance) come back empty.
void CheckGlyphs(const bmf::TBmfFont& first, const bmf::TBmfFont& second) {
    for (int code = 0; code < bmf::kCodeCount; ++code) {
        const bmf::TBmfGlyph& before = first.Glyphs[code];
        const bmf::TBmfGlyph& after = second.Glyphs[code];
        if (!bmf::IsWrittenGlyph(before)) {
            Check(after.Width == 0 && after.Height == 0 && after.Advance == 0);
            Check(after.OffsetX == 0 && after.OffsetY == 0 && after.Pixels.empty());
            continue;
        }
        Check(after.Width == before.Width && after.Height == before.Height);
        Check(after.OffsetX == before.OffsetX && after.OffsetY == before.OffsetY);
        Check(after.Advance == before.Advance);
        Check(after.Pixels == before.Pixels);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    bmf::TBmfFont first;
    bmf::DecodeFont(first, std::span(data, size));
    const std::vector<std::uint8_t> file = bmf::EncodeFont(first);

    bmf::TBmfFont second;
    const bmf::TDecodeReport secondReport = bmf::DecodeFont(second, file);
    Check(secondReport.Clean());
    Check(secondReport.Version == bmf::kWrittenVersion);
    Check(secondReport.PaletteCount == bmf::PaletteCountToWrite(first));
    Check(second.InfoText == first.InfoText.substr(0, 255));
    Check(second.PaletteCount == secondReport.PaletteCount);
    CheckHeader(first, second);
    CheckPalette(first, second, secondReport.PaletteCount);
    CheckGlyphs(first, second);
    // Once through the writer, the file is a fixed point.
    Check(bmf::EncodeFont(second) == file);
    return 0;
}
