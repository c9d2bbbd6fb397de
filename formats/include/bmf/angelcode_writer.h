// Export for game engines: the AngelCode BMFont text format (.fnt) with one atlas page of
// RGBA pixels, which Godot, libGDX, Phaser, HaxeFlixel and the three.js loaders read. The
// mapping is in docs/interchange.md. Encoding the page as PNG is left to the caller.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "bmf/font.h"

namespace bmf {

struct TAngelCodeExport {
    std::string Fnt;    // the .fnt text
    int PageWidth = 0;  // powers of two
    int PageHeight = 0;
    // PageWidth * PageHeight pixels, row by row from the top, each red, green, blue, alpha.
    std::vector<std::uint8_t> PageRgba;
};

// The atlas page's file name for a font written as STEM.fnt: STEM_0.png.
std::string AngelCodePageName(std::string_view stem);

// Whether `text` can stand between the double quotes of a .fnt field (file="..."): the
// format has no escapes, so a double quote would end the field early and a line break
// would start a line of its own; no control character is written either.
bool FitsFntQuotes(std::string_view text);

// The glyphs a save writes, packed into one page with a pixel of padding around each.
// Index 0 is transparent, or opaque black when `opaque`; every other index is its palette
// colour, opaque. `pageFile` is the page's name as the .fnt refers to it, one that
// FitsFntQuotes.
TAngelCodeExport ExportAngelCode(const TBmfFont& font, std::string_view infoText, std::string_view pageFile,
                                 bool opaque);

}  // namespace bmf
