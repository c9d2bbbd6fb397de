// The one door from bmf_zarn to the WOFF2 library: a module of its own, loaded the first
// time a .woff2 is written (woff2_compress.cpp), so that no program links libwoff2enc and
// brotli at its start. The library's interface is C++ (std::string in its parameters), which
// cannot be looked up by name nor called across two C++ runtimes (bmf-tool links its own
// statically); this module speaks plain C to its caller and C++ to the library, and exports
// that one function alone, with everything else hidden, and the one variable below.
#include <woff2/encode.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>

// Debian's library tells standard error of every font it compresses ("Compressed 636692 to
// 258812.") and of every one it cannot read, which would turn up among bmf-tool's own
// messages. Its `stderr` is this one instead: the module is loaded with RTLD_DEEPBIND, so
// the library finds the module's symbols before the C library's, and what it writes goes
// nowhere. The programs' own standard error is not touched.
namespace {

ssize_t Discard(void*, const char*, std::size_t size) { return static_cast<ssize_t>(size); }

FILE* Sink() { return ::fopencookie(nullptr, "w", cookie_io_functions_t{nullptr, Discard, nullptr, nullptr}); }

}  // namespace

extern "C" {
__attribute__((visibility("default"))) FILE* stderr = nullptr;
}

// Compresses a TrueType font as WOFF2. With `out` null, sets *size to the most the result
// can take and returns 1. Otherwise `out` has room for *size bytes: returns 1 with *size set
// to the bytes written, or 0 when the library refuses the font (or runs out of memory).
extern "C" __attribute__((visibility("default"))) int bmf_woff2_compress(const std::uint8_t* font, std::size_t fontSize,
                                                                         std::uint8_t* out, std::size_t* size) {
    // No exception may leave through a C frame.
    try {
        // Set once, before any call of the library: calls may come from several threads.
        static const bool quiet = (stderr = Sink()) != nullptr;
        if (!quiet) return 0;
        if (out == nullptr) {
            *size = woff2::MaxWOFF2CompressedSize(font, fontSize);
            return 1;
        }
        return woff2::ConvertTTFToWOFF2(font, fontSize, out, size) ? 1 : 0;
    } catch (...) {
        return 0;
    }
}
