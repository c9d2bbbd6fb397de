// Reading a font file for a command: the bytes, the decoded font and the decoder's report.
#pragma once

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "bmf/bmf_reader.h"
#include "bmf/font.h"

namespace bmf {

struct TFontInput {
    std::vector<std::uint8_t> Bytes;
    TBmfFont Font;  // as a load into a new font leaves it
    TDecodeReport Report;
};

// Reads and decodes the file; nothing and `error` set when it cannot be read.
std::unique_ptr<TFontInput> ReadFontInput(const std::string& path, std::string& error);

// As ReadFontInput, for commands that need a font: reports an unreadable file or one that
// is not a font on `err` and returns nothing.
std::unique_ptr<TFontInput> ReadFontOrReport(const std::string& path, std::ostream& err);

// The system's reason from a read error such as "cannot open: No such file or directory".
std::string ReadErrorReason(const std::string& error);

}  // namespace bmf
