// WOFF2 through the library's module, checked by the readers a browser would use: the
// browsers' sanitizer (ots-sanitize) and WOFF2's own decompressor. Each of these tests is
// skipped, saying why, where those tools are not installed (scripts/setup.sh installs them).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "bmf/bmf_reader.h"
#include "bmf/font_format.h"
#include "bmf/woff2_compress.h"
#include "support/font_builder.h"
#include "support/temp_dir.h"

namespace bmf {
namespace {

using test::ReadFileBytes;
using test::TTempDir;
using test::WriteFileBytes;

struct TRun {
    int Status = -1;
    std::string Output;
};

// The tool on `path`, bounded by a minute, with what it printed; paths here are the
// temporary folder's, which need no quoting.
TRun RunTool(const std::string& tool, const std::string& path) {
    TRun run;
    const std::string command = "timeout 60 " + tool + " '" + path + "' 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    char buffer[512];
    while (const std::size_t read = std::fread(buffer, 1, sizeof buffer, pipe)) run.Output.append(buffer, read);
    run.Status = ::pclose(pipe);
    return run;
}

bool Installed(const std::string& tool) { return std::system(("command -v " + tool + " >/dev/null").c_str()) == 0; }

#define SKIP_WITHOUT(tool)                                                      \
    if (!Installed(tool))                                                       \
    GTEST_SKIP() << tool                                                        \
                 << " is not installed (Debian's opentype-sanitizer and woff2 " \
                    "packages); scripts/setup.sh installs them"

std::uint16_t Big16(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] << 8 | bytes[at + 1]);
}

// The sanitizer accepts the .woff2, and the decompressor gives back a TrueType font with
// the tables it came from.
void ExpectBrowsersTakeIt(const std::vector<std::uint8_t>& woff2, const std::vector<std::uint8_t>& trueType) {
    TTempDir dir;
    const std::string path = (dir.Path() / "font.woff2").string();
    ASSERT_TRUE(WriteFileBytes(path, woff2));
    ASSERT_GE(woff2.size(), 4u);
    EXPECT_EQ(std::string(woff2.begin(), woff2.begin() + 4), "wOF2");
    const TRun sanitized = RunTool("ots-sanitize", path);
    EXPECT_EQ(sanitized.Status, 0) << sanitized.Output;
    const TRun decompressed = RunTool("woff2_decompress", path);
    ASSERT_EQ(decompressed.Status, 0) << decompressed.Output;
    const std::vector<std::uint8_t> back = ReadFileBytes(dir.Path() / "font.ttf");
    ASSERT_GE(back.size(), 12u);
    EXPECT_EQ(Big16(back, 0), 0x0001);
    EXPECT_EQ(Big16(back, 4), Big16(trueType, 4)) << "the number of tables";
}

TEST(Woff2, CompressesATrueTypeFontSoThatBrowsersTakeIt) {
    SKIP_WITHOUT("ots-sanitize");
    SKIP_WITHOUT("woff2_decompress");
    const std::vector<std::uint8_t> trueType = ReadFileBytes(BMF_TEST_OUTLINE_FONT);
    ASSERT_FALSE(trueType.empty()) << "the test font " BMF_TEST_OUTLINE_FONT " (Debian's fonts-dejavu-core) is missing";
    const TWoff2Compress compressed = CompressWoff2(trueType);
    ASSERT_TRUE(compressed.Ok()) << compressed.Problem;
    EXPECT_LT(compressed.Bytes.size(), trueType.size());
    ExpectBrowsersTakeIt(compressed.Bytes, trueType);
}

TEST(Woff2, RefusesWhatIsNoTrueTypeFont) {
    for (const std::vector<std::uint8_t>& bytes :
         {std::vector<std::uint8_t>{}, std::vector<std::uint8_t>{0, 1, 0, 0, 0, 200, 0},
          std::vector<std::uint8_t>(4096, 0xFF)}) {
        const TWoff2Compress compressed = CompressWoff2(bytes);
        EXPECT_FALSE(compressed.Ok());
        EXPECT_TRUE(compressed.Bytes.empty());
        EXPECT_NE(compressed.Problem.find("WOFF2 library"), std::string::npos) << compressed.Problem;
    }
}

// The row finds the .ttf row by its extension: without a TrueType writer it refuses, with
// one its output is the .ttf's, compressed.
TEST(Woff2, TheRowWritesTheTrueTypeRowsFontCompressed) {
    TFontRead read;
    ASSERT_TRUE(DecodeFont(read.Font, test::FontBuilder()
                                          .Color(63, 63, 63)
                                          .Info("Woff2 test")
                                          .Glyph('A', 0, -3, 4, {"1.1", ".1.", "1.1"})
                                          .Bytes())
                    .IsFont);
    const TSourceResult source = SourceForWrite(std::move(read));
    ASSERT_TRUE(source.Source) << source.Problem;
    const TFormatOptions options;
    const TFontFormat* woff2 = FormatOfFile("font.woff2");
    const TFontFormat* trueType = FormatOfFile("font.ttf");
    ASSERT_NE(woff2, nullptr);
    ASSERT_TRUE(woff2->CanWrite() && !woff2->CanRead());
    const TFontWrite written = woff2->Writing.Write({*source.Source, "font.woff2", options});
    if (!trueType->CanWrite()) {
        ASSERT_FALSE(written.Ok());
        EXPECT_TRUE(written.Files.empty());
        EXPECT_EQ(written.Error->Reason, "a .woff2 is a compressed .ttf, and .ttf fonts cannot be written yet");
        return;
    }
    ASSERT_TRUE(written.Ok()) << written.Error->Reason;
    const TFontWrite plain = trueType->Writing.Write({*source.Source, "font.ttf", options});
    ASSERT_TRUE(plain.Ok());
    EXPECT_EQ(written.Printed, plain.Printed);
    EXPECT_EQ(written.Warnings, plain.Warnings);
    ASSERT_EQ(written.Files.size(), 1u);
    SKIP_WITHOUT("ots-sanitize");
    SKIP_WITHOUT("woff2_decompress");
    ExpectBrowsersTakeIt(written.Files[0].Bytes, plain.Files[0].Bytes);
}

}  // namespace
}  // namespace bmf
