// The zlib functions the PNG encoder calls, loaded with zlib when the first picture is
// encoded (lazy_library.h).
#include <zlib.h>

#include "bmf/lazy_library.h"

BMF_LAZY_FUNCTION(bmf::Zlib(), Z_VERSION_ERROR, int, deflateInit2_,
                  (z_streamp strm, int level, int method, int windowBits, int memLevel, int strategy,
                   const char* version, int stream_size),
                  (strm, level, method, windowBits, memLevel, strategy, version, stream_size))
BMF_LAZY_FUNCTION(bmf::Zlib(), Z_STREAM_ERROR, int, deflate, (z_streamp strm, int flush), (strm, flush))
BMF_LAZY_FUNCTION(bmf::Zlib(), Z_STREAM_ERROR, int, deflateEnd, (z_streamp strm), (strm))
// Past any buffer the encoder could take: a stream that cannot start never gets here.
BMF_LAZY_FUNCTION(bmf::Zlib(), ~uLong{0}, uLong, deflateBound, (z_streamp strm, uLong sourceLen), (strm, sourceLen))
BMF_LAZY_FUNCTION(bmf::Zlib(), 0, uLong, crc32, (uLong crc, const Bytef* buf, uInt len), (crc, buf, len))
