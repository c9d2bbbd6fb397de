#include "bmf/bitmap_face_reader.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BDF_H
#include FT_FONT_FORMATS_H
#include FT_WINFONTS_H

#include <iconv.h>

#include <cstdio>
#include <cstring>
#include <optional>

#include "bmf/code_page.h"
#include "bmf/outcome.h"
#include "bmf/utf8.h"
#include "freetype_face.h"
#include "freetype_library.h"

namespace bmf {
namespace {

std::string Hex(unsigned value, const char* format) {
    char text[16];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// How the face's codes reach the code page: by character through a Unicode charmap, through
// a table of the file's charset to Unicode, or the file's own codes as they are.
struct TMapping {
    bool ByCharacter = false;
    // The character of each of the file's codes, 0 where the charset has none; empty for none.
    std::vector<char32_t> Table;
    std::optional<std::string> Warning;
};

// The system's table (iconv) of a one-byte charset, or nothing when it has none.
std::vector<char32_t> CharsetTable(const std::string& name) {
    const iconv_t converter = iconv_open("UTF-32LE", name.c_str());
    // iconv's own failure value, (iconv_t)-1.
    if (converter == reinterpret_cast<iconv_t>(-1)) return {};  // NOLINT(performance-no-int-to-ptr)
    std::vector<char32_t> table(kCodeCount, 0);
    for (int code = 1; code < kCodeCount; ++code) {
        char in = static_cast<char>(code);
        unsigned char out[8] = {};
        char* inAt = &in;
        char* outAt = reinterpret_cast<char*>(out);
        std::size_t inLeft = 1;
        std::size_t outLeft = sizeof out;
        iconv(converter, nullptr, nullptr, nullptr, nullptr);
        if (iconv(converter, &inAt, &inLeft, &outAt, &outLeft) != static_cast<std::size_t>(-1) && outLeft == 4) {
            table[code] = static_cast<char32_t>(out[0] | out[1] << 8 | out[2] << 16 | out[3] << 24);
        }
    }
    iconv_close(converter);
    return table;
}

TMapping TableMapping(const std::string& charset, const std::string& shown) {
    TMapping mapping;
    mapping.Table = charset.empty() ? std::vector<char32_t>{} : CharsetTable(charset);
    if (mapping.Table.empty()) {
        mapping.Warning =
            "the font is of " + shown + ", which has no table to the code page: its codes are kept as they are";
    }
    return mapping;
}

// PCF and BDF: FreeType gives a Unicode charmap for ISO 10646 and ISO 8859-1; others go
// through their charset's table (KOI8-R, ISO8859-5, Microsoft-CP1251, ...).
TMapping BdfMapping(FT_Face face) {
    if (face->charmap != nullptr && face->charmap->encoding == FT_ENCODING_UNICODE) return {true, {}, {}};
    const char* encoding = nullptr;
    const char* registry = nullptr;
    if (FT_Get_BDF_Charset_ID(face, &encoding, &registry) != 0 || registry == nullptr) {
        return TableMapping({}, "an unknown charset");
    }
    std::string name = std::string(registry) + (encoding ? "-" + std::string(encoding) : "");
    const std::string shown = "the charset " + name;
    if (name.rfind("Microsoft-", 0) == 0) name = name.substr(10);
    return TableMapping(name, shown);
}

// The one-byte Windows charsets and their tables' names; the others (Shift JIS, Big5, ...)
// are of two bytes and keep their codes.
const char* WindowsCharset(int charset) {
    switch (charset) {
        case 77: return "MACINTOSH";
        case 161: return "CP1253";
        case 162: return "CP1254";
        case 163: return "CP1258";
        case 177: return "CP1255";
        case 178: return "CP1256";
        case 186: return "CP1257";
        case 204: return "CP1251";
        case 222: return "CP874";
        case 238: return "CP1250";
        case 255: return "IBM437";  // OEM: the PC's own
        default: return "";
    }
}

// Windows fonts: the ANSI charset is the code page, code for code.
TMapping WindowsMapping(FT_Face face) {
    FT_WinFNT_HeaderRec header{};
    if (FT_Get_WinFNT_Header(face, &header) != 0) return TableMapping({}, "an unknown charset");
    if (header.charset == FT_WinFNT_ID_CP1252) return {};
    return TableMapping(WindowsCharset(header.charset), "Windows charset " + std::to_string(header.charset));
}

TMapping SfntMapping(FT_Face face) {
    if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) == 0) return {true, {}, {}};
    if (face->num_charmaps > 0) FT_Set_Charmap(face, face->charmaps[0]);
    return {false, {}, "the font has no Unicode character map: the codes of its first map are kept as they are"};
}

std::string BdfAtom(FT_Face face, const char* name) {
    BDF_PropertyRec property{};
    if (FT_Get_BDF_Property(face, name, &property) != 0 || property.type != BDF_PROPERTY_TYPE_ATOM ||
        property.u.atom == nullptr) {
        return {};
    }
    return property.u.atom;
}

// The copyright notice, or the family name when the file has none.
std::string InfoOf(FT_Face face, std::string_view format) {
    std::string info;
    if (format == "PCF" || format == "BDF") {
        info = BdfAtom(face, "COPYRIGHT");
    } else if (format == "Windows FNT") {
        FT_WinFNT_HeaderRec header{};
        if (FT_Get_WinFNT_Header(face, &header) == 0) {
            const char* text = reinterpret_cast<const char*>(header.copyright);
            info.assign(text, strnlen(text, sizeof header.copyright));
            while (!info.empty() && (info.back() == ' ' || info.back() == '\0')) info.pop_back();
        }
    } else {
        info = SfntCopyright(face);
    }
    if (info.empty() && face->family_name != nullptr) info = face->family_name;
    return info;
}

int StrikePixels(const FT_Bitmap_Size& strike) {
    return strike.y_ppem != 0 ? static_cast<int>((strike.y_ppem + 32) >> 6) : strike.height;
}

// The strike the options ask for, or the only one; the refusal lists the sizes there are.
TOutcome<int> ChooseStrike(FT_Face face, const std::optional<int>& size) {
    std::string sizes;
    for (FT_Int n = 0; n < face->num_fixed_sizes; ++n) {
        const FT_Bitmap_Size& strike = face->available_sizes[n];
        if (size && (StrikePixels(strike) == *size || strike.height == *size)) return {n, {}};
        sizes += (sizes.empty() ? "" : ", ") + std::to_string(StrikePixels(strike));
    }
    if (!size && face->num_fixed_sizes == 1) return {0, {}};
    if (!size) return TOutcome<int>::Failed("the face has strikes of " + sizes + " pixels: choose one with --size");
    return TOutcome<int>::Failed("the face has strikes of " + sizes + " pixels, not of " + std::to_string(*size) +
                                 " (see --size)");
}

// The glyph's bitmap as 0 and 1, 1 where a 1-bit pixel is set or a grey one is half or more.
std::vector<std::uint8_t> Ink(const FT_Bitmap& bitmap) {
    std::vector<std::uint8_t> ink;
    ink.reserve(static_cast<std::size_t>(bitmap.width) * bitmap.rows);
    const bool mono = bitmap.pixel_mode == FT_PIXEL_MODE_MONO;
    for (unsigned y = 0; y < bitmap.rows; ++y) {
        const std::ptrdiff_t pitch = bitmap.pitch;
        const unsigned char* row =
            bitmap.buffer + (pitch >= 0 ? static_cast<std::ptrdiff_t>(y) * pitch
                                        : static_cast<std::ptrdiff_t>(bitmap.rows - 1 - y) * -pitch);
        for (unsigned x = 0; x < bitmap.width; ++x) {
            const bool set = mono ? ((row[x / 8] >> (7 - x % 8)) & 1) != 0 : row[x] >= 128;
            ink.push_back(set ? 1 : 0);
        }
    }
    return ink;
}

// FreeType calls a PCF that it cannot load not a font at all; its table of contents says
// whether the tables run past the end, which is the damage a cut file has.
bool IsCutPcf(std::span<const std::uint8_t> bytes) {
    const auto word = [&bytes](std::size_t at) {
        return static_cast<std::uint64_t>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16) |
               static_cast<std::uint64_t>(bytes[at + 3]) << 24;
    };
    if (bytes.size() < 8 || bytes[0] != 1 || bytes[1] != 'f' || bytes[2] != 'c' || bytes[3] != 'p') return false;
    const std::uint64_t tables = word(4);
    if (8 + tables * 16 > bytes.size()) return true;
    for (std::uint64_t n = 0; n < tables; ++n) {
        const std::size_t entry = 8 + static_cast<std::size_t>(n) * 16;
        if (word(entry + 12) + word(entry + 8) > bytes.size()) return true;
    }
    return false;
}

