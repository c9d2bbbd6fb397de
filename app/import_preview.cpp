#include "import_preview.h"

#include <algorithm>
#include <optional>

#include "bmf/bmf_writer.h"
#include "bmf/text_renderer.h"

namespace bmf {
namespace {

struct TLineBox {
    std::int64_t Left = 0;
    std::int64_t Top = 0;
    std::int64_t Right = 0;
    std::int64_t Bottom = 0;
};

// Each render's first fill is the background; the canvases below pass it over.
class TBoxCanvas final : public TCanvas {
public:
    void FillRect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) override {
        if (!SawBackground_) {
            SawBackground_ = true;
            return;
        }
        if (right <= left || bottom <= top) return;
        if (!Box_) {
            Box_ = TLineBox{left, top, right, bottom};
            return;
        }
        Box_->Left = std::min<std::int64_t>(Box_->Left, left);
        Box_->Top = std::min<std::int64_t>(Box_->Top, top);
        Box_->Right = std::max<std::int64_t>(Box_->Right, right);
        Box_->Bottom = std::max<std::int64_t>(Box_->Bottom, bottom);
    }
    const std::optional<TLineBox>& Box() const { return Box_; }

private:
    bool SawBackground_ = false;
    std::optional<TLineBox> Box_;
};

// The line's fills moved by (dx, dy) onto the picture, which clips them.
class TPlacedCanvas final : public TCanvas {
public:
    TPlacedCanvas(TRasterCanvas& target, std::int64_t dx, std::int64_t dy) : Target_(target), Dx_(dx), Dy_(dy) {}
    void FillRect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) override {
        if (!SawBackground_) {
            SawBackground_ = true;
            return;
        }
        Target_.Brush = Brush;
        Target_.FillRect(Held(left + Dx_), Held(top + Dy_), Held(right + Dx_), Held(bottom + Dy_));
    }

private:
    static std::int32_t Held(std::int64_t value) {
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
    }
    TRasterCanvas& Target_;
    std::int64_t Dx_;
    std::int64_t Dy_;
    bool SawBackground_ = false;
};

std::optional<TLineBox> DrawnBox(const TBmfFont& font, std::string_view line, std::uint8_t scale) {
    TBoxCanvas measure;
    TPen pen;
    RenderText(measure, 0, 0, font, line, scale, pen);
    return measure.Box();
}

}  // namespace

std::vector<std::string> PreviewLines(const TBmfFont& font, std::string_view sample) {
    std::vector<std::string> lines;
    if (!sample.empty()) lines.emplace_back(sample);
    std::string codes;
    for (int code = 0; code < kCodeCount; ++code) {
        if (!IsWrittenGlyph(font.Glyphs[code])) continue;
        codes.push_back(static_cast<char>(code));
        if (codes.size() == kPreviewColumns) {
            lines.push_back(codes);
            codes.clear();
        }
    }
    if (!codes.empty()) lines.push_back(std::move(codes));
    return lines;
}

TRasterCanvas RenderPreview(const TBmfFont& font, std::string_view sample, std::uint8_t scale) {
    struct TPlaced {
        std::string Text;
        TLineBox Box;
        std::int64_t Top = 0;  // in the picture
    };
    std::vector<TPlaced> placed;
    std::int64_t width = 0;
    std::int64_t height = kPreviewMargin;
    for (std::string& line : PreviewLines(font, sample)) {
        const std::optional<TLineBox> box = DrawnBox(font, line, scale);
        if (!box) continue;
        if (!placed.empty()) height += scale;
        placed.push_back({std::move(line), *box, height});
        width = std::max(width, box->Right - box->Left);
        height += box->Bottom - box->Top;
    }
    const auto side = [](std::int64_t extent) {
        return static_cast<int>(std::min<std::int64_t>(extent, kPreviewMaxSide));
    };
    TRasterCanvas picture(side(width + 2 * kPreviewMargin), side(height + kPreviewMargin));
    for (const TPlaced& line : placed) {
        if (line.Top >= picture.Height()) break;
        TPlacedCanvas canvas(picture, kPreviewMargin - line.Box.Left, line.Top - line.Box.Top);
        TPen pen;
        RenderText(canvas, 0, 0, font, line.Text, scale, pen);
    }
    return picture;
}

}  // namespace bmf
