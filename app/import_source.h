// What the window imports and how: the format a file's extension names, the options of
// every reader in one place, and the read itself. Nothing here touches the document; the
// import dialog reads with these on every change, and the window takes the font it shows.
#pragma once

#include <string>
#include <string_view>

#include "bmf/angelcode_reader.h"
#include "bmf/bdf_reader.h"
#include "bmf/import_read.h"
#include "bmf/outline_font.h"
#include "bmf/sheet_reader.h"

namespace bmf {

enum class TImportFormat {
    Unknown,
    Bmf,        // opened, not imported: the read says so
    Sheet,      // .png
    Outline,    // .ttf, .otf, .ttc
    AngelCode,  // .fnt, the text variant
    Bdf,        // .bdf
    TextForm,   // .txt, the text form of a BMF file
};

// The format by the file name's extension, in any case, as convert tells it.
TImportFormat ImportFormatOf(std::string_view fileName);

// What the dialog says the file is ("PNG sprite sheet").
const char* ImportFormatName(TImportFormat format);

// The options of every reader; a read takes those of its format.
struct TImportSettings {
    TSheetOptions Sheet;
    TOutlineOptions Outline;
    TAngelCodeOptions AngelCode;
    TBdfReadOptions Bdf;
};

// The settings the dialog starts with: the readers' defaults, and where a reader needs a
// value the command line has no default for, a grid of 8 x 8 cells and a size of 16 pixels.
TImportSettings DefaultImportSettings();

// Reads the file as `format` says, only if it is a regular file, so that a FIFO or a
// device never holds the window up, and at most kMaxImportFileSize bytes. An error in a
// text input (.fnt, .bdf, .txt) has its line; a text form's reason starts with the column
// ("7: ..."), so that NAME:LINE:REASON reads as a compiler's message does.
TImportRead ReadImportFile(const std::string& fileName, TImportFormat format, const TImportSettings& settings);

// How many glyphs the font defines: those a save writes.
int DefinedGlyphCount(const TBmfFont& font);

}  // namespace bmf
