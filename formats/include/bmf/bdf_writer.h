// Writing a TBmfFont as BDF (Glyph Bitmap Distribution Format 2.1), the text format of the
// X11 bitmap fonts that bitmap-font editors read and write. The mapping is in
// docs/interchange.md. BDF knows only ink and background, so a BMF font's colours survive
// a round trip only through the BMF_ properties (bmf/bdf_properties.h) the writer adds.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "bmf/bdf_properties.h"
#include "bmf/font.h"

namespace bmf {

struct TBdfWrite {
    std::string Text;
    std::vector<std::string> Warnings;  // what BDF could not hold
};

// The font as BDF: one glyph per glyph a save writes, placed by the Unicode value of its code.
// The family name (FAMILY_NAME and the XLFD name's) comes from fileStem, the name of the file
// written without its folder and extension; the info text goes into COMMENT, COPYRIGHT and
// BMF_INFO_BYTES.
TBdfWrite WriteBdf(const TBmfFont& font, std::string_view fileStem);

}  // namespace bmf
