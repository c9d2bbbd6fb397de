#include "bmf/bmf_writer.h"
#include "bmf/cli/commands.h"
#include "bmf/cli/font_input.h"
#include "bmf/cli/text_argument.h"
#include "bmf/cli/tool_output.h"
#include "bmf/file_name.h"

namespace bmf {

int RunSetInfo(const TSetInfoOptions& options, std::ostream&, std::ostream& err) {
    std::string error;
    std::optional<std::string> text = EncodeTextArgument(options.TextUtf8, error);
    if (!text) return ReportUsageError(err, error);
    const auto input = ReadFontOrReport(options.FontPath, err);
    if (!input) return kExitFailure;
    // A damaged font is written as what could be read: cut items filled with zeros, trailing
    // bytes and all but the last record of a code dropped. That must not happen to the
    // only copy unasked.
    const std::vector<std::string> problems = DescribeProblems(input->Report);
    const bool inPlace = !options.OutputPath;
    if (!problems.empty() && inPlace && !options.Force) {
        for (const std::string& problem : problems) ReportFileError(err, options.FontPath, problem);
        return ReportFileError(err, options.FontPath,
                               "damaged font left as it is; --force rewrites it as read, -o OUT writes a copy");
    }
    for (const std::string& problem : problems) {
        ReportWarning(err, PrintableFileName(options.FontPath) + ": " + problem + " (written as read)");
    }
    if (text->size() > kMaxInfoLength) {
        ReportWarning(err, "the text is " + std::to_string(text->size()) + " bytes; only its first " +
                               std::to_string(kMaxInfoLength) + " are written");
        text->resize(kMaxInfoLength);
    }
    const std::string& target = inPlace ? options.FontPath : *options.OutputPath;
    // The same save as the window's: EncodeFont's bytes, through the safe replace.
    const TReplaceResult result = SaveFont(input->Font, *text, target);
    if (!result.Ok()) return ReportFileError(err, target, result.Message());
    ReportSeparatedLinks(err, target, result);
    return kExitOk;
}

}  // namespace bmf
