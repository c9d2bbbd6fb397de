// WOFF2, the compressed form of a TrueType font that browsers take, made by the WOFF2
// library through bmf_zarn's own small module (libbmf_woff2.so), which is loaded the first
// time a font is compressed: it lives in lib/ARCH/bmf-tool beside the folder of the program.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace bmf {

struct TWoff2Compress {
    std::vector<std::uint8_t> Bytes;
    std::string Problem;  // why there are no bytes: the module is missing, or the font was refused

    bool Ok() const { return Problem.empty(); }
};

// The font, a whole TrueType file (sfnt), as WOFF2.
TWoff2Compress CompressWoff2(std::span<const std::uint8_t> trueType);

}  // namespace bmf
