// The FreeType functions the outline rasteriser and the bitmap-font reader call, loaded with FreeType (and the
// libraries it loads: libpng, brotli) when the first outline font is opened
// (lazy_library.h). Without it FT_Init_FreeType fails, which the rasteriser reports; the
// others are never reached then.
#include "bmf/lazy_library.h"

// FreeType's headers declare each function with default visibility, which the hidden
// stand-ins below may not contradict (lazy_library.h says why they are hidden): the macro
// behind that is defined once, by this header, and is taken at each use.
#include <freetype/config/public-macros.h>
#undef FT_PUBLIC_FUNCTION_ATTRIBUTE
#define FT_PUBLIC_FUNCTION_ATTRIBUTE BMF_LAZY_VISIBILITY

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BITMAP_H
#include FT_SFNT_NAMES_H
#include FT_BDF_H
#include FT_FONT_FORMATS_H
#include FT_WINFONTS_H

#include "freetype_library.h"

namespace bmf {

// Every wrapper below goes through this one object, so they share a single handle and a single
// outcome of loading. As a static inside the function it is constructed at the first call, and C++
// makes that construction happen once even with several threads.
TLazyLibrary& FreeType() {
    // The name carries the library's ABI number, so it finds the runtime library without the
    // development package's unversioned link.
    static TLazyLibrary library("libfreetype.so.6");
    return library;
}

}  // namespace bmf

namespace {
// The fallback result for the functions that return an FT_Error. It only has to be nonzero, since
// FreeType reports success as 0; this code also says what happened.
constexpr FT_Error kMissing = FT_Err_Cannot_Open_Resource;
}

BMF_LAZY_FUNCTION(bmf::FreeType(), kMissing, FT_Error, FT_Init_FreeType, (FT_Library * alibrary), (alibrary))
BMF_LAZY_FUNCTION(bmf::FreeType(), kMissing, FT_Error, FT_Done_FreeType, (FT_Library library), (library))
BMF_LAZY_FUNCTION(bmf::FreeType(), kMissing, FT_Error, FT_New_Memory_Face,
                  (FT_Library library, const FT_Byte* file_base, FT_Long file_size, FT_Long face_index, FT_Face* aface),
                  (library, file_base, file_size, face_index, aface))
BMF_LAZY_FUNCTION(bmf::FreeType(), kMissing, FT_Error, FT_Done_Face, (FT_Face face), (face))
BMF_LAZY_FUNCTION(bmf::FreeType(), kMissing, FT_Error, FT_Select_Size, (FT_Face face, FT_Int strike_index),
                  (face, strike_index))
BMF_LAZY_FUNCTION(bmf::FreeType(), kMissing, FT_Error, FT_Set_Pixel_Sizes,
                  (FT_Face face, FT_UInt pixel_width, FT_UInt pixel_height), (face, pixel_width, pixel_height))
BMF_LAZY_FUNCTION(bmf::FreeType(), kMissing, FT_Error, FT_Load_Glyph,
                  (FT_Face face, FT_UInt glyph_index, FT_Int32 load_flags), (face, glyph_index, load_flags))
BMF_LAZY_FUNCTION(bmf::FreeType(), kMissing, FT_Error, FT_Select_Charmap, (FT_Face face, FT_Encoding encoding),
                  (face, encoding))
BMF_LAZY_FUNCTION(bmf::FreeType(), kMissing, FT_Error, FT_Set_Charmap, (FT_Face face, FT_CharMap charmap),
                  (face, charmap))
BMF_LAZY_FUNCTION(bmf::FreeType(), 0, FT_UInt, FT_Get_Char_Index, (FT_Face face, FT_ULong charcode), (face, charcode))
BMF_LAZY_FUNCTION(bmf::FreeType(), 0, FT_UInt, FT_Get_Sfnt_Name_Count, (FT_Face face), (face))
BMF_LAZY_FUNCTION(bmf::FreeType(), kMissing, FT_Error, FT_Get_Sfnt_Name,
                  (FT_Face face, FT_UInt idx, FT_SfntName* aname), (face, idx, aname))
BMF_LAZY_FUNCTION(bmf::FreeType(), , void, FT_Bitmap_Init, (FT_Bitmap * abitmap), (abitmap))
BMF_LAZY_FUNCTION(bmf::FreeType(), kMissing, FT_Error, FT_Bitmap_Convert,
                  (FT_Library library, const FT_Bitmap* source, FT_Bitmap* target, FT_Int alignment),
                  (library, source, target, alignment))
BMF_LAZY_FUNCTION(bmf::FreeType(), kMissing, FT_Error, FT_Bitmap_Done, (FT_Library library, FT_Bitmap* bitmap),
                  (library, bitmap))
BMF_LAZY_FUNCTION(bmf::FreeType(), kMissing, FT_Error, FT_Get_BDF_Charset_ID,
                  (FT_Face face, const char** acharset_encoding, const char** acharset_registry),
                  (face, acharset_encoding, acharset_registry))
BMF_LAZY_FUNCTION(bmf::FreeType(), kMissing, FT_Error, FT_Get_BDF_Property,
                  (FT_Face face, const char* prop_name, BDF_PropertyRec* aproperty), (face, prop_name, aproperty))
BMF_LAZY_FUNCTION(bmf::FreeType(), kMissing, FT_Error, FT_Get_WinFNT_Header,
                  (FT_Face face, FT_WinFNT_HeaderRec* aheader), (face, aheader))
BMF_LAZY_FUNCTION(bmf::FreeType(), nullptr, const char*, FT_Get_Font_Format, (FT_Face face), (face))
