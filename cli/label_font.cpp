/*
 * Draws short hexadecimal labels on a canvas from a built-in table of tiny digit shapes. DrawLabel
 * fetches each shape through LabelDigit and fills one square for each '#', while LabelWidth gives
 * the room the same text takes, so both must use the same spacing.
 */
#include "bmf/cli/label_font.h"

namespace bmf {
namespace {

// Five rows of three, top row first.
constexpr std::string_view kDigits[16] = {
    "###"
    "#.#"
    "#.#"
    "#.#"
    "###",  // 0
    ".#."
    "##."
    ".#."
    ".#."
    "###",  // 1
    "###"
    "..#"
    "###"
    "#.."
    "###",  // 2
    "###"
    "..#"
    ".##"
    "..#"
    "###",  // 3
    "#.#"
    "#.#"
    "###"
    "..#"
    "..#",  // 4
    "###"
    "#.."
    "###"
    "..#"
    "###",  // 5
    "###"
    "#.."
    "###"
    "#.#"
    "###",  // 6
    "###"
    "..#"
    "..#"
    ".#."
    ".#.",  // 7
    "###"
    "#.#"
    "###"
    "#.#"
    "###",  // 8
    "###"
    "#.#"
    "###"
    "..#"
    "###",  // 9
    ".#."
    "#.#"
    "###"
    "#.#"
    "#.#",  // A
    "##."
    "#.#"
    "##."
    "#.#"
    "##.",  // B
    ".##"
    "#.."
    "#.."
    "#.."
    ".##",  // C
    "##."
    "#.#"
    "#.#"
    "#.#"
    "##.",  // D
    "###"
    "#.."
    "##."
    "#.."
    "###",  // E
    "###"
    "#.."
    "##."
    "#.."
    "#..",  // F
};

}  // namespace

// Accepts 0-9 and upper-case A-F; another character, lower-case letters included, gives an empty
// shape.
std::string_view LabelDigit(char digit) {
    if (digit >= '0' && digit <= '9') return kDigits[digit - '0'];
    if (digit >= 'A' && digit <= 'F') return kDigits[10 + digit - 'A'];
    return {};
}

std::int32_t LabelWidth(std::size_t digits, std::int32_t pixel) {
    if (digits == 0) return 0;
    // The last digit has no gap after it. With digits three squares wide, two digits at pixel 2
    // take 2 * 4 * 2 - 2 = 14.
    return static_cast<std::int32_t>(digits) * (kLabelDigitWidth + 1) * pixel - pixel;
}

void DrawLabel(TCanvas& canvas, std::int32_t x, std::int32_t y, std::string_view text, std::int32_t pixel,
               TColor color) {
    // The canvas keeps this brush colour after the call.
    canvas.Brush.Color = color;
    for (char digit : text) {
        const std::string_view rows = LabelDigit(digit);
        for (std::size_t at = 0; at < rows.size(); ++at) {
            if (rows[at] != '#') continue;
            const std::int32_t left = x + static_cast<std::int32_t>(at % kLabelDigitWidth) * pixel;
            const std::int32_t top = y + static_cast<std::int32_t>(at / kLabelDigitWidth) * pixel;
            canvas.FillRect(left, top, left + pixel, top + pixel);
        }
        // A character without a shape still moves the pen, leaving a blank of one digit's width.
        x += (kLabelDigitWidth + 1) * pixel;
    }
}

}  // namespace bmf
