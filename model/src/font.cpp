/*
 * Carries out the font model's own operations: resetting glyphs, reaching header bytes by field,
 * changing a glyph's box, counting palette entries and describing how two fonts differ. Pixels are
 * stored row by row, Width bytes to a row, so a glyph's box and its pixels have to change
 * together. The palette count combines the stored counts with a scan of the written glyphs. The
 * difference report passes one collector through header, palette and glyphs, so its limit covers
 * them all together.
 */
#include "bmf/font.h"

#include <algorithm>
#include <vector>

namespace bmf {

void TBmfFont::ClearGlyphs() {
    for (TBmfGlyph& glyph : Glyphs) {
        glyph = TBmfGlyph{};  // releases the buffer along with the record
    }
}

// ExtraAdvance is signed in the font but travels as its raw byte: -1 reads as 255, and SetHeader
// turns 255 back into -1. A value that matches no case reads as 0 and is ignored by SetHeader.
std::uint8_t TBmfFont::Header(THeaderField field) const {
    switch (field) {
        case THeaderField::HeaderByte5: return HeaderByte5;
        case THeaderField::HeaderByte6: return HeaderByte6;
        case THeaderField::HeaderByte7: return HeaderByte7;
        case THeaderField::ExtraAdvance: return static_cast<std::uint8_t>(ExtraAdvance);
        case THeaderField::HeaderByte9: return HeaderByte9;
        case THeaderField::ColorCount: return ColorCount;
        case THeaderField::HeaderByte11: return HeaderByte11;
    }
    return 0;
}

void TBmfFont::SetHeader(THeaderField field, std::uint8_t value) {
    switch (field) {
        case THeaderField::HeaderByte5: HeaderByte5 = value; break;
        case THeaderField::HeaderByte6: HeaderByte6 = value; break;
        case THeaderField::HeaderByte7: HeaderByte7 = value; break;
        case THeaderField::ExtraAdvance: ExtraAdvance = static_cast<std::int8_t>(value); break;
        case THeaderField::HeaderByte9: HeaderByte9 = value; break;
        case THeaderField::ColorCount: ColorCount = value; break;
        case THeaderField::HeaderByte11: HeaderByte11 = value; break;
    }
}

// Keeps the top left of the picture and leaves offsets and advance alone. From 3 x 2 to 5 x 1, the
// first row keeps its three pixels and gains two zeros, and the second row is dropped.
void TBmfGlyph::Resize(std::uint8_t width, std::uint8_t height) {
    if (width == Width && height == Height) return;
    std::vector<std::uint8_t> resized(std::size_t{width} * height, 0);
    const int keptWidth = std::min<int>(width, Width);
    const int keptHeight = std::min<int>(height, Height);
    for (int y = 0; y < keptHeight; ++y) {
        const std::uint8_t* from = Pixels.data() + static_cast<std::size_t>(y) * Width;
        std::copy_n(from, keptWidth, resized.begin() + static_cast<std::ptrdiff_t>(y) * width);
    }
    // The box changes only after the copy, because the loop steps through the old rows by the old
    // Width.
    Width = width;
    Height = height;
    Pixels = TGlyphPixels(std::move(resized));
}

// The caller passes width * height bytes; the size is not checked here, and Resize later finds its
// rows by it.
void TBmfGlyph::SetBox(std::uint8_t width, std::uint8_t height, TGlyphPixels pixels) {
    Width = width;
    Height = height;
    Pixels = std::move(pixels);
}

// A glyph without pixels gives 0, the same as one that holds only background.
std::uint8_t HighestPaletteIndex(const TBmfGlyph& glyph) {
    // A plain max reduction, which the compiler vectorises: loads scan every pixel.
    std::uint8_t highest = 0;
    for (std::uint8_t index : glyph.Pixels) highest = index > highest ? index : highest;
    return highest;
}

// Offsets do not count: a glyph with nothing but offsets is not written, while an empty box with
// an advance, such as a space, is.
bool IsWrittenGlyph(const TBmfGlyph& glyph) { return glyph.Width != 0 || glyph.Height != 0 || glyph.Advance != 0; }

// The largest of three figures, at most kMost: the stored palette count, ColorCount - 1 and the
// highest index a written glyph uses. With PaletteCount 10, ColorCount 16 and a pixel of index 20,
// the count goes from 10 to 15 to 20.
unsigned PaletteEntryCount(const TBmfFont& font) {
    constexpr unsigned kMost = kPaletteSize - 1;
    unsigned count = std::min(font.PaletteCount, kMost);
    // ColorCount 0 is skipped because 0 - 1u would wrap to a huge unsigned number and win the max.
    if (font.ColorCount > 0) count = std::max<unsigned>(count, font.ColorCount - 1u);
    for (const TBmfGlyph& glyph : font.Glyphs) {
        if (count == kMost) break;  // no index is higher: the rest need no scan
        if (IsWrittenGlyph(glyph)) count = std::max<unsigned>(count, HighestPaletteIndex(glyph));
    }
    return count;
}

namespace {

// Collects difference lines up to a limit.
class TDifferences {
public:
    explicit TDifferences(std::size_t limit) : Limit_(limit) {}

