// "-" as FONT reads standard input and "-o -" writes standard output: the same bytes as
// the same command on files, through the real executable.
#include <gtest/gtest.h>

#include "fixtures.h"
#include "support/case_name.h"
#include "tool_runner.h"

namespace bmf::test {
namespace {

struct TStreamCase {
    const char* Name;
    std::vector<std::string> Arguments;  // read font.bmf's bytes on standard input
    std::string Written;                 // the file they write, empty for standard output
    std::vector<std::string> OnFiles;    // the same command on files, writing ref.*
};

void PrintTo(const TStreamCase& c, std::ostream* out) { *out << c.Name; }

class StandardStreams : public testing::TestWithParam<TStreamCase> {};

TEST_P(StandardStreams, GiveTheBytesOfTheCommandOnFiles) {
    const TStreamCase& c = GetParam();
    TToolDir dir;
    dir.Write("font.bmf", SmallFont());
    ASSERT_EQ(dir.Run(c.OnFiles), (TToolRun{0, "", ""}));
    const std::string reference = c.OnFiles[0] == "set-info" ? "ref.bmf" : "ref.png";
    const std::vector<std::uint8_t> expected = dir.Read(reference);
    ASSERT_FALSE(expected.empty());

    const TToolRun run = dir.RunExecutableWithInput(SmallFont(), c.Arguments);
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(run.Err, "");
    if (c.Written.empty()) {
        EXPECT_EQ(run.Out, std::string(expected.begin(), expected.end()));
    } else {
        EXPECT_EQ(run.Out, "");
        EXPECT_EQ(dir.Read(c.Written), expected);
    }
    EXPECT_EQ(dir.Read("font.bmf"), SmallFont());
}

INSTANTIATE_TEST_SUITE_P(
    Cli, StandardStreams,
    testing::Values(
        TStreamCase{"RenderFromInput",
                    {"render", "-", "-o", "out.png", "--scale", "2"},
                    "out.png",
                    {"render", "font.bmf", "-o", "ref.png", "--scale", "2"}},
        TStreamCase{"RenderToOutput",
                    {"render", "font.bmf", "-o", "-", "--window"},
                    "",
                    {"render", "font.bmf", "-o", "ref.png", "--window"}},
        TStreamCase{"RenderFromInputToOutput", {"render", "-", "-o", "-"}, "", {"render", "font.bmf", "-o", "ref.png"}},
        TStreamCase{"ChartFromInputToOutput",
                    {"chart", "-", "-o", "-", "--all"},
                    "",
                    {"chart", "font.bmf", "-o", "ref.png", "--all"}},
        // A font read from standard input is written to standard output unless -o is given.
        TStreamCase{"SetInfoFromInput", {"set-info", "-", "new"}, "", {"set-info", "font.bmf", "new", "-o", "ref.bmf"}},
        TStreamCase{"SetInfoFromInputToAFile",
                    {"set-info", "-", "new", "-o", "out.bmf"},
                    "out.bmf",
                    {"set-info", "font.bmf", "new", "-o", "ref.bmf"}},
        TStreamCase{"SetInfoToOutput",
                    {"set-info", "font.bmf", "new", "-o", "-"},
                    "",
                    {"set-info", "font.bmf", "new", "-o", "ref.bmf"}}),
    TCaseName());

// Messages and listings name standard input as such; JSON keeps the argument, "-".
TEST(StandardInput, IsNamedInWhatTheCommandsPrint) {
    TToolDir dir;
    dir.Write("font.bmf", SmallFont());
    EXPECT_EQ(dir.RunExecutableWithInput(SmallFont(), {"check", "font.bmf", "-"}),
              (TToolRun{0, "font.bmf: ok\nstandard input: ok\n", ""}));
    EXPECT_EQ(
        dir.RunExecutableWithInput(NotAFont(), {"info", "-"}),
        (TToolRun{1, "file: standard input\nsignature: 41424344\n", "bmf-tool: standard input: not a BMF font\n"}));
    EXPECT_EQ(dir.RunExecutableWithInput(NotAFont(), {"info", "--json", "-"}),
              (TToolRun{1, "{\"file\":\"-\",\"is_font\":false,\"signature\":\"41424344\"}\n",
                        "bmf-tool: standard input: not a BMF font\n"}));
    const std::string text = dir.Run({"info", "font.bmf"}).Out;
    EXPECT_EQ(dir.RunExecutableWithInput(SmallFont(), {"info", "-"}),
              (TToolRun{0, "file: standard input" + text.substr(text.find('\n')), ""}));
}

}  // namespace
}  // namespace bmf::test
