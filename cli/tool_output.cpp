/*
 * Words the tool's messages and the names shown in them. The error methods of TMessages write one
 * line to the error stream and return the matching exit code, so that a caller can report and
 * leave in a single return statement; warnings return nothing and the work goes on.
 */
#include "bmf/cli/tool_output.h"

#include "bmf/cli/commands.h"
#include "bmf/file_name.h"

namespace bmf {

// The standard stream's marker is the same for reading and writing, so the caller picks this
// function or ShownOutputName by the direction.
std::string ShownInputName(std::string_view path) {
    return path == kStandardStream ? "standard input" : PrintableFileName(path);
}

std::string ShownOutputName(std::string_view path) {
    return path == kStandardStream ? "standard output" : PrintableFileName(path);
}

// Writes only the prefix and leaves the line open: the caller adds the text and the newline.
std::ostream& TMessages::Line() const {
    Err_ << kToolName << ": ";
    if (!Command_.empty()) Err_ << Command_ << ": ";
    return Err_;
}

// A file's own failure names the file and not the command: the file says where, as in
// "bmf-tool: font.bmf: too large for a BMF font (...)", whichever command read it.
int TMessages::FileError(std::string_view shownFile, std::string_view reason) const {
    Err_ << kToolName << ": " << shownFile << ": " << reason << '\n';
    return kExitFailure;
}

int TMessages::Error(std::string_view reason) const {
    Line() << reason << '\n';
    return kExitFailure;
}

int TMessages::UsageError(std::string_view reason) const {
    // With the command "render" the hint ends in 'bmf-tool render --help', without a command in
    // 'bmf-tool --help'; the conditional space keeps the second from getting two.
    Line() << reason << "; see '" << kToolName << (Command_.empty() ? "" : " ") << Command_ << " --help'\n";
    return kExitUsage;
}

void TMessages::Warning(std::string_view shownFile, std::string_view text) const {
    // Without a file to name, the warning falls back to the prefix with the command.
    if (shownFile.empty()) {
        Line() << "warning: " << text << '\n';
    } else {
        Err_ << kToolName << ": " << shownFile << ": warning: " << text << '\n';
    }
}

void TMessages::SeparatedLinks(std::string_view shownFile, const TReplaceResult& result) const {
    if (result.SeparatedLinks == 0) return;
    const unsigned links = result.SeparatedLinks;
    // One link gives "its 1 other hard link keeps the old contents", two give "its 2 other hard
    // links keep the old contents".
    Warning(shownFile, "its " + std::to_string(links) + " other hard link" + (links == 1 ? " keeps" : "s keep") +
                           " the old contents");
}

}  // namespace bmf
