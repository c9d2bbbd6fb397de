// Several fonts in one call: NAME.png each in the folder -o names, JSON Lines for info,
// the work on several threads and the output in the order given, and one font's failure
// reported without stopping the others.
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <sstream>

#include "fixtures.h"
#include "support/case_name.h"
#include "tool_runner.h"

namespace bmf::test {
namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> OtherFont() {
    return FontBuilder().Color(0, 0, 63).Info("C").Glyph('C', 0, -3, 3, {"11", "1.", "11"}).Bytes();
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

struct TBatchCase {
    const char* Name;
    std::string Command;  // render or chart
    std::vector<std::string> Options;
};

void PrintTo(const TBatchCase& c, std::ostream* out) { *out << c.Name; }

class PictureBatch : public testing::TestWithParam<TBatchCase> {};

// Each font's picture is the one a call for that font alone writes; the missing font is
// reported in its place and the others are written all the same.
TEST_P(PictureBatch, WritesNamePngForEachFontIntoTheFolder) {
    const TBatchCase& c = GetParam();
    TToolDir dir;
    dir.Write("a.bmf", SmallFont());
    fs::create_directory(dir / "sub");
    dir.Write("sub/b.BMF", OtherFont());
    dir.Write("c.fnt", SmallFont());
    std::vector<std::string> alone;
    for (const char* font : {"a.bmf", "sub/b.BMF", "c.fnt"}) {
        std::vector<std::string> arguments = {c.Command, font, "-o", "alone.png"};
        arguments.insert(arguments.end(), c.Options.begin(), c.Options.end());
        ASSERT_EQ(dir.Run(arguments), (TToolRun{0, "", ""}));
        const std::vector<std::uint8_t> bytes = dir.Read("alone.png");
        alone.emplace_back(bytes.begin(), bytes.end());
    }
    fs::remove(dir / "alone.png");

    for (const char* jobs : {"1", "3"}) {
        SCOPED_TRACE(jobs);
        std::vector<std::string> arguments = {c.Command, "a.bmf",        "none.bmf", "sub/b.BMF", "c.fnt",
                                              "-o",      "out/pictures", "-j",       jobs};
        arguments.insert(arguments.end(), c.Options.begin(), c.Options.end());
        const TToolRun run = dir.Run(arguments);
        EXPECT_EQ(run, (TToolRun{1, "", "bmf-tool: none.bmf: cannot open: no such file or directory\n"}));
        EXPECT_EQ(NamesIn(dir / "out/pictures"), (std::vector<std::string>{"a.png", "b.png", "c.fnt.png"}));
        const char* names[] = {"a.png", "b.png", "c.fnt.png"};
        for (int i = 0; i < 3; ++i) {
            const std::vector<std::uint8_t> bytes = dir.Read(std::string("out/pictures/") + names[i]);
            EXPECT_EQ(std::string(bytes.begin(), bytes.end()), alone[i]) << names[i];
        }
        fs::remove_all(dir / "out");
    }

    // The executable agrees, and -o ending in '/' names a folder for a single font too.
    ASSERT_EQ(dir.RunExecutable({c.Command, "a.bmf", "sub/b.BMF", "-o", "exe"}), (TToolRun{0, "", ""}));
    EXPECT_EQ(NamesIn(dir / "exe"), (std::vector<std::string>{"a.png", "b.png"}));
    std::vector<std::string> single = {c.Command, "sub/b.BMF", "-o", "one/"};
    single.insert(single.end(), c.Options.begin(), c.Options.end());
    ASSERT_EQ(dir.Run(single), (TToolRun{0, "", ""}));
    const std::vector<std::uint8_t> bytes = dir.Read("one/b.png");
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), alone[1]);
}

INSTANTIATE_TEST_SUITE_P(Cli, PictureBatch,
                         testing::Values(TBatchCase{"Render", "render", {"--scale", "3", "--text", "ABC"}},
                                         TBatchCase{"Chart", "chart", {"--all", "--scale", "1"}}),
                         TCaseName());

// Many fonts on many threads: one JSON object a line, in the order given, and each
// failure's message in the order given too, the same as on one thread.
TEST(InfoBatch, JsonLinesInTheOrderGivenOnAnyNumberOfThreads) {
    TToolDir dir;
    dir.Write("small.bmf", SmallFont());
    dir.Write("other.bmf", OtherFont());
    dir.Write("text.bmf", NotAFont());
    std::vector<std::string> arguments = {"info", "--json"};
    std::vector<std::string> expectedFiles;
    std::string expectedErr;
    for (int i = 0; i < 40; ++i) {
        const char* font = i % 10 == 3 ? "text.bmf" : i % 10 == 7 ? "none.bmf" : i % 2 ? "other.bmf" : "small.bmf";
        arguments.push_back(font);
        if (i % 10 == 3) expectedErr += "bmf-tool: text.bmf: not a BMF font\n";
        if (i % 10 == 7) {
            expectedErr += "bmf-tool: none.bmf: cannot open: no such file or directory\n";
            continue;
        }
        expectedFiles.push_back(font);
    }
    arguments.insert(arguments.end(), {"-j", "1"});
    const TToolRun oneThread = dir.Run(arguments);
    EXPECT_EQ(oneThread.ExitCode, 1);
    EXPECT_EQ(oneThread.Err, expectedErr);
    const std::vector<std::string> lines = Lines(oneThread.Out);
    ASSERT_EQ(lines.size(), expectedFiles.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        QJsonParseError error{};
        const QJsonObject object = QJsonDocument::fromJson(QByteArray::fromStdString(lines[i]), &error).object();
        ASSERT_EQ(error.error, QJsonParseError::NoError) << lines[i];
        EXPECT_EQ(object["file"].toString().toStdString(), expectedFiles[i]) << i;
        EXPECT_EQ(object["is_font"].toBool(), expectedFiles[i] != "text.bmf") << i;
    }
    for (const char* jobs : {"8", "40"}) {
        arguments.back() = jobs;
        EXPECT_EQ(dir.Run(arguments), oneThread) << jobs;
    }
    arguments.pop_back();
    arguments.pop_back();
    EXPECT_EQ(dir.RunExecutable(arguments), oneThread);
}

TEST(InfoBatch, TextBlocksComeOneAfterTheOtherWithABlankLine) {
    TToolDir dir;
    dir.Write("small.bmf", SmallFont());
    dir.Write("other.bmf", OtherFont());
    const std::string small = dir.Run({"info", "small.bmf"}).Out;
    const std::string other = dir.Run({"info", "other.bmf"}).Out;
    EXPECT_EQ(dir.Run({"info", "small.bmf", "other.bmf", "-j", "2"}), (TToolRun{0, small + "\n" + other, ""}));
}

}  // namespace
}  // namespace bmf::test
