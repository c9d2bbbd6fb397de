#include "bmf/error_text.h"

#include <cstring>

namespace bmf {
namespace {

// strerror_r comes in two flavours: GNU's returns the text, POSIX's fills the buffer.
[[maybe_unused]] const char* PickText(const char* text, const char*) { return text; }
[[maybe_unused]] const char* PickText(int result, const char* buffer) { return result == 0 ? buffer : nullptr; }

bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }

}  // namespace

std::string ErrnoText(int error) {
    char buffer[128] = {};
    const char* found = PickText(::strerror_r(error, buffer, sizeof buffer), buffer);
    std::string text = found != nullptr ? found : "error " + std::to_string(error);
    if (text.size() >= 2 && IsUpper(text[0]) && !IsUpper(text[1])) text[0] = static_cast<char>(text[0] - 'A' + 'a');
    return text;
}

}  // namespace bmf
