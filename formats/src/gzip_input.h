// Files as systems ship them, gzip-compressed (font.pcf.gz, Lat15-Terminus16.psf.gz): told
// by their signature and unpacked whole before a row's reader sees them. zlib is loaded when
// the first such file is read (zlib_functions.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace bmf {

// The two bytes every gzip member starts with.
bool IsGzip(std::span<const std::uint8_t> bytes);

// The name without a last ".gz" (any case): the name whose extension says the format.
std::string_view WithoutGzipSuffix(std::string_view path);

struct TGunzip {
    std::vector<std::uint8_t> Bytes;  // every member's data, one after the other
    bool TooLarge = false;            // more than the limit: unpacking stopped there
    std::string Problem;              // empty when Bytes is the whole of it

    bool Ok() const { return !TooLarge && Problem.empty(); }
};

// Unpacks the members of a gzip file. They are counted first, with nothing kept, and a
// count past `maxBytes` stops there: a small file of a huge content never fills memory.
TGunzip Gunzip(std::span<const std::uint8_t> bytes, std::size_t maxBytes);

}  // namespace bmf
