// convert's side of the imports: the options that read PNG sheets, outline fonts and .fnt
// files, the reads themselves with their messages, and the sheet written back.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "bmf/angelcode_reader.h"
#include "bmf/font.h"
#include "bmf/import_read.h"
#include "bmf/outline_font.h"
#include "bmf/sheet_reader.h"

class QCommandLineParser;

namespace bmf {

class TMessages;

enum class TImportKind { Sheet, Outline, AngelCode };

struct TImportOptions {
    TSheetOptions Sheet;
    bool SheetModeGiven = false;  // --cell or --detect
    TOutlineOptions Outline;
    bool SizeGiven = false;
    TAngelCodeOptions AngelCode;
    // The import options given, as typed ("--cell"), for the warning when they do not apply.
    std::vector<std::string> Given;
};

void DeclareImportOptions(QCommandLineParser& parser);
// Nothing, with a usage error reported, for a value that is not what its option takes.
std::optional<TImportOptions> ImportOptionsFrom(const QCommandLineParser& parser, const TMessages& messages);

// The options that apply to an input of this kind, including --color for outline fonts.
bool ImportOptionApplies(TImportKind kind, const std::string& option);

// A usage problem of the options for this input (a sheet without --cell or --detect, an
// outline font without --size), or nothing.
std::optional<std::string> ImportUsageProblem(TImportKind kind, const TImportOptions& options);

// The import, its warnings reported against `path`; nothing when it failed, which is reported.
std::optional<TImportRead> ReadImport(TImportKind kind, const std::string& path, const TImportOptions& options,
                                      const TMessages& messages);

// FONT as a grid sheet at `path`, and on `out` the options that read it back.
int WriteSheetPng(const TBmfFont& font, const std::string& path, std::ostream& out, const TMessages& messages);

}  // namespace bmf
