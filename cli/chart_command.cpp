#include <algorithm>
#include <cstdio>

#include "bmf/bmf_writer.h"
#include "bmf/cli/command.h"
#include "bmf/cli/commands.h"
#include "bmf/cli/font_input.h"
#include "bmf/cli/indexed_canvas.h"
#include "bmf/cli/label_font.h"
#include "bmf/cli/measure_canvas.h"
#include "bmf/cli/picture_output.h"
#include "bmf/cli/tool_output.h"
#include "bmf/text_renderer.h"

namespace bmf {
namespace {

// The chart's layout, in picture pixels: each cell holds the glyph area (the union of the
// boxes of all glyphs shown, so that every glyph keeps its offsets from one shared pen
// position and glyphs line up on the pen line), and beneath it the code in hex.
inline constexpr std::int32_t kCellPadding = 4;  // around each cell's contents
inline constexpr std::int32_t kLabelPixel = 2;   // picture pixels per label-font pixel
inline constexpr std::int32_t kLabelGap = 2;     // between the glyph area and the label
// A missing code (--all): its label dimmer, and its glyph area filled in a dark grey.
inline constexpr TColor kMissingAreaColor = 0x303030;
inline constexpr unsigned kMaxColumns = 256;

struct TCell {
    int Code = 0;
    bool Missing = false;
};

std::string HexCode(int code) {
    char text[3];
    std::snprintf(text, sizeof text, "%02X", code);
    return text;
}

int ChartOne(const TChartOptions& options, const std::string& path, const TOutputTarget& target, std::ostream& out,
             const TMessages& messages) {
    const auto input = ReadFontOrReport(path, messages);
    if (!input) return kExitFailure;
    const TBmfFont& font = input->Font;

    std::vector<TCell> cells;
    std::optional<TGlyphBox> area;  // in the window's coordinates
    for (int code = 0; code < kCodeCount; ++code) {
        const bool defined = IsWrittenGlyph(font.Glyphs[code]);
        if (!defined && !options.All) continue;
        cells.push_back({code, !defined});
        if (!defined) continue;
        const auto drawn = DrawnBox(font, std::string(1, static_cast<char>(code)), options.Scale);
        if (!drawn) continue;
        if (!area) area = drawn;
        area->Left = std::min(area->Left, drawn->Left);
        area->Top = std::min(area->Top, drawn->Top);
        area->Right = std::max(area->Right, drawn->Right);
        area->Bottom = std::max(area->Bottom, drawn->Bottom);
    }
    const TGlyphBox glyphArea = area.value_or(TGlyphBox{});
    const std::int64_t labelWidth = LabelWidth(2, kLabelPixel);
    const std::int64_t contentWidth = std::max(glyphArea.Width(), labelWidth);
    const std::int64_t cellWidth = contentWidth + 2 * kCellPadding;
    const std::int64_t cellHeight = glyphArea.Height() + kLabelGap + LabelHeight(kLabelPixel) + 2 * kCellPadding;
    const std::int64_t columns = std::min<std::int64_t>(options.Columns, static_cast<std::int64_t>(cells.size()));
    const std::int64_t rows = columns == 0 ? 0 : (static_cast<std::int64_t>(cells.size()) + columns - 1) / columns;
    // No cell at all: a small black picture, as an empty drawing is.
    const std::int64_t width = columns == 0 ? 2 * kCellPadding : columns * cellWidth;
    const std::int64_t height = rows == 0 ? 2 * kCellPadding : rows * cellHeight;
    if (!SizeWithinLimits(width, height)) {
        return messages.FileError(ShownInputName(path), "the chart needs " + std::to_string(width) + "x" +
                                                            std::to_string(height) +
                                                            " pixels, more than a picture may have (" +
                                                            std::to_string(kMaxImageSide) + "x" +
                                                            std::to_string(kMaxImageSide) + ", " +
                                                            std::to_string(kMaxImagePixels) +
                                                            " pixels); give a smaller --scale");
    }

    TIndexedCanvas canvas(static_cast<int>(width), static_cast<int>(height));
    const auto cellLeft = [&](std::size_t i) { return static_cast<std::int64_t>(i) % columns * cellWidth; };
    const auto cellTop = [&](std::size_t i) { return static_cast<std::int64_t>(i) / columns * cellHeight; };
    const auto areaLeft = [&](std::size_t i) {
        return cellLeft(i) + kCellPadding + (contentWidth - glyphArea.Width()) / 2;
    };
    const auto areaTop = [&](std::size_t i) { return cellTop(i) + kCellPadding; };
    // The glyphs first, each through RenderText as the window draws it, only moved: their
    // colours take the palette before the labels' do.
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (cells[i].Missing) continue;
        TMovedCanvas moved(canvas, areaLeft(i) - glyphArea.Left, areaTop(i) - glyphArea.Top);
        TPen pen;
        RenderText(moved, 0, 0, font, std::string(1, static_cast<char>(cells[i].Code)), options.Scale, pen);
    }
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const auto left = static_cast<std::int32_t>(areaLeft(i));
        const auto top = static_cast<std::int32_t>(areaTop(i));
        if (cells[i].Missing) {
            canvas.Brush.Color = kMissingAreaColor;
            canvas.FillRect(left, top, left + static_cast<std::int32_t>(glyphArea.Width()),
                            top + static_cast<std::int32_t>(glyphArea.Height()));
        }
        const std::int64_t labelLeft = cellLeft(i) + kCellPadding + (contentWidth - labelWidth) / 2;
        DrawLabel(canvas, static_cast<std::int32_t>(labelLeft),
                  top + static_cast<std::int32_t>(glyphArea.Height()) + kLabelGap, HexCode(cells[i].Code),
                  kLabelPixel, cells[i].Missing ? kMissingLabelColor : kLabelColor);
    }
    return WritePicture(target, canvas.Picture(), out, messages);
}

}  // namespace

