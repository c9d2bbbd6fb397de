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

// The cells in code order, and the union of the boxes of their glyphs as drawn at the
// scale, in the window's coordinates (empty when no glyph draws anything).
struct TChartCells {
    std::vector<TCell> Cells;
    TGlyphBox GlyphArea;
};

TChartCells ChooseCells(const TChartOptions& options, const TBmfFont& font) {
    TChartCells chosen;
    std::optional<TGlyphBox> area;
    for (int code = 0; code < kCodeCount; ++code) {
        const bool defined = IsWrittenGlyph(font.Glyphs[code]);
        if (!defined && !options.All) continue;
        chosen.Cells.push_back({code, !defined});
        if (!defined) continue;
        const auto drawn = DrawnBox(font, std::string(1, static_cast<char>(code)), options.Scale);
        if (!drawn) continue;
        if (!area) area = drawn;
        area->Left = std::min(area->Left, drawn->Left);
        area->Top = std::min(area->Top, drawn->Top);
        area->Right = std::max(area->Right, drawn->Right);
        area->Bottom = std::max(area->Bottom, drawn->Bottom);
    }
    chosen.GlyphArea = area.value_or(TGlyphBox{});
    return chosen;
}

// Where each cell, its glyph area and its label go in the picture.
struct TChartLayout {
    TGlyphBox GlyphArea;
    std::int64_t LabelWidth = 0;
    std::int64_t ContentWidth = 0;  // the wider of the glyph area and the label
    std::int64_t CellWidth = 0;
    std::int64_t CellHeight = 0;
    std::int64_t Columns = 0;
    std::int64_t Width = 0;  // the picture's
    std::int64_t Height = 0;

    std::int64_t CellLeft(std::size_t i) const { return static_cast<std::int64_t>(i) % Columns * CellWidth; }
    std::int64_t CellTop(std::size_t i) const { return static_cast<std::int64_t>(i) / Columns * CellHeight; }
    std::int64_t AreaLeft(std::size_t i) const {
        return CellLeft(i) + kCellPadding + (ContentWidth - GlyphArea.Width()) / 2;
    }
    std::int64_t AreaTop(std::size_t i) const { return CellTop(i) + kCellPadding; }
    std::int64_t LabelLeft(std::size_t i) const { return CellLeft(i) + kCellPadding + (ContentWidth - LabelWidth) / 2; }
};

TChartLayout LayOut(const TChartOptions& options, const TChartCells& chosen) {
    TChartLayout layout;
    layout.GlyphArea = chosen.GlyphArea;
    layout.LabelWidth = LabelWidth(2, kLabelPixel);
    layout.ContentWidth = std::max(layout.GlyphArea.Width(), layout.LabelWidth);
    layout.CellWidth = layout.ContentWidth + 2 * kCellPadding;
    layout.CellHeight = layout.GlyphArea.Height() + kLabelGap + LabelHeight(kLabelPixel) + 2 * kCellPadding;
    const auto count = static_cast<std::int64_t>(chosen.Cells.size());
    layout.Columns = std::min<std::int64_t>(options.Columns, count);
    const std::int64_t rows = layout.Columns == 0 ? 0 : (count + layout.Columns - 1) / layout.Columns;
    // No cell at all: a small black picture, as an empty drawing is.
    layout.Width = layout.Columns == 0 ? 2 * kCellPadding : layout.Columns * layout.CellWidth;
    layout.Height = rows == 0 ? 2 * kCellPadding : rows * layout.CellHeight;
    return layout;
}

// The glyphs first, each through RenderText as the window draws it, only moved: their
// colours take the palette before the labels' do.
void DrawGlyphs(TIndexedCanvas& canvas, const TChartLayout& layout, const TChartCells& chosen, const TBmfFont& font,
                std::uint8_t scale) {
    for (std::size_t i = 0; i < chosen.Cells.size(); ++i) {
        if (chosen.Cells[i].Missing) continue;
        TMovedCanvas moved(canvas, layout.AreaLeft(i) - layout.GlyphArea.Left,
                           layout.AreaTop(i) - layout.GlyphArea.Top);
        TPen pen;
        RenderText(moved, 0, 0, font, std::string(1, static_cast<char>(chosen.Cells[i].Code)), scale, pen);
    }
}

// Each code beneath its glyph area; a missing code's area in grey.
void DrawLabels(TIndexedCanvas& canvas, const TChartLayout& layout, const TChartCells& chosen) {
    const auto areaWidth = static_cast<std::int32_t>(layout.GlyphArea.Width());
    const auto areaHeight = static_cast<std::int32_t>(layout.GlyphArea.Height());
    for (std::size_t i = 0; i < chosen.Cells.size(); ++i) {
        const auto left = static_cast<std::int32_t>(layout.AreaLeft(i));
        const auto top = static_cast<std::int32_t>(layout.AreaTop(i));
        const bool missing = chosen.Cells[i].Missing;
        if (missing) {
            canvas.Brush.Color = kMissingAreaColor;
            canvas.FillRect(left, top, left + areaWidth, top + areaHeight);
        }
        DrawLabel(canvas, static_cast<std::int32_t>(layout.LabelLeft(i)), top + areaHeight + kLabelGap,
                  HexCode(chosen.Cells[i].Code), kLabelPixel, missing ? kMissingLabelColor : kLabelColor);
    }
}

