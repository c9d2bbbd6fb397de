/*
 * Carries glyphs between fonts as a clip that holds the glyphs and the colours of the palette
 * indices they use. A clip is made from whole glyphs or one pixel block, written to bytes, read
 * back with every field checked, and pasted as an edit. Pasting first maps the clip's colours to
 * the target font's palette and then rewrites the pixels through that map, counting those that got
 * only a near colour. The paste functions return an edit or a refusal and do not change the font.
 * Glyphs and colours in a clip are kept in ascending order, which the decoder insists on.
 */
#include "bmf/glyph_clipboard.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace bmf {
namespace {

constexpr std::string_view kSignature = "BMFZGLYF";
constexpr std::size_t kRecordHead = 6;  // code, Width, Height, OffsetX, OffsetY, Advance

// The colours of the indices the glyphs use, in index order.
std::vector<TClipColor> ColorsUsed(const TBmfFont& font, const std::vector<TClipGlyph>& glyphs) {
    std::array<bool, kPaletteSize> used{};
    for (const TClipGlyph& glyph : glyphs) {
        for (const std::uint8_t pixel : glyph.Glyph.Pixels) used[pixel] = true;
    }
    std::vector<TClipColor> colors;
    // Index 0 is left out because it gets no colour record; the decoder accepts it in pixels
    // without one. That leaves at most 255 colours, which fit the single count byte.
    for (int index = 1; index < kPaletteSize; ++index) {
        if (used[index]) colors.push_back({static_cast<std::uint8_t>(index), font.Palette[index]});
    }
    return colors;
}

// Reads the bytes front to back, never past the end.
class TReader {
public:
    explicit TReader(std::span<const std::uint8_t> bytes) : Bytes_(bytes) {}
    // At_ must not exceed the size, or this unsigned subtraction would wrap. Byte and Take do no
    // check of their own, so each read has to be covered by a Has call first.
    bool Has(std::size_t count) const { return Bytes_.size() - At_ >= count; }
    std::uint8_t Byte() { return Bytes_[At_++]; }
    std::span<const std::uint8_t> Take(std::size_t count) {
        const std::span<const std::uint8_t> taken = Bytes_.subspan(At_, count);
        At_ += count;
        return taken;
    }
    std::size_t Left() const { return Bytes_.size() - At_; }

private:
    std::span<const std::uint8_t> Bytes_;
    std::size_t At_ = 0;
};

TClipRead Fail(std::string error) { return {{}, std::move(error)}; }

std::string Code(std::uint8_t code) { return "glyph " + std::to_string(code); }

// The index of the entry 1..count nearest to `color`, exact matches first (see the header).
std::uint8_t Nearest(const TBmfFont& font, unsigned count, std::uint8_t own, const TPaletteEntry& color, bool& exact) {
    exact = true;
    // The same index wins before the search, so pasting back into an unchanged palette keeps pixel
    // indices even where an earlier entry has the same colour.
    if (own >= 1 && own <= count && font.Palette[own] == color) return own;
    long best = std::numeric_limits<long>::max();
    std::uint8_t nearest = 1;
    for (unsigned index = 1; index <= count; ++index) {
        const TPaletteEntry& entry = font.Palette[index];
        const long red = long{entry.Red} - color.Red;
        const long green = long{entry.Green} - color.Green;
        const long blue = long{entry.Blue} - color.Blue;
        const long distance = red * red + green * green + blue * blue;
        // Distance is the sum of squared channel differences: (10, 0, 0) against (13, 4, 0) gives
        // 9 + 16 = 25. The strict comparison lets the lowest index win a tie.
        if (distance < best) {
            best = distance;
            nearest = static_cast<std::uint8_t>(index);
        }
    }
    exact = best == 0;
    return nearest;
}

// The glyph's pixels through the map, counting those of approximated colours.
TBmfGlyph InFont(const TBmfGlyph& glyph, const TColorMatch& match, std::size_t& approximated) {
    TBmfGlyph mapped = glyph;
    for (std::uint8_t& pixel : mapped.Pixels) {
        // This counts pixels, not colours, and has to look up the clip's index before the next
        // line replaces it with the font's.
        approximated += match.Approximated[pixel] ? 1 : 0;
        pixel = match.Map[pixel];
    }
    return mapped;
}

}  // namespace

