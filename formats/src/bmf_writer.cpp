/*
 * Turns a font in memory into the bytes of a BMF file and replaces a named file with them.
 * EncodeFont first settles the palette count and the trimmed info text, since both the reserved
 * size and the written bytes depend on them, then writes header, palette, info, glyph count and
 * glyph records in that order. SaveFont passes the finished bytes to ReplaceFile.
 */
#include "bmf/bmf_writer.h"

#include <algorithm>

#include "bmf/bmf_reader.h"
#include "bmf_layout.h"

namespace bmf {
namespace {

// A font has at most 256 glyphs, so no save writes a file that a load refuses as too large.
static_assert(layout::kLargestFontSize <= kMaxFontFileSize);

std::size_t EncodedSize(const TBmfFont& font, unsigned paletteCount, std::size_t infoLength) {
    std::size_t size = layout::SizeBeforeRecords(paletteCount, infoLength);
    for (const TBmfGlyph& glyph : font.Glyphs) {
        // The same test as in EncodeFont's count and record loop, so all three agree on which
        // glyphs are in the file.
        if (IsWrittenGlyph(glyph)) size += layout::RecordSize(glyph.Width, glyph.Height);
    }
    return size;
}

}  // namespace

std::uint8_t PaletteCountToWrite(const TBmfFont& font) { return static_cast<std::uint8_t>(PaletteEntryCount(font)); }

std::vector<std::uint8_t> EncodeFont(const TBmfFont& font, std::string_view infoText) {
    const unsigned paletteCount = PaletteCountToWrite(font);
    const std::string_view info = infoText.substr(0, kMaxInfoLength);
    std::vector<std::uint8_t> bytes;
    layout::TLayoutWriter out(bytes, EncodedSize(font, paletteCount, info.size()));

    out.Header(kWrittenVersion, layout::HeaderBytesOf(font), {}, paletteCount);
    // Index 0 is the background and is not written: the first triple in the file is Palette[1].
    for (unsigned index = 1; index <= paletteCount; ++index) out.Triple(layout::NarrowTriple(font.Palette[index]));
    out.Info(info);
    out.GlyphCount(static_cast<std::size_t>(std::count_if(font.Glyphs.begin(), font.Glyphs.end(), IsWrittenGlyph)));
    for (int code = 0; code < kCodeCount; ++code) {
        if (IsWrittenGlyph(font.Glyphs[code])) out.Record(static_cast<std::uint8_t>(code), font.Glyphs[code]);
    }
    return bytes;
}

std::vector<std::uint8_t> EncodeFont(const TBmfFont& font) { return EncodeFont(font, font.InfoText); }

TReplaceResult SaveFont(const TBmfFont& font, std::string_view infoText, const std::string& fileName) {
    // An empty name fails before anything is encoded.
    if (fileName.empty()) return {TReplaceStep::Name, 0};
    return ReplaceFile(fileName, EncodeFont(font, infoText));
}

TReplaceResult SaveFont(const TBmfFont& font, const std::string& fileName) {
    return SaveFont(font, font.InfoText, fileName);
}

}  // namespace bmf
