// GNU Unifont's hex format (.hex): one glyph a line, CODEPOINT:HEXDIGITS, 16 rows of 8, 16,
// 24 or 32 pixels. Read through the code page, written from it. The rules are in
// docs/interchange.md.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "bmf/font.h"
#include "bmf/font_read.h"

namespace bmf {

// Each line's glyph goes to the code of its character: 16 rows, the width its digits say,
// the top at 14 rows above the pen line (Unifont's ascent), Advance the width. Any line that
// is not CODEPOINT:DIGITS, with 32, 64, 96 or 128 digits, is an error with its number.
TFontRead ReadHex(std::string_view text);

struct THexWrite {
    std::string Text;
    std::vector<std::string> Warnings;
    std::string Error;  // empty when Text is the file
};

// The union of the boxes at the top left of 16-row cells, 8 or 16 wide a glyph; one line per
// code that has a glyph, in code-point order.
THexWrite WriteHex(const TBmfFont& font);

}  // namespace bmf
