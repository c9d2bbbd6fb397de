#include "bmf/bmf_writer.h"
#include "bmf/cli/command.h"
#include "bmf/cli/commands.h"
#include "bmf/cli/font_input.h"
#include "bmf/cli/picture_output.h"
#include "bmf/cli/text_argument.h"
#include "bmf/cli/tool_output.h"

namespace bmf {

int RunSetInfo(const TSetInfoOptions& options, std::ostream& out, std::ostream& err) {
    const TMessages messages(err, "set-info");
    TOutcome<std::string> encoded = EncodeTextArgument(options.TextUtf8);
    if (!encoded.Ok()) return messages.UsageError(encoded.Problem);
    std::string& text = *encoded.Value;
    const auto input = ReadFontOrReport(options.FontPath, messages);
    if (!input) return kExitFailure;
    const std::string shownFont = ShownInputName(options.FontPath);
    // A font read from standard input goes to standard output unless -o says otherwise.
    const bool fromInput = options.FontPath == kStandardStream;
    const bool inPlace = !options.OutputPath && !fromInput;
    // A damaged font is written as what could be read: cut items filled with zeros, trailing
    // bytes and all but the last record of a code dropped. That must not happen to the
    // only copy unasked.
    const std::vector<std::string> problems = DescribeProblems(input->Report());
    if (!problems.empty() && inPlace && !options.Force) {
        for (const std::string& problem : problems) messages.FileError(shownFont, problem);
        return messages.FileError(shownFont,
                                  "damaged font left as it is; --force rewrites it as read, -o OUT writes a copy");
    }
    for (const std::string& problem : problems) messages.Warning(shownFont, problem + " (written as read)");
    if (text.size() > kMaxInfoLength) {
        messages.Warning("the text is " + std::to_string(text.size()) + " bytes; only its first " +
                         std::to_string(kMaxInfoLength) + " are written");
        text.resize(kMaxInfoLength);
    }
    const std::string target = options.OutputPath ? *options.OutputPath
                               : fromInput        ? std::string(kStandardStream)
                                                  : options.FontPath;
    // The same bytes as the window's save, through the same safe replace (or to standard output).
    return WriteTarget(TOutputTarget{target}, EncodeFont(input->Font, text), out, messages);
}

int RunSetInfoCommand(const TCommand& command, const std::vector<std::string>& arguments, std::ostream& out,
                      std::ostream& err) {
    TCommandLine line(command);
    TArgumentParser& parser = line.Parser;
    parser.AddPositional("FONT", "The font file; - reads standard input (and writes standard output).");
    parser.AddPositional("TEXT", "The new info text (its first 255 bytes are kept).");
    const TOption output =
        parser.AddOption({{"o", "output"}, "Writes OUT and leaves FONT as it is; - writes standard output.", "OUT"});
    const TOption force =
        parser.AddOption({{"force"},
                          "Rewrites a damaged FONT in place as it could be read (without it, a font that ends early, "
                          "has trailing bytes, repeated codes or pixels beyond its palette is left as it is)."});
    if (const auto status = line.Parse(arguments, out, err)) return *status;

    const TMessages messages(err, command.Name);
    const auto positional = Positional(parser, {"FONT", "TEXT"}, false, messages);
    if (!positional) return kExitUsage;
    TSetInfoOptions options{(*positional)[0], (*positional)[1], std::nullopt, parser.IsSet(force)};
    if (parser.IsSet(output)) options.OutputPath = parser.Value(output);
    return RunSetInfo(options, out, err);
}

}  // namespace bmf
