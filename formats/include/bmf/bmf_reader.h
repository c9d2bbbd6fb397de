// Decoding the BMF byte layout (docs/format.md) into a TBmfFont, and LoadFont on top.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "bmf/file_read.h"
#include "bmf/font.h"
#include "bmf/format_guess.h"

namespace bmf {

// The parts of the file, in the order they are read.
enum class TFontItem {
    Header,  // version, header bytes, reserved bytes and the palette count
    PaletteTriple,
    InfoText,  // the length byte and the text
    GlyphCount,
    GlyphRecord,  // the six record bytes and the pixels
};

const char* FontItemName(TFontItem item);

// Where a file ended before its declared contents.
struct TTruncation {
    std::size_t Offset = 0;  // the file's length: the first byte that was missing
    TFontItem Item = TFontItem::Header;
    unsigned Index = 0;  // 1-based number of the triple or record, 0 otherwise
    unsigned Count = 0;  // P for triples, G for records, 0 otherwise
};

// What the decoder met, beside the font it filled. The load itself never depends on it.
struct TDecodeReport {
    bool IsFont = false;       // the signature matched
    std::size_t FileSize = 0;  // the bytes decoded
    std::string Signature;     // not a font: the 4 bytes found, spaces where the file had none
    std::uint8_t Version = 0;
    unsigned PaletteCount = 0;  // P as the file declares it (the font keeps how many it had)
    unsigned GlyphCount = 0;    // G as read
    std::optional<TTruncation> EndedEarly;
    std::size_t TrailingBytes = 0;                   // bytes after the last record
    std::vector<std::uint8_t> RepeatedCodes;         // codes with more than one record, ascending
    std::vector<std::uint8_t> IndicesBeyondPalette;  // pixel indices > P, ascending
    TFormatGuess LooksLike = TFormatGuess::Unknown;  // not a font: what its first bytes say it is

    bool Clean() const;
};

// The part of a load's text that the text box shows: up to its first zero byte, which ends
// text there. A save writes back exactly this.
std::string_view ShownText(std::string_view text);

// The bytes a file that is not a font holds where the signature should be: at most four,
// fewer for a shorter file (without the spaces the text puts in their place).
std::string_view SignatureFound(const TDecodeReport& report);

// One sentence per oddity in the report, e.g. "ends early at offset 37, inside glyph record 2 of 5".
std::vector<std::string> DescribeProblems(const TDecodeReport& report);

// Fills `font` from `bytes` as a load does after the file was opened: the glyph table is
// cleared first; header, palette, palette count and glyphs are set only when the signature
// matches. InfoText becomes what the text box shows next: the info text, or for a file
// that is not a font the four bytes found where the signature should be.
// Never reads outside `bytes`.
TDecodeReport DecodeFont(TBmfFont& font, std::span<const std::uint8_t> bytes);

// The most bytes a load reads. Twice the largest well-formed font (16,648,976 bytes: 255
// colours, a 255-byte text and 256 glyphs of 255 x 255), so that any font loads even with
// repeated records or trailing bytes, while an endless or huge input (/dev/zero, a 4 GB
// file) is refused after at most this much memory.
inline constexpr std::size_t kMaxFontFileSize = 32 * 1024 * 1024;

// The step at which a load stopped without decoding anything: the read's steps.
using TLoadStep = TReadStep;

struct TLoadResult {
    bool Opened = false;  // true when decoded; otherwise nothing has changed
    TLoadStep Step = TLoadStep::None;
    int Errno = 0;           // the system's reason, 0 when there is none
    std::uint64_t Size = 0;  // TooLarge: the file's size, 0 when it cannot be known (a pipe)
    unsigned FileType = 0;   // NotRegular, Read: the st_mode type bits, 0 when unknown
    TDecodeReport Report;    // valid when Opened

    // "cannot open: No such file or directory", "too large for a BMF font (N bytes, at most M)"
    std::string Message() const;
};

// Reads the file whole, then decodes it. When it cannot be opened or read, nothing changes.
TLoadResult LoadFont(TBmfFont& font, const std::string& fileName, TFileKinds kinds = TFileKinds::Any);

// As LoadFont, from an open descriptor read to its end (standard input, say); it stays open.
TLoadResult LoadFontFromDescriptor(TBmfFont& font, int fd);

}  // namespace bmf
