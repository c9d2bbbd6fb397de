// convert's bitmap fonts: the console's PSF fonts as kbd's tools see them and Unifont's hex
// as its hex2bdf does; a written .psf read by psfxtable with its Unicode table and a .hex by
// hex2bdf, both giving the glyphs back; gzip inputs; a Windows .fnt told from AngelCode
// text; and the damaged files and fonts that no such file can hold, refused with nothing
// written. The system's fonts and tools come from Debian packages; without one its test
// says which and skips.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>

#include "bmf/code_page.h"
#include "support/case_name.h"
#include "support/decoded_font.h"
#include "support/file_bytes.h"
#include "support/font_builder.h"
#include "support/gzip_bytes.h"
#include "tool_runner.h"

namespace bmf::test {
namespace {

std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

std::string Text(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

bool HasProgram(const char* name) {
    return std::system(("command -v " + std::string(name) + " >/dev/null").c_str()) == 0;
}

// Runs a shell command in the folder, bounded by a minute; true when it succeeded.
bool Shell(const TToolDir& dir, const std::string& command) {
    return std::system(("cd '" + dir.Path().string() + "' && timeout 60 " + command).c_str()) == 0;
}

// The ink of a glyph, each pixel's place relative to `origin` (the pen, shifted).
std::vector<std::pair<int, int>> Ink(const TBmfGlyph& glyph, int shiftX = 0, int shiftY = 0) {
    std::vector<std::pair<int, int>> ink;
    for (int y = 0; y < glyph.Height; ++y) {
        for (int x = 0; x < glyph.Width; ++x) {
            if (glyph.Pixel(x, y) != 0) ink.emplace_back(glyph.OffsetX + x + shiftX, glyph.OffsetY + y + shiftY);
        }
    }
    return ink;
}

// psfxtable's table: each character's glyph, the first that lists it (sequences left out).
std::map<char32_t, int> GlyphOfCharacter(const std::string& table) {
    std::map<char32_t, int> glyphs;
    std::istringstream lines(table);
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string glyph;
        words >> glyph;
        for (std::string word; words >> word;) {
            if (word.rfind("U+", 0) != 0 || word.find(',') != std::string::npos) continue;
            glyphs.emplace(static_cast<char32_t>(std::stoul(word.substr(2), nullptr, 16)),
                           std::stoi(glyph, nullptr, 16));
        }
    }
    return glyphs;
}

// The cells of a PSF without its table (psfstriptable's output): rows of whole bytes.
struct TPlainPsf {
    int Width = 0, Height = 0;
    std::size_t At = 0, CharSize = 0;
    std::vector<std::uint8_t> Bytes;

