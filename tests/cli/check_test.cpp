// check: one line a file with what the reader met, and an exit status for the whole run.
#include <gtest/gtest.h>

#include <optional>

#include "fixtures.h"
#include "support/case_name.h"
#include "tool_runner.h"

namespace bmf::test {
namespace {

// Each case puts at most one file in a temporary folder, runs check on it and compares both output
// streams and the exit status. Damaged fonts are made either by cutting a good one short with
// FirstBytes or by having FontBuilder declare or add what does not fit. Findings belong on
// standard output even when a file cannot be opened, so standard error must stay empty throughout.
std::vector<std::uint8_t> FirstBytes(std::vector<std::uint8_t> bytes, std::size_t count) {
    // Works on the caller's copy. The count must not exceed the size, or zero bytes would be added
    // instead.
    bytes.resize(count);
    return bytes;
}

// SmallFont's layout: 17 header bytes, 2 triples, info 1 + 2, count 2, records of 10 and 7: 45 bytes.
constexpr std::size_t kSmallFontSize = 45;

struct TCheckCase {
    const char* Name;
    std::optional<std::vector<std::uint8_t>> Bytes;  // nothing: the file does not exist
    std::string Findings;
};

void PrintTo(const TCheckCase& c, std::ostream* out) { *out << c.Name; }

class Check : public testing::TestWithParam<TCheckCase> {};

TEST_P(Check, PrintsOneLineWithTheFindings) {
    const TCheckCase& c = GetParam();
    TToolDir dir;
    if (c.Bytes) dir.Write("f.bmf", *c.Bytes);
    const TToolRun run = dir.Run({"check", "f.bmf"});
    EXPECT_EQ(run.Out, "f.bmf: " + c.Findings + "\n");
    EXPECT_EQ(run.Err, "");
    // Any finding at all makes the status 1.
    EXPECT_EQ(run.ExitCode, c.Findings == "ok" ? 0 : 1);
}

// The reported offset is the number of bytes there are. In the palette case the header fills 0 to
// 16 and triple 1 fills 17 to 19, so a cut at 21 falls in triple 2, and "of 3" is the declared
// count although two colours were added.
INSTANTIATE_TEST_SUITE_P(
    Cli, Check,
    testing::Values(
        TCheckCase{"Clean", SmallFont(), "ok"},
        TCheckCase{"EndsInHeader", FirstBytes(SmallFont(), 10), "ends early at offset 10, inside header"},
        TCheckCase{"EndsInPaletteTriple",
                   FirstBytes(FontBuilder().DeclaredPaletteCount(3).Color(1, 2, 3).Color(4, 5, 6).Bytes(), 21),
                   "ends early at offset 21, inside palette triple 2 of 3"},
        TCheckCase{"EndsInLastGlyphRecord", FirstBytes(SmallFont(), kSmallFontSize - 1),
                   "ends early at offset 44, inside glyph record 2 of 2"},
        TCheckCase{"TrailingBytes", FontBuilder().Glyph('A', 0, 0, 1, {"1"}).Color(1, 1, 1).Trailing({0, 0, 7}).Bytes(),
                   "3 bytes after the last record"},
        TCheckCase{"RepeatedCodeAndIndexBeyondPalette",
                   FontBuilder().Color(1, 1, 1).Glyph('A', 0, 0, 1, {"1"}).Glyph('A', 0, 0, 1, {"2"}).Bytes(),
                   "codes repeated: 65; pixel indices beyond the palette of 1: 2"},
        TCheckCase{"NotAFont", NotAFont(), "not a BMF font"},
        TCheckCase{"Missing", std::nullopt, "cannot open: no such file or directory"}),
    TCaseName());

// On one thread or on several, the lines come in the order the files were given.
TEST(CheckMany, OneLineEachInOrderAndExitOneForAnyProblem) {
    TToolDir dir;
    dir.Write("good.bmf", SmallFont());
    // The records start at 17 + 6 + 3 + 2 = 28 and the first is 10 long, so 30 lies inside it.
    dir.Write("cut.bmf", FirstBytes(SmallFont(), 30));
    std::filesystem::create_directory(dir / "folder");
    for (const char* jobs : {"1", "4"}) {
        // The same file is given twice and must be reported twice, and the failures between must
        // not stop the last one.
        const TToolRun mixed = dir.Run({"check", "-j", jobs, "good.bmf", "cut.bmf", "folder", "good.bmf"});
        EXPECT_EQ(mixed.Out,
                  "good.bmf: ok\n"
                  "cut.bmf: ends early at offset 30, inside glyph record 1 of 2\n"
                  "folder: cannot read: is a directory\n"
                  "good.bmf: ok\n");
        EXPECT_EQ(mixed.ExitCode, 1);
        EXPECT_EQ(mixed.Err, "");

        const TToolRun clean = dir.Run({"check", "-j", jobs, "good.bmf", "good.bmf"});
        EXPECT_EQ(clean, (TToolRun{0, "good.bmf: ok\ngood.bmf: ok\n", ""}));
    }
}

}  // namespace
}  // namespace bmf::test
