// Files that cannot be read, are not fonts or cannot be written: exit 1, one line
// "bmf-tool: FILE: reason" on standard error, and every file in the folder as it was.
#include <gtest/gtest.h>

#include "fixtures.h"
#include "support/case_name.h"
#include "tool_runner.h"

namespace bmf::test {
namespace {

struct TFailureCase {
    const char* Name;
    std::vector<std::string> Arguments;
    std::string Err;
};

void PrintTo(const TFailureCase& c, std::ostream* out) { *out << c.Name; }

class FileFailure : public testing::TestWithParam<TFailureCase> {};

TEST_P(FileFailure, ExitsOneWithTheFileAndTheReasonAndWritesNothing) {
    TToolDir dir;
    dir.Write("font.bmf", SmallFont());
    dir.Write("text.bmf", NotAFont());
    std::filesystem::create_directory(dir / "folder");
    const auto before = dir.Snapshot();
    const TToolRun run = dir.Run(GetParam().Arguments);
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(run.Err, GetParam().Err + "\n");
    EXPECT_EQ(dir.Snapshot(), before);
}

// Root may write anywhere, so the unwritable targets are ones no user can write: a path
// through a missing folder, and a folder in place of the file.
INSTANTIATE_TEST_SUITE_P(
    Cli, FileFailure,
    testing::Values(
        TFailureCase{"InfoMissingFile", {"info", "none.bmf"}, "bmf-tool: none.bmf: cannot open: no such file or directory"},
        TFailureCase{"InfoFolder", {"info", "--json", "folder"}, "bmf-tool: folder: cannot read: is a directory"},
        TFailureCase{"InfoNotAFont", {"info", "text.bmf"}, "bmf-tool: text.bmf: not a BMF font"},
        TFailureCase{"RenderMissingFile", {"render", "none.bmf", "-o", "a.png"},
                     "bmf-tool: none.bmf: cannot open: no such file or directory"},
        TFailureCase{"RenderNotAFont", {"render", "text.bmf", "-o", "a.png"}, "bmf-tool: text.bmf: not a BMF font"},
        TFailureCase{"RenderIntoMissingFolder", {"render", "font.bmf", "-o", "none/a.png"},
                     "bmf-tool: none/a.png: the folder does not exist"},
        TFailureCase{"SetInfoMissingFile", {"set-info", "none.bmf", "x"},
                     "bmf-tool: none.bmf: cannot open: no such file or directory"},
        TFailureCase{"SetInfoNotAFont", {"set-info", "text.bmf", "x"}, "bmf-tool: text.bmf: not a BMF font"},
        TFailureCase{"SetInfoNotAFontWithOutput", {"set-info", "text.bmf", "x", "-o", "new.bmf"},
                     "bmf-tool: text.bmf: not a BMF font"},
        TFailureCase{"SetInfoIntoMissingFolder", {"set-info", "font.bmf", "x", "-o", "none/new.bmf"},
                     "bmf-tool: none/new.bmf: the folder does not exist"}),
    TCaseName());

}  // namespace
}  // namespace bmf::test
