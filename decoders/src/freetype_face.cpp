#include "freetype_face.h"

#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H

#include "bmf/utf8.h"

namespace bmf {
namespace {

// FreeType's own texts for its error codes.
std::string FreeTypeText(FT_Error error) {
#undef FTERRORS_H_
// clang-format off
#define FT_ERROR_START_LIST switch (error) {
// Each entry of FreeType's error list becomes one case of the switch, so including the header
// again writes the switch's body; its guard is undefined above to allow that.
#define FT_ERRORDEF(e, v, s) \
    case v: return s;
#define FT_ERROR_END_LIST }
// clang-format on
#include FT_ERRORS_H
    return "error " + std::to_string(error);
}

}  // namespace

std::string FreeTypeProblem(FT_Error error) {
    switch (error) {
        case FT_Err_Unknown_File_Format: return "not a font FreeType knows";
        case FT_Err_Invalid_Stream_Seek:
        case FT_Err_Invalid_Stream_Skip:
        case FT_Err_Invalid_Stream_Read:
        case FT_Err_Invalid_Stream_Operation:
        case FT_Err_Invalid_Frame_Read:
        case FT_Err_Invalid_Frame_Operation: return "the file is cut short";
        default: break;
    }
    std::string text = FreeTypeText(error);
    if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z') text[0] = static_cast<char>(text[0] - 'A' + 'a');
    return "the font file is damaged (FreeType: " + text + ")";
}

// Windows's UTF-16 entry first, then Unicode's, then the Macintosh one (its ASCII).
std::string SfntCopyright(FT_Face face) {
    std::string best;
    int bestRank = 0;
    const FT_UInt count = FT_Get_Sfnt_Name_Count(face);
    for (FT_UInt n = 0; n < count; ++n) {
        FT_SfntName name{};
        if (FT_Get_Sfnt_Name(face, n, &name) != 0 || name.name_id != TT_NAME_ID_COPYRIGHT) continue;
        const bool utf16 = name.platform_id == TT_PLATFORM_MICROSOFT || name.platform_id == TT_PLATFORM_APPLE_UNICODE;
        const int rank = name.platform_id == TT_PLATFORM_MICROSOFT ? 3 : utf16 ? 2 : 1;
        // Equal ranks are skipped, so the first record of the best platform stays: ranks 1, 3, 3
        // give the second record.
        if (rank <= bestRank) continue;
        std::string text;
        if (utf16) {
            for (FT_UInt at = 0; at + 1 < name.string_len; at += 2) {
                char32_t ch = static_cast<char32_t>(name.string[at] << 8 | name.string[at + 1]);
                if (ch >= 0xD800 && ch < 0xDC00 && at + 3 < name.string_len) {
                    const char32_t low = static_cast<char32_t>(name.string[at + 2] << 8 | name.string[at + 3]);
                    ch = 0x10000 + ((ch - 0xD800) << 10) + (low - 0xDC00);
                    at += 2;
                }
                utf8::Append(text, ch >= 0xD800 && ch < 0xE000 ? U'?' : ch);
            }
        } else {
            for (FT_UInt at = 0; at < name.string_len; ++at) {
                // Bytes from 0x80 up differ between Macintosh scripts, and the record's encoding
                // is not looked at, so each becomes '?'.
                utf8::Append(text, name.string[at] < 0x80 ? name.string[at] : U'?');
            }
        }
        best = std::move(text);
        bestRank = rank;
    }
    return best;
}

}  // namespace bmf
