// AngelCode BMFont fonts in the text variant (.fnt) with their PNG pages, as BMF fonts. The
// pages come decoded, from a function the caller gives (decoders/ reads them beside the
// .fnt), so that the reader itself sees text and pixels only. The rules are in
// docs/interchange.md.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "bmf/image.h"
#include "bmf/import_read.h"

namespace bmf {

struct TAngelCodeOptions {
    std::optional<int> AlphaThreshold;  // 1..255: alpha from here on is opaque, below it background
};

// A page as the source found it: the image, or why there is none.
struct TPageLoad {
    std::optional<TImage> Image;
    std::string Error;
    // Error goes on from the page's name as one sentence ("is outside the folder of F.fnt")
    // rather than after a colon ("not a regular file").
    bool ContinuesName = false;
};
// Called once for each page file a glyph uses, however many page ids name it, with the file
// name as the .fnt gives it (never one with a control character).
using TPageSource = std::function<TPageLoad(const std::string& file)>;

TFontRead ReadAngelCode(std::string_view text, const TPageSource& pages, const TAngelCodeOptions& options = {});

}  // namespace bmf
