// convert: formats by extension, the round trips they promise, their errors and warnings,
// and an AngelCode export that draws as the window does.
#include <gtest/gtest.h>

#include <QImage>
#include <map>
#include <sstream>

#include "bmf/bmf_reader.h"
#include "bmf/bmf_writer.h"
#include "bmf/code_page.h"
#include "bmf/raster_canvas.h"
#include "bmf/text_renderer.h"
#include "fixtures.h"
#include "support/case_name.h"
#include "support/decoded_font.h"
#include "support/file_bytes.h"
#include "support/pixel_difference.h"
#include "tool_runner.h"

namespace bmf::test {
namespace {

std::vector<std::uint8_t> SampleFont() { return ReadFileBytes(BMF_SAMPLE_FONT); }

// What the font model drops and the text form keeps: version, reserved bytes, record order,
// a repeated code, a palette count above ColorCount - 1, pixels beyond the palette.
std::vector<std::uint8_t> OddFont() {
    return FontBuilder()
        .Version(0x10)
        .Reserved(1, 2, 3, 4)
        .Header(1, 2, 3, -1, 5, 1, 7)
        .Color(63, 0, 0)
        .Color(0, 63, 0)
        .Info("odd \x80")
        .Glyph('z', 0, -2, 3, {"12", "21"})
        .Glyph('a', 0, 0, 2, {"1"})
        .Glyph('a', 1, -1, 2, {"1.", ".9"})
        .Bytes();
}

struct TFontCase {
    const char* Name;
    std::vector<std::uint8_t> (*Bytes)();
};

void PrintTo(const TFontCase& row, std::ostream* out) { *out << row.Name; }

const TFontCase kFontCases[] = {{"Sample", SampleFont}, {"Odd", OddFont}, {"Small", SmallFont}};

class ConvertRoundTrip : public testing::TestWithParam<TFontCase> {};

TEST_P(ConvertRoundTrip, TextGivesBackTheSameBytes) {
    TToolDir dir;
    const std::vector<std::uint8_t> bytes = GetParam().Bytes();
    dir.Write("font.bmf", bytes);
    const TToolRun there = dir.Run({"convert", "font.bmf", "font.txt"});
    ASSERT_EQ(there.ExitCode, 0) << there.Err;
    const TToolRun back = dir.Run({"convert", "font.txt", "again.bmf"});
    ASSERT_EQ(back.ExitCode, 0) << back.Err;
    EXPECT_EQ(dir.Read("again.bmf"), bytes);
}

// BDF keeps the geometry, the shape (ink or not) and, through its BMF_ properties, the
// palette and the header bytes: the BMF it gives back is the font a save writes, with every
// ink pixel 1.
TEST_P(ConvertRoundTrip, BdfKeepsGeometryShapePaletteAndHeader) {
    TToolDir dir;
    const std::vector<std::uint8_t> bytes = GetParam().Bytes();
    dir.Write("font.bmf", bytes);
    ASSERT_EQ(dir.Run({"convert", "font.bmf", "font.bdf"}).ExitCode, 0);
    const TToolRun back = dir.Run({"convert", "font.bdf", "again.bmf"});
    ASSERT_EQ(back.ExitCode, 0) << back.Err;
    EXPECT_EQ(back.Err, "");

    TBmfFont expected = Decoded(EncodeFont(Decoded(bytes), ""));
    for (TBmfGlyph& glyph : expected.Glyphs) {
        for (std::uint8_t& pixel : glyph.Pixels) pixel = pixel != 0 ? 1 : 0;
    }
    const TBmfFont got = Decoded(dir.Read("again.bmf"));
    for (int code = 0; code < kCodeCount; ++code) {
        const TBmfGlyph& a = got.Glyphs[code];
        const TBmfGlyph& b = expected.Glyphs[code];
        EXPECT_TRUE(a.Width == b.Width && a.Height == b.Height && a.OffsetX == b.OffsetX && a.OffsetY == b.OffsetY &&
                    a.Advance == b.Advance && a.Pixels == b.Pixels)
            << "glyph " << code;
    }
    EXPECT_EQ(got.ExtraAdvance, expected.ExtraAdvance);
    EXPECT_EQ(got.ColorCount, expected.ColorCount);
    EXPECT_EQ(got.HeaderByte11, expected.HeaderByte11);
    EXPECT_EQ(got.Palette, expected.Palette);
}

INSTANTIATE_TEST_SUITE_P(Fonts, ConvertRoundTrip, testing::ValuesIn(kFontCases), TCaseName());

// The BDF's family is the output's name, whatever the info text holds.
TEST(Convert, BdfFamilyFromTheOutputName) {
    TToolDir dir;
    dir.Write("font.bmf", FontBuilder().Info(std::string(255, 'x')).Glyph('A', 0, -1, 2, {"1"}).Bytes());
    ASSERT_EQ(dir.Run({"convert", "font.bmf", "Sample-Bold.bdf"}).ExitCode, 0);
    const std::vector<std::uint8_t> bytes = dir.Read("Sample-Bold.bdf");
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_NE(text.find("\nFAMILY_NAME \"Sample Bold\"\n"), std::string::npos);
    EXPECT_NE(text.find("\nFONT -BMF-Sample Bold-Medium-R-Normal--"), std::string::npos);
}

// A file cut inside its last record: the problem as a warning and as a note in the text,
// which holds what was read.
TEST(Convert, DamagedFontWarnsAndTheTextSaysSo) {
    TToolDir dir;
    std::vector<std::uint8_t> bytes = SmallFont();
    bytes.pop_back();
    dir.Write("cut.bmf", bytes);
    const TToolRun run = dir.Run({"convert", "cut.bmf", "cut.txt"});
    ASSERT_EQ(run.ExitCode, 0);
    const std::string problem = "ends early at offset " + std::to_string(bytes.size()) + ", inside glyph record 2 of 2";
    EXPECT_EQ(run.Err, "bmf-tool: cut.bmf: warning: " + problem + "\n");
    const std::vector<std::uint8_t> text = dir.Read("cut.txt");
    EXPECT_NE(std::string(text.begin(), text.end()).find("\n# in the BMF file this was read from: " + problem + "\n"),
              std::string::npos);
    ASSERT_EQ(dir.Run({"convert", "cut.txt", "whole.bmf"}).ExitCode, 0);
    TBmfFont cut;
    DecodeFont(cut, bytes);
    EXPECT_EQ(Decoded(dir.Read("whole.bmf")).Glyphs['B'].Pixels, cut.Glyphs['B'].Pixels);
}

const std::string kBigGlyphBdf =
    "STARTFONT 2.1\nCOMMENT a glyph BMF has no room for\nCHARS 2\n"
    "STARTCHAR A\nENCODING 65\nDWIDTH 2 0\nBBX 1 1 0 0\nBITMAP\n80\nENDCHAR\n"
    "STARTCHAR wide\nENCODING 66\nDWIDTH 2 0\nBBX 300 0 0 0\nBITMAP\nENDCHAR\n"
    "STARTCHAR han\nENCODING 20013\nDWIDTH 2 0\nBBX 1 1 0 0\nBITMAP\n80\nENDCHAR\nENDFONT\n";

TEST(Convert, BdfGlyphThatDoesNotFitIsDroppedWithForce) {
    TToolDir dir;
    dir.Write("big.bdf", std::vector<std::uint8_t>(kBigGlyphBdf.begin(), kBigGlyphBdf.end()));
    const TToolRun forced = dir.Run({"convert", "big.bdf", "out.bmf", "--force", "--color", "FF8000"});
    ASSERT_EQ(forced.ExitCode, 0) << forced.Err;
    EXPECT_EQ(forced.Err,
              "bmf-tool: big.bdf: warning: dropped glyph 'wide' does not fit BMF: width 300 is outside "
              "0..255 (line 11)\n"
              "bmf-tool: big.bdf: warning: left out 1 glyph that has no byte in the code page\n");
    const TBmfFont font = Decoded(dir.Read("out.bmf"));
    EXPECT_EQ(font.Glyphs['A'].Pixels, std::vector<std::uint8_t>{1});
    EXPECT_TRUE(font.Glyphs['B'].IsEmpty());
    EXPECT_EQ(font.Palette[1], (TPaletteEntry{0xFF, 0x83, 0x03}));  // 8000 narrowed to 6 bits and widened
}

struct TFailureCase {
    const char* Name;
    std::vector<std::string> Arguments;  // after "convert"
    std::string Err;
};

void PrintTo(const TFailureCase& row, std::ostream* out) { *out << row.Name; }

// Exit 1, the file and the reason (with the place in a text), and every file as it was.
// Each file is replaced whole or not at all; the atlas page goes first, so that a .fnt
// never names a page that is not there.
const TFailureCase kFailureCases[] = {
    {"BadText",
     {"bad.txt", "out.bmf"},
     "bmf-tool: bad.txt:4:2: '%' is not a pixel: use . for 0, 1-9, a-z for 10-35, A-Z for 36-61, or write the glyph "
     "with 'hex'"},
    {"BdfGlyphTooLarge",
     {"big.bdf", "out.bmf"},
     "bmf-tool: big.bdf:11: glyph 'wide' does not fit BMF: width 300 is outside 0..255 (--force drops such glyphs)"},
    {"BdfCutShort", {"cut.bdf", "out.bmf"}, "bmf-tool: cut.bdf:2: the file ends before ENDFONT"},
    {"NotAFont", {"text.bmf", "out.txt"}, "bmf-tool: text.bmf: not a BMF font"},
    {"MissingInput", {"none.txt", "out.bmf"}, "bmf-tool: none.txt: cannot open: no such file or directory"},
    {"IntoMissingFolder", {"font.bmf", "none/out.txt"}, "bmf-tool: none/out.txt: the folder does not exist"},
    {"PageIntoMissingFolder", {"font.bmf", "none/out.fnt"}, "bmf-tool: none/out_0.png: the folder does not exist"},
    {"PageOverFolder", {"font.bmf", "taken.fnt"}, "bmf-tool: taken_0.png: cannot replace the file: is a directory"},
};

class ConvertFailure : public testing::TestWithParam<TFailureCase> {};

TEST_P(ConvertFailure, SaysWhatAndWhereAndWritesNothing) {
    TToolDir dir;
    const auto write = [&dir](const char* name, const std::string& text) {
        dir.Write(name, std::vector<std::uint8_t>(text.begin(), text.end()));
    };
    write("bad.txt", "bmf-text 1\ncolor 1 0 0 0\nglyph 'A' width 2 height 1 offset 0 0 advance 2\n1%\n");
    write("big.bdf", kBigGlyphBdf);
    write("cut.bdf", "STARTFONT 2.1\nCHARS 0\n");
    dir.Write("text.bmf", NotAFont());
    dir.Write("font.bmf", SmallFont());
    std::filesystem::create_directory(dir / "taken_0.png");
    const auto before = dir.Snapshot();
    std::vector<std::string> arguments = {"convert"};
    arguments.insert(arguments.end(), GetParam().Arguments.begin(), GetParam().Arguments.end());
    const TToolRun run = dir.Run(arguments);
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(run.Err, GetParam().Err + "\n");
    EXPECT_EQ(dir.Snapshot(), before);
}

INSTANTIATE_TEST_SUITE_P(Cli, ConvertFailure, testing::ValuesIn(kFailureCases), TCaseName());

// 517 records of 255 x 255 make a 33,621,047-byte file, more than any load reads: no
// output is written from them, whatever its format.
TEST(Convert, RefusesRecordsTooLargeForABmfFont) {
    TToolDir dir;
    const std::string row = std::string(255, '.') + "\n";
    std::string glyph = "glyph 'A' width 255 height 255 offset 0 0 advance 1\n";
    for (int y = 0; y < 255; ++y) glyph += row;
    std::string text = "bmf-text 1\n";
    text.reserve(text.size() + 517 * glyph.size());
    for (int n = 0; n < 517; ++n) text += glyph;
    dir.Write("big.txt", std::vector<std::uint8_t>(text.begin(), text.end()));
    const auto before = dir.Snapshot();
    for (const char* out : {"out.bmf", "out.bdf"}) {
        EXPECT_EQ(dir.Run({"convert", "big.txt", out}),
                  (TToolRun{1, "",
                            "bmf-tool: big.txt: would be too large for a BMF font (33621047 bytes, at most "
                            "33554432)\n"}))
            << out;
    }
    EXPECT_EQ(dir.Snapshot(), before);
}

// Only the page's own name goes between the quotes: spaces may be in it, and the folder
// may hold anything.
TEST(Convert, FntNamesItsPageInOneQuotedField) {
    TToolDir dir;
    dir.Write("font.bmf", SmallFont());
    std::filesystem::create_directory(dir / "a\"b");
    ASSERT_EQ(dir.Run({"convert", "font.bmf", "a\"b/my font.fnt"}), (TToolRun{0, "", ""}));
    const std::vector<std::uint8_t> bytes = dir.Read("a\"b/my font.fnt");
    const std::string fnt(bytes.begin(), bytes.end());
    EXPECT_NE(fnt.find("\npage id=0 file=\"my font_0.png\"\n"), std::string::npos) << fnt;
    EXPECT_FALSE(dir.Read("a\"b/my font_0.png").empty());
}

// ---- The AngelCode export, read back as an engine reads it

struct TFntChar {
    int X = 0, Y = 0, Width = 0, Height = 0, XOffset = 0, YOffset = 0, XAdvance = 0;
};

struct TFnt {
    int LineHeight = 0, Base = 0, ScaleW = 0, ScaleH = 0;
    std::string PageFile;
    std::map<long, TFntChar> Chars;
};

// The text variant as published: a tag, then key=value pairs; strings in double quotes.
TFnt ReadFnt(const std::string& text) {
    TFnt fnt;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string tag;
        words >> tag;
        std::map<std::string, std::string> values;
        for (std::string word; words >> word;) {
            const std::size_t equals = word.find('=');
            if (equals == std::string::npos) continue;
            std::string value = word.substr(equals + 1);
            if (!value.empty() && value.front() == '"') value = value.substr(1, value.size() - 2);
            values[word.substr(0, equals)] = value;
        }
        const auto number = [&values](const char* key) { return std::stoi(values.at(key)); };
        if (tag == "common") {
            fnt.LineHeight = number("lineHeight");
            fnt.Base = number("base");
            fnt.ScaleW = number("scaleW");
            fnt.ScaleH = number("scaleH");
        } else if (tag == "page") {
            fnt.PageFile = values.at("file");
        } else if (tag == "char") {
            fnt.Chars[number("id")] = {number("x"),       number("y"),       number("width"),   number("height"),
                                       number("xoffset"), number("yoffset"), number("xadvance")};
        }
    }
    return fnt;
}

// Above and below the pen line, a negative advance that overlaps, an empty glyph with an
// advance and the euro sign's byte (id 8364).
std::vector<std::uint8_t> EngineFont() {
    return FontBuilder()
        .ExtraAdvance(1)
        .Color(63, 0, 0)
        .Color(0, 63, 0)
        .Color(10, 20, 30)
        .Info("engine")
        .Glyph('A', 0, -5, 4, {".1.", "1.1", "111", "1.1", "1.1"})
        .Glyph('g', 0, -3, 3, {"22", "2.", "22", ".2", "22"})
        .Glyph('o', -2, -2, -4, {"33", "33"})
        .Glyph(TGlyphRecord{' ', 0, 0, 0, 0, 3, {}})
        .Glyph(0x80, 1, -4, 5, {"3.3", ".3.", "3.3", "...", "..."})
        .Bytes();
}

TEST(Convert, AngelCodeExportDrawsAsRenderText) {
    TToolDir dir;
    dir.Write("engine.bmf", EngineFont());
    const TToolRun run = dir.Run({"convert", "engine.bmf", "out.fnt", "--opaque"});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    const std::vector<std::uint8_t> fntBytes = dir.Read("out.fnt");
    const TFnt fnt = ReadFnt(std::string(fntBytes.begin(), fntBytes.end()));
    EXPECT_EQ(fnt.PageFile, "out_0.png");
    const QImage page(QString::fromStdString((dir / fnt.PageFile).string()));
    ASSERT_FALSE(page.isNull());
    EXPECT_EQ(page.width(), fnt.ScaleW);
    EXPECT_EQ(page.height(), fnt.ScaleH);
    EXPECT_EQ(fnt.Base, 5);
    EXPECT_EQ(fnt.LineHeight, 7);

    const std::string text = "Ago \x80gA oo";
    constexpr int kWidth = 120;
    constexpr int kHeight = 64;
    TRasterCanvas expected(kWidth, kHeight);
    TPen pen;
    RenderText(expected, kWidth, kHeight, Decoded(EngineFont()), text, 1, pen);

    // The engine's pen starts at the same point, the line's top base pixels above it.
    TRasterCanvas drawn(kWidth, kHeight);
    int penX = kPenStart;
    const int top = kPenStart - fnt.Base;
    for (char c : text) {
        const auto found = fnt.Chars.find(static_cast<long>(DecodeCodePageByte(static_cast<std::uint8_t>(c))));
        ASSERT_NE(found, fnt.Chars.end()) << c;
        const TFntChar& ch = found->second;
        for (int y = 0; y < ch.Height; ++y) {
            for (int x = 0; x < ch.Width; ++x) {
                const QRgb pixel = page.pixel(ch.X + x, ch.Y + y);
                const int left = penX + ch.XOffset + x;
                const int row = top + ch.YOffset + y;
                if (qAlpha(pixel) == 255 && left >= 0 && row >= 0) {
                    drawn.Pixels()[row * kWidth + left] = pixel & 0xFFFFFFu;
                }
            }
        }
        penX += ch.XAdvance;
    }
    EXPECT_EQ(PixelDifference(
                  kWidth, kHeight, [&](int x, int y) { return drawn.Pixel(x, y); },
                  [&](int x, int y) { return expected.Pixel(x, y); }),
              "");
}

}  // namespace
}  // namespace bmf::test
