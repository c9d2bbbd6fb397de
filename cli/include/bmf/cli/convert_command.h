// bmf-tool convert: a font from one format into another, each chosen by the file's extension
// (.bmf, .txt the text form, .bdf, .fnt the AngelCode export, written only).
#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "bmf/cli/convert_import.h"
#include "bmf/font.h"

class QCommandLineParser;

namespace bmf {

inline constexpr const char* kConvertSynopsis = "IN OUT [--force] [--color RRGGBB] [--opaque] [import options]";
inline constexpr const char* kConvertSummary =
    "Converts a font between .bmf, .txt (the text form) and .bdf, exports it as .fnt with a PNG atlas or as a "
    ".png sheet, and imports .png sheets, .ttf/.otf/.ttc outline fonts and .fnt files.";

inline constexpr const char* kConvertExamples =
    "Imports, for example:\n"
    "  bmf-tool convert sheet.png sheet.bmf --cell 8x12 --baseline 10   a grid of 8x12 cells from code 32\n"
    "  bmf-tool convert sheet.png sheet.bmf --detect --first 33          one glyph per coloured rectangle\n"
    "  bmf-tool convert DejaVuSans.ttf dv.bmf --size 16 --levels 4       FreeType's glyphs at 16 pixels, 4 greys\n"
    "  bmf-tool convert engine.fnt engine.bmf --alpha-threshold 128      AngelCode text with its PNG pages\n"
    "  bmf-tool convert font.bmf sheet.png                               a grid sheet; prints the options that read\n"
    "                                                                    it back";

struct TConvertOptions {
    std::string InputPath;
    std::string OutputPath;
    bool Force = false;                  // BDF in: drop glyphs that do not fit BMF
    std::optional<TPaletteEntry> Color;  // BDF in: the ink's colour
    bool Opaque = false;                 // .fnt out: index 0 opaque black in the atlas
    TImportOptions Import;               // .png, .ttf/.otf/.ttc and .fnt in
};

int RunConvert(const TConvertOptions& options, std::ostream& out, std::ostream& err);

// The command line's side: the options convert declares and the parsed arguments run.
void DeclareConvert(QCommandLineParser& parser);
int RunConvertArguments(const QCommandLineParser& parser, std::ostream& out, std::ostream& err);

}  // namespace bmf
