// What the readers at the FreeType edge share: the library and face held until the read
// ends, FreeType's errors in our words, and the face's copyright notice.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <memory>
#include <string>
#include <type_traits>

namespace bmf {

struct TLibraryDone {
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct TFaceDone {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using TFreeTypeLibrary = std::unique_ptr<std::remove_pointer_t<FT_Library>, TLibraryDone>;
using TFreeTypeFace = std::unique_ptr<std::remove_pointer_t<FT_Face>, TFaceDone>;

// "not a font FreeType knows", "the file is cut short", or the damage FreeType found.
std::string FreeTypeProblem(FT_Error error);

// The copyright notice of an sfnt's name table in UTF-8, empty when it has none.
std::string SfntCopyright(FT_Face face);

}  // namespace bmf