    explicit TPlainPsf(std::vector<std::uint8_t> bytes) : Bytes(std::move(bytes)) {
        const auto word = [this](std::size_t at) {
            return static_cast<std::size_t>(Bytes[at] | Bytes[at + 1] << 8 | Bytes[at + 2] << 16 | Bytes[at + 3] << 24);
        };
        if (Bytes.size() >= 4 && Bytes[0] == 0x36) {
            Width = 8, Height = Bytes[3], At = 4, CharSize = Bytes[3];
        } else if (Bytes.size() >= 32) {
            Width = static_cast<int>(word(28)), Height = static_cast<int>(word(24)), At = word(8), CharSize = word(20);
        }
    }
    bool Set(int glyph, int x, int y) const {
        const std::size_t row =
            At + static_cast<std::size_t>(glyph) * CharSize + static_cast<std::size_t>(y) * ((Width + 7) / 8);
        return (Bytes[row + static_cast<std::size_t>(x) / 8] >> (7 - x % 8)) & 1;
    }
};

struct TConsoleFont {
    const char* Name;
    const char* Path;
};

void PrintTo(const TConsoleFont& font, std::ostream* out) { *out << font.Name; }

class ConsoleFont : public testing::TestWithParam<TConsoleFont> {};

// Each code takes the glyph psfxtable lists for its character, pixel for pixel as
// psfstriptable leaves the cells; a code whose character the font lacks has no glyph.
TEST_P(ConsoleFont, ReadsAsKbdSeesIt) {
    const TConsoleFont& font = GetParam();
    if (!std::filesystem::exists(font.Path)) GTEST_SKIP() << font.Path << " is missing: install console-setup-linux";
    if (!HasProgram("psfxtable")) GTEST_SKIP() << "psfxtable is missing: install kbd";
    TToolDir dir;
    dir.Write("font.psf", Gunzipped(font.Path));
    ASSERT_TRUE(Shell(dir, "psfxtable -i font.psf -ot table.txt && psfstriptable font.psf plain.psf"));
    const std::map<char32_t, int> glyphs = GlyphOfCharacter(Text(dir.Read("table.txt")));
    const TPlainPsf plain(dir.Read("plain.psf"));
    ASSERT_GT(plain.Height, 0);

    const TToolRun run = dir.Run({"convert", font.Path, "font.bmf"});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    const TBmfFont read = Decoded(dir.Read("font.bmf"));
    int found = 0;
    for (int code = 0; code < kCodeCount; ++code) {
        const TBmfGlyph& glyph = read.Glyphs[code];
        const auto it = glyphs.find(DecodeCodePageByte(static_cast<std::uint8_t>(code)));
        ASSERT_EQ(IsWrittenGlyph(glyph), it != glyphs.end()) << "code " << code;
        if (it == glyphs.end()) continue;
        ++found;
        ASSERT_EQ(glyph.Width, plain.Width);
        ASSERT_EQ(glyph.Height, plain.Height);
        EXPECT_EQ(glyph.OffsetX, 0);
        EXPECT_EQ(glyph.OffsetY, 0);
        EXPECT_EQ(glyph.Advance, plain.Width);
        for (int y = 0; y < plain.Height; ++y) {
            for (int x = 0; x < plain.Width; ++x) {
                ASSERT_EQ(glyph.Pixel(x, y), plain.Set(it->second, x, y) ? 1 : 0) << "code " << code;
            }
        }
    }
    EXPECT_GT(found, 190);
}

INSTANTIATE_TEST_SUITE_P(Debian, ConsoleFont,
                         testing::Values(TConsoleFont{"Psf1", "/usr/share/consolefonts/Lat15-Terminus16.psf.gz"},
                                         TConsoleFont{"Psf2", "/usr/share/consolefonts/Lat15-Terminus32x16.psf.gz"}),
                         TCaseName());

// The code page's characters of unifont.hex, read here and through hex2bdf's BDF, are the
// same glyphs.
TEST(ConvertBitmap, UnifontReadsAsHex2bdfSeesIt) {
    const char* path = "/usr/share/unifont/unifont.hex";
    if (!std::filesystem::exists(path)) GTEST_SKIP() << path << " is missing: install unifont";
    if (!HasProgram("hex2bdf")) GTEST_SKIP() << "hex2bdf is missing: install unifont-bin";
    TToolDir dir;
    std::string lines;
    std::istringstream hex(Text(ReadFileBytes(path)));
    for (std::string line; std::getline(hex, line);) {
        const std::size_t colon = line.find(':');
        if (colon != std::string::npos &&
            EncodeCodePageChar(static_cast<char32_t>(std::stoul(line.substr(0, colon), nullptr, 16)))) {
            lines += line + "\n";
        }
    }
    dir.Write("page.hex", Bytes(lines));
    ASSERT_TRUE(Shell(dir, "hex2bdf < page.hex > page.bdf"));
    ASSERT_EQ(dir.Run({"convert", "page.hex", "hex.bmf"}).ExitCode, 0);
    const TToolRun bdf = dir.Run({"convert", "page.bdf", "bdf.bmf"});
    ASSERT_EQ(bdf.ExitCode, 0) << bdf.Err;
    const TBmfFont fromHex = Decoded(dir.Read("hex.bmf"));
    const TBmfFont fromBdf = Decoded(dir.Read("bdf.bmf"));
    int glyphs = 0;
    for (int code = 0; code < kCodeCount; ++code) {
        const TBmfGlyph& a = fromHex.Glyphs[code];
        const TBmfGlyph& b = fromBdf.Glyphs[code];
        ASSERT_EQ(IsWrittenGlyph(a), IsWrittenGlyph(b)) << "code " << code;
        glyphs += IsWrittenGlyph(a);
        EXPECT_EQ(a.Advance, b.Advance) << "code " << code;
        EXPECT_EQ(Ink(a), Ink(b)) << "code " << code;
    }
    EXPECT_GT(glyphs, 200);
}

// A font with glyphs of several boxes, offsets and two ink colours.
std::vector<std::uint8_t> MixedFont() {
    return FontBuilder()
        .ColorCount(3)
        .Color(63, 63, 63)
        .Color(63, 0, 0)
        .Glyph('A', 0, -9, 6, {"..1..", ".1.1.", "1...1", "11111", "1...1"})
        .Glyph('g', 1, -4, 6, {".111", "1..1", ".111", "...1", "111."})
        .Glyph(0xE9, 0, -7, 5, {"..2", ".2.", "...", "111"})
        .Glyph(' ', 0, 0, 4, {})
        .Bytes();
}

// A written .psf: psfxtable lists the code page's character for each of its 256 glyphs, and
// psfstriptable's cells hold each glyph at its place in the union of the boxes.
TEST(ConvertBitmap, WrittenPsfReadsInKbdWithItsTable) {
    if (!HasProgram("psfxtable")) GTEST_SKIP() << "psfxtable is missing: install kbd";
    TToolDir dir;
    dir.Write("font.bmf", MixedFont());
    const TToolRun run = dir.Run({"convert", "font.bmf", "console.psfu"});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_NE(run.Err.find("warning: a PSF font has one ink colour"), std::string::npos) << run.Err;
    ASSERT_TRUE(Shell(dir, "psfxtable -i console.psfu -ot table.txt && psfstriptable console.psfu plain.psf"));
    const std::map<char32_t, int> glyphs = GlyphOfCharacter(Text(dir.Read("table.txt")));
    for (int code = 0; code < kCodeCount; ++code) {
        const auto it = glyphs.find(DecodeCodePageByte(static_cast<std::uint8_t>(code)));
        ASSERT_NE(it, glyphs.end()) << "code " << code;
        EXPECT_EQ(it->second, code);
    }
    const TPlainPsf plain(dir.Read("plain.psf"));
    ASSERT_EQ(plain.Width, 5);    // A's 0..5 and g's 1..5
    ASSERT_EQ(plain.Height, 10);  // A's top at -9, g's bottom at 1
    const TBmfFont font = Decoded(MixedFont());
    for (const int code : {int{'A'}, int{'g'}, 0xE9}) {
        std::vector<std::pair<int, int>> back;
        for (int y = 0; y < plain.Height; ++y) {
            for (int x = 0; x < plain.Width; ++x) {
                if (plain.Set(code, x, y)) back.emplace_back(x, y);
            }
        }
        EXPECT_EQ(back, Ink(font.Glyphs[code], 0, 9)) << "code " << code;
    }
}

// A written .hex: hex2bdf's BDF holds each glyph at its place in the union, the union's top
// 14 rows above the pen line as Unifont's are, one line per glyph in code-point order.
TEST(ConvertBitmap, WrittenHexReadsInHex2bdf) {
    if (!HasProgram("hex2bdf")) GTEST_SKIP() << "hex2bdf is missing: install unifont-bin";
    TToolDir dir;
    dir.Write("font.bmf", MixedFont());
    ASSERT_EQ(dir.Run({"convert", "font.bmf", "font.hex"}).ExitCode, 0);
    const std::string hex = Text(dir.Read("font.hex"));
    EXPECT_EQ(hex.substr(0, 5), "0020:");
    EXPECT_EQ(std::count(hex.begin(), hex.end(), '\n'), 4);
    ASSERT_TRUE(Shell(dir, "hex2bdf < font.hex > font.bdf"));
    const TToolRun run = dir.Run({"convert", "font.bdf", "back.bmf"});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    const TBmfFont font = Decoded(MixedFont());
    const TBmfFont back = Decoded(dir.Read("back.bmf"));
    for (const int code : {int{'A'}, int{'g'}, 0xE9, int{' '}}) {
        EXPECT_TRUE(IsWrittenGlyph(back.Glyphs[code])) << "code " << code;
        EXPECT_EQ(Ink(back.Glyphs[code]), Ink(font.Glyphs[code], 0, 9 - 14)) << "code " << code;
    }
}

// The same BDF, gzip-compressed, reads as the file itself does.
TEST(ConvertBitmap, GzipInputReadsAsItsContent) {
    TToolDir dir;
    dir.Write("font.bmf", MixedFont());
    ASSERT_EQ(dir.Run({"convert", "font.bmf", "font.bdf"}).ExitCode, 0);
    dir.Write("font.bdf.gz", Gzipped(dir.Read("font.bdf")));
    ASSERT_EQ(dir.Run({"convert", "font.bdf", "plain.bmf"}).ExitCode, 0);
    const TToolRun run = dir.Run({"convert", "font.bdf.gz", "packed.bmf"});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(dir.Read("packed.bmf"), dir.Read("plain.bmf"));
}

// A Windows 2.0 font resource of 'A' and 'B', 3 rows high: its header, its table of widths
// and offsets, the columns of its bitmaps and its face name, padded.
std::vector<std::uint8_t> WindowsFnt() {
    std::vector<std::uint8_t> fnt(118 + 3 * 4, 0);
    const auto put16 = [&fnt](std::size_t at, unsigned value) {
        fnt[at] = static_cast<std::uint8_t>(value);
        fnt[at + 1] = static_cast<std::uint8_t>(value >> 8);
    };
    const auto put32 = [&](std::size_t at, unsigned value) {
        put16(at, value & 0xFFFF);
        put16(at + 2, value >> 16);
    };
    put16(0, 0x0200);
    put16(68, 12);   // points
    put16(70, 72);   // vertical resolution
    put16(72, 72);   // horizontal
    put16(74, 3);    // ascent
    put16(83, 400);  // weight
    put16(88, 3);    // pixel height
    put16(91, 3);    // average width
    put16(93, 4);    // widest
    fnt[95] = 'A';
    fnt[96] = 'B';
    const std::size_t bitmaps = fnt.size();
    put16(118, 3), put16(120, static_cast<unsigned>(bitmaps));
    put16(122, 4), put16(124, static_cast<unsigned>(bitmaps + 3));
    put16(126, 2), put16(128, static_cast<unsigned>(bitmaps + 6));
    for (const int row : {0x40, 0xA0, 0xE0, 0x90, 0x60, 0xF0, 0x00, 0x00, 0x00})
        fnt.push_back(static_cast<std::uint8_t>(row));
    put32(105, static_cast<unsigned>(fnt.size()));
    for (const char c : std::string("Tiny")) fnt.push_back(static_cast<std::uint8_t>(c));
    fnt.resize(160, 0);  // FreeType reads a header of 148 bytes, whatever the version
    put32(113, static_cast<unsigned>(bitmaps));
    put32(2, static_cast<unsigned>(fnt.size()));
    return fnt;
}

TEST(ConvertBitmap, WindowsFntIsToldFromAngelCodeByItsFirstBytes) {
    TToolDir dir;
    dir.Write("tiny.fnt", WindowsFnt());
    const TToolRun run = dir.Run({"convert", "tiny.fnt", "tiny.bmf"});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(run.Err, "");
    const TBmfFont font = Decoded(dir.Read("tiny.bmf"));
    EXPECT_EQ(Ink(font.Glyphs['A']),
              (std::vector<std::pair<int, int>>{{1, -3}, {0, -2}, {2, -2}, {0, -1}, {1, -1}, {2, -1}}));
    EXPECT_EQ(font.Glyphs['A'].Advance, 3);
    EXPECT_EQ(font.Glyphs['B'].Advance, 4);
    EXPECT_FALSE(IsWrittenGlyph(font.Glyphs['C']));
}

// ---- Refusals

// 300 gzip members of a megabyte of zeros each: 300 KB that would unpack to 300 MB.
std::vector<std::uint8_t> GzipOfZeros() {
    const std::vector<std::uint8_t> member = Gzipped(std::vector<std::uint8_t>(1 << 20, 0));
    std::vector<std::uint8_t> bytes;
    for (int n = 0; n < 300; ++n) bytes.insert(bytes.end(), member.begin(), member.end());
    return bytes;
}

std::vector<std::uint8_t> CutGzip() {
    std::vector<std::uint8_t> bytes = Gzipped(std::vector<std::uint8_t>(5000, 7));
    bytes.resize(bytes.size() / 2);
    return bytes;
}

// A PSF2 header of 256 glyphs of 8x8 followed by two.
std::vector<std::uint8_t> ShortPsf() {
    std::vector<std::uint8_t> psf = {0x72, 0xB5, 0x4A, 0x86, 0, 0, 0, 0, 32, 0, 0, 0, 0, 0, 0, 0,
                                     0,    1,    0,    0,    8, 0, 0, 0, 8,  0, 0, 0, 8, 0, 0, 0};
    psf.resize(psf.size() + 16, 0xFF);
    return psf;
}

// A PCF whose table of contents names a table past its end.
std::vector<std::uint8_t> CutPcf() {
    return {1, 'f', 'c', 'p', 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 24, 0, 0, 0};
}

std::vector<std::uint8_t> BigGlyphFont(int width, int height) {
    return FontBuilder()
        .ColorCount(2)
        .Color(63, 63, 63)
        .Glyph('A', 0, 0, 1, std::vector<std::string>(height, std::string(width, '1')))
        .Bytes();
}

struct TRefusal {
    const char* Name;
    std::string Input;
    std::vector<std::uint8_t> Bytes;
    std::string Output;
    std::string Err;
};

void PrintTo(const TRefusal& row, std::ostream* out) { *out << row.Name; }

const TRefusal kRefusals[] = {
    {"GzipOfZeros", "f.psf.gz", GzipOfZeros(), "out.bmf",
     "bmf-tool: f.psf.gz: too large to import (more than 256 MiB read so far, at most 256 MiB)\n"},
    {"GzipCutShort", "f.pcf.gz", CutGzip(), "out.bmf", "bmf-tool: f.pcf.gz: the gzip data is cut short\n"},
    {"PsfCountPastTheEnd", "f.psf", ShortPsf(), "out.bmf",
     "bmf-tool: f.psf: the header says 256 glyphs, but the file ends after 2\n"},
    {"PsfNoMagic", "f.psfu", Bytes("not a font"), "out.bmf",
     "bmf-tool: f.psfu: not a PSF font: no PSF1 or PSF2 magic\n"},
    {"PcfCutInItsTables", "f.pcf", CutPcf(), "out.bmf", "bmf-tool: f.pcf: the file is cut short\n"},
    {"NotAFontFreeTypeKnows", "f.fon", Bytes(std::string(300, 'x')), "out.bmf",
     "bmf-tool: f.fon: not a font FreeType knows\n"},
    {"HexOddLength", "f.hex", Bytes("0041:" + std::string(32, '0') + "\n0042:" + std::string(33, 'F') + "\n"),
     "out.bmf",
     "bmf-tool: f.hex:2:6: the glyph has 33 digits; a hex glyph has 32 (8x16), 64 (16x16), 96 (24x16) or 128 "
     "(32x16)\n"},
    {"HexNoColon", "f.hex", Bytes("0041" + std::string(32, '0') + "\n"), "out.bmf",
     "bmf-tool: f.hex:1: the line has no colon: hex lines are CODEPOINT:DIGITS\n"},
    {"HexNotACode", "f.hex", Bytes("00G1:" + std::string(32, '0') + "\n"), "out.bmf",
     "bmf-tool: f.hex:1:1: '00G1' is not a code point in hex\n"},
    {"HexNotADigit", "f.hex", Bytes("0041:" + std::string(31, '0') + "x\n"), "out.bmf",
     "bmf-tool: f.hex:1:37: 'x' is not a hex digit\n"},
    {"PsfWiderThan32", "f.bmf", BigGlyphFont(33, 2), "out.psf",
     "bmf-tool: out.psf: the glyphs' union box is 33x2, larger than the 32x32 a console takes\n"},
    {"HexTallerThan16", "f.bmf", BigGlyphFont(2, 17), "out.hex",
     "bmf-tool: out.hex: the glyphs' union box is 17 rows high; a hex glyph has 16 (no glyph is cropped)\n"},
    {"HexWiderThan16", "f.bmf", BigGlyphFont(17, 2), "out.hex",
     "bmf-tool: out.hex: the glyph of code 65 (U+0041) reaches 17 columns into the union box; a hex glyph is at "
     "most 16 wide\n"},
};

class ConvertBitmapRefusal : public testing::TestWithParam<TRefusal> {};

TEST_P(ConvertBitmapRefusal, SaysWhyAndWritesNothing) {
    const TRefusal& row = GetParam();
    TToolDir dir;
    dir.Write(row.Input, row.Bytes);
    const TToolRun run = dir.Run({"convert", row.Input, row.Output});
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(run.Err, row.Err);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{row.Input});
}

INSTANTIATE_TEST_SUITE_P(Damaged, ConvertBitmapRefusal, testing::ValuesIn(kRefusals), TCaseName());

// What the reader needs to choose a face and a strike.
TEST(ConvertBitmap, StrikesAndFacesAreChosenOrListed) {
    const char* otb = "/usr/share/fonts/opentype/terminus/terminus-normal.otb";
    TToolDir dir;
    const TToolRun outline = dir.Run({"convert", BMF_TEST_OUTLINE_FONT, "out.bmf"});
    EXPECT_EQ(outline.ExitCode, 1);
    EXPECT_NE(outline.Err.find(": an outline font needs --size PX\n"), std::string::npos) << outline.Err;
    if (!std::filesystem::exists(otb)) GTEST_SKIP() << otb << " is missing: install fonts-terminus-otb";
    const TToolRun several = dir.Run({"convert", otb, "out.bmf"});
    EXPECT_EQ(several.ExitCode, 1);
    EXPECT_EQ(several.Err, std::string("bmf-tool: ") + otb +
                               ": the face has strikes of 12, 14, 16, 18, 20, 22, 24, 28, 32 pixels: choose one with "
                               "--size\n");
    // A TrueType file of strikes only is a bitmap font too.
    dir.Write("strikes.ttf", ReadFileBytes(otb));
    const TToolRun ttf = dir.Run({"convert", "strikes.ttf", "out.bmf"});
    EXPECT_EQ(ttf.Err,
              "bmf-tool: strikes.ttf: the face has strikes of 12, 14, 16, 18, 20, 22, 24, 28, 32 pixels: "
              "choose one with --size\n");
    EXPECT_EQ(dir.Run({"convert", "strikes.ttf", "out.bmf", "--size", "16"}).ExitCode, 0);
    const TToolRun face = dir.Run({"convert", otb, "out.bmf", "--size", "16", "--face", "1"});
    EXPECT_EQ(face.Err, std::string("bmf-tool: ") + otb + ": the file has 1 face, numbered from 0 (see --face)\n");
    const TToolRun codes = dir.Run({"convert", otb, "out.bmf", "--size", "16", "--codes", "65-66"});
    ASSERT_EQ(codes.ExitCode, 0) << codes.Err;
    const TBmfFont font = Decoded(dir.Read("out.bmf"));
    EXPECT_TRUE(IsWrittenGlyph(font.Glyphs['A']) && IsWrittenGlyph(font.Glyphs['B']));
    EXPECT_FALSE(IsWrittenGlyph(font.Glyphs['C']));
}

}  // namespace
}  // namespace bmf::test
