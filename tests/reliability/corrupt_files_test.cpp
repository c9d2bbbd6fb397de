// Every input in tests/corrupt once broke something. Each must now decode into a font the
// rest of the program can rely on, draw at both ends of the scale, and save and reload
// without an oddity. The folder's README names each file and what it broke.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "bmf/bmf_reader.h"
#include "bmf/bmf_writer.h"
#include "bmf/raster_canvas.h"
#include "bmf/text_renderer.h"
#include "support/file_bytes.h"
#include "support/rendered.h"

namespace bmf {
namespace {

namespace fs = std::filesystem;

const fs::path kFolder = BMF_CORRUPT_DIR;

std::set<std::string> CorruptFiles() {
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(kFolder)) {
        if (entry.is_regular_file() && entry.path().filename() != "README.md") names.insert(entry.path().filename());
    }
    return names;
}

// The names the README gives a line to: "- `name`: what it broke".
std::set<std::string> NamesInReadme() {
    std::ifstream in(kFolder / "README.md");
    const std::regex line(R"(^- `([^`]+)`: \S.*)");
    std::set<std::string> names;
    std::smatch match;
    for (std::string text; std::getline(in, text);) {
        if (std::regex_match(text, match, line)) names.insert(match[1]);
    }
    return names;
}

TEST(CorruptFolder, ReadmeSaysWhatEachFileBroke) {
    ASSERT_TRUE(fs::exists(kFolder / "README.md"));
    EXPECT_EQ(NamesInReadme(), CorruptFiles());
}

std::string EveryCode() {
    std::string text;
    for (int code = 0; code < kCodeCount; ++code) text.push_back(static_cast<char>(code));
    return text;
}

class CorruptFile : public ::testing::TestWithParam<std::string> {};

TEST_P(CorruptFile, LoadsDrawsAndSavesCleanly) {
    // An empty file gives a vector with no storage at all, as it did when it broke the decoder.
    const std::vector<std::uint8_t> bytes = test::ReadFileBytes(kFolder / GetParam());
    TBmfFont font;
    const TDecodeReport report = DecodeFont(font, bytes);

    // What the renderer and the writer rely on: every buffer holds Width * Height pixels.
    for (int code = 0; code < kCodeCount; ++code) {
        const TBmfGlyph& glyph = font.Glyphs[code];
        ASSERT_EQ(glyph.Pixels.size(), std::size_t{glyph.Width} * glyph.Height) << "code " << code;
    }
    EXPECT_LE(font.InfoText.size(), report.IsFont ? 255u : 4u);

    for (std::uint8_t scale : {std::uint8_t{1}, std::uint8_t{32}}) {
        for (const std::string& text : {font.InfoText, EveryCode()}) {
            TPen pen;
            test::RenderedCanvas(font, text, scale, 64, 48, {.Pen = &pen});
            EXPECT_EQ(pen.PenY, kPenStart);
        }
    }

    TBmfFont reloaded;
    const TDecodeReport again = DecodeFont(reloaded, EncodeFont(font));
    EXPECT_TRUE(again.Clean()) << testing::PrintToString(DescribeProblems(again));
}

// Nothing to instantiate is fine: the folder may hold only its README.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(CorruptFile);
INSTANTIATE_TEST_SUITE_P(Each, CorruptFile, ::testing::ValuesIn(CorruptFiles()), [](const auto& testInfo) {
    std::string name = testInfo.param;
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return name;
});

}  // namespace
}  // namespace bmf
