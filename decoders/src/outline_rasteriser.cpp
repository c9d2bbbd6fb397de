/*
 * Renders the glyphs of one font face at a pixel size into coverage bitmaps, from which the font
 * is built. ReadOutlineFont checks the options, has RasteriseOutlineFace do the FreeType work and
 * hands the result to BuildOutlineFont. The order in between matters: library, face, charmap,
 * size, then one load per code, since a glyph is looked up through the chosen charmap and drawn at
 * the chosen size. A code the face lacks is counted and passed over, while a glyph that fails to
 * load ends the whole read.
 */
#include "bmf/outline_rasteriser.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BITMAP_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <memory>
#include <type_traits>

#include "bmf/code_page.h"
#include "bmf/utf8.h"
#include "freetype_face.h"
#include "freetype_library.h"

namespace bmf {
namespace {

std::string FontProblem(FT_Error error) { return FreeTypeProblem(error); }

using TLibrary = TFreeTypeLibrary;
using TFace = TFreeTypeFace;

std::string CodeName(char32_t ch) {
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(ch));
    return text;
}

// Sets the pixel size; a face of bitmaps alone has only the sizes of its strikes.
std::optional<std::string> SetSize(FT_Face face, int size) {
    if (FT_IS_SCALABLE(face)) {
        // Width 0 tells FreeType to use the height for both.
        const FT_Error error = FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size));
        if (error) return FontProblem(error);
        return std::nullopt;
    }
    std::string sizes;
    for (FT_Int n = 0; n < face->num_fixed_sizes; ++n) {
        const FT_Bitmap_Size& strike = face->available_sizes[n];
        // y_ppem is in 1/64 pixel and is rounded to the nearest whole: 800 is 12.5 pixels and
        // gives (800 + 32) >> 6 = 13. A strike with no ppem is matched, and listed in the message,
        // by its height.
        const int pixels = static_cast<int>((strike.y_ppem + 32) >> 6);
        if (pixels == size || (strike.y_ppem == 0 && strike.height == size)) {
            const FT_Error error = FT_Select_Size(face, n);
            if (error) return FontProblem(error);
            return std::nullopt;
        }
        sizes += (sizes.empty() ? "" : ", ") + std::to_string(pixels != 0 ? pixels : strike.height);
    }
    return "the face has bitmaps only, at " + (sizes.empty() ? std::string("no size") : sizes) + " pixels, not at " +
           std::to_string(size) + " (see --size)";
}

FT_Int32 LoadFlags(const TOutlineOptions& options) {
    // With two levels FreeType hints and renders outlines for one bit a pixel, with more for 256
    // greys. A Hinting other than Auto or None adds no flag, which leaves FreeType's default.
    FT_Int32 flags = FT_LOAD_RENDER | (options.Levels <= 2 ? FT_LOAD_TARGET_MONO : FT_LOAD_TARGET_NORMAL);
    if (options.Hinting == THinting::Auto) flags |= FT_LOAD_FORCE_AUTOHINT;
    if (options.Hinting == THinting::None) flags |= FT_LOAD_NO_HINTING;
    return flags;
}

