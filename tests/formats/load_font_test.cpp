/*
 * Writes small files into a temporary folder, loads them with LoadFont and checks both the result
 * and the font it was given. The first two tests cover files that open: a real font must load to
 * the same state as decoding its bytes in memory, and plain text must still count as opened. The
 * parameterised test covers paths that do not open, where the font must stay as it was.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

#include "bmf/bmf_reader.h"
#include "support/case_name.h"
#include "support/font_builder.h"
#include "support/same_font.h"
#include "support/temp_dir.h"

namespace bmf {
namespace {

using test::FontBuilder;

std::vector<std::uint8_t> SomeFont() {
    return FontBuilder().ColorCount(2).Color(10, 20, 30).Info("info").Glyph('A', 1, -1, 3, {"1.", ".1"}).Bytes();
}

TEST(LoadFont, ReadsTheFileWholeAndDecodesIt) {
    test::TTempDir dir;
    const auto bytes = SomeFont();
    test::WriteFileBytes(dir.File("a.bmf"), bytes);

    TBmfFont loaded;
    const TLoadResult result = LoadFont(loaded, dir.File("a.bmf"));
    // Decoding the same bytes in memory gives the reference, so only the reading from disk can
    // make the two fonts differ.
    TBmfFont decoded;
    DecodeFont(decoded, bytes);

    EXPECT_TRUE(result.Opened);
    EXPECT_EQ(result.Step, TLoadStep::None);
    EXPECT_EQ(loaded.InfoText, "info");
    EXPECT_TRUE(result.Report.Clean());
    EXPECT_TRUE(test::SameFont(loaded, decoded));
}

TEST(LoadFont, FileThatIsNotAFontOpensAndClearsTheGlyphs) {
    test::TTempDir dir;
    test::WriteFileBytes(dir.File("a.bmf"), SomeFont());
    test::WriteFileBytes(dir.File("text.txt"), {'A', 'B', 'C', 'D', '\n'});
    TBmfFont font;
    ASSERT_TRUE(LoadFont(font, dir.File("a.bmf")).Opened);

    // The same font object is loaded again, so what survives from the first load can be told from
    // what the text file replaces.
    const TLoadResult result = LoadFont(font, dir.File("text.txt"));
    EXPECT_TRUE(result.Opened);
    EXPECT_EQ(font.InfoText, "ABCD");
    EXPECT_FALSE(result.Report.IsFont);
    EXPECT_TRUE(test::AllGlyphsEmpty(font));
    // Still the first font's colour: its 6-bit 10, 20, 30 widened as 4n + 3 to 43, 83, 123.
    EXPECT_EQ(font.Palette[1], (TPaletteEntry{43, 83, 123}));
    EXPECT_EQ(font.ColorCount, 2);
}

struct TNotOpenedCase {
    const char* Name;
    // A function, since the temporary folder exists only once the test body runs.
    std::function<std::string(const test::TTempDir&)> Path;
    std::string Error;
    friend void PrintTo(const TNotOpenedCase& row, std::ostream* os) { *os << row.Name; }
};

class LoadFontNotOpened : public ::testing::TestWithParam<TNotOpenedCase> {};

TEST_P(LoadFontNotOpened, ChangesNothing) {
    const TNotOpenedCase& row = GetParam();
    test::TTempDir dir;
    std::filesystem::create_directory(dir.Path() / "folder");
    TBmfFont font;
    // A font with content, so that a failed load that cleared anything would show.
    DecodeFont(font, SomeFont());
    const TBmfFont before = font;

    const TLoadResult result = LoadFont(font, row.Path(dir));
    EXPECT_FALSE(result.Opened);
    EXPECT_EQ(font.InfoText, before.InfoText);
    EXPECT_EQ(result.Message(), row.Error);
    EXPECT_TRUE(test::SameFont(font, before));
}

INSTANTIATE_TEST_SUITE_P(
    LoadFont, LoadFontNotOpened,
    ::testing::Values(TNotOpenedCase{"EmptyName", [](const test::TTempDir&) { return std::string(); }, "no file name"},
                      TNotOpenedCase{"MissingFile", [](const test::TTempDir& d) { return d.File("missing.bmf"); },
                                     "cannot open: no such file or directory"},
                      TNotOpenedCase{"MissingFolder", [](const test::TTempDir& d) { return d.File("missing/a.bmf"); },
                                     "cannot open: no such file or directory"},
                      TNotOpenedCase{"Folder", [](const test::TTempDir& d) { return d.File("folder"); },
                                     "cannot read: is a directory"}),
    test::TCaseName());

}  // namespace
}  // namespace bmf
