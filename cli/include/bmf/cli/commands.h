// bmf-tool's commands as plain functions: each takes its parsed options and the two output
// streams and returns the process's exit status.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "bmf/cli/image_size.h"

namespace bmf {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;  // a file cannot be read, is not a font or cannot be written
inline constexpr int kExitUsage = 2;    // the command line itself is wrong

struct TInfoOptions {
    std::string FontPath;
    bool Json = false;
};

struct TRenderOptions {
    std::string FontPath;
    std::string OutputPath;
    std::optional<std::string> TextUtf8;  // the font's info text when not given
    std::uint8_t Scale = 1;
    std::optional<TImageSize> Size;       // the drawing's extent plus a margin when not given
};

struct TSetInfoOptions {
    std::string FontPath;
    std::string TextUtf8;
    std::optional<std::string> OutputPath;  // FontPath itself when not given
    bool Force = false;                     // rewrite a damaged font in place
};

struct TCheckOptions {
    std::vector<std::string> FontPaths;
};

int RunInfo(const TInfoOptions& options, std::ostream& out, std::ostream& err);
int RunRender(const TRenderOptions& options, std::ostream& out, std::ostream& err);
int RunSetInfo(const TSetInfoOptions& options, std::ostream& out, std::ostream& err);
int RunCheck(const TCheckOptions& options, std::ostream& out, std::ostream& err);

}  // namespace bmf
