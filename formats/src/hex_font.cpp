/*
 * Converts between a font and Unifont hex text, where a line holds a code point, a colon and a
 * glyph's 16 rows as hex digits. ReadHex finds the code page byte for each code point and fills
 * that slot of a two-colour font; a malformed line fails the whole read, while a glyph without a
 * slot or a repeated one only adds to a warning. WriteHex sets the glyphs in one shared union box,
 * so that they keep their places relative to each other, and pads each to 16 rows and 8 or 16
 * columns.
 */
#include "bmf/hex_font.h"

#include <algorithm>
#include <cstdio>

#include "bmf/code_page.h"
#include "cell_box.h"

namespace bmf {
namespace {

constexpr int kRows = 16;
// Unifont's glyphs stand 14 rows above the pen line and 2 below it.
constexpr int kAscent = 14;

// Takes both cases of letter. The -1 must be ruled out before the value is used as bits, which
// ReadHex does for a whole line before it draws a pixel.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::string CodePointName(char32_t ch) {
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(ch));
    return text;
}

}  // namespace

TFontRead ReadHex(std::string_view text) {
    TFontRead read;
    std::size_t unmapped = 0;
    std::size_t twice = 0;
    // Indexed by code page byte, the slot that a later line would overwrite.
    std::vector<bool> seen(kCodeCount, false);
    std::size_t lineNumber = 0;
    for (std::size_t start = 0; start < text.size();) {
        ++lineNumber;
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        // Moved on before the checks below, so that a `continue` cannot meet the same line again.
        // After a last line without a newline it is one past the text's size, which also ends the
        // loop.
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) continue;
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos)
            return FailedRead("the line has no colon: hex lines are CODEPOINT:DIGITS", {lineNumber, 0});
        const std::string_view codeText = line.substr(0, colon);
        const std::string_view digits = line.substr(colon + 1);
        char32_t ch = 0;
        // Eight hex digits fill the 32 bits of `ch`. A longer text could wrap round to a valid
        // code point, so its length alone refuses it.
        bool code = !codeText.empty() && codeText.size() <= 8;
        for (const char c : codeText) {
            const int digit = HexDigit(c);
            if (digit < 0) code = false;
            ch = ch * 16 + static_cast<char32_t>(std::max(digit, 0));
        }
        if (!code || ch > 0x10FFFF) {
            return FailedRead("'" + std::string(codeText.substr(0, 16)) + "' is not a code point in hex",
                              {lineNumber, 1});
        }
        // Columns in the errors count from 1: in "0041:" the colon has index 4, and the first
        // digit after it is column 6, colon + 2.
        if (digits.size() != 32 && digits.size() != 64 && digits.size() != 96 && digits.size() != 128) {
            return FailedRead("the glyph has " + std::to_string(digits.size()) +
                                  " digits; a hex glyph has 32 (8x16), 64 (16x16), 96 (24x16) or 128 (32x16)",
                              {lineNumber, colon + 2});
        }
        const std::size_t bad = static_cast<std::size_t>(
            std::find_if(digits.begin(), digits.end(), [](char c) { return HexDigit(c) < 0; }) - digits.begin());
        if (bad < digits.size()) {
            return FailedRead("'" + std::string(1, digits[bad]) + "' is not a hex digit",
                              {lineNumber, colon + 2 + bad});
        }
        // Looked up only after the digits are checked, so a line whose character is not in the
        // code page must still be well formed.
        const auto codeByte = EncodeCodePageChar(ch);
        if (!codeByte) {
            ++unmapped;
            continue;
        }
        if (seen[*codeByte]) ++twice;
        seen[*codeByte] = true;
        // 32 digits give a width of 8 and 2 digits a row; 128 give 32 and 8.
        const int width = static_cast<int>(digits.size()) / 4;  // 4 pixels a digit, 16 rows
        const std::size_t rowDigits = static_cast<std::size_t>(width) / 4;
        TGlyphPixels pixels(static_cast<std::size_t>(width) * kRows, 0);
        for (int y = 0; y < kRows; ++y) {
            for (int x = 0; x < width; ++x) {
                const int digit =
                    HexDigit(digits[static_cast<std::size_t>(y) * rowDigits + static_cast<std::size_t>(x) / 4]);
                // A digit's high bit is its leftmost pixel: 8 sets only the first of its four, 1
                // only the last.
                if ((digit >> (3 - x % 4)) & 1) pixels[static_cast<std::size_t>(y) * width + x] = 1;
            }
        }
        TBmfGlyph& glyph = read.Font.Glyphs[*codeByte];
        glyph.SetBox(static_cast<std::uint8_t>(width), kRows, std::move(pixels));
        glyph.OffsetX = 0;
        // Offsets grow downwards from the pen line, so the top row lies at -14 and the last two
        // rows fall below the line.
        glyph.OffsetY = -kAscent;
        glyph.Advance = static_cast<std::int8_t>(width);
    }
    if (unmapped > 0) {
        read.Warnings.push_back(std::to_string(unmapped) + (unmapped == 1 ? " glyph is" : " glyphs are") +
                                " left out: the code page has no character for " + (unmapped == 1 ? "it" : "them"));
    }
    if (twice > 0) {
        read.Warnings.push_back(std::to_string(twice) + (twice == 1 ? " code point comes" : " code points come") +
                                " again on a later line; the last glyph is kept");
    }
    // The pixels above are 0 or 1, so two colours are enough; 1 is the ink, here white.
    read.Font.ColorCount = 2;
    read.Font.Palette[1] = {255, 255, 255};
    read.Font.PaletteCount = 1;
    return read;
}

