// Glyphs on the clipboard: copied with their metrics and the colours they use, written as
// bytes under a MIME type of our own, read back defensively, and pasted into a font whose
// palette may lack some of those colours.
//
// The bytes, version 1 (numbers unsigned unless said, the glyph count little-endian):
//   8 bytes   signature "BMFZGLYF"
//   1 byte    version, 1
//   1 byte    C, the number of colours; then C times: index (1..255, ascending), red,
//             green, blue (8-bit values as the palette holds them)
//   2 bytes   G, the number of glyphs (0..256); then G times: code (ascending), Width,
//             Height, OffsetX (signed), OffsetY (signed), Advance (signed), then Width *
//             Height palette indices row by row, each 0 or one of the colours' indices
// and nothing after. A reader takes its own version and refuses any other.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "bmf/edit_result.h"
#include "bmf/font.h"
#include "bmf/glyph_place.h"
#include "bmf/glyph_selection.h"

namespace bmf {

inline constexpr std::string_view kGlyphClipMimeType = "application/x-bmf-zarn-glyphs";
inline constexpr std::uint8_t kGlyphClipVersion = 1;

struct TClipGlyph {
    std::uint8_t Code = 0;  // where it was copied from
    TBmfGlyph Glyph;
    friend bool operator==(const TClipGlyph&, const TClipGlyph&) = default;
};

struct TClipColor {
    std::uint8_t Index = 0;  // the index the glyphs' pixels use
    TPaletteEntry Color;
    friend bool operator==(const TClipColor&, const TClipColor&) = default;
};

struct TGlyphClip {
    std::vector<TClipGlyph> Glyphs;  // ascending, distinct codes
    std::vector<TClipColor> Colors;  // ascending, distinct indices 1..255: those the glyphs use
    friend bool operator==(const TGlyphClip&, const TGlyphClip&) = default;
};

// The glyphs of `codes` (any order, repeats allowed) that the font has (IsWrittenGlyph).
TGlyphClip CopyGlyphs(const TBmfFont& font, std::span<const std::uint8_t> codes);

// A canvas selection as a clip of one glyph: the block's pixels as its box, the block's
// place as its offsets, Advance 0, `code` as its code.
TGlyphClip BlockClip(const TBmfFont& font, std::uint8_t code, const TPixelBlock& block);

std::vector<std::uint8_t> EncodeGlyphClip(const TGlyphClip& clip);

struct TClipRead {
    TGlyphClip Clip;
    std::string Error;  // why the bytes are not a clip, as "the glyph data ends inside glyph 65"; empty when they are
    bool Ok() const { return Error.empty(); }
};

// Never reads past `bytes`; anything but a whole clip of this version is an error.
TClipRead DecodeGlyphClip(std::span<const std::uint8_t> bytes);

// Where each of the clip's colours goes in the font: its own index when the font has the
// same colour there, else the first entry with that colour, else the entry nearest to it
// by squared distance of red, green and blue (the lowest index of equals). Entry 0 takes
// only index 0: a drawn pixel stays drawn.
struct TColorMatch {
    std::array<std::uint8_t, kPaletteSize> Map{};   // clip index to font index
    std::array<bool, kPaletteSize> Approximated{};  // the colour is not in the font
    std::string Refusal;                            // the font has no entry at all to draw with
};
TColorMatch MatchClipColors(const TBmfFont& font, const TGlyphClip& clip);

struct TClipPaste {
    TEditResult Result;
    std::size_t Approximated = 0;  // pixels drawn with the nearest entry, their colour not in the font
};

// The clip's glyphs put at `firstCode` onward, each at firstCode + (its code - the first
// glyph's code), so gaps between the codes copied stay, and the codes between keep their
// glyph; one edit. Refused when the last would go past code 255.
TClipPaste PasteGlyphs(const TBmfFont& font, const TGlyphClip& clip, std::uint8_t firstCode);

// The clip's first glyph pasted as a block into the glyph of `code` with its top left at
// `at` (PasteBlock); an empty clip changes nothing.
TClipPaste PasteClipBlock(const TBmfFont& font, std::uint8_t code, const TGlyphClip& clip, TFontPoint at);

// The clip as one indexed picture for other programs: the glyph boxes left to right in code
// order, a column of index 0 between them, standing on one pen line (OffsetY from it),
// index 0 around them. Palette holds the clip's colours at their indices, the rest black.
struct TClipImage {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Pixels;  // Width * Height indices, row by row
    std::array<TPaletteEntry, kPaletteSize> Palette{};
};
TClipImage ClipImage(const TGlyphClip& clip);

}  // namespace bmf
