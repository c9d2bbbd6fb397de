/*
 * Draws a text with a bitmap font into a picture, for one or more font files. The command line
 * becomes a TRenderOptions, the text is encoded once, and a callback given to RunPictureBatch
 * reads one font, draws it and writes its picture. Before any canvas exists, the size and shift of
 * the drawing are worked out from the squares the text would draw and held against the picture
 * limits. The options and the encoded text are shared by the fonts and only read.
 */
#include "bmf/cli/command.h"
#include "bmf/cli/commands.h"
#include "bmf/cli/font_input.h"
#include "bmf/cli/indexed_canvas.h"
#include "bmf/cli/measure_canvas.h"
#include "bmf/cli/picture_output.h"
#include "bmf/cli/text_argument.h"
#include "bmf/cli/tool_output.h"
#include "bmf/file_name.h"
#include "bmf/text_renderer.h"

namespace bmf {
namespace {

// The upper end of --margin's range. Both sides take it, so at 4096 even an empty drawing makes a
// picture of 8192 x 8192.
inline constexpr unsigned kMaxMargin = 4096;

// What the text box shows after a load: the info text up to its first zero byte.
std::string DefaultText(const TBmfFont& font) { return std::string(ShownText(font.InfoText)); }

// SizeText(640, 480) gives "640x480", the form that --size takes, so a size shown in a message can
// be typed back.
std::string SizeText(std::int64_t width, std::int64_t height) {
    return std::to_string(width) + "x" + std::to_string(height);
}

// Where the drawing goes: the picture's size and how far the window's drawing moves.
struct TPlacement {
    // 64 bits wide, so that a drawing far over the limits still has its true size when DrawPreview
    // checks it and words the refusal.
    std::int64_t Width = 0;
    std::int64_t Height = 0;
    std::int64_t Dx = 0;
    std::int64_t Dy = 0;
};

// By default the union of all squares drawn lands `Margin` pixels from the top left, and
// the picture is that union with the margin on every side; --size keeps the placement and
// sets the size; --window draws as the window does, the pen at (32, 32).
TPlacement Place(const TRenderOptions& options, const TBmfFont& font, std::string_view text) {
    // The window's own pen sets the place, so the shift stays 0 and the margin plays no part.
    if (options.Window) {
        if (options.Size) return {options.Size->Width, options.Size->Height, 0, 0};
        const TWideSize size = WindowRenderSize(font, text, options.Scale);
        return {size.Width, size.Height, 0, 0};
    }
    const std::int64_t margin = options.Margin;
    // Stands when the text draws no square at all: a margin of 10 gives a black picture of 20 x
    // 20.
    TPlacement placement{2 * margin, 2 * margin, 0, 0};
    if (const std::optional<TGlyphBox> drawn = DrawnBox(font, text, options.Scale)) {
        // With a margin of 10, a box 50 wide whose Left is -3 gives a picture 70 wide and a Dx of
        // 13, so the leftmost square lands at -3 + 13 = 10.
        placement = {drawn->Width() + 2 * margin, drawn->Height() + 2 * margin, margin - drawn->Left,
                     margin - drawn->Top};
    }
    // Dx and Dy still come from the drawn box; a size larger than the drawing needs leaves the
    // rest black at the right and bottom.
    if (options.Size) {
        placement.Width = options.Size->Width;
        placement.Height = options.Size->Height;
    }
    return placement;
}

// `givenText` is already in the font's codes. The optional is what is tested, not the string, so
// an empty text given by the user is drawn as empty and does not fall back to the font's info
// text.
int RenderOne(const TRenderOptions& options, const std::optional<std::string>& givenText, const std::string& path,
              const TOutputTarget& target, std::ostream& out, const TMessages& messages) {
    const auto input = ReadFontOrReport(path, messages);
    if (!input) return kExitFailure;
    const TOutcome<TIndexedCanvas> canvas =
        DrawPreview(options, input->Font, givenText ? *givenText : DefaultText(input->Font));
    // The value may be read only after this check, and a refused drawing returns before
    // WritePicture is called for the target.
    if (!canvas.Ok()) return messages.FileError(ShownInputName(path), canvas.Problem);
    return WritePicture(target, canvas.Value->Picture(), out, messages);
}

}  // namespace

// Turns options, a font and an encoded text into a canvas without reading or writing a file. A
// size over the limits comes back as a problem text and is not printed, so the caller can put the
// font's name to it.
TOutcome<TIndexedCanvas> DrawPreview(const TRenderOptions& options, const TBmfFont& font, std::string_view text) {
    const TPlacement placement = Place(options, font, text);
    // Has to come before the casts and the allocation below: the extent grows with the text and
    // the scale, and a value too large for int would be changed by the narrowing.
    if (!SizeWithinLimits(placement.Width, placement.Height)) {
        return TOutcome<TIndexedCanvas>::Failed(
            "the drawing needs " + SizeText(placement.Width, placement.Height) +
            " pixels, more than a picture may have (" + SizeText(kMaxImageSide, kMaxImageSide) + ", " +
            std::to_string(kMaxImagePixels) + " pixels); give a smaller --scale or a --size");
    }
    const int width = static_cast<int>(placement.Width);
    const int height = static_cast<int>(placement.Height);
    TOutcome<TIndexedCanvas> canvas;
    canvas.Value.emplace(width, height);
    // Both branches start from the same pen. Without --window it is the canvas that is moved, not
    // the pen, which keeps the drawing in step with the box that Place measured.
    TPen pen;
    if (options.Window) {
        RenderText(*canvas.Value, width, height, font, text, options.Scale, pen);
    } else {
        // The canvas starts black: the moved background fill covers nothing.
        TMovedCanvas moved(*canvas.Value, placement.Dx, placement.Dy);
        RenderText(moved, 0, 0, font, text, options.Scale, pen);
    }
    return canvas;
}

int RunRender(const TRenderOptions& options, std::ostream& out, std::ostream& err) {
    const TMessages messages(err, "render");
    std::optional<std::string> text;
    // Encoding comes before the batch, so a text that cannot be encoded is one usage error and no
    // font is read. Without --text the optional stays empty and each font shows its own info text.
    if (options.TextUtf8) {
        TOutcome<std::string> encoded = EncodeTextArgument(*options.TextUtf8);
        if (!encoded.Ok()) return messages.UsageError(encoded.Problem);
        text = std::move(encoded.Value);
    }
    // The callback holds `options` and `text` by reference and must only read them, as the job
    // count is passed along too; what it has to say about a font goes to the stream and messages
    // handed in for that font.
    return RunPictureBatch(
        options.FontPaths, options.OutputPath, options.Jobs,
        [&](const std::string& font, const TOutputTarget& target, std::ostream& fontOut,
            const TMessages& fontMessages) { return RenderOne(options, text, font, target, fontOut, fontMessages); },
        out, messages);
}

// Declares the options, parses, then moves the values into TRenderOptions one by one. The first
// bad value ends the command with a usage error, before RunRender touches a font.
int RunRenderCommand(const TCommand& command, const std::vector<std::string>& arguments, std::ostream& out,
                     std::ostream& err) {
    TCommandLine line(command);
    TArgumentParser& parser = line.Parser;
    const TOption output = DeclarePictureArguments(parser, "picture");
    const TOption text = parser.AddOption(
        {{"text"}, "The text to draw (default: the font's info text up to its first zero byte).", "TEXT"});
    const TNumberOption scale = parser.AddNumberOption(
        {{"scale"}, "Picture pixels per font pixel, {range}.", "N", 0, 255, TRenderOptions{}.Scale});
    const TNumberOption margin = parser.AddNumberOption(
        {{"margin"},
         "Black picture pixels around the drawing, {range}. The picture is everything the text draws, whole, with this "
         "margin on every side; an empty drawing is a black square of twice it.",
         "N",
         1,
         kMaxMargin,
         kDefaultMargin});
    const TOption size =
        parser.AddOption({{"size"},
                          "The picture's size; the drawing keeps its place at the margin from the top left and is cut "
                          "at the right and bottom (with --window: the window's size, the pen at 32,32).",
                          "WxH"});
    const TOption window =
        parser.AddOption({{"window"},
                          "Draws as the window does: the pen at (32, 32), so that glyphs above or left of it are cut; "
                          "the picture what the drawing needs plus 32 pixels right and below, or --size."});
    const TNumberOption jobs = DeclareJobsOption(parser);
    if (const auto status = line.Parse(arguments, out, err)) return *status;

    const TMessages messages(err, command.Name);
    auto pictures = PictureArguments(parser, output, messages);
    if (!pictures) return kExitUsage;
    TRenderOptions options;
    options.FontPaths = std::move(pictures->Fonts);
    options.OutputPath = std::move(pictures->Output);
    if (parser.IsSet(text)) options.TextUtf8 = parser.Value(text);
    const auto scaleValue = NumberOption(parser, scale, messages);
    if (!scaleValue) return kExitUsage;
    // The declared range, 0 to 255, is exactly that of std::uint8_t; a wider range needs a wider
    // field as well, or the cast would wrap.
    options.Scale = static_cast<std::uint8_t>(*scaleValue);
    const auto marginValue = NumberOption(parser, margin, messages);
    if (!marginValue) return kExitUsage;
    options.Margin = static_cast<int>(*marginValue);
    if (parser.IsSet(size)) {
        options.Size = ParseImageSize(parser.Value(size));
        // Inside this branch an empty Size means a text that ParseImageSize refused, not an absent
        // option, which Place would take as leave to compute the size.
        if (!options.Size) {
            return messages.UsageError("--size takes WxH, each side from 1 to " + std::to_string(kMaxImageSide) +
                                       " and at most " + std::to_string(kMaxImagePixels) + " pixels in all, not '" +
                                       PrintableFileName(parser.Value(size)) + "'");
        }
    }
    options.Window = parser.IsSet(window);
    // Asks whether --margin was typed, not what it holds, since it has a default: --window alone
    // passes, while --margin beside it is refused even with the default value.
    if (options.Window && parser.IsSet(margin.Option)) {
        return messages.UsageError("--margin places the drawing; --window keeps the window's place");
    }
    const auto jobsValue = NumberOption(parser, jobs, messages);
    if (!jobsValue) return kExitUsage;
    options.Jobs = *jobsValue;
    return RunRender(options, out, err);
}

}  // namespace bmf
