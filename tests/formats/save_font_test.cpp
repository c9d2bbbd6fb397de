#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "bmf/bmf_reader.h"
#include "bmf/bmf_writer.h"
#include "support/case_name.h"
#include "support/font_builder.h"
#include "support/same_font.h"
#include "support/temp_dir.h"

namespace bmf {
namespace {

namespace fs = std::filesystem;
using test::FontBuilder;

TBmfFont SomeFont() {
    TBmfFont font;
    DecodeFont(font, FontBuilder().ColorCount(3).Color(1, 2, 3).Color(4, 5, 6).Glyph('A', 0, 0, 2, {"12"}).Bytes());
    return font;
}

const std::vector<std::uint8_t> kOriginal = {'o', 'l', 'd', 0, 0xFF};

TEST(SaveFont, ReplacesTheFileWithTheEncodedBytesAndNothingElse) {
    test::TTempDir dir;
    test::WriteFileBytes(dir.File("font.bmf"), kOriginal);
    const TBmfFont font = SomeFont();
    const TReplaceResult result = SaveFont(font, "new text", dir.File("font.bmf"));
    ASSERT_TRUE(result.Ok()) << result.Message();
    EXPECT_EQ(result.Message(), "saved");
    EXPECT_EQ(test::ReadFileBytes(dir.File("font.bmf")), EncodeFont(font, "new text"));
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"font.bmf"});

    TBmfFont loaded;
    const TLoadResult load = LoadFont(loaded, dir.File("font.bmf"));
    EXPECT_EQ(loaded.InfoText, "new text");
    EXPECT_TRUE(test::SameFont(loaded, font));
}

// A name longer than 255 characters is used whole: a cut one would name another file.
TEST(SaveFont, LongNamesAreUsedWhole) {
    test::TTempDir dir;
    const fs::path folder = dir.Path() / std::string(120, 'a') / std::string(120, 'b');
    fs::create_directories(folder);
    const std::string path = (folder / (std::string(40, 'c') + ".bmf")).string();
    ASSERT_GT(path.size(), 255u);

    ASSERT_TRUE(SaveFont(SomeFont(), "long", path).Ok());
    EXPECT_EQ(test::NamesIn(folder), std::vector<std::string>{std::string(40, 'c') + ".bmf"});
    TBmfFont loaded;
    const TLoadResult load = LoadFont(loaded, path);
    EXPECT_TRUE(load.Opened);
    EXPECT_EQ(loaded.InfoText, "long");
}

struct TFailedSaveCase {
    const char* Name;
    // Prepares the folder and returns the name to save to.
    std::function<std::string(const test::TTempDir&)> Prepare;
    TReplaceStep Step;
    int Errno;
    std::string Message;
    friend void PrintTo(const TFailedSaveCase& row, std::ostream* os) { *os << row.Name; }
};

// What SaveFont adds to ReplaceFile: its own check of the name, and a failed replace handed
// back as it is. How each step of the replace fails is ReplaceFile's to test.
class FailedSave : public ::testing::TestWithParam<TFailedSaveCase> {};

TEST_P(FailedSave, SaysWhatFailedAndLeavesEverythingAsItWas) {
    const TFailedSaveCase& row = GetParam();
    test::TTempDir dir;
    const std::string name = row.Prepare(dir);
    const auto before = dir.Snapshot();

    const TReplaceResult result = SaveFont(SomeFont(), "x", name);
    EXPECT_FALSE(result.Ok());
    EXPECT_EQ(result.Step, row.Step);
    EXPECT_EQ(result.Errno, row.Errno);
    EXPECT_EQ(result.Message(), row.Message);
    EXPECT_EQ(dir.Snapshot(), before);  // the original is intact and no temporary file is left
}

INSTANTIATE_TEST_SUITE_P(
    SaveFont, FailedSave,
    ::testing::Values(TFailedSaveCase{"EmptyName", [](const test::TTempDir&) { return std::string(); },
                                      TReplaceStep::Name, 0, "no file name"},
                      TFailedSaveCase{"MissingFolder",
                                      [](const test::TTempDir& d) { return d.File("missing/font.bmf"); },
                                      TReplaceStep::CreateTemporary, ENOENT, "the folder does not exist"}),
    test::TCaseName());

}  // namespace
}  // namespace bmf
