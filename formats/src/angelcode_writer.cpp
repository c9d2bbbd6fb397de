/*
 * Turns a bitmap font into a text descriptor and one RGBA texture page. The export collects the
 * codes to write and sets apart those with pixels, which alone decide the base and line height and
 * get a place on the page. These glyphs are packed into a page with power-of-two sides and
 * painted. The text is written last, since it needs both the page size and the places. Codes index
 * the font's glyph table until then, and become Unicode values in the char lines.
 */
#include "bmf/angelcode_writer.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "bmf/bmf_writer.h"
#include "bmf/code_page.h"
#include "bmf/utf8.h"

namespace bmf {
namespace {

// Glyphs keep a pixel of transparent space around them, so that an engine that filters or
// wraps the texture never blends one glyph into the next.
constexpr int kPadding = 1;
// A page side may grow to this; 256 glyphs of 255 x 255 fit in 4096 x 8192.
constexpr int kMaxPageSide = 16384;

struct TPlacement {
    int Code = 0;
    int X = 0;
    int Y = 0;
};

struct TPacking {
    int Width = 0;
    int Height = 0;
    std::vector<TPlacement> Places;  // in the order of the codes given
};

// Gives the smallest power of two that is not below value: 33 gives 64, 32 stays 32, and zero or
// less gives 1.
int NextPowerOfTwo(int value) {
    int power = 1;
    while (power < value) power *= 2;
    return power;
}

// Shelves, tallest glyphs first, in a page `width` wide; the height needed, or nothing when
// a glyph is wider than the page.
std::optional<int> PackShelves(const TBmfFont& font, const std::vector<int>& order, int width,
                               std::vector<TPlacement>& places) {
    int x = kPadding;
    int y = kPadding;
    int shelf = 0;
    for (int code : order) {
        const TBmfGlyph& glyph = font.Glyphs[code];
        // This has to come before the shelf break: a new shelf cannot help a glyph wider than the
        // page, and it would be placed across the right edge.
        if (kPadding + glyph.Width + kPadding > width) return std::nullopt;
        // In a page 16 wide, glyphs 6 wide go to x 1 and 8; a third at 15 would need 15 + 6 + 1 =
        // 22, so it starts the next shelf.
        if (x + glyph.Width + kPadding > width) {
            y += shelf + kPadding;
            x = kPadding;
            shelf = 0;
        }
        places.push_back({code, x, y});
        x += glyph.Width + kPadding;
        shelf = std::max<int>(shelf, glyph.Height);
    }
    return y + shelf + kPadding;
}

// The page with the smallest area (then the squarest) whose sides are powers of two.
TPacking Pack(const TBmfFont& font, std::vector<int> codes) {
    // The sort is stable, so glyphs of equal size stay in code order and the same font gives the
    // same page.
    std::stable_sort(codes.begin(), codes.end(), [&font](int a, int b) {
        const TBmfGlyph& x = font.Glyphs[a];
        const TBmfGlyph& y = font.Glyphs[b];
        return x.Height != y.Height ? x.Height > y.Height : x.Width > y.Width;
    });
    TPacking best;
    best.Width = best.Height = 1;
    // Without this, an empty list would still be charged for padding and get a page 1 by 2.
    if (codes.empty()) return best;
    long long bestArea = std::numeric_limits<long long>::max();
    for (int width = 1; width <= kMaxPageSide; width *= 2) {
        std::vector<TPlacement> places;
        const std::optional<int> needed = PackShelves(font, codes, width, places);
        if (!needed) continue;
        const int height = NextPowerOfTwo(*needed);
        const long long area = static_cast<long long>(width) * height;
        // On equal area the shorter long side wins: 64 x 128 replaces 32 x 256. If that is equal
        // too, the narrower page, tried first, stays.
        if (area < bestArea || (area == bestArea && std::max(width, height) < std::max(best.Width, best.Height))) {
            bestArea = area;
            best = {width, height, std::move(places)};
        }
    }
    return best;
}

// The info text for the face's quotes: UTF-8, with control characters as spaces and double
// quotes as single ones, since the format has no escapes.
std::string FaceName(std::string_view info) {
    std::string face;
    for (char c : info) {
        char32_t ch = DecodeCodePageByte(static_cast<std::uint8_t>(c));
        if (ch < 0x20 || ch == 0x7F) ch = U' ';
        if (ch == U'"') ch = U'\'';
        utf8::Append(face, ch);
    }
    return face;
}

std::string Field(const char* name, long value) { return std::string(" ") + name + "=" + std::to_string(value); }

}  // namespace

std::string AngelCodePageName(std::string_view stem) { return std::string(stem) + "_0.png"; }

// ExportAngelCode puts pageFile between quotes as it is, so a name can be tested here first. Bytes
// above 0x7F pass, which lets UTF-8 names through.
bool FitsFntQuotes(std::string_view text) {
    return std::none_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte == '"' || byte < 0x20 || byte == 0x7F;
    });
}

