// What the window says about files, characters and colours: names in titles and messages,
// and the sentence the message line shows after a load or a save.
#pragma once

#include <QString>
#include <cstddef>
#include <string>
#include <vector>

#include "bmf/bmf_reader.h"
#include "bmf/font.h"
#include "bmf/safe_replace.h"
#include "code_page_validator.h"
#include "drawing_place.h"

namespace bmf {

// File names are bytes; the window carries them as QString through FileNameToUtf16, which
// gives every byte back, also for names that are not UTF-8.
QString FileNameToQString(const std::string& fileName);
std::string FileNameFromQString(const QString& fileName);

// The name without its folder, and the whole name, with control characters and bytes
// that are not UTF-8 escaped.
QString ShownFileName(const std::string& fileName);
QString ShownPath(const std::string& fileName);

// A code's character in the code page, quoted ('A'), or U+XXXX for one that prints nothing.
QString CharacterName(std::uint8_t code);

// A code as an edit names its glyph: the quoted character ('A'), or "code 0x1F" for one
// that prints nothing.
QString GlyphName(std::uint8_t code);

// A palette entry as #RRGGBB.
QString ColorName(const TPaletteEntry& entry);

// After a load: why the file was not opened, that it is not a font (and what it begins
// with), or the problems found in it. Empty for a font without problems.
QString LoadFeedback(const std::string& fileName, const TLoadResult& result);

// What a font's problems stay as on the message line until it is saved or another loads:
// "NAME: " and the problems joined by "; ". Empty without problems.
QString ProblemsFeedback(const std::string& fileName, const std::vector<std::string>& problems);

// After a successful save of `size` bytes: "Saved NAME (N bytes)", and what else the user
// should know. `infoCut` says the text box held more than the file takes.
QString SaveFeedback(const std::string& fileName, std::size_t size, const TReplaceResult& result, bool infoCut);

// When the drawing comes to be cut off: at which side, and that Ctrl+0 shows it whole.
QString CutFeedback(TCutSides cut);

// After every change of the magnification: "Magnification N", and what CutFeedback says
// while the drawing is cut off.
QString MagnificationFeedback(std::uint8_t scale, TCutSides cut);

// What a change of the text box left out: characters without a byte in the code page
// (some of them named), zero characters, and characters beyond the box's length.
QString LeftOutFeedback(const TFittedText& fitted);

}  // namespace bmf
