// UTF-8 one code point at a time.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace bmf::utf8 {

// Appends one code point (at most U+10FFFF) as UTF-8.
void Append(std::string& out, char32_t ch);

// Decodes the sequence at `pos`; returns its length, or 0 when it is not valid UTF-8
// (overlong forms, surrogates and values past U+10FFFF included).
std::size_t Next(std::string_view s, std::size_t pos, char32_t& ch);

}  // namespace bmf::utf8