    template <typename T>
    void Compare(const std::string& what, const T& a, const T& b) {
        // Differences past the limit are dropped without a mark, so a limit of 0 gives an empty
        // text even for fonts that differ.
        if (a == b || Count_ >= Limit_) return;
        ++Count_;
        Text_ += what + ": " + std::to_string(a) + ", " + std::to_string(b) + "\n";
    }
    void Note(const std::string& line) {
        if (Count_ >= Limit_) return;
        ++Count_;
        Text_ += line + "\n";
    }
    std::string Text() const { return Text_; }

private:
    std::size_t Limit_;
    std::size_t Count_ = 0;
    std::string Text_;
};

void CompareGlyph(TDifferences& out, int code, const TBmfGlyph& a, const TBmfGlyph& b) {
    const std::string name = "glyph " + std::to_string(code);
    out.Compare(name + " Width", int{a.Width}, int{b.Width});
    out.Compare(name + " Height", int{a.Height}, int{b.Height});
    out.Compare(name + " OffsetX", int{a.OffsetX}, int{b.OffsetX});
    out.Compare(name + " OffsetY", int{a.OffsetY}, int{b.OffsetY});
    out.Compare(name + " Advance", int{a.Advance}, int{b.Advance});
    if (a.Pixels == b.Pixels) return;
    // Only the shared length is compared, so that neither buffer is read past its end. When the
    // shorter one matches throughout, the position reported is its size: 4 and 6 bytes with the
    // same first four differ from byte 4.
    const std::size_t shared = std::min(a.Pixels.size(), b.Pixels.size());
    const auto at = static_cast<std::size_t>(
        std::mismatch(a.Pixels.begin(), a.Pixels.begin() + shared, b.Pixels.begin()).first - a.Pixels.begin());
    out.Note(name + " pixels differ from byte " + std::to_string(at) + " (" + std::to_string(a.Pixels.size()) +
             " and " + std::to_string(b.Pixels.size()) + " bytes)");
}

}  // namespace

std::string FontDifference(const TBmfFont& a, const TBmfFont& b, std::size_t limit) {
    TDifferences out(limit);
    out.Compare("ColorCount", int{a.ColorCount}, int{b.ColorCount});
    out.Compare("HeaderByte5", int{a.HeaderByte5}, int{b.HeaderByte5});
    out.Compare("HeaderByte6", int{a.HeaderByte6}, int{b.HeaderByte6});
    out.Compare("HeaderByte7", int{a.HeaderByte7}, int{b.HeaderByte7});
    out.Compare("ExtraAdvance", int{a.ExtraAdvance}, int{b.ExtraAdvance});
    out.Compare("HeaderByte9", int{a.HeaderByte9}, int{b.HeaderByte9});
    out.Compare("HeaderByte11", int{a.HeaderByte11}, int{b.HeaderByte11});
    out.Compare("PaletteCount", a.PaletteCount, b.PaletteCount);
    if (a.InfoText != b.InfoText) out.Note("InfoText: \"" + a.InfoText + "\", \"" + b.InfoText + "\"");
    for (int index = 0; index < kPaletteSize; ++index) {
        const TPaletteEntry& x = a.Palette[index];
        const TPaletteEntry& y = b.Palette[index];
        if (x == y) continue;
        out.Compare("palette " + std::to_string(index), a.PaletteColor(static_cast<std::uint8_t>(index)),
                    b.PaletteColor(static_cast<std::uint8_t>(index)));
    }
    // Glyphs come last, so under a small limit the header and palette lines can use up the room
    // before any glyph is reported.
    for (int code = 0; code < kCodeCount; ++code) CompareGlyph(out, code, a.Glyphs[code], b.Glyphs[code]);
    return out.Text();
}

}  // namespace bmf
