/*
 * Loads a shared library on the first request and keeps the outcome, a handle or a reason, which
 * every later lookup goes through.
 */
#include "bmf/lazy_library.h"

#include <dlfcn.h>

namespace bmf {

std::optional<std::string> TLazyLibrary::LoadProblem() {
    // A failed load also counts as done, so it is never retried.
    std::call_once(Once_, [this] {
        // RTLD_LOCAL: the library's symbols do not become candidates for any later lookup.
        Handle_ = ::dlopen(Soname_, RTLD_NOW | RTLD_LOCAL | Flags_);
        if (Handle_ == nullptr) {
            const char* reason = ::dlerror();
            Problem_ = std::string(Soname_) + " cannot be loaded: " + (reason != nullptr ? reason : "unknown reason");
        }
    });
    // Read without a lock: call_once makes other threads wait until both fields are written.
    if (Handle_ == nullptr) return Problem_;
    return std::nullopt;
}

void* TLazyLibrary::Function(const char* name) {
    if (LoadProblem()) return nullptr;
    return ::dlsym(Handle_, name);
}

TLazyLibrary& Spng() {
    static TLazyLibrary library("libspng.so.0");
    return library;
}

}  // namespace bmf
