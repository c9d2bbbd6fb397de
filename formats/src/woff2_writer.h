// The .woff2 row's writer: the .ttf row's output, compressed (woff2_compress.h).
#pragma once

#include "bmf/font_format.h"

namespace bmf {

TFontWrite WriteWoff2File(const TFontWriteRequest& request);

}  // namespace bmf
