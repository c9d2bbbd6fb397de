#include "bmf/bmf_writer.h"
#include "bmf/cli/commands.h"
#include "bmf/cli/font_input.h"
#include "bmf/cli/text_argument.h"
#include "bmf/cli/tool_output.h"

namespace bmf {

int RunSetInfo(const TSetInfoOptions& options, std::ostream&, std::ostream& err) {
    std::string error;
    std::optional<std::string> text = EncodeTextArgument(options.TextUtf8, error);
    if (!text) return ReportUsageError(err, error);
    const auto input = ReadFontOrReport(options.FontPath, err);
    if (!input) return kExitFailure;
    if (text->size() > kMaxInfoLength) {
        ReportWarning(err, "the text is " + std::to_string(text->size()) + " bytes; only its first " +
                               std::to_string(kMaxInfoLength) + " are written");
        text->resize(kMaxInfoLength);
    }
    const std::string& target = options.OutputPath ? *options.OutputPath : options.FontPath;
    // The same save as the window's: EncodeFont's bytes, through the safe replace.
    const TReplaceResult result = SaveFont(input->Font, *text, target);
    if (!result.Ok()) return ReportFileError(err, target, result.Message());
    return kExitOk;
}

}  // namespace bmf
