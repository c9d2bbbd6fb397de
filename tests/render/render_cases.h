// The RenderText scenarios the render tests share: the recording and raster tests check
// each one's own expectations, and the equivalence test runs them all on both canvases.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "bmf/font.h"

namespace bmf::test {

// Palette indices 1..5 of every case font, and the colours they stand for.
inline constexpr TPaletteEntry kRed{255, 0, 0};
inline constexpr TPaletteEntry kGreen{0, 255, 0};
inline constexpr TPaletteEntry kBlue{0, 0, 255};
inline constexpr TPaletteEntry kWhite{255, 255, 255};
inline constexpr TPaletteEntry kOrange{255, 128, 3};

struct TRenderCase {
    std::string Name;  // a test name: letters, digits and underscores
    TBmfFont Font;
    std::string Text;
    std::uint8_t Scale = 1;
    std::int32_t AreaWidth = 0;
    std::int32_t AreaHeight = 0;
    int CanvasWidth = 0;
    int CanvasHeight = 0;
};

// Names the case in test output instead of dumping its bytes.
inline void PrintTo(const TRenderCase& c, std::ostream* out) { *out << c.Name; }

// A font with the five case colours and no glyphs.
TBmfFont PaletteFont();

// Sets a glyph from text art (see support/glyph_art.h).
void SetGlyph(TBmfFont& font, std::uint8_t code, std::int8_t offsetX, std::int8_t offsetY, std::int8_t advance,
              const std::vector<std::string>& rows);

TRenderCase EmptyTextCase();
TRenderCase ScaleZeroCase();
TRenderCase EmptyGlyphsAdvanceCase();
TRenderCase UndefinedCodeCase();
TRenderCase OffsetGlyphCase();
TRenderCase FillOrderCase();
TRenderCase NegativeAdvanceCase();
TRenderCase Scale255Case();
TRenderCase PastRightEdgeCase();
TRenderCase AreaSmallerThanCanvasCase();
TRenderCase NegativeAreaCase();
TRenderCase WrappingPenCase();
TRenderCase ScaledLineClippedCase();
TRenderCase CanvasEdgesCase();
TRenderCase LongLineCase();

// In the wrapping case: how many 'W' glyphs precede the small steps back, and how many
// of those steps bring the pen, wrapped once past 2^32, to x = 31.
inline constexpr int kWrapWideGlyphs = 66312;
inline constexpr int kWrapStepsBack = 239;

std::vector<TRenderCase> AllRenderCases();

}  // namespace bmf::test
