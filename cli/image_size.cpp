#include "bmf/cli/image_size.h"

#include <algorithm>
#include <charconv>

namespace bmf {
namespace {

// A side as decimal digits only: no sign and no spaces. Nine digits at most, so that the
// value and the product of two always fit in 64 bits.
std::optional<std::int64_t> ParseSide(std::string_view text) {
    const bool digits = std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (text.empty() || text.size() > 9 || !digits) return std::nullopt;
    std::int64_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

}  // namespace

bool SizeWithinLimits(std::int64_t width, std::int64_t height) {
    return width >= 1 && height >= 1 && width <= kMaxImageSide && height <= kMaxImageSide &&
           width * height <= kMaxImagePixels;
}

std::optional<TImageSize> ParseImageSize(std::string_view text) {
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos) return std::nullopt;
    const auto width = ParseSide(text.substr(0, x));
    const auto height = ParseSide(text.substr(x + 1));
    if (!width || !height || !SizeWithinLimits(*width, *height)) return std::nullopt;
    return TImageSize{static_cast<int>(*width), static_cast<int>(*height)};
}

}  // namespace bmf
