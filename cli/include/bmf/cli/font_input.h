// Reading a font file for a command: the decoded font and the decoder's report.
#pragma once

#include <memory>
#include <ostream>
#include <string>

#include "bmf/bmf_reader.h"
#include "bmf/font.h"

namespace bmf {

struct TFontInput {
    TBmfFont Font;  // as a load into a new font leaves it
    TDecodeReport Report;
};

// Loads the file as the window does; nothing, and `failure` set, when it cannot be read.
std::unique_ptr<TFontInput> ReadFontInput(const std::string& path, TLoadResult& failure);

// As ReadFontInput, for commands that need a font: reports an unreadable file or one that
// is not a font on `err` and returns nothing.
std::unique_ptr<TFontInput> ReadFontOrReport(const std::string& path, std::ostream& err);

}  // namespace bmf
