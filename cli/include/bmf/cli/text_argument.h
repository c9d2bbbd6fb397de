// A text given on the command line (UTF-8) as the font's 8-bit code-page bytes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace bmf {

// The bytes, or nothing with `error` naming the first character that has no byte.
std::optional<std::string> EncodeTextArgument(std::string_view utf8, std::string& error);

}  // namespace bmf
