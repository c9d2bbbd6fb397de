// zlib, loaded when the first gzip-compressed input is read (zlib_functions.cpp).
#pragma once

#include "bmf/lazy_library.h"

namespace bmf {

TLazyLibrary& Zlib();

}  // namespace bmf
