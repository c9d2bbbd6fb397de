// set-info: writes exactly what the window's save writes, through the safe replace.
#include <gtest/gtest.h>

#include "bmf/bmf_reader.h"
#include "bmf/bmf_writer.h"
#include "fixtures.h"
#include "support/case_name.h"
#include "tool_runner.h"

namespace bmf::test {
namespace {

namespace fs = std::filesystem;

// Records out of code order, an old version and non-zero reserved bytes: the save rewrites
// all of them, so a tool that only patched the info text would differ. (A repeated code
// would make the font damaged, which set-info leaves alone in place.)
std::vector<std::uint8_t> SourceFont() {
    return FontBuilder()
        .Version(0x10)
        .Reserved(1, 2, 3, 4)
        .ColorCount(2)
        .Color(63, 63, 63)
        .Info("old text")
        .Glyph('b', 1, -1, 2, {"11"})
        .Glyph('a', 0, -2, 3, {"1.", ".1"})
        .Bytes();
}

std::vector<std::uint8_t> SavedBytes(const std::vector<std::uint8_t>& source, std::string_view infoText) {
    TBmfFont font;
    DecodeFont(font, source);
    return EncodeFont(font, infoText);
}

fs::perms Mode(const fs::path& path) { return fs::status(path).permissions(); }

struct TSetInfoCase {
    const char* Name;
    std::vector<std::string> Arguments;  // after "set-info"
    const char* Written;                 // the file that gets the new bytes
    bool FontUntouched;                  // font.bmf keeps its old bytes
};

void PrintTo(const TSetInfoCase& c, std::ostream* out) { *out << c.Name; }

class SetInfo : public testing::TestWithParam<TSetInfoCase> {};

TEST_P(SetInfo, WritesTheSavesBytesAndKeepsModeAndLinks) {
    const TSetInfoCase& c = GetParam();
    TToolDir dir;
    dir.Write("font.bmf", SourceFont());
    fs::permissions(dir / "font.bmf", fs::perms(0640));
    dir.Write("old.bmf", {1, 2, 3});
    fs::permissions(dir / "old.bmf", fs::perms(0604));
    fs::create_symlink("font.bmf", dir / "link.bmf");
    const fs::perms modeBefore = Mode(dir / c.Written);

    std::vector<std::string> arguments = {"set-info"};
    arguments.insert(arguments.end(), c.Arguments.begin(), c.Arguments.end());
    const TToolRun run = dir.Run(arguments);
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(run.Err, "");
    EXPECT_EQ(run.Out, "");

    // The text arrives as UTF-8 and is written in the font's code page.
    EXPECT_EQ(dir.Read(c.Written), SavedBytes(SourceFont(),
                                              "Gr\xfc\xdf"
                                              "e, 100 \x80"));
    if (std::string(c.Written) != "old.bmf") {
        EXPECT_EQ(dir.Read("old.bmf"), (std::vector<std::uint8_t>{1, 2, 3}));
    }
    if (c.FontUntouched) {
        EXPECT_EQ(dir.Read("font.bmf"), SourceFont());
    }
    if (modeBefore != fs::perms::unknown) {  // a new file gets the mode any new file gets
        EXPECT_EQ(Mode(dir / c.Written), modeBefore);
    }
    EXPECT_TRUE(fs::is_symlink(dir / "link.bmf"));
    EXPECT_EQ(fs::read_symlink(dir / "link.bmf"), "font.bmf");
}

const std::string kText = "Gr\u00fc\u00dfe, 100 \u20ac";

INSTANTIATE_TEST_SUITE_P(
    Cli, SetInfo,
    testing::Values(TSetInfoCase{"InPlace", {"font.bmf", kText}, "font.bmf", false},
                    TSetInfoCase{"ThroughSymlink", {"link.bmf", kText}, "font.bmf", false},
                    TSetInfoCase{"OutputToNewFile", {"font.bmf", kText, "-o", "new.bmf"}, "new.bmf", true},
                    TSetInfoCase{"OutputOverExistingFile", {"font.bmf", kText, "-o", "old.bmf"}, "old.bmf", true}),
    TCaseName());

TEST(SetInfoText, LongerThan255BytesIsCutWithAWarning) {
    TToolDir dir;
    dir.Write("font.bmf", SourceFont());
    // 300 characters of two UTF-8 bytes each are 300 bytes in the code page.
    std::string text;
    for (int i = 0; i < 300; ++i) text += "\u00e9";
    const TToolRun run = dir.Run({"set-info", "font.bmf", text});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(run.Err, "bmf-tool: set-info: warning: the text is 300 bytes; only its first 255 are written\n");
    EXPECT_EQ(dir.Read("font.bmf"), SavedBytes(SourceFont(), std::string(255, '\xe9')));
}

TEST(SetInfoText, EmptyTextIsWrittenAsZeroLength) {
    TToolDir dir;
    dir.Write("font.bmf", SourceFont());
    const TToolRun run = dir.Run({"set-info", "font.bmf", ""});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(dir.Read("font.bmf"), SavedBytes(SourceFont(), ""));
}

// A file with all 255 palette entries, ColorCount 255 and glyphs that use only low indices
// keeps every entry: only the info text changes, byte for byte.
TEST(SetInfoText, KeepsEveryPaletteEntryTheFileHad) {
    const auto withText = [](std::string_view text) {
        FontBuilder builder;
        builder.Header(0, 0, 0, 0, 0, 255, 0).Info(text);
        for (int index = 1; index <= 255; ++index) {
            builder.Color(static_cast<std::uint8_t>(index % 64), static_cast<std::uint8_t>(63 - index % 64), 7);
        }
        return builder.Glyph('A', 0, -1, 3, {"12"}).Glyph(TGlyphRecord{'B', 1, 1, 0, 0, 2, {200}}).Bytes();
    };
    TToolDir dir;
    dir.Write("font.bmf", withText("old"));
    const TToolRun run = dir.Run({"set-info", "font.bmf", "new text"});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(dir.Read("font.bmf"), withText("new text"));
}

}  // namespace
}  // namespace bmf::test
