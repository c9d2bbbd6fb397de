#include "gzip_input.h"

#include <zlib.h>

#include <algorithm>

#include "zlib_library.h"

namespace bmf {
namespace {

// The output grows by this much at a time, never past the limit and one byte.
constexpr std::size_t kChunk = 256 * 1024;

bool EndsWithGz(std::string_view path) {
    if (path.size() < 3) return false;
    const std::string_view end = path.substr(path.size() - 3);
    return end[0] == '.' && (end[1] == 'g' || end[1] == 'G') && (end[2] == 'z' || end[2] == 'Z');
}

}  // namespace

bool IsGzip(std::span<const std::uint8_t> bytes) { return bytes.size() >= 2 && bytes[0] == 0x1F && bytes[1] == 0x8B; }

std::string_view WithoutGzipSuffix(std::string_view path) {
    return EndsWithGz(path) ? path.substr(0, path.size() - 3) : path;
}

TGunzip Gunzip(std::span<const std::uint8_t> bytes, std::size_t maxBytes) {
    TGunzip result;
    if (const auto missing = Zlib().LoadProblem()) {
        result.Problem = "a gzip-compressed file cannot be unpacked: " + *missing;
        return result;
    }
    z_stream stream{};
    // 16 + 15: a gzip wrapper, the largest window.
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) {
        result.Problem = "a gzip-compressed file cannot be unpacked: zlib cannot start";
        return result;
    }
    stream.next_in = const_cast<Bytef*>(bytes.data());
    stream.avail_in = static_cast<uInt>(std::min<std::size_t>(bytes.size(), UINT32_MAX));
    std::size_t inputLeft = bytes.size() - stream.avail_in;
    std::size_t size = 0;
    for (;;) {
        if (stream.avail_out == 0) {
            if (size > maxBytes) {
                result.TooLarge = true;
                break;
            }
            const std::size_t room = std::min(kChunk, maxBytes + 1 - size);
            result.Bytes.resize(size + room);
            stream.next_out = result.Bytes.data() + size;
            stream.avail_out = static_cast<uInt>(room);
        }
        if (stream.avail_in == 0 && inputLeft > 0) {
            const std::size_t more = std::min<std::size_t>(inputLeft, UINT32_MAX);
            stream.avail_in = static_cast<uInt>(more);
            inputLeft -= more;
        }
        const uInt before = stream.avail_out;
        const int status = inflate(&stream, Z_NO_FLUSH);
        size += before - stream.avail_out;
        if (status == Z_STREAM_END) {
            // Another member may follow, as `cat a.gz b.gz` makes; padding of zeros ends it.
            if (stream.avail_in + inputLeft == 0 || stream.next_in[0] != 0x1F) break;
            if (inflateReset(&stream) != Z_OK) {
                result.Problem = "the gzip data cannot be unpacked";
                break;
            }
            continue;
        }
        if (status == Z_BUF_ERROR && stream.avail_in == 0 && inputLeft == 0) {
            result.Problem = "the gzip data is cut short";
            break;
        }
        if (status != Z_OK && status != Z_BUF_ERROR) {
            result.Problem =
                "the gzip data is damaged" + std::string(stream.msg ? std::string(" (") + stream.msg + ")" : "");
            break;
        }
    }
    inflateEnd(&stream);
    if (size > maxBytes) result.TooLarge = true;
    result.Bytes.resize(std::min(size, maxBytes));
    if (!result.Ok()) result.Bytes.clear();
    return result;
}

}  // namespace bmf