int RunChart(const TChartOptions& options, std::ostream& out, std::ostream& err) {
    const TMessages messages(err, "chart");
    return RunPictureBatch(
        options.FontPaths, options.OutputPath, options.Jobs,
        [&](const std::string& font, const TOutputTarget& target, std::ostream& fontOut, const TMessages& fontMessages) {
            return ChartOne(options, font, target, fontOut, fontMessages);
        },
        out, messages);
}

void DeclareChart(QCommandLineParser& parser) {
    DeclarePictureArguments(parser, "chart");
    parser.addOption({"scale",
                      "Picture pixels per font pixel, 1 to 255 (default 2); each glyph is drawn exactly as the "
                      "window draws it at this scale, on black, in the font's colours.",
                      "N"});
    parser.addOption({"columns",
                      QString("Cells in a row, 1 to %1 (default 16). The cells are in code order, each as large as "
                              "the union of all glyph boxes, with the code in hex beneath.")
                          .arg(kMaxColumns),
                      "C"});
    parser.addOption({"all",
                      "Keeps a cell for each of the 256 codes; those the font does not define get a dark grey "
                      "area and a dim label (without it, they are left out)."});
    DeclareJobsOption(parser);
}

int RunChartCommand(const TCommand& command, const QCommandLineParser& parser, std::ostream& out, std::ostream& err) {
    const TMessages messages(err, command.Name);
    auto arguments = PictureArguments(parser, messages);
    if (!arguments) return kExitUsage;
    TChartOptions options;
    options.FontPaths = std::move(arguments->Fonts);
    options.OutputPath = std::move(arguments->Output);
    if (parser.isSet("scale")) {
        const auto scale = NumberOption(parser, "scale", 1, 255, messages);
        if (!scale) return kExitUsage;
        options.Scale = static_cast<std::uint8_t>(*scale);
    }
    if (parser.isSet("columns")) {
        const auto columns = NumberOption(parser, "columns", 1, kMaxColumns, messages);
        if (!columns) return kExitUsage;
        options.Columns = static_cast<int>(*columns);
    }
    options.All = parser.isSet("all");
    const auto jobs = JobsOption(parser, messages);
    if (!jobs) return kExitUsage;
    options.Jobs = *jobs;
    return RunChart(options, out, err);
}

}  // namespace bmf
