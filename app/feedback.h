// What the window says about files, characters and colours: names in titles and messages,
// and the sentence the message line shows after a load or a save.
#pragma once

#include <QString>
#include <cstddef>
#include <string>

#include "bmf/bmf_reader.h"
#include "bmf/font.h"
#include "bmf/safe_replace.h"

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

// After a successful save of `size` bytes: "Saved NAME (N bytes)", and what else the user
// should know. `infoCut` says the text box held more than the file takes.
QString SaveFeedback(const std::string& fileName, std::size_t size, const TReplaceResult& result, bool infoCut);

}  // namespace bmf
