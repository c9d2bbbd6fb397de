// The BDF properties that carry what BDF has no place for (docs/interchange.md), shared by
// the BDF reader and writer. All are optional when reading.
#pragma once

#include <string_view>

namespace bmf {

inline constexpr std::string_view kBdfHeaderProperties[] = {"BMF_HEADER_BYTE5",  "BMF_HEADER_BYTE6", "BMF_HEADER_BYTE7",
                                                            "BMF_EXTRA_ADVANCE", "BMF_HEADER_BYTE9", "BMF_COLOR_COUNT",
                                                            "BMF_HEADER_BYTE11"};
inline constexpr std::string_view kBdfColorProperty = "BMF_PALETTE_";   // + index 1..255: "RRGGBB", 8-bit values
inline constexpr std::string_view kBdfInfoProperty = "BMF_INFO_BYTES";  // the info text's bytes in hex

}  // namespace bmf
