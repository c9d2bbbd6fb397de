// Event handlers run inside Qt's event loop, which an exception must not cross: an
// allocation failure there would end the program. Each handler body runs through this.
#pragma once

#include <new>

namespace bmf {

// Runs `body`; when it fails to allocate, ends it there and runs `failed` instead (which
// itself may not throw further: a second failure is dropped).
template <typename TBody, typename TFailed>
void RunGuarded(TBody&& body, TFailed&& failed) {
    try {
        body();
    } catch (const std::bad_alloc&) {
        try {
            failed();
        } catch (const std::bad_alloc&) {
        }
    }
}

}  // namespace bmf