TGlyphClip CopyGlyphs(const TBmfFont& font, std::span<const std::uint8_t> codes) {
    // Marking codes in a table sorts them and drops repeats: 66, 65, 66 is copied as 65, 66.
    std::array<bool, kCodeCount> chosen{};
    for (const std::uint8_t code : codes) chosen[code] = true;
    TGlyphClip clip;
    for (int code = 0; code < kCodeCount; ++code) {
        if (chosen[code] && IsWrittenGlyph(font.Glyphs[code])) {
            clip.Glyphs.push_back({static_cast<std::uint8_t>(code), font.Glyphs[code]});
        }
    }
    clip.Colors = ColorsUsed(font, clip.Glyphs);
    return clip;
}

TGlyphClip BlockClip(const TBmfFont& font, std::uint8_t code, const TPixelBlock& block) {
    TGlyphClip clip;
    if (block.IsEmpty()) return clip;
    TBmfGlyph glyph;
    // The casts keep only eight bits, so the block's sides must lie in 0..255 and its left and top
    // in -128..127.
    glyph.SetBox(static_cast<std::uint8_t>(block.Area.Width), static_cast<std::uint8_t>(block.Area.Height),
                 TGlyphPixels(block.Pixels));
    glyph.OffsetX = static_cast<std::int8_t>(block.Area.Left);
    glyph.OffsetY = static_cast<std::int8_t>(block.Area.Top);
    clip.Glyphs.push_back({code, std::move(glyph)});
    clip.Colors = ColorsUsed(font, clip.Glyphs);
    return clip;
}

