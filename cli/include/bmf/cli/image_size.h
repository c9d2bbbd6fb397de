// Picture sizes for render: parsing "WxH" and the limits that keep a render from
// allocating gigabytes.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace bmf {

struct TImageSize {
    int Width = 0;
    int Height = 0;
    friend bool operator==(const TImageSize&, const TImageSize&) = default;
};

// A side may be 1..32767 pixels and the whole picture at most 2^27 pixels (512 MiB of
// 32-bit pixels); beyond that a render is refused rather than attempted.
inline constexpr std::int64_t kMaxImageSide = 32767;
inline constexpr std::int64_t kMaxImagePixels = std::int64_t{1} << 27;

bool SizeWithinLimits(std::int64_t width, std::int64_t height);

// "640x480" (decimal digits only, 'x' or 'X' between) within the limits; nothing otherwise.
std::optional<TImageSize> ParseImageSize(std::string_view text);

}  // namespace bmf