std::string TooLargeProblem(const TChartLayout& layout) {
    return "the chart needs " + std::to_string(layout.Width) + "x" + std::to_string(layout.Height) +
           " pixels, more than a picture may have (" + std::to_string(kMaxImageSide) + "x" +
           std::to_string(kMaxImageSide) + ", " + std::to_string(kMaxImagePixels) + " pixels); give a smaller --scale";
}

int ChartOne(const TChartOptions& options, const std::string& path, const TOutputTarget& target, std::ostream& out,
             const TMessages& messages) {
    const std::optional<TIndexedCanvas> chart = ChartOfFile(options, path, messages);
    if (!chart) return kExitFailure;
    return WritePicture(target, chart->Picture(), out, messages);
}

}  // namespace

TOutcome<TIndexedCanvas> DrawChart(const TChartOptions& options, const TBmfFont& font) {
    const TChartCells chosen = ChooseCells(options, font);
    const TChartLayout layout = LayOut(options, chosen);
    if (!SizeWithinLimits(layout.Width, layout.Height)) {
        return TOutcome<TIndexedCanvas>::Failed(TooLargeProblem(layout));
    }
    TOutcome<TIndexedCanvas> chart;
    TIndexedCanvas& canvas = chart.Value.emplace(static_cast<int>(layout.Width), static_cast<int>(layout.Height));
    DrawGlyphs(canvas, layout, chosen, font, options.Scale);
    DrawLabels(canvas, layout, chosen);
    return chart;
}

std::optional<TIndexedCanvas> ChartOfFile(const TChartOptions& options, const std::string& path,
                                          const TMessages& messages) {
    const auto input = ReadFontOrReport(path, messages);
    if (!input) return std::nullopt;
    TOutcome<TIndexedCanvas> chart = DrawChart(options, input->Font);
    if (!chart.Ok()) messages.FileError(ShownInputName(path), chart.Problem);
    return std::move(chart.Value);
}

int RunChart(const TChartOptions& options, std::ostream& out, std::ostream& err) {
    const TMessages messages(err, "chart");
    return RunPictureBatch(
        options.FontPaths, options.OutputPath, options.Jobs,
        [&](const std::string& font, const TOutputTarget& target, std::ostream& fontOut,
            const TMessages& fontMessages) { return ChartOne(options, font, target, fontOut, fontMessages); },
        out, messages);
}

int RunChartCommand(const TCommand& command, const std::vector<std::string>& arguments, std::ostream& out,
                    std::ostream& err) {
    TCommandLine line(command);
    TArgumentParser& parser = line.Parser;
    const TOption output = DeclarePictureArguments(parser, "chart");
    const TNumberOption scale = parser.AddNumberOption(
        {{"scale"},
         "Picture pixels per font pixel, {range}; each glyph is drawn exactly as the window draws it at this scale, on "
         "black, in the font's colours.",
         "N",
         1,
         255,
         TChartOptions{}.Scale});
    const TNumberOption columns = parser.AddNumberOption(
        {{"columns"},
         "Cells in a row, {range}. The cells are in code order, each as large as the union of all glyph boxes, with "
         "the code in hex beneath.",
         "C",
         1,
         kMaxColumns,
         static_cast<unsigned>(TChartOptions{}.Columns)});
    const TOption all =
        parser.AddOption({{"all"},
                          "Keeps a cell for each of the 256 codes; those the font does not define get a "
                          "dark grey area and a dim label (without it, they are left out)."});
    const TNumberOption jobs = DeclareJobsOption(parser);
    if (const auto status = line.Parse(arguments, out, err)) return *status;

    const TMessages messages(err, command.Name);
    auto pictures = PictureArguments(parser, output, messages);
    if (!pictures) return kExitUsage;
    TChartOptions options;
    options.FontPaths = std::move(pictures->Fonts);
    options.OutputPath = std::move(pictures->Output);
    const auto scaleValue = NumberOption(parser, scale, messages);
    if (!scaleValue) return kExitUsage;
    options.Scale = static_cast<std::uint8_t>(*scaleValue);
    const auto columnsValue = NumberOption(parser, columns, messages);
    if (!columnsValue) return kExitUsage;
    options.Columns = static_cast<int>(*columnsValue);
    options.All = parser.IsSet(all);
    const auto jobsValue = NumberOption(parser, jobs, messages);
    if (!jobsValue) return kExitUsage;
    options.Jobs = *jobsValue;
    return RunChart(options, out, err);
}

}  // namespace bmf
