// The zlib functions the gzip input calls, loaded with zlib when the first compressed file
// is read (lazy_library.h). Without the library a stream cannot start, which Gunzip reports.
#include <zlib.h>

#include "bmf/lazy_library.h"
#include "zlib_library.h"

namespace bmf {

TLazyLibrary& Zlib() {
    static TLazyLibrary library("libz.so.1");
    return library;
}

}  // namespace bmf

BMF_LAZY_FUNCTION(bmf::Zlib(), Z_VERSION_ERROR, int, inflateInit2_,
                  (z_streamp strm, int windowBits, const char* version, int stream_size),
                  (strm, windowBits, version, stream_size))
BMF_LAZY_FUNCTION(bmf::Zlib(), Z_STREAM_ERROR, int, inflate, (z_streamp strm, int flush), (strm, flush))
BMF_LAZY_FUNCTION(bmf::Zlib(), Z_STREAM_ERROR, int, inflateReset, (z_streamp strm), (strm))
BMF_LAZY_FUNCTION(bmf::Zlib(), Z_STREAM_ERROR, int, inflateEnd, (z_streamp strm), (strm))
