#include <QImage>

#include "bmf/cli/commands.h"
#include "bmf/cli/font_input.h"
#include "bmf/cli/measure_canvas.h"
#include "bmf/cli/png_bytes.h"
#include "bmf/cli/text_argument.h"
#include "bmf/cli/tool_output.h"
#include "bmf/raster_canvas.h"
#include "bmf/safe_replace.h"
#include "bmf/text_renderer.h"

namespace bmf {
namespace {

// What the text box shows after a load: the info text up to its first zero byte.
std::string DefaultText(const TDecodeReport& report) {
    return std::string(ShownText(report.Text));
}

// The canvas as PNG bytes in memory, so that the file is written in one safe replace.
std::optional<QByteArray> EncodePng(const TRasterCanvas& canvas, std::string& error) {
    // The canvas's 0x00RRGGBB rows are Format_RGB32's layout: wrapped, not copied.
    const QImage image(reinterpret_cast<const uchar*>(canvas.Pixels()), canvas.Width(), canvas.Height(),
                       static_cast<qsizetype>(canvas.Width()) * 4, QImage::Format_RGB32);
    return bmf::EncodePng(image, error);
}

std::string SizeText(std::int64_t width, std::int64_t height) {
    return std::to_string(width) + "x" + std::to_string(height);
}

}  // namespace

int RunRender(const TRenderOptions& options, std::ostream&, std::ostream& err) {
    std::optional<std::string> text;
    if (options.TextUtf8) {
        std::string error;
        text = EncodeTextArgument(*options.TextUtf8, error);
        if (!text) return ReportUsageError(err, error);
    }
    const auto input = ReadFontOrReport(options.FontPath, err);
    if (!input) return kExitFailure;
    if (!text) text = DefaultText(input->Report);

    TImageSize size;
    if (options.Size) {
        size = *options.Size;
    } else {
        const TWideSize wanted = DefaultRenderSize(input->Font, *text, options.Scale);
        if (!SizeWithinLimits(wanted.Width, wanted.Height)) {
            return ReportUsageError(err, "the drawing needs " + SizeText(wanted.Width, wanted.Height) +
                                             " pixels, more than a picture may have (" +
                                             SizeText(kMaxImageSide, kMaxImageSide) + ", " +
                                             std::to_string(kMaxImagePixels) +
                                             " pixels); give a smaller --scale or a --size");
        }
        size = {static_cast<int>(wanted.Width), static_cast<int>(wanted.Height)};
    }

    TRasterCanvas canvas(size.Width, size.Height);
    TPen pen;
    RenderText(canvas, size.Width, size.Height, input->Font, *text, options.Scale, pen);
    std::string error;
    const auto png = EncodePng(canvas, error);
    if (!png) return ReportFileError(err, options.OutputPath, error);
    const auto* data = reinterpret_cast<const std::uint8_t*>(png->constData());
    const TReplaceResult result =
        ReplaceFile(options.OutputPath, std::span(data, static_cast<std::size_t>(png->size())));
    if (!result.Ok()) return ReportFileError(err, options.OutputPath, result.Message());
    ReportSeparatedLinks(err, options.OutputPath, result);
    return kExitOk;
}

}  // namespace bmf