std::vector<std::uint8_t> EncodeGlyphClip(const TGlyphClip& clip) {
    std::vector<std::uint8_t> bytes(kSignature.begin(), kSignature.end());
    bytes.push_back(kGlyphClipVersion);
    bytes.push_back(static_cast<std::uint8_t>(clip.Colors.size()));
    for (const TClipColor& color : clip.Colors) {
        bytes.insert(bytes.end(), {color.Index, color.Color.Red, color.Color.Green, color.Color.Blue});
    }
    // The count takes two bytes, low byte first, since a full font has 256 glyphs: that is written
    // as 0 and then 1.
    bytes.push_back(static_cast<std::uint8_t>(clip.Glyphs.size() & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(clip.Glyphs.size() >> 8));
    for (const TClipGlyph& glyph : clip.Glyphs) {
        const TBmfGlyph& g = glyph.Glyph;
        bytes.insert(bytes.end(), {glyph.Code, g.Width, g.Height, static_cast<std::uint8_t>(g.OffsetX),
                                   static_cast<std::uint8_t>(g.OffsetY), static_cast<std::uint8_t>(g.Advance)});
        // No pixel count is written; the decoder works it out as width times height, so Pixels
        // must hold exactly that many bytes.
        bytes.insert(bytes.end(), g.Pixels.begin(), g.Pixels.end());
    }
    return bytes;
}

TClipRead DecodeGlyphClip(std::span<const std::uint8_t> bytes) {
    TReader in(bytes);
    // The length test comes first because std::equal would read past the end of shorter data.
    if (!in.Has(kSignature.size()) || !std::equal(kSignature.begin(), kSignature.end(), bytes.begin())) {
        return Fail("not glyphs copied by bmf_zarn: the data does not begin with their signature");
    }
    in.Take(kSignature.size());
    if (!in.Has(1)) return Fail("the glyph data ends before its version");
    const std::uint8_t version = in.Byte();
    if (version != kGlyphClipVersion) {
        return Fail("glyph data of version " + std::to_string(version) + "; this program reads version " +
                    std::to_string(kGlyphClipVersion));
    }
    TClipRead read;
    std::array<bool, kPaletteSize> known{};
    known[0] = true;
    if (!in.Has(1)) return Fail("the glyph data ends before its colours");
    const std::size_t colors = in.Byte();
    for (std::size_t n = 0; n < colors; ++n) {
        if (!in.Has(4)) return Fail("the glyph data ends inside its colours");
        const std::uint8_t index = in.Byte();
        const std::uint8_t red = in.Byte();
        const std::uint8_t green = in.Byte();
        const std::uint8_t blue = in.Byte();
        // Requiring each index to be above the last rules out duplicates as well as disorder, and
        // 0 is refused because it carries no colour.
        if (index == 0 || (!read.Clip.Colors.empty() && index <= read.Clip.Colors.back().Index)) {
            return Fail("the glyph data's colour " + std::to_string(n + 1) + " has index " + std::to_string(index) +
                        ", not above the one before or 0");
        }
        known[index] = true;
        read.Clip.Colors.push_back({index, {red, green, blue}});
    }
    if (!in.Has(2)) return Fail("the glyph data ends before its glyph count");
    // The low byte is read in a statement of its own because C++ does not fix the order in which
    // the two operands of | are evaluated.
    const std::size_t low = in.Byte();
    const std::size_t glyphs = low | (std::size_t{in.Byte()} << 8);
    if (glyphs > kCodeCount) return Fail("the glyph data counts " + std::to_string(glyphs) + " glyphs, more than 256");
    for (std::size_t n = 0; n < glyphs; ++n) {
        if (!in.Has(kRecordHead))
            return Fail("the glyph data ends inside glyph record " + std::to_string(n + 1) + " of " +
                        std::to_string(glyphs));
        TClipGlyph glyph;
        glyph.Code = in.Byte();
        const std::uint8_t width = in.Byte();
        const std::uint8_t height = in.Byte();
        glyph.Glyph.OffsetX = static_cast<std::int8_t>(in.Byte());
        glyph.Glyph.OffsetY = static_cast<std::int8_t>(in.Byte());
        glyph.Glyph.Advance = static_cast<std::int8_t>(in.Byte());
        if (!read.Clip.Glyphs.empty() && glyph.Code <= read.Clip.Glyphs.back().Code) {
            return Fail("the glyph data's " + Code(glyph.Code) + " follows " + Code(read.Clip.Glyphs.back().Code) +
                        "; codes must ascend");
        }
        const std::size_t size = std::size_t{width} * height;
        // The size is at most 255 * 255 = 65025 bytes, and it is tested against the remaining data
        // before any pixels are copied.
        if (!in.Has(size)) return Fail("the glyph data ends inside " + Code(glyph.Code));
        const std::span<const std::uint8_t> pixels = in.Take(size);
        for (const std::uint8_t pixel : pixels) {
            // After this check each nonzero pixel has a colour record, so MatchClipColors sets a
            // map entry for every such index.
            if (!known[pixel]) {
                return Fail("the glyph data's " + Code(glyph.Code) + " uses index " + std::to_string(pixel) +
                            ", which has no colour");
            }
        }
        glyph.Glyph.SetBox(width, height, TGlyphPixels(pixels.begin(), pixels.end()));
        read.Clip.Glyphs.push_back(std::move(glyph));
    }
    if (in.Left() > 0) {
        return Fail(std::to_string(in.Left()) + (in.Left() == 1 ? " byte" : " bytes") +
                    " after the glyph data's last glyph");
    }
    return read;
}

TColorMatch MatchClipColors(const TBmfFont& font, const TGlyphClip& clip) {
    TColorMatch match;
    const unsigned count = PaletteEntryCount(font);
    // A clip without colours passes even when the palette is empty, because its pixels use only
    // index 0 and need no match. With colours, the refusal also keeps Nearest from returning entry
    // 1 of an empty palette.
    if (count == 0 && !clip.Colors.empty()) {
        match.Refusal = "the font has no palette entry to draw the glyphs with";
        return match;
    }
    for (const TClipColor& color : clip.Colors) {
        bool exact = true;
        match.Map[color.Index] = Nearest(font, count, color.Index, color.Color, exact);
        match.Approximated[color.Index] = !exact;
    }
    return match;
}

TClipPaste PasteGlyphs(const TBmfFont& font, const TGlyphClip& clip, std::uint8_t firstCode) {
    TClipPaste paste;
    if (clip.Glyphs.empty()) {
        paste.Result = {TGlyphsEdit{}};
        return paste;
    }
    const int first = clip.Glyphs.front().Code;
    // The spacing between codes is kept: a clip of 65 and 67 pasted at 97 ends at 99. A paste that
    // would run past 255 is refused whole rather than cut.
    const int last = firstCode + clip.Glyphs.back().Code - first;
    if (last >= kCodeCount) {
        paste.Result = TEditResult::Refuse("the glyphs would go past code 255");
        return paste;
    }
    const TColorMatch match = MatchClipColors(font, clip);
    if (!match.Refusal.empty()) {
        paste.Result = TEditResult::Refuse(match.Refusal);
        return paste;
    }
    TGlyphsEdit edit;
    edit.First = firstCode;
    edit.Before.assign(font.Glyphs.begin() + firstCode, font.Glyphs.begin() + last + 1);
    // Starting from the font's own glyphs leaves codes in the clip's gaps unchanged. In the
    // example of 65 and 67 pasted at 97, slots 0 and 2 are replaced and code 98 keeps its glyph.
    edit.After = edit.Before;
    for (const TClipGlyph& glyph : clip.Glyphs) {
        edit.After[glyph.Code - first] = InFont(glyph.Glyph, match, paste.Approximated);
    }
    paste.Result = {std::move(edit)};
    return paste;
}

TClipPaste PasteClipBlock(const TBmfFont& font, std::uint8_t code, const TGlyphClip& clip, TFontPoint at) {
    TClipPaste paste;
    if (clip.Glyphs.empty()) {
        // An empty clip gives an edit that replaces the glyph with itself, which IsNoChange can
        // recognise.
        paste.Result = {ReplaceGlyph(font, code, font.Glyphs[code])};
        return paste;
    }
    const TColorMatch match = MatchClipColors(font, clip);
    if (!match.Refusal.empty()) {
        paste.Result = TEditResult::Refuse(match.Refusal);
        return paste;
    }
    const TBmfGlyph glyph = InFont(clip.Glyphs.front().Glyph, match, paste.Approximated);
    // Only the clip's first glyph is pasted, and `at` takes the place of its own offsets.
    const TPixelBlock block{{at.X, at.Y, glyph.Width, glyph.Height}, {glyph.Pixels.begin(), glyph.Pixels.end()}};
    paste.Result = PasteBlock(font, code, block, at);
    // The pixels were counted before PasteBlock could refuse, so the count is cleared when nothing
    // will be pasted.
    if (paste.Result.Refused()) paste.Approximated = 0;
    return paste;
}

TClipImage ClipImage(const TGlyphClip& clip) {
    TClipImage image;
    for (const TClipColor& color : clip.Colors) image.Palette[color.Index] = color.Color;
    int top = 0, bottom = 0;
    bool any = false;
    for (const TClipGlyph& glyph : clip.Glyphs) {
        const TBmfGlyph& g = glyph.Glyph;
        if (g.PixelCount() == 0) continue;
        // The first pass measures the image, with one blank column between glyphs: widths 5 and 7
        // give 5 + 1 + 7 = 13. Glyphs without pixels take no room, and both passes must skip the
        // same ones.
        image.Width += (any ? 1 : 0) + g.Width;
        top = any ? std::min(top, int{g.OffsetY}) : g.OffsetY;
        bottom = any ? std::max(bottom, g.OffsetY + g.Height) : g.OffsetY + g.Height;
        any = true;
    }
    if (!any) return image;
    image.Height = bottom - top;
    image.Pixels.assign(static_cast<std::size_t>(image.Width) * image.Height, 0);
    int left = 0;
    for (const TClipGlyph& glyph : clip.Glyphs) {
        const TBmfGlyph& g = glyph.Glyph;
        if (g.PixelCount() == 0) continue;
        for (int row = 0; row < g.Height; ++row) {
            // Rows are lined up by OffsetY, so glyphs keep their height relative to each other.
            // With tops at -10 and -7, the second glyph starts three rows down.
            const std::size_t at = static_cast<std::size_t>(g.OffsetY - top + row) * image.Width + left;
            std::copy_n(g.Pixels.data() + static_cast<std::size_t>(row) * g.Width, g.Width,
                        image.Pixels.begin() + static_cast<std::ptrdiff_t>(at));
        }
        left += g.Width + 1;
    }
    return image;
}

}  // namespace bmf
