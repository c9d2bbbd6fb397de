// The rows of the imports in the table of formats (font_formats.cpp): PNG sheets read and
// written, outline fonts, bitmap fonts and AngelCode .fnt read, each with the checks and the parsing of
// the options its reader takes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "bmf/font_format.h"

namespace bmf {

// No PNG, font collection or .fnt an import reads is larger.
inline constexpr std::size_t kMaxImportFileSize = std::size_t{256} * 1024 * 1024;

// "too large to import (N bytes, at most 256 MiB)", or "(more than 256 MiB read so far,
// ...)" when the size is not known (a pipe).
std::string ImportTooLarge(const TFileRead& read, std::size_t maxBytes);

// The values the options take, as usage errors word a refusal.
std::optional<std::string> CheckCell(std::string_view value);
std::optional<std::string> CheckMargin(std::string_view value);
std::optional<std::string> CheckGutter(std::string_view value);
std::optional<std::string> CheckFirst(std::string_view value);
std::optional<std::string> CheckCodes(std::string_view value);
std::optional<std::string> CheckBaseline(std::string_view value);
std::optional<std::string> CheckPenX(std::string_view value);
std::optional<std::string> CheckKey(std::string_view value);
std::optional<std::string> CheckAlphaThreshold(std::string_view value);
std::optional<std::string> CheckSize(std::string_view value);
std::optional<std::string> CheckLevels(std::string_view value);
std::optional<std::string> CheckHinting(std::string_view value);
std::optional<std::string> CheckFace(std::string_view value);

// What an input of each kind needs of its options together.
std::optional<std::string> CheckSheetOptions(const TFormatOptions& options);

TFontRead ReadSheetFile(const TReadRequest& request);
TFontWrite WriteSheetFile(const TFontWriteRequest& request);
TFontRead ReadOutlineFile(const TReadRequest& request);
TFontRead ReadFntFile(const TReadRequest& request);
// PCF, OpenType bitmap and Windows fonts, through the edge.
TFontRead ReadBitmapFile(const TReadRequest& request);
// A .fnt: a Windows font by its version word, otherwise AngelCode text.
TFontRead ReadFntOrWindowsFile(const TReadRequest& request);

}  // namespace bmf
