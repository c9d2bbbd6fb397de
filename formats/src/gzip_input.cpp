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

namespace {

// Unpacks every member, handing each piece of output to `take`, which returns false to stop;
// empty when the data was whole, otherwise why it was not ("stopped" when `take` stopped it).
template <typename TTake>
std::string Inflate(std::span<const std::uint8_t> bytes, TTake take) {
    z_stream stream{};
    // 16 + 15: a gzip wrapper, the largest window.
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK)
        return "a gzip-compressed file cannot be unpacked: zlib cannot start";
    std::vector<std::uint8_t> chunk(kChunk);
    stream.next_in = const_cast<Bytef*>(bytes.data());
    stream.avail_in = static_cast<uInt>(std::min<std::size_t>(bytes.size(), UINT32_MAX));
    std::size_t inputLeft = bytes.size() - stream.avail_in;
    std::string problem;
    for (;;) {
        if (stream.avail_in == 0 && inputLeft > 0) {
            const std::size_t more = std::min<std::size_t>(inputLeft, UINT32_MAX);
            stream.avail_in = static_cast<uInt>(more);
            inputLeft -= more;
        }
        stream.next_out = chunk.data();
        stream.avail_out = static_cast<uInt>(chunk.size());
        const int status = inflate(&stream, Z_NO_FLUSH);
        const std::size_t made = chunk.size() - stream.avail_out;
        if (made > 0 && !take(std::span<const std::uint8_t>(chunk.data(), made))) {
            problem = "stopped";
            break;
        }
        if (status == Z_STREAM_END) {
            // Another member may follow, as `cat a.gz b.gz` makes; padding of zeros ends it.
            if (stream.avail_in + inputLeft == 0 || stream.next_in[0] != 0x1F) break;
            if (inflateReset(&stream) != Z_OK) {
                problem = "the gzip data cannot be unpacked";
                break;
            }
            continue;
        }
        if (status == Z_BUF_ERROR && made == 0) {
            problem = "the gzip data is cut short";
            break;
        }
        if (status != Z_OK && status != Z_BUF_ERROR) {
            problem = "the gzip data is damaged" + (stream.msg ? " (" + std::string(stream.msg) + ")" : std::string());
            break;
        }
    }
    inflateEnd(&stream);
    return problem;
}

}  // namespace

// Twice: once to count, with nothing kept, so that a file over the limit is refused without
// the memory it would fill; then into a buffer of the size counted.
TGunzip Gunzip(std::span<const std::uint8_t> bytes, std::size_t maxBytes) {
    TGunzip result;
    if (const auto missing = Zlib().LoadProblem()) {
        result.Problem = "a gzip-compressed file cannot be unpacked: " + *missing;
        return result;
    }
    std::size_t size = 0;
    std::string problem = Inflate(bytes, [&](std::span<const std::uint8_t> piece) {
        size += piece.size();
        return size <= maxBytes;
    });
    if (problem == "stopped") {
        result.TooLarge = true;
        return result;
    }
    if (!problem.empty()) {
        result.Problem = std::move(problem);
        return result;
    }
    result.Bytes.reserve(size);
    Inflate(bytes, [&](std::span<const std::uint8_t> piece) {
        result.Bytes.insert(result.Bytes.end(), piece.begin(), piece.end());
        return result.Bytes.size() <= size;
    });
    return result;
}

}  // namespace bmf
