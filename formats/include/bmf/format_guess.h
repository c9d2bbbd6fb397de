// What a file that is not a BMF font holds, told by its first bytes alone, so that a
// command given one can point to `convert` instead of only refusing it.
#pragma once

#include <cstdint>
#include <span>

namespace bmf {

enum class TFormatGuess {
    Unknown,
    Bmf,          // the four signature bytes
    TextForm,     // "bmf-text" as the first statement, after any comment lines
    Bdf,          // "STARTFONT" as the first word
    Png,          // the eight signature bytes
    OutlineFont,  // TrueType, OpenType or a collection of them: the sfnt version tag
    AngelCode,    // the .fnt text variant: an "info ... face=" line first
    Pcf,          // X11's compiled font: "\1fcp"
    Psf,          // a console font: the PSF1 or PSF2 magic
    UnifontHex,   // a first line of CODEPOINT:HEXDIGITS
    Gzip,         // compressed: the format is inside (font.pcf.gz)
};

TFormatGuess GuessFormat(std::span<const std::uint8_t> bytes);

}  // namespace bmf
