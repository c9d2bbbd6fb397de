// What the window imports and how, driven by the table of formats (font_format.h): the row
// a file's extension names, which of its reader's options the dialog shows, the check of
// the options in convert's words, and the read itself. Nothing here touches the document;
// the import dialog reads with these on every change, and the window takes the font it shows.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bmf/font_format.h"

namespace bmf {

// The rows the import reads, in the table's order: every row that reads, but BMF, which is
// opened.
std::vector<const TFontFormat*> ImportedFormats();

// Whether the reader of `format` takes the option `name` when given with `mode` (the
// options that pick a way of reading, as --detect does for a sheet): it is one of the
// row's, not excluded by one of `mode`, and no usage problem of the row comes with it
// alone (--margin is for grid mode, not --detect).
bool ImportTakes(const TFontFormat& format, std::string_view name, const TFormatOptions& mode);

// The first option the reader of `format` would refuse, in convert's words ("--key takes
// RRGGBB, ..."), checked as convert checks them; nothing when they are good.
std::optional<std::string> ImportOptionsProblem(const TFontFormat& format, const TFormatOptions& options);

// Reads the file through the row its extension names, only if it is a regular file, so
// that a FIFO or a device never holds the window up, and at most the row's MaxBytes. A
// BMF font, a format that is not read and an unknown extension are refused. What the font
// lost against the file's records is a warning: the window keeps only the font. With
// `keepPicture`, a sheet's decoded picture comes back too (TFontRead::Picture).
TFontRead ReadImportFile(const std::string& fileName, const TFormatOptions& options, bool keepPicture = false);

// How many glyphs the font defines: those a save writes.
int DefinedGlyphCount(const TBmfFont& font);

}  // namespace bmf
