// info: the fields of a font with every oddity the reader tolerates, as JSON and as text.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "fixtures.h"
#include "support/case_name.h"
#include "tool_runner.h"

namespace bmf::test {
namespace {

// High bytes (0x80 euro, 0x9D undefined in Windows-1252, 0xFF) and a zero byte in the info text.
const std::string kTrickyInfo = std::string("Caf\xe9 \x80\x9d\xff") + '\0' + "end";

// Negative offsets, a repeated code (the second record wins), a palette of one colour for
// pixels that use indices 2 and 3, a width-only glyph, an empty one that only advances,
// and one whose only non-zero fields are its offsets (which a save would drop).
std::vector<std::uint8_t> TrickyFont() {
    // The records in braces give code, width, height, x offset, y offset, advance and pixels, so
    // they can hold a size without any rows. The header's colour count is 4 while one colour
    // follows, which lets a test tell the two numbers apart.
    return FontBuilder()
        .Version(0x12)
        .Header(1, 2, 3, -2, 5, 4, 7)
        .Color(63, 0, 31)
        .Info(kTrickyInfo)
        .Glyph('A', -1, -3, 4, {"12", "21"})
        .Glyph(0xFF, 0, 0, 1, {"1.", ".2"})
        .Glyph({' ', 0, 0, 7, 7, 6, {}})
        .Glyph({0xE9, 5, 0, 0, 0, 0, {}})
        .Glyph({'q', 0, 0, 5, -5, 0, {}})
        .Glyph({'A', 1, 1, -2, -128, -5, {3}})
        .Bytes();
}

QJsonDocument Parse(const std::string& text) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(text), &error);
    // A parse error is recorded but does not stop the test: the caller gets a null document, whose
    // object and array are empty, so its own comparisons fail as well.
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString() << "\n" << text;
    return document;
}

TEST(Info, JsonHoldsEveryFieldOfATrickyFont) {
    TToolDir dir;
    dir.Write("tricky.bmf", TrickyFont());
    const TToolRun run = dir.Run({"info", "tricky.bmf", "--json"});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    // The oddities are not errors: they are listed under "problems", the exit code stays 0 and the
    // error output stays empty.
    EXPECT_EQ(run.Err, "");
    const QJsonObject info = Parse(run.Out).object();

    EXPECT_EQ(info["file"].toString(), "tricky.bmf");
    EXPECT_EQ(info["is_font"].toBool(), true);
    EXPECT_EQ(info["version"].toInt(), 0x12);
    // Comparing whole objects also fails on an extra key. Here color_count repeats the header's 4,
    // while palette_count below is the number of colours stored, 1.
    EXPECT_EQ(info["header"].toObject(), Parse(R"({"header_byte5": 1, "header_byte6": 2, "header_byte7": 3,
        "extra_advance": -2, "header_byte9": 5, "color_count": 4, "header_byte11": 7})")
                                             .object());
    EXPECT_EQ(info["palette_count"].toInt(), 1);
    const QJsonArray palette = info["palette"].toArray();
    ASSERT_EQ(palette.size(), 256);
    EXPECT_EQ(palette[0].toArray(), (QJsonArray{0, 0, 0}));
    // The first stored colour is entry 1, and entry 0 stays black. Each component v comes out as 4
    // * v + 3: 63 gives 255, 0 gives 3 and 31 gives 127.
    EXPECT_EQ(palette[1].toArray(), (QJsonArray{255, 3, 127}));
    for (int index = 2; index < 256; ++index) EXPECT_EQ(palette[index].toArray(), (QJsonArray{0, 0, 0})) << index;
    // The zero byte does not end the text. It is added as a QChar because fromUtf8 would stop at a
    // zero inside the literal. Byte 0x9D keeps its number and becomes U+009D.
    EXPECT_EQ(info["info_text"].toString(), QString::fromUtf8("Caf\u00e9 \u20ac\u009d\u00ff") + QChar(0) + "end");
    // "char" is the code's character in the font's code page (Windows-1252).
    EXPECT_EQ(info["glyphs"].toArray(), Parse(R"([
        {"code": 32, "char": " ", "width": 0, "height": 0, "offset_x": 7, "offset_y": 7, "advance": 6, "pixels": ""},
        {"code": 65, "char": "A", "width": 1, "height": 1, "offset_x": -2, "offset_y": -128, "advance": -5, "pixels": "03"},
        {"code": 233, "char": "\u00e9", "width": 5, "height": 0, "offset_x": 0, "offset_y": 0, "advance": 0, "pixels": ""},
        {"code": 255, "char": "\u00ff", "width": 2, "height": 2, "offset_x": 0, "offset_y": 0, "advance": 1, "pixels": "01000002"}
    ])")
                                            .array());
    // Indices 0 and 1 are covered by a palette of one. Index 2 comes from glyph 255 and index 3
    // from the second 'A' record.
    EXPECT_EQ(info["problems"].toArray(),
              (QJsonArray{"codes repeated: 65", "pixel indices beyond the palette of 1: 2, 3"}));
}

