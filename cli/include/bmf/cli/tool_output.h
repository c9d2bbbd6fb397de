// The message lines bmf-tool writes on standard error.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "bmf/safe_replace.h"

namespace bmf {

inline constexpr std::string_view kToolName = "bmf-tool";

// "bmf-tool: FILE: reason", the file name's control characters escaped; returns kExitFailure.
int ReportFileError(std::ostream& err, std::string_view file, std::string_view reason);

// "bmf-tool: reason"; returns kExitUsage.
int ReportUsageError(std::ostream& err, std::string_view reason);

// "bmf-tool: warning: text"
void ReportWarning(std::ostream& err, std::string_view text);

// After a save: a warning when the replace separated the file from its other hard links.
void ReportSeparatedLinks(std::ostream& err, std::string_view file, const TReplaceResult& result);

}  // namespace bmf
