// The font a load of some bytes gives, for tests that build a file and look at the font.
// Needs the font library.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "bmf/bmf_reader.h"

namespace bmf::test {

// Decoded into a new font; `text`, when given, gets the load's text (the info text).
inline TBmfFont Decoded(const std::vector<std::uint8_t>& bytes, std::string* text = nullptr) {
    TBmfFont font;
    DecodeFont(font, bytes);
    if (text != nullptr) *text = font.InfoText;
    return font;
}

}  // namespace bmf::test
