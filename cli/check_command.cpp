#include "bmf/cli/batch.h"
#include "bmf/cli/command.h"
#include "bmf/cli/commands.h"
#include "bmf/cli/font_input.h"

namespace bmf {
namespace {

// The file's findings as one line's tail: "ok", or the problems joined by "; ", or why it
// cannot be read, in the words every command uses.
std::string Findings(const std::string& path) {
    TLoadResult failure;
    const auto input = ReadFontInput(path, failure);
    if (!input) return failure.Message();
    if (!input->Report.IsFont) return NotAFontReason(path, input->Report);
    const std::vector<std::string> problems = DescribeProblems(input->Report);
    if (problems.empty()) return "ok";
    std::string line;
    for (const std::string& problem : problems) {
        if (!line.empty()) line += "; ";
        line += problem;
    }
    return line;
}

}  // namespace

int RunCheck(const TCheckOptions& options, std::ostream& out, std::ostream& err) {
    return RunEachFont(
        options.FontPaths, options.Jobs,
        [](std::size_t, const std::string& path, std::ostream& fontOut, const TMessages&) {
            const std::string findings = Findings(path);
            fontOut << ShownInputName(path) << ": " << findings << '\n';
            return findings == "ok" ? kExitOk : kExitFailure;
        },
        out, TMessages(err, "check"));
}

void DeclareCheck(QCommandLineParser& parser) {
    parser.addPositionalArgument("FONT", "The font files; - reads standard input.", "FONT...");
    DeclareJobsOption(parser);
}

int RunCheckCommand(const TCommand& command, const QCommandLineParser& parser, std::ostream& out, std::ostream& err) {
    const TMessages messages(err, command.Name);
    const auto fonts = Positional(parser, {"FONT"}, true, messages);
    if (!fonts || !StandardInputOnce(*fonts, messages)) return kExitUsage;
    const auto jobs = JobsOption(parser, messages);
    if (!jobs) return kExitUsage;
    return RunCheck({*fonts, *jobs}, out, err);
}

}  // namespace bmf
