// Writing a TBmfFont as OpenType: TrueType outlines of its pixels (with COLR/CPAL colour
// layers for a font of several colours), or an OpenType bitmap font of one strike
// (EBLC/EBDT). One font pixel is a square of U font units and the em is P pixels, so the
// outlines draw pixel for pixel at P px and its multiples. The choices are in
// docs/interchange.md.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "bmf/font.h"

namespace bmf {

// The largest em in pixels: with one unit a pixel, the largest em TrueType rasterisers
// are built for.
inline constexpr int kMaxOpenTypePixelSize = 2048;

enum class TColrMode { Auto, Always, Never };

struct TOpenTypeOptions {
    std::optional<int> PixelSize;  // P, 1..kMaxOpenTypePixelSize; nothing: the height of the glyph boxes
    std::optional<int> Baseline;   // in font pixels below the pen line; nothing: DefaultBaseline
    TColrMode Colr = TColrMode::Auto;
    bool BitmapStrike = false;  // the .ttf also has the .otb's strike at P (EBLC/EBDT)
    std::string Family;         // the name's family; empty: from the info text, else FileStem
    std::string FileStem;       // the written file's name without its extension
    std::int64_t Date = 0;      // head's created and modified dates, in seconds since 1970
};

struct TOpenTypeWrite {
    std::vector<std::uint8_t> Bytes;
    std::vector<std::string> Warnings;
    std::optional<std::string> Error;  // nothing is written
    bool ErrorOfInput = false;         // Error is about the font itself (it has no pixels)
    int PixelSize = 0;                 // P
    int UnitsPerPixel = 0;             // U

    bool Ok() const { return !Error.has_value(); }
};

// "draws crisp at 13 px, 26 px, 39 px, ...": how a result at P is best used.
std::string CrispSizesText(int pixelSize);

// P as the writers would choose it for the font and options, for a dialog to show before
// it writes; nothing when they would refuse the font.
std::optional<int> ChosenPixelSize(const TBmfFont& font, const TOpenTypeOptions& options);

// TrueType outlines of every glyph's ink, and with BitmapStrike a bitmap strike at P too.
TOpenTypeWrite WriteTrueType(const TBmfFont& font, const TOpenTypeOptions& options);

// An OpenType bitmap font: one strike of 1-bit bitmaps at P pixels and no outlines.
TOpenTypeWrite WriteOpenTypeBitmap(const TBmfFont& font, const TOpenTypeOptions& options);

}  // namespace bmf
