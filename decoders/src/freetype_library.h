// FreeType, loaded when the first outline font is opened (freetype_functions.cpp).
#pragma once

#include "bmf/lazy_library.h"

namespace bmf {

TLazyLibrary& FreeType();

}  // namespace bmf