// The bitmap as coverage 0..255 a pixel, whatever its pixel mode: 1 bit, grey of any depth,
// or the alpha of colour.
bool Coverage(FT_Library library, const FT_Bitmap& source, std::vector<std::uint8_t>& out) {
    const FT_Bitmap* bitmap = &source;
    FT_Bitmap converted;
    FT_Bitmap_Init(&converted);
    const bool mono = source.pixel_mode == FT_PIXEL_MODE_MONO;
    // These modes pack four or two pixels into a byte. The conversion gives each its own byte but
    // keeps the small level values, which the table below then scales.
    if (source.pixel_mode == FT_PIXEL_MODE_GRAY2 || source.pixel_mode == FT_PIXEL_MODE_GRAY4) {
        if (FT_Bitmap_Convert(library, &source, &converted, 1) != 0) return false;
        bitmap = &converted;
    } else if (!mono && source.pixel_mode != FT_PIXEL_MODE_GRAY && source.pixel_mode != FT_PIXEL_MODE_BGRA) {
        return false;
    }
    // Four greys make level 1 into 1 * 255 / 3 = 85 and level 3 into 255. A num_grays of 0 or 1
    // counts as 256, which also keeps the divisor from being zero.
    const unsigned grays = bitmap->pixel_mode == FT_PIXEL_MODE_GRAY && bitmap->num_grays > 1 ? bitmap->num_grays : 256;
    // Grey levels to coverage through a table, made once per glyph, not a division a pixel.
    std::array<std::uint8_t, 256> coverage{};
    if (!mono && bitmap->pixel_mode != FT_PIXEL_MODE_BGRA) {
        for (unsigned level = 0; level < 256; ++level) {
            coverage[level] = static_cast<std::uint8_t>(std::min(255u, level * 255u / (grays - 1)));
        }
    }
    const unsigned width = bitmap->width;
    // The output rows are packed with no padding, unlike the source rows, which are pitch bytes
    // apart. A glyph without pixels, such as a space, gives an empty vector.
    out.resize(static_cast<std::size_t>(width) * bitmap->rows);
    std::uint8_t* target = out.data();
    for (unsigned y = 0; y < bitmap->rows; ++y, target += width) {
        // A negative pitch means the buffer starts with the bottom row: with 3 rows and pitch -4,
        // the top row is at offset 2 * 4 = 8.
        const int pitch = bitmap->pitch;
        const unsigned char* row =
            bitmap->buffer + (pitch >= 0 ? static_cast<std::ptrdiff_t>(y) * pitch
                                         : static_cast<std::ptrdiff_t>(bitmap->rows - 1 - y) * -pitch);
        if (mono) {
            // The leftmost pixel is the highest bit: x = 10 is in byte 1, shifted right by 5.
            for (unsigned x = 0; x < width; ++x) target[x] = (row[x / 8] >> (7 - x % 8)) & 1 ? 255 : 0;
        } else if (bitmap->pixel_mode == FT_PIXEL_MODE_BGRA) {
            for (unsigned x = 0; x < width; ++x) target[x] = row[4 * x + 3];
        } else {
            for (unsigned x = 0; x < width; ++x) target[x] = coverage[row[x]];
        }
    }
    if (bitmap == &converted) FT_Bitmap_Done(library, &converted);
    return true;
}

}  // namespace

