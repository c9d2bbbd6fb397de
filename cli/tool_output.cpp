#include "bmf/cli/tool_output.h"

#include "bmf/cli/commands.h"
#include "bmf/file_name.h"

namespace bmf {

int ReportFileError(std::ostream& err, std::string_view file, std::string_view reason) {
    err << kToolName << ": " << PrintableFileName(file) << ": " << reason << '\n';
    return kExitFailure;
}

int ReportUsageError(std::ostream& err, std::string_view reason) {
    err << kToolName << ": " << reason << '\n';
    return kExitUsage;
}

void ReportWarning(std::ostream& err, std::string_view text) {
    err << kToolName << ": warning: " << text << '\n';
}

void ReportSeparatedLinks(std::ostream& err, std::string_view file, const TReplaceResult& result) {
    if (result.SeparatedLinks == 0) return;
    const unsigned links = result.SeparatedLinks;
    ReportWarning(err, PrintableFileName(file) + ": its " + std::to_string(links) + " other hard link" +
                           (links == 1 ? " keeps" : "s keep") + " the old contents");
}

}  // namespace bmf