TEST(Info, JsonKeysComeInTheDocumentedOrder) {
    TToolDir dir;
    dir.Write("font.bmf", SmallFont());
    // The raw text is searched, not parsed, because a QJsonObject sorts its keys and would lose
    // the order written.
    const std::string out = dir.Run({"info", "--json", "font.bmf"}).Out;
    std::size_t last = 0;
    for (const char* key :
         {"file",         "is_font",       "version",      "header",      "header_byte5",  "header_byte6",
          "header_byte7", "extra_advance", "header_byte9", "color_count", "header_byte11", "palette_count",
          "palette",      "info_text",     "glyphs",       "code",        "char",          "width",
          "height",       "offset_x",      "offset_y",     "advance",     "pixels",        "problems"}) {
        // Starting at the previous key makes the order count. The opening quote keeps "advance"
        // from matching inside "extra_advance", and the colon keeps a string value from passing
        // for a key. The keys from "code" to "pixels" need a font with at least one glyph.
        const std::size_t at = out.find(std::string("\"") + key + "\":", last);
        ASSERT_NE(at, std::string::npos) << key << " missing or out of order";
        last = at;
    }
}

struct TNotFontCase {
    const char* Name;
    std::vector<std::uint8_t> Bytes;
    const char* Signature;
};

// GoogleTest finds this through argument-dependent lookup and prints a case by its name instead of
// dumping its bytes.
void PrintTo(const TNotFontCase& c, std::ostream* out) { *out << c.Name; }

class InfoNotFont : public testing::TestWithParam<TNotFontCase> {};

TEST_P(InfoNotFont, JsonShowsTheBytesReadAndExitsOne) {
    TToolDir dir;
    dir.Write("x.bmf", GetParam().Bytes);
    const TToolRun run = dir.Run({"info", "--json", "x.bmf"});
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(run.Err, "bmf-tool: x.bmf: not a BMF font\n");
    // Standard output is complete JSON even when the exit code is 1. Whole-object equality also
    // rules out font fields such as "version" here.
    EXPECT_EQ(Parse(run.Out).object(),
              (QJsonObject{{"file", "x.bmf"}, {"is_font", false}, {"signature", GetParam().Signature}}));
}

// A file of two bytes shows just those two, and an empty file still has the "signature" key, with
// an empty string.
INSTANTIATE_TEST_SUITE_P(Cli, InfoNotFont,
                         testing::Values(TNotFontCase{"Letters", NotAFont(), "41424344"},
                                         TNotFontCase{"TwoBytes", {0xE1, 0xE6}, "e1e6"}, TNotFontCase{"Empty", {}, ""}),
                         TCaseName());