TOutcome<TOutlineFace> RasteriseOutlineFace(std::span<const std::uint8_t> bytes, const TOutlineOptions& options) {
    using TFaceOutcome = TOutcome<TOutlineFace>;
    TOutlineFace result;
    // Asked before any FreeType call, so that a library that cannot be loaded is reported with its
    // own reason.
    if (const auto missing = FreeType().LoadProblem()) return TFaceOutcome::Failed(*missing);
    FT_Library rawLibrary = nullptr;
    if (FT_Init_FreeType(&rawLibrary) != 0) return TFaceOutcome::Failed("FreeType cannot start");
    const TLibrary library(rawLibrary);
    FT_Face rawFace = nullptr;
    const auto size = static_cast<FT_Long>(bytes.size());
    // The face asked for is opened once; only when the file has no such face is it opened
    // again at index -1, which opens nothing but says how many faces there are.
    FT_Error problem = options.Face < 0 ? FT_Err_Invalid_Argument
                                        : FT_New_Memory_Face(library.get(), bytes.data(), size, options.Face, &rawFace);
    // A negative face number comes here without a first try, because FreeType would take it as a
    // query. The face opened for the count has no owner yet, so it is closed by hand.
    if (problem == FT_Err_Invalid_Argument) {
        problem = FT_New_Memory_Face(library.get(), bytes.data(), size, -1, &rawFace);
        if (problem) return TFaceOutcome::Failed(FontProblem(problem));
        const FT_Long faces = rawFace->num_faces;
        FT_Done_Face(rawFace);
        return TFaceOutcome::Failed("the file has " + std::to_string(faces) + (faces == 1 ? " face" : " faces") +
                                    ", numbered from 0 (see --face)");
    }
    if (problem) return TFaceOutcome::Failed(FontProblem(problem));
    // Declared after the library so that it is destroyed first: FT_Done_FreeType frees the faces
    // still open, and closing one after that would touch freed memory. FreeType reads from `bytes`
    // in place, so they must outlive the face.
    const TFace face(rawFace);
    // Without a Unicode charmap the first one is used, though the lookups below still pass it
    // Unicode values.
    if (FT_Select_Charmap(face.get(), FT_ENCODING_UNICODE) != 0 && face->num_charmaps > 0) {
        FT_Set_Charmap(face.get(), face->charmaps[0]);
    }
    if (auto sizeProblem = SetSize(face.get(), options.Size)) {
        return TFaceOutcome::Failed(*sizeProblem);
    }
    result.Family = face->family_name ? face->family_name : "";
    result.Style = face->style_name ? face->style_name : "";
    result.Copyright = SfntCopyright(face.get());
    result.Size = options.Size;
    const FT_Int32 flags = LoadFlags(options);
    for (const std::uint8_t code : OutlineCodes(options)) {
        const char32_t ch = DecodeCodePageByte(code);
        const FT_UInt index = FT_Get_Char_Index(face.get(), ch);
        // Index 0 is the font's missing-glyph picture, which must not be taken for the character.
        if (index == 0) {
            ++result.Missing;
            continue;
        }
        if ((problem = FT_Load_Glyph(face.get(), index, flags)) != 0) {
            return TFaceOutcome::Failed("the glyph of code " + std::to_string(code) + " (" + CodeName(ch) +
                                        "): " + FontProblem(problem));
        }
        // The face has one slot, which the next load overwrites, so all that is needed is copied
        // out in this pass.
        const FT_GlyphSlot slot = face->glyph;
        TOutlineGlyph glyph;
        glyph.Code = code;
        glyph.Name = CodeName(ch);
        glyph.Width = static_cast<int>(slot->bitmap.width);
        glyph.Height = static_cast<int>(slot->bitmap.rows);
        glyph.Left = slot->bitmap_left;
        glyph.Top = slot->bitmap_top;
        // In 1/64 pixel, not rounded here: 640 is 10 pixels.
        glyph.AdvanceX = slot->advance.x;
        if (glyph.Width > 255 || glyph.Height > 255) {
            glyph.Coverage.clear();  // BuildOutlineFont names it; its pixels are never kept
        } else if (!Coverage(library.get(), slot->bitmap, glyph.Coverage)) {
            return TFaceOutcome::Failed("the glyph of code " + std::to_string(code) + " (" + CodeName(ch) +
                                        ") has a bitmap of a kind that is not read");
        }
        result.Glyphs.push_back(std::move(glyph));
    }
    return {std::move(result), {}};
}

TFontRead ReadOutlineFont(std::span<const std::uint8_t> bytes, const TOutlineOptions& options) {
    // RasteriseOutlineFace takes Size and Levels as given, so their ranges are checked here,
    // before FreeType is loaded. The messages spell the limits out and must change along with the
    // constants.
    if (options.Size < 1 || options.Size > kMaxOutlineSize) {
        return FailedRead("the size must be 1..255 pixels");
    }
    if (options.Levels < 2 || options.Levels > kMaxOutlineLevels) return FailedRead("the levels must be 2..16");
    const TOutcome<TOutlineFace> face = RasteriseOutlineFace(bytes, options);
    if (!face.Ok()) return FailedRead(face.Problem);
    return BuildOutlineFont(*face.Value, options);
}

}  // namespace bmf
