// Reading a font file for a command: the decoded font and the decoder's report.
#pragma once

#include <memory>
#include <string>

#include "bmf/bmf_reader.h"
#include "bmf/cli/tool_output.h"
#include "bmf/font.h"

namespace bmf {

struct TFontInput {
    TBmfFont Font;     // as a load into a new font leaves it
    TLoadResult Load;  // whether the file was read, and why not

    bool Opened() const { return Load.Opened; }
    // The decoder's report, when Opened().
    const TDecodeReport& Report() const { return Load.Report; }
};

// Loads the file as the window does, "-" from standard input (under the same size limit).
std::unique_ptr<TFontInput> ReadFontInput(const std::string& path);

// Why a file that was read is not a font: "not a BMF font", and when its first bytes say
// it is a font of another kind (BDF, the text form, a PNG sheet, an outline font, a .fnt),
// "; convert it first: bmf-tool convert FILE NAME.bmf" with NAME its name's stem. No way
// is shown for standard input or a file whose name ends in .bmf, which convert reads as BMF.
std::string NotAFontReason(const std::string& path, const TDecodeReport& report);

// As ReadFontInput, for commands that need a font: reports a file that cannot be read or
// is not a font and returns nothing.
std::unique_ptr<TFontInput> ReadFontOrReport(const std::string& path, const TMessages& messages);

}  // namespace bmf
