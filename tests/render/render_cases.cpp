#include "render_cases.h"

#include <utility>

#include "support/glyph_art.h"

namespace bmf::test {

TBmfFont PaletteFont() {
    TBmfFont font;
    font.Palette[1] = kRed;
    font.Palette[2] = kGreen;
    font.Palette[3] = kBlue;
    font.Palette[4] = kWhite;
    font.Palette[5] = kOrange;
    return font;
}

void SetGlyph(TBmfFont& font, std::uint8_t code, std::int8_t offsetX, std::int8_t offsetY, std::int8_t advance,
              const std::vector<std::string>& rows) {
    TGlyphArt art = ParseGlyphArt(rows);
    TBmfGlyph& glyph = font.Glyphs[code];
    glyph.Width = art.Width;
    glyph.Height = art.Height;
    glyph.OffsetX = offsetX;
    glyph.OffsetY = offsetY;
    glyph.Advance = advance;
    glyph.Pixels = std::move(art.Pixels);
}

TRenderCase EmptyTextCase() {
    TBmfFont font = PaletteFont();
    SetGlyph(font, 'A', 0, 0, 1, {"1"});
    return {"empty_text", font, "", 3, 6, 4, 6, 4};
}

TRenderCase ScaleZeroCase() {
    TBmfFont font = PaletteFont();
    font.ExtraAdvance = 5;
    SetGlyph(font, 'A', 1, -2, 4, {"12", "3."});
    SetGlyph(font, 'B', 0, 0, -3, {"4"});
    return {"scale_zero", font, "ABA", 0, 40, 40, 40, 40};
}

// A space with no box, and a glyph that is 3 wide but 0 high: neither fills, both advance.
TRenderCase EmptyGlyphsAdvanceCase() {
    TBmfFont font = PaletteFont();
    font.ExtraAdvance = 1;
    SetGlyph(font, ' ', 0, 0, 5, {});
    font.Glyphs['c'].Width = 3;
    font.Glyphs['c'].Advance = 2;
    SetGlyph(font, 'A', 0, 0, 3, {"1"});
    return {"empty_glyphs_advance", font, " AcA", 2, 80, 40, 80, 40};
}

TRenderCase UndefinedCodeCase() {
    TBmfFont font = PaletteFont();
    font.ExtraAdvance = -3;
    SetGlyph(font, 'A', 0, 0, 6, {"1"});
    // A zero byte is a code like any other, not the end of the text.
    return {"undefined_code", font, std::string("z\0zA", 4), 2, 40, 40, 40, 40};
}

TRenderCase OffsetGlyphCase() {
    TBmfFont font = PaletteFont();
    SetGlyph(font, 'A', -1, -3, 0, {"1."});
    return {"offset_glyph", font, "A", 4, 40, 28, 40, 28};
}

TRenderCase FillOrderCase() {
    TBmfFont font = PaletteFont();
    SetGlyph(font, 'A', 0, 0, 3, {"123", "4.5"});
    SetGlyph(font, 0xE9, 0, 0, 1, {"2"});  // a code above 127 is no negative index
    return {"fill_order", font, "A\xE9", 1, 40, 36, 40, 36};
}

// The offsets bring the pen's (32, 32) to (2, 1), so the picture fits a tiny canvas.
TRenderCase NegativeAdvanceCase() {
    TBmfFont font = PaletteFont();
    font.ExtraAdvance = -2;
    SetGlyph(font, 'A', -30, -31, 1, {"11"});
    SetGlyph(font, 'B', -30, -31, 1, {"2."});
    return {"negative_advance", font, "AB", 1, 6, 3, 6, 3};
}

TRenderCase Scale255Case() {
    TBmfFont font = PaletteFont();
    SetGlyph(font, 'A', -1, -1, 0, {"12", "34"});
    return {"scale_255", font, "A", 255, 40, 40, 40, 40};
}

TRenderCase PastRightEdgeCase() {
    TBmfFont font = PaletteFont();
    SetGlyph(font, 'A', -30, -31, 3, {"12", "34"});
    return {"past_right_edge", font, "AAAA", 1, 6, 5, 6, 5};
}

// The glyph lands at (5, 0): inside the canvas but outside the background's area.
TRenderCase AreaSmallerThanCanvasCase() {
    TBmfFont font = PaletteFont();
    SetGlyph(font, 'A', -27, -32, 0, {"1"});
    return {"area_smaller_than_canvas", font, "A", 1, 4, 3, 6, 4};
}

TRenderCase NegativeAreaCase() {
    TRenderCase c = AreaSmallerThanCanvasCase();
    c.Name = "negative_area";
    c.AreaWidth = -1;
    c.AreaHeight = 4;
    return c;
}

// Each 'W' moves the pen (127 + 127) * 255 = 64770 to the right, each 'b' 255 back to the
// left; 255 divides 2^32 - 1, so the final 'G' lands at x = 31 after one wrap.
TRenderCase WrappingPenCase() {
    TBmfFont font = PaletteFont();
    font.ExtraAdvance = 127;
    SetGlyph(font, 'W', 0, 0, 127, {"1"});
    SetGlyph(font, 'b', 0, 0, -128, {});
    SetGlyph(font, 'G', 0, -1, 0, {"2"});
    std::string text(kWrapWideGlyphs, 'W');
    text.append(kWrapStepsBack, 'b');
    text.push_back('G');
    return {"wrapping_pen", font, text, 255, 40, 40, 40, 40};
}

// A line of scaled glyphs whose squares are cut by the right and the bottom edge, with a
// background area that is not the canvas size either.
TRenderCase ScaledLineClippedCase() {
    TBmfFont font = PaletteFont();
    font.ExtraAdvance = 1;
    SetGlyph(font, 'a', -2, -1, 3, {"1.2", ".3.", "4.5"});
    SetGlyph(font, 'b', 0, 1, 2, {"55", "5."});
    return {"scaled_line_clipped", font, "abab ba", 3, 48, 41, 50, 40};
}

// Glyphs that end exactly on an edge of the 40 x 40 canvas, from outside ('a', 'c', 'e',
// 'g'), and glyphs one square further in ('b', 'd', 'f', 'h'): a renderer that skips the
// glyphs it cannot show must skip the first four and draw the others.
TRenderCase CanvasEdgesCase() {
    TBmfFont font = PaletteFont();
    SetGlyph(font, 'a', -10, -2, 0, {"11", "11"});
    SetGlyph(font, 'b', -9, -2, 0, {"22", "22"});
    SetGlyph(font, 'c', 0, -10, 0, {"11", "11"});
    SetGlyph(font, 'd', 0, -9, 0, {"33", "33"});
    SetGlyph(font, 'e', 2, 0, 0, {"11", "11"});
    SetGlyph(font, 'f', 1, 0, 0, {"44", "4."});
    SetGlyph(font, 'g', -1, 2, 0, {"11", "11"});
    SetGlyph(font, 'h', -1, 1, 0, {"55", "55"});
    return {"canvas_edges", font, "abcdefghe", 4, 40, 40, 40, 40};
}

// A line far longer than the canvas: only its first glyphs can be seen.
TRenderCase LongLineCase() {
    TBmfFont font = PaletteFont();
    SetGlyph(font, 'x', 0, -2, 3, {"1.2", "345"});
    return {"long_line", font, std::string(5000, 'x'), 2, 50, 40, 50, 40};
}

std::vector<TRenderCase> AllRenderCases() {
    return {
        EmptyTextCase(),          ScaleZeroCase(),
        EmptyGlyphsAdvanceCase(), UndefinedCodeCase(),
        OffsetGlyphCase(),        FillOrderCase(),
        NegativeAdvanceCase(),    Scale255Case(),
        PastRightEdgeCase(),      AreaSmallerThanCanvasCase(),
        NegativeAreaCase(),       WrappingPenCase(),
        ScaledLineClippedCase(),  CanvasEdgesCase(),
        LongLineCase(),
    };
}

}  // namespace bmf::test