// Controls and the bytes Windows-1252 leaves undefined are characters too: U+0000, U+0081.
TEST(Info, JsonCharOfEveryCodeIsItsCodePageCharacter) {
    TToolDir dir;
    FontBuilder builder;
    // The advance of 1 gets these empty glyphs listed; a record with only offsets, like 'q' in
    // TrickyFont, is left out.
    for (int code : {0, 0x80, 0x81, 0xA0}) builder.Glyph({static_cast<std::uint8_t>(code), 0, 0, 0, 0, 1, {}});
    dir.Write("codes.bmf", builder.Bytes());
    const QJsonArray glyphs = Parse(dir.Run({"info", "--json", "codes.bmf"}).Out).object()["glyphs"].toArray();
    ASSERT_EQ(glyphs.size(), 4);
    // Only 0x80 changes its number here. The first entry is a string of one zero character, not an
    // empty string, so a "char" cut at the zero would fail.
    const QString expected[] = {QString(QChar(0)), QString(QChar(0x20AC)), QString(QChar(0x81)), QString(QChar(0xA0))};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(glyphs[i].toObject()["char"].toString(), expected[i]) << i;
}

// --glyphs: the pixels of each glyph, one character per palette index and '.' for 0,
// under a line with the code, the character and the size.
TEST(Info, GlyphsShowsThePixelsAsTextArt) {
    TToolDir dir;
    dir.Write("tricky.bmf", TrickyFont());
    // Index 62 has no character: the glyph is shown in hex.
    FontBuilder wide;
    // Index 10 is drawn as 'a' and 61 as 'Z', the last one with a character. A single index above
    // that turns the whole glyph to hex, so 10 and 61 become 0a and 3d here, while 'w' below stays
    // "aZ".
    wide.Glyph({'W', 4, 1, 0, 0, 5, {10, 61, 62, 255}});
    wide.Glyph({'w', 2, 1, 0, 0, 3, {10, 61}});
    dir.Write("wide.bmf", wide.Bytes());
    const TToolRun run = dir.Run({"info", "--glyphs", "tricky.bmf", "wide.bmf"});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    // The first part is one unbroken string, so it also checks that glyph 233, with no rows,
    // prints its size line alone and that "problems:" follows the pixels. The next shows the blank
    // line between two files.
    for (const char* part :
         {"glyph pixels:\n"
          "    32     0x0\n"
          "    65  A  1x1\n"
          "        3\n"
          "   233  \u00e9  5x0\n"
          "   255  \u00ff  2x2\n"
          "        1.\n"
          "        .2\n"
          "problems:",
          "\n\nfile: wide.bmf\n", "    87  W  4x1 hex\n        0a 3d 3e ff\n", "   119  w  2x1\n        aZ\n"}) {
        EXPECT_NE(run.Out.find(part), std::string::npos) << "missing: " << part << "\nin:\n" << run.Out;
    }
    EXPECT_EQ(dir.Run({"info", "tricky.bmf"}).Out.find("glyph pixels"), std::string::npos);
}

TEST(Info, TextNamesTheFieldsForPeople) {
    TToolDir dir;
    dir.Write("tricky.bmf", TrickyFont());
    const TToolRun run = dir.Run({"info", "tricky.bmf"});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    // Unlike the JSON, the text lists just the stored colour, not 256 entries, and writes the
    // bytes 0x9D and 0 as \x9d and \x00. The glyph row holds width, height, both offsets and
    // advance, in that order.
    for (const char* part : {"file: tricky.bmf\nversion: 0x12\n", "  extra_advance -2\n", "  color_count   4\n",
                             "palette count: 1\n    1: 255 3 127\ninfo text: \"Caf\u00e9 \u20ac\\x9d\u00ff\\x00end\"\n",
                             "glyphs: 4\n", "    65  A        1       1        -2      -128       -5\n",
                             "problems:\n  codes repeated: 65\n  pixel indices beyond the palette of 1: 2, 3\n"}) {
        EXPECT_NE(run.Out.find(part), std::string::npos) << "missing: " << part << "\nin:\n" << run.Out;
    }
}

}  // namespace
}  // namespace bmf::test
