// The rows of the OpenType outputs in the table of formats (font_formats.cpp): .ttf
// outlines and .otb bitmaps, with the checks and the parsing of the options they take.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "bmf/font_format.h"

namespace bmf {

std::optional<std::string> CheckPixelSize(std::string_view value);
std::optional<std::string> CheckOtfBaseline(std::string_view value);
std::optional<std::string> CheckColr(std::string_view value);
std::optional<std::string> CheckFamily(std::string_view value);

// Outline fonts are read as .ttf, .otf and .ttc, but written as .ttf alone.
std::optional<std::string> CheckTtfOutput(std::string_view outputName);

TFontWrite WriteTtfFile(const TFontWriteRequest& request);
TFontWrite WriteOtbFile(const TFontWriteRequest& request);

}  // namespace bmf
