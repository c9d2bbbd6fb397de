// Shared libraries loaded the first time they are needed. bmf-tool starts for every file a
// pipeline converts, and most runs need neither libspng (PNG files, with the zlib it loads)
// nor FreeType (outline fonts): loading them at start-up, with what they load in turn, took
// more time than a BDF conversion's own work. So no program links them; each function of
// theirs that we call is defined in a *_functions.cpp file beside its user, with the
// declaration of the library's header, and forwards to the real one (BMF_LAZY_FUNCTION).
// The Debian packages depend on the libraries by hand, since their binaries do not name them.
#pragma once

#include <mutex>
#include <optional>
#include <string>

namespace bmf {

class TLazyLibrary {
public:
    // `soname`: the library's file name with its ABI version, as the dynamic linker finds it.
    // `flags`: dlopen's beyond RTLD_NOW | RTLD_LOCAL.
    explicit TLazyLibrary(const char* soname, int flags = 0) : Soname_(soname), Flags_(flags) {}

    // Loads the library unless it is loaded; the reason when it cannot be
    // ("libspng.so.0 cannot be loaded: ...").
    std::optional<std::string> LoadProblem();
    // The library's function of that name; nullptr when the library or the function is missing.
    void* Function(const char* name);

private:
    const char* Soname_;
    int Flags_;
    std::once_flag Once_;
    void* Handle_ = nullptr;
    std::string Problem_;
};

TLazyLibrary& Spng();

}  // namespace bmf

// Defines `name`, declared by the library's header as `result name params`, to call the
// library's own on each call, or to give `failure` (a value the callers take as an error)
// when it is not there. `args` names the parameters in order.
// The stand-in is hidden: a program exports a function it defines whenever a library it
// links names it, so Qt's and fontconfig's own FreeType calls would bind to ours, load
// the library a second way and fail with our `failure` where theirs cannot. FreeType's
// header declares its functions with default visibility; freetype_functions.cpp turns
// that off for its stand-ins.
#define BMF_LAZY_VISIBILITY __attribute__((visibility("hidden")))
// NOLINTBEGIN(bugprone-macro-parentheses): the type and the two lists cannot be parenthesised
#define BMF_LAZY_FUNCTION(library, failure, result, name, params, args)                         \
    extern "C" BMF_LAZY_VISIBILITY result name params {                                         \
        static const auto real = reinterpret_cast<result(*) params>((library).Function(#name)); \
        if (real == nullptr) return failure;                                                    \
        return real args;                                                                       \
    }
// NOLINTEND(bugprone-macro-parentheses)
