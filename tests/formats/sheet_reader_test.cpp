// Sprite sheets in grid and box mode: where each glyph's box, offsets and advance come
// from, how colours become palette indices, and the sheets that are refused.
#include "bmf/sheet_reader.h"

#include <gtest/gtest.h>

#include "bmf/sheet_writer.h"
#include "support/case_name.h"
#include "support/decoded_font.h"
#include "support/font_builder.h"
#include "support/glyph_art.h"
#include "support/sheet_art.h"

namespace bmf::test {
namespace {

// What one code must hold after reading. Offsets count from the pen, so a negative OffsetY lies
// above the pen line.
struct TExpectedGlyph {
    int Code;
    int OffsetX, OffsetY, Advance;
    std::vector<std::string> Art;  // the pixels; {} for none
};

struct TSheetCase {
    const char* Name;
    TImage Sheet;
    TSheetOptions Options;
    std::vector<TExpectedGlyph> Glyphs;  // and no other
};

// googletest finds this by the argument's type and prints the name instead of the bytes of the
// image.
void PrintTo(const TSheetCase& row, std::ostream* out) { *out << row.Name; }

// Grid options with only the cell size set; codes then start at 32, as the rows without First
// expect.
TSheetOptions Grid(int width, int height) {
    TSheetOptions options;
    options.CellWidth = width;
    options.CellHeight = height;
    return options;
}

TSheetOptions Boxes() {
    TSheetOptions options;
    options.Mode = TSheetMode::Detect;
    return options;
}

// Takes the options by value and hands back the changed copy, so that a table row can set several
// fields inside one expression.
template <typename TChange>
TSheetOptions With(TSheetOptions options, TChange change) {
    change(options);
    return options;
}

// In the drawings '.' is opaque black, '#' white, 't' transparent and 'h' has alpha 128. A trimmed
// grid glyph advances to one column past its ink: in the first row 'A' has its ink at column 1,
// two wide, so 1 + 2 + 1 = 4. The pen line lies under the cell unless Baseline is set, so ink from
// row 1 of a cell four high has OffsetY 1 - 4 = -3.
const TSheetCase kSheetCases[] = {
    // Each glyph is its ink trimmed; the pen at the cell's left, on the line below it.
    {"GridTrimsToTheInk",
     RgbaArt({"....#...", ".##.#...", ".##.##..", "........"}),
     With(Grid(4, 4), [](TSheetOptions& o) { o.First = 'A'; }),
     {{'A', 1, -3, 4, {"11", "11"}}, {'B', 0, -4, 3, {"1.", "1.", "11"}}}},
    // Margin 1,1 and gutter 1,0: cells at x 1 and 5, the one at 9 does not fit whole; the
    // pen one column into the cell, the pen line on the cell's third row.
    {"GridMarginGutterBaselinePen",
     RgbaArt({".........", ".#...##..", ".#.....#.", "........."}),
     With(Grid(3, 3),
          [](TSheetOptions& o) {
              o.MarginX = o.MarginY = 1;
              o.GutterX = 1;
              // Counted from the cell's top: ink in the cell's first row gets OffsetY 0 - 2 = -2.
              o.Baseline = 2;
              // Ink in the cell's first column gets OffsetX 0 - 1 = -1, and the advance of the
              // first glyph becomes -1 + 1 + 1 = 1.
              o.PenX = 1;
          }),
     {{32, -1, -2, 1, {"1", "1"}}, {33, -1, -2, 3, {"11.", "..1"}}}},
    // An empty cell defines nothing, but the space gets half the cell's width.
    {"GridEmptyCellsAndTheSpace",
     RgbaArt({"........#", ".......#."}),
     With(Grid(3, 2), [](TSheetOptions& o) { o.First = 31; }),
     {{32, 0, 0, 1, {}}, {33, 1, -2, 4, {".1", "1."}}}},
    {"GridFixedKeepsWholeCellsEmptyOnesToo",
     RgbaArt({"....#.", "...#.."}),
     With(Grid(2, 2),
          [](TSheetOptions& o) {
              // Without trimming, the glyphs share one box and one set of offsets, and the advance
              // is the cell's width, 2. The first cell has no ink and still gives a glyph.
              o.Fixed = true;
              // Cells take the listed codes in order, in place of a run that starts at First.
              o.Codes = std::vector<std::uint8_t>{'x', 'y', 'z'};
              o.PenX = 1;
          }),
     {{'x', -1, -2, 2, {"..", ".."}}, {'y', -1, -2, 2, {"..", ".1"}}, {'z', -1, -2, 2, {"1.", ".."}}}},
    // Colours take indices in the order they first appear: cells in reading order, each
    // row by row.
    {"GridNumbersColoursInReadingOrder",
     RgbaArt({"..g.rr", "..r.#."}),
     With(Grid(3, 2), [](TSheetOptions& o) { o.First = 'a'; }),
     {{'a', 2, -2, 4, {"1", "2"}}, {'b', 1, -2, 4, {"22", "3."}}}},
    // A transparent pixel at 0,0: only transparent pixels are the background, black is ink.
    {"GridTransparentKey",
     RgbaArt({"tt.t", "t#tt"}),
     With(Grid(4, 2), [](TSheetOptions& o) { o.First = 'a'; }),
     {{'a', 1, -2, 4, {".1", "2."}}}},
    {"GridKeyOption",
     RgbaArt({"#r##", "####"}),
     With(Grid(4, 2),
          [](TSheetOptions& o) {
              o.First = 'a';
              // White is the background here, so the red pixel is the only ink and becomes index
              // 1.
              o.Key = TPaletteEntry{255, 255, 255};
          }),
     {{'a', 1, -2, 3, {"1"}}}},
    {"GridAlphaThreshold",
     RgbaArt({"th.h", "tttt"}),
     With(Grid(4, 2),
          [](TSheetOptions& o) {
              o.First = 'a';
              // Alpha equal to the threshold already counts as opaque, so both 'h' pixels are ink.
              // They share index 1, and the opaque black between them is ink too, because the
              // transparent pixel at 0,0 makes transparency the background.
              o.AlphaThreshold = 128;
          }),
     {{'a', 1, -2, 5, {"121"}}}},
    // An indexed sheet keeps its indices; the key's index (2, at 0,0) swaps with 0.
    {"GridIndexedKeepsIndices",
     IndexedArt({"2013", "2222"}, {{255, 255, 255}, {255, 0, 0}, {0, 0, 0}, {0, 0, 255}}),
     With(Grid(4, 2), [](TSheetOptions& o) { o.First = 'a'; }),
     {{'a', 1, -2, 5, {"213"}}}},
    // Box mode: each rectangle's own colour is index 0 inside it, ink may touch its border;
    // rectangles in reading order: rows of boxes that overlap, whatever their tops, then
    // left to right.
    {"BoxesInReadingOrder",
     RgbaArt({"......rr#r", ".ggg..r#rr", ".g#g..rrrr", ".ggg......", "..........", "..bb......"}),
     With(Boxes(), [](TSheetOptions& o) { o.First = 'a'; }),
     {{'a', 0, -3, 3, {"...", ".1.", "..."}}, {'b', 0, -3, 4, {"..1.", ".1..", "...."}}, {'c', 0, -1, 2, {".."}}}},
    {"BoxesOfUnevenTopsInTwoRows",
     RgbaArt({"..rr....", "#.rr....", "#....bbb", ".....bbb", "........", "...g....", "gg.g....", "gg......"}),
     With(Boxes(), [](TSheetOptions& o) { o.First = 'a'; }),
     {{'a', 0, -2, 1, {".", "."}},
      {'b', 0, -2, 2, {"..", ".."}},
      {'c', 0, -2, 3, {"...", "..."}},
      {'d', 0, -2, 2, {"..", ".."}},
      {'e', 0, -2, 1, {".", "."}}}},
    // A row is read eight pixels at a time: a box across the eighth column, and one in the
    // last column of a row of whole words.
    {"BoxesAcrossWordsAndInTheLastColumn",
     RgbaArt({"......rrrr.....g", "......r#rr.....g", "......rrrr......"}),
     With(Boxes(), [](TSheetOptions& o) { o.First = 'a'; }),
     {{'a', 0, -3, 4, {"....", ".1..", "...."}}, {'b', 0, -2, 1, {".", "."}}}},
    // Diagonal neighbours join a region; --baseline moves the pen line.
    {"BoxesEightConnectedWithBaseline",
     RgbaArt({"#.....", ".#..r.", "......"}),
     With(Boxes(),
          [](TSheetOptions& o) {
              o.Codes = std::vector<std::uint8_t>{'x', 'y'};
              // In box mode the line is counted from the top of each box, so both glyphs get
              // OffsetY -1 although one is two rows high and the other one.
              o.Baseline = 1;
              // The pixel at 0,0 belongs to the first region here, so the background has to be
              // named and cannot be taken from that corner.
              o.Key = TPaletteEntry{0, 0, 0};
          }),
     {{'x', 0, -1, 2, {"1.", ".1"}}, {'y', 0, -1, 1, {"."}}}},
};

class SheetRead : public testing::TestWithParam<TSheetCase> {};

// Reads the sheet and compares every code: the listed ones field by field, the others as
// undefined.
TEST_P(SheetRead, GivesTheGlyphs) {
    const TSheetCase& row = GetParam();
    const TFontRead read = ReadSheet(row.Sheet, row.Options);
    // Stops here on a refusal, as the font would have nothing to compare.
    ASSERT_TRUE(read.Ok()) << read.Message();
    std::vector<bool> expected(kCodeCount, false);
    for (const TExpectedGlyph& want : row.Glyphs) {
        expected[want.Code] = true;
        const TBmfGlyph& glyph = read.Font.Glyphs[want.Code];
        const TGlyphArt art = ParseGlyphArt(want.Art);
        EXPECT_EQ(glyph.Width, art.Width) << "code " << want.Code;
        EXPECT_EQ(glyph.Height, art.Height) << "code " << want.Code;
        EXPECT_EQ(glyph.OffsetX, want.OffsetX) << "code " << want.Code;
        EXPECT_EQ(glyph.OffsetY, want.OffsetY) << "code " << want.Code;
        EXPECT_EQ(glyph.Advance, want.Advance) << "code " << want.Code;
        EXPECT_EQ(glyph.Pixels, art.Pixels) << "code " << want.Code;
    }
    for (int code = 0; code < kCodeCount; ++code) {
        const TBmfGlyph& glyph = read.Font.Glyphs[code];
        // This makes the table's lists complete: a glyph that lands on a wrong code fails here
        // even when the expected ones are right. An advance alone counts as well, since an empty
        // cell may give the space one.
        if (!expected[code]) {
            EXPECT_TRUE(glyph.IsEmpty() && glyph.Advance == 0) << "code " << code;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sheets, SheetRead, testing::ValuesIn(kSheetCases), TCaseName());

// The first cell shows green and then red, the second adds white, so these become 1, 2 and 3.
TEST(SheetRead, RgbColoursBecomeThePaletteInOrder) {
    const TFontRead read = ReadSheet(RgbaArt({"..g.rr", "..r.#."}), Grid(3, 2));
    ASSERT_TRUE(read.Ok()) << read.Message();
    EXPECT_EQ(read.Font.Palette[1], (TPaletteEntry{0, 255, 0}));
    EXPECT_EQ(read.Font.Palette[2], (TPaletteEntry{255, 0, 0}));
    EXPECT_EQ(read.Font.Palette[3], (TPaletteEntry{255, 255, 255}));
    // The palette count leaves the background out and ColorCount takes it in, hence 3 and 4.
    EXPECT_EQ(read.Font.PaletteCount, 3u);
    EXPECT_EQ(read.Font.ColorCount, 4);
    EXPECT_TRUE(read.Warnings.empty());
}

// The key is index 2, the one at 0,0. Black moves to 0 as the background and white, which was 0,
// moves to 2, while 1 and 3 stay where they were.
TEST(SheetRead, IndexedColourTableBecomesThePaletteWithTheKeySwapped) {
    const TFontRead read =
        ReadSheet(IndexedArt({"2013"}, {{255, 255, 255}, {255, 0, 0}, {0, 0, 0}, {0, 0, 255}}), Grid(4, 1));
    ASSERT_TRUE(read.Ok()) << read.Message();
    EXPECT_EQ(read.Font.Palette[1], (TPaletteEntry{255, 0, 0}));
    EXPECT_EQ(read.Font.Palette[2], (TPaletteEntry{255, 255, 255}));
    EXPECT_EQ(read.Font.Palette[3], (TPaletteEntry{0, 0, 255}));
    EXPECT_EQ(read.Font.PaletteCount, 3u);
}

// Dropping the two low bits makes 16 and 17 both 4, 32 and 33 both 8, 48 and 49 both 12. The
// pixels must keep their separate indices all the same, and the warning names both colours in hex.
TEST(SheetRead, ColoursThatBecomeOneIn6BitsStayApartWithAWarning) {
    const TFontRead read = ReadSheet(
        RgbaArt({".12"}, {{'.', {0, 0, 0, 255}}, {'1', {16, 32, 48, 255}}, {'2', {17, 33, 49, 255}}}), Grid(3, 1));
    ASSERT_TRUE(read.Ok()) << read.Message();
    EXPECT_EQ(read.Font.Glyphs[32].Pixels, (std::vector<std::uint8_t>{1, 2}));
    ASSERT_EQ(read.Warnings.size(), 1u);
    EXPECT_EQ(read.Warnings[0],
              "colours that become one in BMF's 6-bit palette are kept as separate indices: 102030 and 112131 "
              "(indices 1 and 2)");
}

struct TSheetErrorCase {
    const char* Name;
    TImage Sheet;
    TSheetOptions Options;
    std::string Message;
};

void PrintTo(const TSheetErrorCase& row, std::ostream* out) { *out << row.Name; }

// One row with an opaque black background pixel and then count pixels, each of its own colour. The
// number is split over two channels, so 255 is (255, 0, 7) and 256 is (0, 1, 7).
TImage ManyColours(int count) {
    TImage image;
    image.Width = count + 1;
    image.Height = 1;
    image.Pixels = {0, 0, 0, 255};
    for (int n = 1; n <= count; ++n) {
        image.Pixels.insert(image.Pixels.end(),
                            {static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(n >> 8), 7, 255});
    }
    return image;
}

// An opaque white square of the given side inside a frame one pixel wide, so its top left corner
// is at 1,1.
TImage Square(int side) {
    TImage image;
    image.Width = image.Height = side + 2;
    image.Pixels.assign(static_cast<std::size_t>(image.Width) * image.Height * 4, 0);
    for (int y = 1; y <= side; ++y) {
        for (int x = 1; x <= side; ++x) {
            for (int c = 0; c < 4; ++c) image.Pixels[(static_cast<std::size_t>(y) * image.Width + x) * 4 + c] = 255;
        }
    }
    // The corner pixel becomes opaque black, so the key is an opaque colour while the rest of the
    // frame stays transparent. Neither may join the square, whose reported size would change if
    // they did.
    for (int c = 0; c < 3; ++c) image.Pixels[static_cast<std::size_t>(c)] = 0;
    image.Pixels[3] = 255;
    return image;
}

// Each row must be refused with exactly this text. Cells are numbered from 1 in reading order: in
// a sheet two cells wide, the one at 1,2 is 2 * 2 + 1 + 1 = 6. The offset of -199 is the ink's row
// 1 less the baseline of 200. A square of 130 fits in a glyph's box, but standing on its default
// line it needs OffsetY -130. First at 254 leaves only the codes 254 and 255 for three rectangles.
const TSheetErrorCase kSheetErrorCases[] = {
    {"HalfTransparentPixel", RgbaArt({"..h."}), Grid(4, 1),
     "the pixel at 2,0 has alpha 128, neither transparent nor opaque; --alpha-threshold N makes alpha N and more "
     "opaque"},
    {"TooManyColours", ManyColours(256), Grid(257, 1),
     "256 colours, more than the 255 a BMF palette holds besides the background"},
    {"NoCellFits", RgbaArt({"....", "...."}), With(Grid(3, 2), [](TSheetOptions& o) { o.MarginX = 2; }),
     "no whole 3x2 cell fits in the 4x2 sheet from the margin 2,0"},
    {"CellsPastTheCodes", RgbaArt({".#.#"}),
     With(Grid(2, 1), [](TSheetOptions& o) { o.Codes = std::vector<std::uint8_t>{65}; }),
     "cell 2 at 2,0 has pixels, but the 1 codes end before it (see --first and --codes)"},
    // Rows of cells without ink are skipped past the codes; ink and problems far down are not.
    {"CellsPastTheCodesFarDown", RgbaArt({"..", "tt", ".#"}),
     With(Grid(1, 1), [](TSheetOptions& o) { o.Codes = std::vector<std::uint8_t>{65}; }),
     "cell 6 at 1,2 has pixels, but the 1 codes end before it (see --first and --codes)"},
    {"HalfAlphaPastTheCodes", RgbaArt({"..", "..", ".h"}),
     With(Grid(1, 1), [](TSheetOptions& o) { o.Codes = std::vector<std::uint8_t>{65}; }),
     "the pixel at 1,2 has alpha 128, neither transparent nor opaque; --alpha-threshold N makes alpha N and more "
     "opaque"},
    {"IndexedHalfAlphaPastTheCodes", IndexedArt({"00", "00", "01"}, {{0, 0, 0, 255}, {9, 9, 9, 128}}),
     With(Grid(1, 1), [](TSheetOptions& o) { o.Codes = std::vector<std::uint8_t>{65}; }),
     "the pixel at 1,2 has alpha 128, neither transparent nor opaque; --alpha-threshold N makes alpha N and more "
     "opaque"},
    {"OffsetOutsideBmf", RgbaArt({".", "#"}), With(Grid(1, 2), [](TSheetOptions& o) { o.Baseline = 200; }),
     "cell 1 at 0,0 (code 32): its OffsetY of -199 is outside BMF's -128..127"},
    {"KeyNotInTheColourTable", IndexedArt({"01"}, {{0, 0, 0}, {9, 9, 9}}),
     With(Grid(2, 1),
          [](TSheetOptions& o) {
              o.Key = TPaletteEntry{1, 2, 3};
          }),
     "the key colour 010203 is not in the PNG's colour table"},
    {"IndexPastTheColourTable", IndexedArt({"03"}, {{0, 0, 0}, {9, 9, 9}}), Grid(2, 1),
     "the pixel at 1,0 has index 3, past the 2 colours of the PNG's colour table"},
    {"RectangleTooLarge", Square(256), Boxes(),
     "the rectangle at 1,1 is 256x256, larger than the 255x255 of a BMF glyph"},
    {"RectangleTooTallForTheBaseline", Square(130), Boxes(),
     "the rectangle at 1,1 (code 32): its OffsetY of -130 is outside BMF's -128..127"},
    {"MoreRectanglesThanCodes", RgbaArt({".#.#.#"}), With(Boxes(), [](TSheetOptions& o) { o.First = 254; }),
     "3 rectangles, more than the 2 codes they would take (see --first and --codes)"},
};

class SheetReadError : public testing::TestWithParam<TSheetErrorCase> {};

TEST_P(SheetReadError, SaysWhy) {
    const TFontRead read = ReadSheet(GetParam().Sheet, GetParam().Options);
    ASSERT_FALSE(read.Ok());
    // Compared whole, so the position, sizes and option names in a message are part of what is
    // tested.
    EXPECT_EQ(read.Message(), GetParam().Message);
}

INSTANTIATE_TEST_SUITE_P(Sheets, SheetReadError, testing::ValuesIn(kSheetErrorCases), TCaseName());

// The glyph cut to its pixels that are not 0, as the sheet keeps it.
struct TTrimmed {
    int OffsetX = 0, OffsetY = 0, Width = 0, Height = 0;
    std::vector<std::uint8_t> Pixels;
};

// Finds the smallest box around the ink and moves the offsets with it, so the ink keeps its place
// relative to the pen. Two glyphs that draw the same compare equal even if one has blank rows or
// columns around it.
TTrimmed Trim(const TBmfGlyph& glyph) {
    // Left and top start past the glyph and shrink; right and bottom start at 0 and grow. They
    // point one past the ink, so the width is simply right - left.
    int left = glyph.Width, top = glyph.Height, right = 0, bottom = 0;
    for (int y = 0; y < glyph.Height; ++y) {
        for (int x = 0; x < glyph.Width; ++x) {
            if (glyph.Pixels[static_cast<std::size_t>(y) * glyph.Width + x] == 0) continue;
            left = std::min(left, x), top = std::min(top, y), right = std::max(right, x + 1),
            bottom = std::max(bottom, y + 1);
        }
    }
    TTrimmed trimmed;
    // Any ink makes right at least 1, so 0 means there was none, and the result keeps its zeros.
    if (right == 0) return trimmed;
    // For the 'q' below, a box at -2,-5 with its only pixel at 1,1 becomes a 1x1 glyph at -1,-4.
    trimmed = {glyph.OffsetX + left, glyph.OffsetY + top, right - left, bottom - top, {}};
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x)
            trimmed.Pixels.push_back(glyph.Pixels[static_cast<std::size_t>(y) * glyph.Width + x]);
    }
    return trimmed;
}

// Export then read back with the grid options the export gives, without its layout: the
// same pixels that are not 0, at the same offsets, in the same colours, whatever the
// glyphs' places.
TEST(SheetExport, ReadsBackWithItsOptions) {
    // The glyphs reach out of the common box on different sides: 'q' to the left, 'g' below the
    // pen line and 0xC9 to the top. The space has an advance and no pixels, and 'q' has a blank
    // border that trimming removes.
    const TBmfFont font = Decoded(FontBuilder()
                                      .ColorCount(3)
                                      .Color(63, 0, 0)
                                      .Color(0, 0, 63)
                                      .Glyph(' ', 0, 0, 3, {})
                                      .Glyph('A', 0, -3, 4, {"121", "1.1", "111"})
                                      .Glyph('g', 1, -2, 3, {".2", "2.", ".2", "2."})
                                      .Glyph('q', -2, -5, 2, {"..", ".1", ".."})
                                      .Glyph(0xC9, 0, -6, 2, {"1", "1"})
                                      .Bytes());
    const TOutcome<TSheetExport> exported = ExportSheet(font);
    ASSERT_TRUE(exported.Ok()) << exported.Problem;
    // Points into exported, which therefore has to live as long as the sheet is used.
    const TSheetExport* sheet = &*exported.Value;
    EXPECT_EQ(sheet->Image.Palette[0], (TRgba{255, 0, 255, 255}));
    // Sixteen cells to a row, each as wide as the boxes of all glyphs laid over one another. The
    // blank left column of 'q' counts here, which makes 5 columns; 16 * 5 + 15 = 95.
    EXPECT_EQ(sheet->Image.Width, 16 * 5 + 15);  // OffsetX -2 .. 3, with the gutter between
    // Rows from the space to 0xC9: (201 - 32) / 16 + 1 = 11, which with cells of 8 rows and
    // gutters of 1 makes the sheet 11 * 8 + 10 = 98 high.
    const int rows = (0xC9 - ' ') / 16 + 1;
    EXPECT_EQ(sheet->Image.Height, rows * 8 + rows - 1);  // OffsetY -6 .. 2
    // The pen lies inside the cell as far as the boxes reach left of it and above it: OffsetX -2
    // gives --pen-x 2 and OffsetY -6 gives --baseline 6.
    EXPECT_EQ(sheet->OptionsText(), "--cell 5x8 --gutter 1,1 --pen-x 2 --baseline 6 --first 32");

    const TFontRead read = ReadSheet(sheet->Image, sheet->ReadBack);
    ASSERT_TRUE(read.Ok()) << read.Message();
    // The advance is not compared, as the grid works it out from the ink: 'g' comes back with 1 +
    // 2 + 1 = 4 where the font has 3.
    for (int code = 0; code < kCodeCount; ++code) {
        const TTrimmed want = Trim(font.Glyphs[code]);
        const TTrimmed got = Trim(read.Font.Glyphs[code]);
        EXPECT_EQ(got.Width, want.Width) << "code " << code;
        EXPECT_EQ(got.Height, want.Height) << "code " << code;
        // A glyph without ink has no place on the sheet to read an offset from.
        if (want.Width == 0) continue;
        EXPECT_EQ(got.OffsetX, want.OffsetX) << "code " << code;
        EXPECT_EQ(got.OffsetY, want.OffsetY) << "code " << code;
        EXPECT_EQ(got.Pixels, want.Pixels) << "code " << code;
    }
    EXPECT_EQ(read.Font.Palette[1], font.Palette[1]);
    EXPECT_EQ(read.Font.Palette[2], font.Palette[2]);
}

// A glyph with ink in the union's top left corner covers the sheet's 0,0: the options then
// name the key.
TEST(SheetExport, NamesTheKeyWhenTheTopLeftPixelIsInk) {
    // The cell is exactly this glyph's 2x2 box, so its ink at the top left is the sheet's first
    // pixel and would be taken for the background.
    const TBmfFont font =
        Decoded(FontBuilder().ColorCount(2).Color(63, 63, 63).Glyph('A', 0, -2, 2, {"1.", ".1"}).Bytes());
    const TOutcome<TSheetExport> exported = ExportSheet(font);
    ASSERT_TRUE(exported.Ok()) << exported.Problem;
    const TSheetExport* sheet = &*exported.Value;
    EXPECT_EQ(sheet->OptionsText(), "--cell 2x2 --gutter 1,1 --pen-x 0 --baseline 2 --first 65 --key FF00FF");
    const TFontRead read = ReadSheet(sheet->Image, sheet->ReadBack);
    ASSERT_TRUE(read.Ok()) << read.Message();
    // Ink touches all four sides of the glyph, so reading cuts nothing off and the pixels can be
    // compared without Trim.
    EXPECT_EQ(read.Font.Glyphs['A'].Pixels, font.Glyphs['A'].Pixels);
}

// A space with an advance is still a glyph without pixels, so it does not make the font worth a
// sheet.
TEST(SheetExport, RefusesAFontWithoutPixels) {
    const TOutcome<TSheetExport> sheet = ExportSheet(Decoded(FontBuilder().Glyph(' ', 0, 0, 3, {}).Bytes()));
    EXPECT_FALSE(sheet.Ok());
    EXPECT_EQ(sheet.Problem, "the font has no glyph with pixels, so a sheet would be empty");
}

}  // namespace
}  // namespace bmf::test
