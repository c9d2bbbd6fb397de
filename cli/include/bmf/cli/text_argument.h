// A text given on the command line (UTF-8) as the font's 8-bit code-page bytes.
#pragma once

#include <string>
#include <string_view>

#include "bmf/outcome.h"

namespace bmf {

// The bytes, or the problem: the first character that has no byte.
TOutcome<std::string> EncodeTextArgument(std::string_view utf8);

}  // namespace bmf
