// The three imports from files: a PNG sheet, an outline font, an AngelCode .fnt with its
// pages beside it. Each reads its file (and pages) whole through ReadFile, at most
// kMaxImportFileSize bytes, then decodes and reads them. `kinds` is what may be read: the
// command line reads a pipe to its end, the window only regular files, which never block.
#pragma once

#include <cstddef>
#include <string>

#include "bmf/angelcode_reader.h"
#include "bmf/file_read.h"
#include "bmf/import_read.h"
#include "bmf/outline_font.h"
#include "bmf/sheet_reader.h"

namespace bmf {

// No PNG, font collection or .fnt an import reads is larger.
inline constexpr std::size_t kMaxImportFileSize = std::size_t{256} * 1024 * 1024;

TImportRead ImportSheetFile(const std::string& path, const TSheetOptions& options,
                            TFileKinds kinds = TFileKinds::Any);
TImportRead ImportOutlineFile(const std::string& path, const TOutlineOptions& options,
                              TFileKinds kinds = TFileKinds::Any);
TImportRead ImportAngelCodeFile(const std::string& path, const TAngelCodeOptions& options,
                                TFileKinds kinds = TFileKinds::Any);

// The reason a file cannot be read, as the imports word it.
std::string FileReadProblem(const TFileRead& read);

}  // namespace bmf