// A glyph that is too wide is found while lines are being written, so Text may hold earlier lines
// when Error is set.
THexWrite WriteHex(const TBmfFont& font) {
    THexWrite write;
    // The box may be empty; below it is read only for a glyph with both sides above zero.
    const std::optional<TCellBox> box = UnionCell(font);
    if (box && box->Height() > kRows) {
        write.Error = "the glyphs' union box is " + std::to_string(box->Height()) +
                      " rows high; a hex glyph has 16 (no glyph is cropped)";
        return write;
    }
    // In code-point order: the code page's characters are not in the order of their codes.
    std::vector<std::pair<char32_t, int>> order;
    for (int code = 0; code < kCodeCount; ++code) {
        if (IsWrittenGlyph(font.Glyphs[code]))
            order.emplace_back(DecodeCodePageByte(static_cast<std::uint8_t>(code)), code);
    }
    // Pairs compare by code point first, then by code, which keeps the output the same from run to
    // run.
    std::sort(order.begin(), order.end());
    static constexpr char kDigits[] = "0123456789ABCDEF";
    for (const auto& [ch, code] : order) {
        const TBmfGlyph& glyph = font.Glyphs[code];
        // A glyph without pixels, such as a space, keeps this width and becomes a blank 8x16 cell.
        int width = 8;
        if (glyph.Width > 0 && glyph.Height > 0) {
            // Counted from the box's left edge, not the glyph's own: with Left -1, OffsetX 0 and
            // Width 8 it is 9, so the cell must be 16 wide.
            const int right = glyph.OffsetX + glyph.Width - box->Left;
            if (right > 16) {
                write.Error = "the glyph of code " + std::to_string(code) + " (" + CodePointName(ch) + ") reaches " +
                              std::to_string(right) + " columns into the union box; a hex glyph is at most 16 wide";
                return write;
            }
            if (right > 8) width = 16;
        }
        // A hex line has no place for offsets or an advance. ReadHex gives each glyph those of its
        // cell: OffsetY -14 and the width as its advance.
        std::vector<std::uint8_t> cell(static_cast<std::size_t>(width) * kRows, 0);
        for (int y = 0; y < glyph.Height; ++y) {
            for (int x = 0; x < glyph.Width; ++x) {
                if (glyph.Pixel(x, y) == 0) continue;
                // The box's top row becomes row 0: with Top -12 and OffsetY -10 the glyph starts
                // in row 2. The height check above keeps the rows within the cell.
                cell[static_cast<std::size_t>(glyph.OffsetY + y - box->Top) * width + (glyph.OffsetX + x - box->Left)] =
                    1;
            }
        }
        char name[16];
        std::snprintf(name, sizeof name, "%04X:", static_cast<unsigned>(ch));
        write.Text += name;
        // The width is a multiple of 4, so a digit never spans two rows. Cells 1,0,1,0 make 8 + 2
        // = 10, written 'A'.
        for (std::size_t at = 0; at < cell.size(); at += 4) {
            write.Text += kDigits[cell[at] << 3 | cell[at + 1] << 2 | cell[at + 2] << 1 | cell[at + 3]];
        }
        write.Text += '\n';
    }
    if (auto warning = OneInkWarning(font, "hex font")) write.Warnings.push_back(std::move(*warning));
    return write;
}

}  // namespace bmf
