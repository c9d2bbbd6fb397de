#include "bmf/cli/text_argument.h"

#include <cstdio>

#include "bmf/code_page.h"

namespace bmf {

std::optional<std::string> EncodeTextArgument(std::string_view utf8, std::string& error) {
    TEncodedText encoded = EncodeTextFromUtf8(utf8);
    if (encoded.Ok()) return std::move(encoded.Bytes);
    if (encoded.BadChar == 0) {
        error = "the text is not valid UTF-8 at byte " + std::to_string(*encoded.BadPosition);
    } else {
        char code[16];
        std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(encoded.BadChar));
        error = std::string("the text's character ") + code + " at byte " + std::to_string(*encoded.BadPosition) +
                " has no byte in the font's code page (Windows-1252)";
    }
    return std::nullopt;
}

}  // namespace bmf
