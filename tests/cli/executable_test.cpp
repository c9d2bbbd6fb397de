// What only the real process shows: the exit status main() returns, the exact bytes of
// argv, and standard output that cannot be written. The case tables run in process.
#include <gtest/gtest.h>

#include "fixtures.h"
#include "support/case_name.h"
#include "tool_runner.h"

namespace bmf::test {
namespace {

struct TExitCase {
    const char* Name;
    std::vector<std::string> Arguments;
    int ExitCode;
};

void PrintTo(const TExitCase& c, std::ostream* out) { *out << c.Name; }

class Executable : public testing::TestWithParam<TExitCase> {};

TEST_P(Executable, ExitsAndPrintsAsTheInProcessRun) {
    TToolDir dir;
    dir.Write("font.bmf", SmallFont());
    dir.Write("text.bmf", NotAFont());
    const TToolRun run = dir.RunExecutable(GetParam().Arguments);
    EXPECT_EQ(run.ExitCode, GetParam().ExitCode);
    EXPECT_EQ(run, dir.Run(GetParam().Arguments));
}

INSTANTIATE_TEST_SUITE_P(Cli, Executable,
                         testing::Values(TExitCase{"Version", {"--version"}, 0},
                                         TExitCase{"CheckClean", {"check", "font.bmf"}, 0},
                                         TExitCase{"InfoJsonNotAFont", {"info", "--json", "text.bmf"}, 1},
                                         TExitCase{"CheckMissingFile", {"check", "font.bmf", "none.bmf"}, 1},
                                         TExitCase{"NoCommand", {}, 2},
                                         TExitCase{"RenderWithoutOutput", {"render", "font.bmf"}, 2}),
                         TCaseName());

// A byte that is not UTF-8 survives main()'s argv: the file is found, a new one gets
// exactly the name given, and messages show the byte escaped.
TEST(ExecutableArguments, FileNamesAreTheBytesGiven) {
    TToolDir dir;
    dir.Write("bad\xff.bmf", SmallFont());

    EXPECT_EQ(dir.RunExecutable({"check", "bad\xff.bmf"}), (TToolRun{0, "bad\\xff.bmf: ok\n", ""}));
    EXPECT_EQ(dir.RunExecutable({"set-info", "bad\xff.bmf", "x", "-o", "out\xff.bmf"}), (TToolRun{0, "", ""}));
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"bad\xff.bmf", "out\xff.bmf"}));
    EXPECT_EQ(dir.RunExecutable({"info", "none\xff.bmf"}),
              (TToolRun{1, "", "bmf-tool: none\\xff.bmf: cannot open: no such file or directory\n"}));
}

struct TStdoutCase {
    const char* Name;
    TStdout Stdout;
    std::vector<std::string> Arguments;
    std::string Err;
};

void PrintTo(const TStdoutCase& c, std::ostream* out) { *out << c.Name; }

class ExecutableStdout : public testing::TestWithParam<TStdoutCase> {};

// Output that could not be written is a failure: exit 1 with the system's reason, also
// for a run that had failed already; the font read stays as it was.
TEST_P(ExecutableStdout, WriteErrorsExitOneWithTheReason) {
    TToolDir dir;
    dir.Write("font.bmf", SmallFont());
    const TToolRun run = dir.RunExecutable(GetParam().Arguments, GetParam().Stdout);
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(run.Err, GetParam().Err + "\n");
    EXPECT_EQ(dir.Read("font.bmf"), SmallFont());
}

const std::string kFull = "write error: no space left on device";

INSTANTIATE_TEST_SUITE_P(
    Cli, ExecutableStdout,
    testing::Values(
        TStdoutCase{"InfoToFullDevice", TStdout::Full, {"info", "--json", "font.bmf"}, "bmf-tool: " + kFull},
        TStdoutCase{"HelpToFullDevice", TStdout::Full, {"--help"}, "bmf-tool: " + kFull},
        TStdoutCase{"FailedCheckToFullDevice", TStdout::Full, {"check", "font.bmf", "none.bmf"}, "bmf-tool: " + kFull},
        TStdoutCase{"PngToFullDevice", TStdout::Full, {"render", "font.bmf", "-o", "-"}, "bmf-tool: " + kFull},
        TStdoutCase{
            "InfoToClosedStdout", TStdout::Closed, {"info", "font.bmf"}, "bmf-tool: write error: bad file descriptor"}),
    TCaseName());

}  // namespace
}  // namespace bmf::test
