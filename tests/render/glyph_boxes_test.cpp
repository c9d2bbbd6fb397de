// A pen start other than (32, 32) moves the whole drawing and nothing else, and the glyph
// boxes lie exactly where the squares are drawn.
#include "bmf/glyph_boxes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "bmf/text_renderer.h"
#include "recording_canvas.h"
#include "render_cases.h"
#include "support/case_name.h"

namespace bmf::test {
namespace {

constexpr TPenStart kMoved{-13, 45};

std::int32_t Wrap(std::int64_t value) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(value)); }

TRecordingCanvas Record(const TRenderCase& c, TPen& pen, TPenStart start) {
    TRecordingCanvas canvas;  // shows everything, so that no glyph is skipped
    RenderText(canvas, c.AreaWidth, c.AreaHeight, c.Font, c.Text, c.Scale, pen, start);
    return canvas;
}

class MovedPen : public testing::TestWithParam<TRenderCase> {};

// The background stays; every other fill is the one from (32, 32) moved by the same
// amount, modulo 2^32 as the coordinates wrap, in the same order and colour; the pen
// ends moved as well.
TEST_P(MovedPen, MovesEveryFillAndThePenAlike) {
    const TRenderCase& c = GetParam();
    TPen homePen;
    TPen movedPen;
    const TRecordingCanvas home = Record(c, homePen, {});
    const TRecordingCanvas moved = Record(c, movedPen, kMoved);
    ASSERT_EQ(moved.Fills.size(), home.Fills.size());
    ASSERT_FALSE(home.Fills.empty());
    EXPECT_EQ(moved.Fills[0], home.Fills[0]);
    const std::int64_t dx = kMoved.X - kPenStart;
    const std::int64_t dy = kMoved.Y - kPenStart;
    for (std::size_t i = 1; i < home.Fills.size(); ++i) {
        const TFill& fill = home.Fills[i];
        const TFill expected{fill.Color, Wrap(fill.Left + dx), Wrap(fill.Top + dy), Wrap(fill.Right + dx),
                             Wrap(fill.Bottom + dy)};
        ASSERT_EQ(moved.Fills[i], expected) << "fill " << i;
    }
    EXPECT_EQ(movedPen.PenX, Wrap(homePen.PenX + dx));
    EXPECT_EQ(movedPen.PenY, kMoved.Y);
}

// The drawn box from a moved pen is the union of the squares filled.
TEST_P(MovedPen, DrawnBoxCoversExactlyTheSquaresDrawn) {
    const TRenderCase& c = GetParam();
    for (const TPenStart start : {TPenStart{}, kMoved}) {
        TPen pen;
        const TRecordingCanvas canvas = Record(c, pen, start);
        std::optional<TGlyphBox> squares;
        for (std::size_t i = 1; i < canvas.Fills.size(); ++i) {
            const TFill& fill = canvas.Fills[i];
            if (fill.Right <= fill.Left || fill.Bottom <= fill.Top) continue;
            if (!squares) squares = TGlyphBox{fill.Left, fill.Top, fill.Right, fill.Bottom};
            squares->Left = std::min<std::int64_t>(squares->Left, fill.Left);
            squares->Top = std::min<std::int64_t>(squares->Top, fill.Top);
            squares->Right = std::max<std::int64_t>(squares->Right, fill.Right);
            squares->Bottom = std::max<std::int64_t>(squares->Bottom, fill.Bottom);
        }
        const auto boxes = DrawnBox(c.Font, c.Text, c.Scale, start);
        ASSERT_EQ(boxes.has_value(), squares.has_value()) << "pen from " << start.X << ", " << start.Y;
        if (!boxes) continue;
        EXPECT_EQ(boxes->Left, squares->Left);
        EXPECT_EQ(boxes->Top, squares->Top);
        EXPECT_EQ(boxes->Right, squares->Right);
        EXPECT_EQ(boxes->Bottom, squares->Bottom);
    }
}

INSTANTIATE_TEST_SUITE_P(AllCases, MovedPen, testing::ValuesIn(AllRenderCases()), TCaseName());

// Glyphs without pixels are passed over, and a visit that says stop ends the walk.
TEST(VisitGlyphBoxes, SkipsEmptyGlyphsAndStopsWhenTold) {
    TBmfFont font = PaletteFont();
    SetGlyph(font, 'A', 1, -2, 3, {"11", "11"});
    SetGlyph(font, ' ', 0, 0, 2, {});
    std::vector<std::int64_t> lefts;
    VisitGlyphBoxes(font, "A A A", 2, {}, [&](const TGlyphBox& box) {
        lefts.push_back(box.Left);
        return lefts.size() < 2;
    });
    EXPECT_EQ(lefts, (std::vector<std::int64_t>{34, 44}));  // 32 + 1 * 2, then (3 + 2) * 2 further
}

}  // namespace
}  // namespace bmf::test
