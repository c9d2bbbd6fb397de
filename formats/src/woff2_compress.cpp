// WOFF2 through bmf_zarn's module (formats/shim/woff2_shim.cpp), loaded on the first call.
#include "bmf/woff2_compress.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <string_view>

#include "bmf/lazy_library.h"

namespace bmf {
namespace {

// The module is installed in BMF_MODULE_DIR (lib/ARCH/bmf-tool) beside the programs' bin
// folder (the build puts it so too), and found from the running program's own file rather than the library path,
// so that no other file of that name is ever loaded in its place.
std::string ModulePath() {
    constexpr std::string_view kBesideBin = "/../" BMF_MODULE_DIR "/libbmf_woff2.so";
    char program[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", program, sizeof program - 1);
    if (length <= 0) return std::string(kBesideBin.substr(1));
    std::string path(program, static_cast<std::size_t>(length));
    path.resize(path.rfind('/') == std::string::npos ? 0 : path.rfind('/'));
    return path + std::string(kBesideBin);
}

// RTLD_DEEPBIND lets the module give the library a standard error of its own (see
// woff2_shim.cpp); AddressSanitizer refuses it, so a sanitizer build hears the library.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BMF_ADDRESS_SANITIZER
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(BMF_ADDRESS_SANITIZER)
constexpr int kModuleFlags = 0;
#else
constexpr int kModuleFlags = RTLD_DEEPBIND;
#endif

TLazyLibrary& Woff2Module() {
    static const std::string path = ModulePath();
    static TLazyLibrary library(path.c_str(), kModuleFlags);
    return library;
}

using TCompress = int (*)(const std::uint8_t* font, std::size_t fontSize, std::uint8_t* out, std::size_t* size);

}  // namespace

TWoff2Compress CompressWoff2(std::span<const std::uint8_t> trueType) {
    TWoff2Compress result;
    if (const auto problem = Woff2Module().LoadProblem()) {
        result.Problem = "WOFF2 compression is not available: " + *problem;
        return result;
    }
    const auto compress = reinterpret_cast<TCompress>(Woff2Module().Function("bmf_woff2_compress"));
    if (compress == nullptr) {
        result.Problem = "WOFF2 compression is not available: libbmf_woff2.so has no bmf_woff2_compress";
        return result;
    }
    std::size_t size = 0;
    if (compress(trueType.data(), trueType.size(), nullptr, &size) == 0 || size == 0) {
        result.Problem = "the WOFF2 library could not compress the font";
        return result;
    }
    result.Bytes.resize(size);
    if (compress(trueType.data(), trueType.size(), result.Bytes.data(), &size) == 0 || size > result.Bytes.size()) {
        result.Bytes.clear();
        result.Problem = "the WOFF2 library refused the TrueType font it was given";
        return result;
    }
    result.Bytes.resize(size);
    return result;
}

}  // namespace bmf
