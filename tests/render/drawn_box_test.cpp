// DrawnBox measures from one box per glyph what the renderer's fills cover, also where
// the pen wraps and where a glyph's own squares wrap.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <vector>

#include "bmf/glyph_boxes.h"
#include "bmf/text_renderer.h"
#include "render_cases.h"
#include "support/case_name.h"

namespace bmf {

inline void PrintTo(const TGlyphBox& box, std::ostream* out) {
    *out << "(" << box.Left << ", " << box.Top << ") to (" << box.Right << ", " << box.Bottom << ")";
}

namespace test {
namespace {

// The union of every fill after the background that covers a pixel, taken from the fills
// themselves: what the measure must find.
class TFillUnionCanvas final : public TCanvas {
public:
    void FillRect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) override {
        if (!SawBackground_) {
            SawBackground_ = true;
            return;
        }
        if (right <= left || bottom <= top) return;
        const TGlyphBox box{left, top, right, bottom};
        if (!Drawn) {
            Drawn = box;
            return;
        }
        Drawn = TGlyphBox{std::min(Drawn->Left, box.Left), std::min(Drawn->Top, box.Top),
                          std::max(Drawn->Right, box.Right), std::max(Drawn->Bottom, box.Bottom)};
    }

    std::optional<TGlyphBox> Drawn;

private:
    bool SawBackground_ = false;
};

// A glyph 255 wide at scale 255 is 65,025 pixels wide, more than the pen's step: some box
// then straddles the end of the 32-bit range, and its squares' coordinates wrap inside it.
TRenderCase BoxAcrossTheEndCase(const char* name, std::int8_t advance, std::int8_t extraAdvance, int count) {
    TBmfFont font = PaletteFont();
    font.ExtraAdvance = extraAdvance;
    SetGlyph(font, 'W', 0, -1, advance, {std::string(255, '1')});
    return {name, font, std::string(static_cast<std::size_t>(count), 'W'), 255, 0, 0, 0, 0};
}

std::vector<TRenderCase> MeasureCases() {
    std::vector<TRenderCase> cases = AllRenderCases();
    cases.push_back(BoxAcrossTheEndCase("box_across_int32_max", 127, 127, 33200));
    cases.push_back(BoxAcrossTheEndCase("box_across_int32_min", -128, -1, 65400));
    return cases;
}

class DrawnBoxOfText : public testing::TestWithParam<TRenderCase> {};

TEST_P(DrawnBoxOfText, IsTheUnionOfTheFills) {
    const TRenderCase& c = GetParam();
    TFillUnionCanvas canvas;
    TPen pen;
    RenderText(canvas, c.AreaWidth, c.AreaHeight, c.Font, c.Text, c.Scale, pen);
    EXPECT_EQ(DrawnBox(c.Font, c.Text, c.Scale), canvas.Drawn);
}

INSTANTIATE_TEST_SUITE_P(AllCases, DrawnBoxOfText, testing::ValuesIn(MeasureCases()), TCaseName());

}  // namespace
}  // namespace test
}  // namespace bmf
