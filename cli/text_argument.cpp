/*
 * Turns a text argument from UTF-8 into the font's bytes, or into a message that says which byte
 * or character stopped it.
 */
#include "bmf/cli/text_argument.h"

#include <cstdio>

#include "bmf/code_page.h"

namespace bmf {

TOutcome<std::string> EncodeTextArgument(std::string_view utf8) {
    TEncodedText encoded = EncodeTextFromUtf8(utf8);
    if (encoded.Ok()) return {std::move(encoded.Bytes), {}};
    // A zero BadChar marks input that could not be decoded at all, so there is no character to
    // name, only a position.
    if (encoded.BadChar == 0) {
        return TOutcome<std::string>::Failed("the text is not valid UTF-8 at byte " +
                                             std::to_string(*encoded.BadPosition));
    }
    // Room enough for any 32-bit value: "U+", at most eight digits and the closing zero make 11.
    // The four digits are a minimum, so 0x416 shows as U+0416 and 0x1F600 as U+1F600.
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(encoded.BadChar));
    return TOutcome<std::string>::Failed(std::string("the text's character ") + code + " at byte " +
                                         std::to_string(*encoded.BadPosition) +
                                         " has no byte in the font's code page (Windows-1252)");
}

}  // namespace bmf
