// The message lines bmf-tool writes on standard error, all of one shape:
// "bmf-tool: [COMMAND: ][FILE: ]reason", in lower case and without a full stop: a file's
// failure names the file, anything else the command; usage errors end with
// "; see 'bmf-tool COMMAND --help'".
#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "bmf/safe_replace.h"

namespace bmf {

inline constexpr std::string_view kToolName = "bmf-tool";

// The argument "-": standard input as a FONT, standard output as -o.
inline constexpr std::string_view kStandardStream = "-";

// A file name as messages show it: "-" as "standard input", control characters escaped.
std::string ShownInputName(std::string_view path);
// The same for a file written: "-" as "standard output".
std::string ShownOutputName(std::string_view path);

// The messages of one command (or, with an empty name, of the tool itself) on one stream.
class TMessages {
public:
    TMessages(std::ostream& err, std::string_view command) : Err_(err), Command_(command) {}

    // The same command's messages on another stream (a batch gathers each font's apart).
    TMessages On(std::ostream& err) const { return TMessages(err, Command_); }
    std::string_view Command() const { return Command_; }
    std::ostream& Err() const { return Err_; }

    // "bmf-tool: FILE: reason" with FILE already shown (ShownInputName, ...); returns
    // kExitFailure.
    int FileError(std::string_view shownFile, std::string_view reason) const;
    // "bmf-tool: COMMAND: reason"; returns kExitFailure.
    int Error(std::string_view reason) const;
    // "bmf-tool: COMMAND: reason; see 'bmf-tool COMMAND --help'"; returns kExitUsage.
    int UsageError(std::string_view reason) const;
    // "bmf-tool: FILE: warning: text", or "bmf-tool: COMMAND: warning: text" without a file
    void Warning(std::string_view shownFile, std::string_view text) const;
    void Warning(std::string_view text) const { Warning({}, text); }
    // After a save: a warning when the replace separated the file from its other hard links.
    void SeparatedLinks(std::string_view shownFile, const TReplaceResult& result) const;

private:
    std::ostream& Line() const;

    std::ostream& Err_;
    std::string_view Command_;
};

}  // namespace bmf