std::string OpenProblem(std::span<const std::uint8_t> bytes, FT_Error error) {
    if (error == FT_Err_Unknown_File_Format && IsCutPcf(bytes)) return "the file is cut short";
    return FreeTypeProblem(error);
}

}  // namespace

bool IsBitmapOnlyFace(std::span<const std::uint8_t> bytes, int faceIndex) {
    if (FreeType().LoadProblem()) return false;
    FT_Library rawLibrary = nullptr;
    if (FT_Init_FreeType(&rawLibrary) != 0) return false;
    const TFreeTypeLibrary library(rawLibrary);
    FT_Face rawFace = nullptr;
    if (FT_New_Memory_Face(library.get(), bytes.data(), static_cast<FT_Long>(bytes.size()), faceIndex, &rawFace) != 0) {
        return false;
    }
    const TFreeTypeFace face(rawFace);
    return !FT_IS_SCALABLE(face.get()) && face->num_fixed_sizes > 0;
}

TFontRead ReadBitmapFace(std::span<const std::uint8_t> bytes, const TBitmapOptions& options) {
    if (const auto missing = FreeType().LoadProblem()) return FailedRead(*missing);
    FT_Library rawLibrary = nullptr;
    if (FT_Init_FreeType(&rawLibrary) != 0) return FailedRead("FreeType cannot start");
    const TFreeTypeLibrary library(rawLibrary);
    FT_Face rawFace = nullptr;
    const auto size = static_cast<FT_Long>(bytes.size());
    // Index -1 opens nothing but says how many faces the file has.
    FT_Error problem = FT_New_Memory_Face(library.get(), bytes.data(), size, -1, &rawFace);
    if (problem) return FailedRead(OpenProblem(bytes, problem));
    const FT_Long faces = rawFace->num_faces;
    FT_Done_Face(rawFace);
    if (options.Face < 0 || options.Face >= faces) {
        return FailedRead("the file has " + std::to_string(faces) + (faces == 1 ? " face" : " faces") +
                          ", numbered from 0 (see --face)");
    }
    problem = FT_New_Memory_Face(library.get(), bytes.data(), size, options.Face, &rawFace);
    if (problem) return FailedRead(OpenProblem(bytes, problem));
    const TFreeTypeFace face(rawFace);
    if (face->num_fixed_sizes == 0) {
        return FailedRead("the face has no bitmap strikes (an outline font is read as .ttf/.otf with --size)");
    }
    const TOutcome<int> strike = ChooseStrike(face.get(), options.Size);
    if (!strike.Ok()) return FailedRead(strike.Problem);
    if ((problem = FT_Select_Size(face.get(), *strike.Value)) != 0) return FailedRead(FreeTypeProblem(problem));

    // FreeType chooses a Unicode map by itself; the file's own codes must be asked for.
    if (face->charmap == nullptr && face->num_charmaps > 0) FT_Set_Charmap(face.get(), face->charmaps[0]);
    const char* formatName = FT_Get_Font_Format(face.get());
    const std::string_view format = formatName != nullptr ? formatName : "";
    const TMapping mapping = format == "PCF" || format == "BDF" ? BdfMapping(face.get())
                             : format == "Windows FNT"          ? WindowsMapping(face.get())
                                                                : SfntMapping(face.get());
    TBitmapFace result;
    result.Info = InfoOf(face.get(), format);
    if (mapping.Warning) result.Warnings.push_back(*mapping.Warning);
    // Through a table: each code page code's file code, and the file's glyphs whose
    // characters the code page lacks.
    std::vector<int> fileCode(kCodeCount, -1);
    if (!mapping.Table.empty()) {
        std::size_t unmapped = 0;
        for (int file = 0; file < kCodeCount; ++file) {
            const char32_t ch = mapping.Table[static_cast<std::size_t>(file)];
            const auto code = ch != 0 ? EncodeCodePageChar(ch) : std::optional<std::uint8_t>{};
            if (code && fileCode[*code] < 0) {
                fileCode[*code] = file;
            } else if (!code && FT_Get_Char_Index(face.get(), static_cast<FT_ULong>(file)) != 0) {
                ++unmapped;
            }
        }
        if (unmapped > 0) {
            result.Warnings.push_back(std::to_string(unmapped) + (unmapped == 1 ? " glyph is" : " glyphs are") +
                                      " left out: the code page has no character for " +
                                      (unmapped == 1 ? "it" : "them"));
        }
    }
    std::size_t missing = 0;
    std::vector<std::string> unreadable;
    std::string unreadableProblem;
    for (const std::uint8_t code : BitmapCodes(options)) {
        const bool byTable = !mapping.Table.empty();
        if (byTable && fileCode[code] < 0) {
            ++missing;
            continue;
        }
        const char32_t ch = mapping.ByCharacter ? DecodeCodePageByte(code)
                            : byTable           ? static_cast<char32_t>(fileCode[code])
                                                : code;
        const FT_UInt index = FT_Get_Char_Index(face.get(), ch);
        if (index == 0) {
            ++missing;
            continue;
        }
        const std::string name = mapping.ByCharacter ? Hex(ch, "U+%04X")
                                 : byTable           ? Hex(DecodeCodePageByte(code), "U+%04X")
                                                     : Hex(ch, "0x%02X");
        // A glyph whose bitmap lies past the file's end is left out, as FreeType's own
        // viewers leave it, and the font's other glyphs read.
        if ((problem = FT_Load_Glyph(face.get(), index, FT_LOAD_DEFAULT | FT_LOAD_TARGET_MONO)) != 0) {
            unreadable.push_back(std::to_string(code));
            unreadableProblem = FreeTypeProblem(problem);
            continue;
        }
        const FT_GlyphSlot slot = face->glyph;
        if (slot->format != FT_GLYPH_FORMAT_BITMAP) {
            return FailedRead("the glyph of code " + std::to_string(code) + " (" + name + ") has no bitmap");
        }
        TBitmapGlyph glyph;
        glyph.Code = code;
        glyph.Name = name;
        glyph.Width = static_cast<int>(slot->bitmap.width);
        glyph.Height = static_cast<int>(slot->bitmap.rows);
        glyph.Left = slot->bitmap_left;
        glyph.Top = slot->bitmap_top;
        glyph.Advance = static_cast<int>((slot->advance.x + 32) >> 6);
        if (glyph.Width <= 255 && glyph.Height <= 255) glyph.Ink = Ink(slot->bitmap);
        result.Glyphs.push_back(std::move(glyph));
    }
    if (!unreadable.empty()) {
        std::string codes;
        for (const std::string& code : unreadable) codes += (codes.empty() ? "" : ", ") + code;
        result.Warnings.push_back((unreadable.size() == 1 ? "the glyph of code " : "the glyphs of codes ") + codes +
                                  " cannot be read (" + unreadableProblem + "); left out");
    }
    // Only a list the user gave asks for codes the face may not have.
    if (options.Codes && missing > 0) {
        result.Warnings.push_back(std::to_string(missing) + (missing == 1 ? " code has" : " codes have") +
                                  " no glyph: the face lacks the character");
    }
    if (result.Glyphs.empty()) return FailedRead("the face has no glyph for any of the codes asked for");
    return BuildBitmapFont(result);
}

}  // namespace bmf
