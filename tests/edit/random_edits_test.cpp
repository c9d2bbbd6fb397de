// Random sequences of every editing operation, each pushed as the window pushes it: undone
// all the way they give back the font's bytes, redone the same font again.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "bmf/glyph_clipboard.h"
#include "bmf/glyph_metrics.h"
#include "bmf/glyph_selection.h"
#include "bmf/glyph_shapes.h"
#include "bmf/glyph_stroke.h"
#include "bmf/glyph_tools.h"
#include "bmf/palette_tools.h"
#include "edit_check.h"

namespace bmf {
namespace {

// Draws a random editing operation with random arguments and returns its result, leaving the font
// it reads untouched. The test below applies each result that changes something and keeps it in a
// history, then walks that history backward and forward again. All draws come from one generator,
// so adding, dropping or reordering a draw changes every later operation. A seed repeats its
// sequence only with the same compiler and standard library, since the order of function arguments
// and the method of the distribution are left to them.
class TRandomEdits {
public:
    explicit TRandomEdits(std::uint32_t seed) : Random_(seed) {}

    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(Random_); }
    // Five draws in six stay within the five codes '@' to 'D', so edits pile up on the same few
    // glyphs; the sixth may be any byte.
    std::uint8_t Code() { return static_cast<std::uint8_t>(Pick(0, 5) == 0 ? Pick(0, 255) : Pick('@', 'D')); }
    std::uint8_t Index() { return static_cast<std::uint8_t>(Pick(0, 6)); }
    TFontPoint Point() {
        // One point in ten may lie hundreds of pixels out, the rest near the origin. Braces fix
        // the order of the two draws: x, then y.
        return Pick(0, 9) == 0 ? TFontPoint{Pick(-300, 300), Pick(-300, 300)} : TFontPoint{Pick(-6, 8), Pick(-6, 6)};
    }
    // The list may be empty and may name a code twice.
    std::vector<std::uint8_t> Codes() {
        std::vector<std::uint8_t> codes(static_cast<std::size_t>(Pick(0, 3)));
        for (std::uint8_t& code : codes) code = Code();
        return codes;
    }

    TEditResult Edit(const TBmfFont& font) {
        // Drawn even for operations that ignore it, such as the palette ones.
        const std::uint8_t code = Code();
        // 21 is the draw that reaches the default branch, so another operation needs a higher
        // upper bound as well as its own case.
        switch (Pick(0, 21)) {
            case 0: {
                TStroke stroke(font, code, Index());
                // One to six points end up in a single edit, so the stroke is undone as one step.
                for (int n = Pick(1, 6); n > 0; --n) stroke.Add(Point());
                return {stroke.Edit()};
            }
            case 1: return PaintLine(font, code, Point(), Point(), Index());
            case 2:
                return PaintRectangle(font, code, Point(), Point(), Index(),
                                      Pick(0, 1) ? TShapeFill::Filled : TShapeFill::Outline);
            case 3: return FloodFill(font, code, Point(), Index());
            case 4: return ClearBlock(font, code, RectBetween(Point(), Point()));
            case 5: return MoveBlock(font, code, RectBetween(Point(), Point()), Pick(-3, 3), Pick(-3, 3));
            case 6:
                return PasteBlock(font, code, CopyBlock(font.Glyphs[Code()], RectBetween(Point(), Point())), Point());
            case 7: return FlipHorizontally(font, code);
            case 8: return FlipVertically(font, code);
            case 9: return RotateClockwise(font, code);
            case 10: return MovePixels(font, code, Pick(-3, 3), Pick(-3, 3));
            case 11: return MoveGlyph(font, code, Pick(-100, 100), Pick(-100, 100));
            case 12: return TrimBox(font, code);
            case 13: return ClearPixels(font, code);
            case 14: return RemoveGlyphs(font, Codes());
            // The values run past both -128 and 255, so some fit no byte.
            case 15: return SetMetric(font, Codes(), static_cast<TGlyphMetric>(Pick(0, 4)), Pick(-130, 260));
            case 16:
                return SetPaletteColor(font, static_cast<std::uint8_t>(Pick(0, 7)),
                                       {static_cast<std::uint8_t>(Pick(0, 255)), 9, 200});
            case 17: return AddPaletteEntry(font, {static_cast<std::uint8_t>(Pick(0, 255)), 1, 2});
            case 18: return RemoveLastPaletteEntry(font);
            case 19:
                return SwapPaletteEntries(font, static_cast<std::uint8_t>(Pick(0, 7)),
                                          static_cast<std::uint8_t>(Pick(0, 7)));
            case 20: return RemoveUnusedPaletteEntries(font);
            default: {
                // The clip passes through its encoded form, so what is pasted is what survived
                // encoding and decoding.
                const TGlyphClip clip = DecodeGlyphClip(EncodeGlyphClip(CopyGlyphs(font, Codes()))).Clip;
                return PasteGlyphs(font, clip, Code()).Result;
            }
        }
    }

private:
    std::mt19937 Random_;
};

TEST(RandomEdits, UndoneAllTheWayGiveBackTheBytes) {
    for (const std::uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        TRandomEdits random(seed);
        TBmfFont font = test::EditFont();
        const std::vector<std::uint8_t> start = EncodeFont(font);
        std::vector<TFontEdit> history;
        std::size_t refused = 0;
        for (int n = 0; n < 600; ++n) {
            const TEditResult result = random.Edit(font);
            if (result.Refused()) {
                ++refused;
                // A refusal must carry an edit that changes nothing.
                ASSERT_TRUE(IsNoChange(result.Edit));
                continue;
            }
            // An accepted operation may also change nothing; it counts neither as refused nor as
            // history.
            if (IsNoChange(result.Edit)) continue;
            history.push_back(result.Edit);
            ApplyEdit(font, result.Edit, TEditDirection::Forward);
            // Checked after each applied edit, so a mismatch stops the test at the step that
            // caused it.
            for (const TBmfGlyph& glyph : font.Glyphs) ASSERT_EQ(glyph.Pixels.size(), glyph.PixelCount());
        }
        // These two bounds keep the test from passing on a run where nearly all of the 600
        // operations did nothing or none were refused.
        EXPECT_GT(history.size(), 200u);
        EXPECT_GT(refused, 10u);
        const TBmfFont done = font;
        // Newest first, because each edit was made against the font its predecessors left.
        for (auto edit = history.rbegin(); edit != history.rend(); ++edit)
            ApplyEdit(font, *edit, TEditDirection::Backward);
        EXPECT_EQ(EncodeFont(font), start);
        EXPECT_TRUE(test::EqualFonts(font, test::EditFont()));
        for (const TFontEdit& edit : history) ApplyEdit(font, edit, TEditDirection::Forward);
        EXPECT_TRUE(test::EqualFonts(font, done));
    }
}

}  // namespace
}  // namespace bmf