TAngelCodeExport ExportAngelCode(const TBmfFont& font, std::string_view infoText, std::string_view pageFile,
                                 bool opaque) {
    std::vector<int> written;
    std::vector<int> boxed;  // the written glyphs with pixels, which get a place in the page
    long base = 0;
    for (int code = 0; code < kCodeCount; ++code) {
        const TBmfGlyph& glyph = font.Glyphs[code];
        if (!IsWrittenGlyph(glyph)) continue;
        written.push_back(code);
        if (glyph.Width == 0 || glyph.Height == 0) continue;
        boxed.push_back(code);
        // OffsetY is negative for a top above the pen line, so -10 asks for a base of 10. Starting
        // from 0 keeps the base from going negative.
        base = std::max(base, -long{glyph.OffsetY});
    }
    long lineHeight = 0;
    for (int code : boxed) {
        const TBmfGlyph& glyph = font.Glyphs[code];
        // This needs the final base, hence the second loop: base 10, offset -10 and height 13 give
        // 13.
        lineHeight = std::max(lineHeight, base + glyph.OffsetY + glyph.Height);
    }

    const TPacking packing = Pack(font, boxed);
    TAngelCodeExport result;
    result.PageWidth = packing.Width;
    result.PageHeight = packing.Height;
    // The zero fill leaves the padding transparent even when opaque is set, which affects glyph
    // boxes alone.
    result.PageRgba.assign(static_cast<std::size_t>(packing.Width) * packing.Height * 4, 0);
    std::vector<const TPlacement*> placeOf(kCodeCount, nullptr);
    for (const TPlacement& place : packing.Places) {
        placeOf[place.Code] = &place;
        const TBmfGlyph& glyph = font.Glyphs[place.Code];
        for (std::size_t row = 0; row < glyph.Height; ++row) {
            for (std::size_t column = 0; column < glyph.Width; ++column) {
                const std::size_t at = row * glyph.Width + column;
                const std::uint8_t index = at < glyph.Pixels.size() ? glyph.Pixels[at] : 0;
                const TPaletteEntry& color = font.Palette[index];
                std::uint8_t* pixel = &result.PageRgba[((place.Y + row) * packing.Width + place.X + column) * 4];
                pixel[0] = color.Red;
                pixel[1] = color.Green;
                pixel[2] = color.Blue;
                pixel[3] = index != 0 || opaque ? 255 : 0;
            }
        }
    }

    std::string& fnt = result.Fnt;
    fnt = "info face=\"" + FaceName(infoText.substr(0, kMaxInfoLength)) + "\"" + Field("size", lineHeight) +
          " bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=0 aa=1 padding=0,0,0,0 spacing=" +
          std::to_string(kPadding) + "," + std::to_string(kPadding) + " outline=0\n";
    fnt += "common" + Field("lineHeight", lineHeight) + Field("base", base) + Field("scaleW", packing.Width) +
           Field("scaleH", packing.Height) + " pages=1 packed=0 alphaChnl=0 redChnl=0 greenChnl=0 blueChnl=0\n";
    fnt += "page id=0 file=\"" + std::string(pageFile) + "\"\n";
    fnt += "chars" + Field("count", static_cast<long>(written.size())) + "\n";
    for (int code : written) {
        const TBmfGlyph& glyph = font.Glyphs[code];
        // Null for a glyph without pixels, such as a space: its place and size are written as 0,
        // but it keeps its offsets and advance.
        const TPlacement* place = placeOf[code];
        fnt += "char" + Field("id", static_cast<long>(DecodeCodePageByte(static_cast<std::uint8_t>(code)))) +
               Field("x", place ? place->X : 0) + Field("y", place ? place->Y : 0) +
               Field("width", place ? glyph.Width : 0) + Field("height", place ? glyph.Height : 0) +
               Field("xoffset", glyph.OffsetX) + Field("yoffset", base + glyph.OffsetY) +
               Field("xadvance", long{glyph.Advance} + font.ExtraAdvance) + " page=0 chnl=15\n";
    }
    fnt += "kernings count=0\n";
    return result;
}

}  // namespace bmf
