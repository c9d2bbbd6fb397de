// bmf-tool's commands as plain functions: each takes its parsed options and the two output
// streams and returns the process's exit status.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "bmf/cli/image_size.h"
#include "bmf/cli/indexed_canvas.h"
#include "bmf/font.h"
#include "bmf/font_format.h"
#include "bmf/outcome.h"

namespace bmf {

class TMessages;

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;  // a file cannot be read, is not a font or cannot be written
inline constexpr int kExitUsage = 2;    // the command line itself is wrong

// "-" as a font reads standard input; "-" as an output writes standard output.
struct TInfoOptions {
    std::vector<std::string> FontPaths;
    bool Json = false;    // one JSON object a line (JSON Lines)
    bool Glyphs = false;  // the text output shows each glyph's pixels
    unsigned Jobs = 1;
};

inline constexpr int kDefaultMargin = 8;

struct TRenderOptions {
    std::vector<std::string> FontPaths;
    std::string OutputPath;               // a .png file or "-"; a folder for several fonts
    std::optional<std::string> TextUtf8;  // the font's info text when not given
    std::uint8_t Scale = 1;
    int Margin = kDefaultMargin;     // around the drawing, in picture pixels
    bool Window = false;             // the window's placement: the pen at (32, 32)
    std::optional<TImageSize> Size;  // the drawing plus its margin when not given
    unsigned Jobs = 1;
};

struct TChartOptions {
    std::vector<std::string> FontPaths;
    std::string OutputPath;  // as TRenderOptions::OutputPath
    std::uint8_t Scale = 2;
    int Columns = 16;
    bool All = false;  // all 256 codes, the missing ones marked
    unsigned Jobs = 1;
};

struct TSetInfoOptions {
    std::string FontPath;
    std::string TextUtf8;
    std::optional<std::string> OutputPath;  // FontPath itself when not given (standard output for "-")
    bool Force = false;                     // rewrite a damaged font in place
};

struct TCheckOptions {
    std::vector<std::string> FontPaths;
    unsigned Jobs = 1;
};

// What render draws of `text` with the font, placed as the options say; the problem when
// the picture would exceed the limits (image_size.h).
TOutcome<TIndexedCanvas> DrawPreview(const TRenderOptions& options, const TBmfFont& font, std::string_view text);

// convert: IN and OUT each in the format their extension names (the table of formats).
struct TConvertOptions {
    std::string InputPath;
    std::string OutputPath;
    // The formats' own options as given (--force, --color, --opaque); each row takes its own.
    TFormatOptions Formats;
};

// What chart draws of the font: every glyph in its cell with its code beneath; the
// problem when the picture would exceed the limits.
TOutcome<TIndexedCanvas> DrawChart(const TChartOptions& options, const TBmfFont& font);
// The chart of the font file, as the command draws it before it writes the picture;
// nothing when the file cannot be read, is not a font or its chart is too large, which
// `messages` reports.
std::optional<TIndexedCanvas> ChartOfFile(const TChartOptions& options, const std::string& path,
                                          const TMessages& messages);

int RunInfo(const TInfoOptions& options, std::ostream& out, std::ostream& err);
int RunRender(const TRenderOptions& options, std::ostream& out, std::ostream& err);
int RunChart(const TChartOptions& options, std::ostream& out, std::ostream& err);
int RunSetInfo(const TSetInfoOptions& options, std::ostream& out, std::ostream& err);
int RunCheck(const TCheckOptions& options, std::ostream& out, std::ostream& err);
int RunConvert(const TConvertOptions& options, std::ostream& out, std::ostream& err);

}  // namespace bmf
