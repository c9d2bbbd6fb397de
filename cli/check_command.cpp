/*
 * Tests each given font and prints one line for it, its name followed by "ok" or by what is wrong.
 * RunCheckCommand turns the arguments into options and ends early on help, version or a usage
 * error; RunCheck then hands the paths to RunEachFont with a callback that examines one font and
 * returns its exit status. The callback builds its findings as local values, so the fonts share no
 * state here.
 */
#include "bmf/cli/batch.h"
#include "bmf/cli/command.h"
#include "bmf/cli/commands.h"
#include "bmf/cli/font_input.h"

namespace bmf {
namespace {

struct TFindings {
    bool Clean = false;  // a font without a problem
    std::string Text;    // the line's tail
};

// The file's findings: "ok", or the problems joined by "; ", or why it cannot be read, in
// the words every command uses.
TFindings Findings(const std::string& path) {
    // The order matters: problems are described only for a file that opened and is a font, so any
    // other file gets a single reason instead.
    const auto input = ReadFontInput(path);
    if (!input->Opened()) return {false, input->Load.Message()};
    if (!input->Report().IsFont) return {false, NotAFontReason(path, input->Report())};
    const std::vector<std::string> problems = DescribeProblems(input->Report());
    if (problems.empty()) return {true, "ok"};
    // Clean stays false from here on, so a single problem is enough for the failure status.
    // Problems "a" and "b" give "a; b".
    TFindings findings;
    for (const std::string& problem : problems) {
        if (!findings.Text.empty()) findings.Text += "; ";
        findings.Text += problem;
    }
    return findings;
}

}  // namespace

int RunCheck(const TCheckOptions& options, std::ostream& out, std::ostream& err) {
    return RunEachFont(
        options.FontPaths, options.Jobs,
        [](std::size_t, const std::string& path, std::ostream& fontOut, const TMessages&) {
            const TFindings findings = Findings(path);
            // A failure to read is a finding too, so it goes to the font's output and not to the
            // messages.
            fontOut << ShownInputName(path) << ": " << findings.Text << '\n';
            return findings.Clean ? kExitOk : kExitFailure;
        },
        out, TMessages(err, "check"));
}

int RunCheckCommand(const TCommand& command, const std::vector<std::string>& arguments, std::ostream& out,
                    std::ostream& err) {
    TCommandLine line(command);
    line.Parser.AddPositional("FONT", "The font files; - reads standard input.");
    const TNumberOption jobs = DeclareJobsOption(line.Parser);
    if (const auto status = line.Parse(arguments, out, err)) return *status;

    const TMessages messages(err, command.Name);
    const auto fonts = Positional(line.Parser, {"FONT"}, true, messages);
    if (!fonts || !StandardInputOnce(*fonts, messages)) return kExitUsage;
    const auto jobsValue = NumberOption(line.Parser, jobs, messages);
    if (!jobsValue) return kExitUsage;
    return RunCheck({*fonts, *jobsValue}, out, err);
}

}  // namespace bmf
