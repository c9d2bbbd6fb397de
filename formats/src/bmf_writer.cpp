#include "bmf/bmf_writer.h"

#include <algorithm>
#include <initializer_list>

#include "bmf/bmf_reader.h"
#include "bmf_layout.h"

namespace bmf {
namespace {

// A font has at most 256 glyphs, so no save writes a file that a load refuses as too large.
static_assert(layout::kLargestFontSize <= kMaxFontFileSize);

// An 8-bit palette value back to the file's 6-bit intensity: 3 -> 0, 255 -> 63 (docs/format.md, section 2).
std::uint8_t NarrowIntensity(std::uint8_t value) { return static_cast<std::uint8_t>(value >> 2); }

std::size_t PixelCount(const TBmfGlyph& glyph) { return std::size_t{glyph.Width} * glyph.Height; }

std::size_t EncodedSize(const TBmfFont& font, unsigned paletteCount, std::size_t infoLength) {
    std::size_t size = layout::SizeBeforeRecords(paletteCount, infoLength);
    for (const TBmfGlyph& glyph : font.Glyphs) {
        if (IsWrittenGlyph(glyph)) size += layout::RecordSize(glyph.Width, glyph.Height);
    }
    return size;
}

// Appends to a buffer reserved beforehand by EncodedSize: one pass over the bytes, with no
// zero-filling first and no reallocation.
class TByteWriter {
public:
    explicit TByteWriter(std::vector<std::uint8_t>& out) : Out_(out) {}
    void Put(const std::uint8_t* data, std::size_t size) { Out_.insert(Out_.end(), data, data + size); }
    // Byte by byte: a few bytes at a time, and a range insert of them here draws a false
    // -Wstringop-overflow from GCC 12 at -O3.
    void Put(std::initializer_list<std::uint8_t> bytes) {
        for (std::uint8_t byte : bytes) Out_.push_back(byte);
    }
    void Zeros(std::size_t size) { Out_.resize(Out_.size() + size, 0); }

private:
    std::vector<std::uint8_t>& Out_;
};

}  // namespace

bool IsWrittenGlyph(const TBmfGlyph& glyph) {
    return glyph.Width != 0 || glyph.Height != 0 || glyph.Advance != 0;
}

std::uint8_t PaletteCountToWrite(const TBmfFont& font) {
    std::uint8_t count = font.ColorCount > 0 ? static_cast<std::uint8_t>(font.ColorCount - 1) : 0;
    for (const TBmfGlyph& glyph : font.Glyphs) {
        if (count == kPaletteSize - 1) break;  // no index is higher: the rest need no scan
        if (IsWrittenGlyph(glyph)) count = std::max(count, HighestPaletteIndex(glyph));
    }
    return count;
}

std::vector<std::uint8_t> EncodeFont(const TBmfFont& font, std::string_view infoText) {
    const unsigned paletteCount = PaletteCountToWrite(font);
    const std::size_t infoLength = std::min(infoText.size(), kMaxInfoLength);
    std::vector<std::uint8_t> bytes;
    bytes.reserve(EncodedSize(font, paletteCount, infoLength));
    TByteWriter out(bytes);

    out.Put(layout::kSignature.data(), layout::kSignatureSize);
    out.Put({kWrittenVersion, font.HeaderByte5, font.HeaderByte6, font.HeaderByte7,
             static_cast<std::uint8_t>(font.ExtraAdvance), font.HeaderByte9, font.ColorCount, font.HeaderByte11,
             0, 0, 0, 0, static_cast<std::uint8_t>(paletteCount)});
    for (unsigned index = 1; index <= paletteCount; ++index) {
        const TPaletteEntry& entry = font.Palette[index];
        out.Put({NarrowIntensity(entry.Red), NarrowIntensity(entry.Green), NarrowIntensity(entry.Blue)});
    }

    out.Put({static_cast<std::uint8_t>(infoLength)});
    out.Put(reinterpret_cast<const std::uint8_t*>(infoText.data()), infoLength);

    const auto glyphCount = static_cast<unsigned>(std::count_if(font.Glyphs.begin(), font.Glyphs.end(), IsWrittenGlyph));
    out.Put({static_cast<std::uint8_t>(glyphCount & 0xFF), static_cast<std::uint8_t>(glyphCount >> 8)});
    for (int code = 0; code < kCodeCount; ++code) {
        const TBmfGlyph& glyph = font.Glyphs[code];
        if (!IsWrittenGlyph(glyph)) continue;
        out.Put({static_cast<std::uint8_t>(code), glyph.Width, glyph.Height, static_cast<std::uint8_t>(glyph.OffsetX),
                 static_cast<std::uint8_t>(glyph.OffsetY), static_cast<std::uint8_t>(glyph.Advance)});
        // Exactly Width * Height bytes, whatever the buffer holds, so the record stays
        // readable; missing pixels are index 0.
        const std::size_t pixelCount = PixelCount(glyph);
        out.Put(glyph.Pixels.data(), std::min(pixelCount, glyph.Pixels.size()));
        out.Zeros(pixelCount - std::min(pixelCount, glyph.Pixels.size()));
    }
    return bytes;
}

TReplaceResult SaveFont(const TBmfFont& font, std::string_view infoText, const std::string& fileName) {
    if (fileName.empty()) return {TReplaceStep::Name, 0};
    return ReplaceFile(fileName, EncodeFont(font, infoText));
}

}  // namespace bmf
