#include "bmf/png_codec.h"

#include <spng.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>
#include <memory>
#include <new>
#include <string>

#include "bmf/lazy_library.h"

namespace bmf {
namespace {

// Lets the unique_ptr free the context on every way out of DecodePng, early returns and exceptions
// included.
struct TContextFree {
    void operator()(spng_ctx* context) const { spng_ctx_free(context); }
};
using TContext = std::unique_ptr<spng_ctx, TContextFree>;

// The largest chunk a sheet needs is its image data, which stays under the pixels' limit;
// the rest (text, profiles) is refused past this, so a file cannot make the decoder hoard.
constexpr std::size_t kMaxChunkBytes = 64 * 1024 * 1024;

std::string Reason(int error) {
    switch (error) {
        case SPNG_ECHUNK_LIMITS:
            return "a text or metadata chunk larger than " + std::to_string(kMaxChunkBytes / (1024 * 1024)) + " MiB";
        case SPNG_ESIGNATURE: return "not a PNG file";
        case SPNG_IO_EOF:
        case SPNG_EOF:
        case SPNG_EIDAT_TOO_SHORT: return "the PNG is cut short";
        case SPNG_ECHUNK_CRC:
        case SPNG_EIDAT_STREAM:
        case SPNG_EZLIB: return std::string("the PNG is damaged: ") + spng_strerror(error);
        case SPNG_EMEM: return "not enough memory for the PNG";
        default: return std::string("the PNG cannot be read: ") + spng_strerror(error);
    }
}

TPngDecode Failed(std::string reason) { return {std::nullopt, std::move(reason)}; }

// Spreads rows of 1, 2 or 4 bits a pixel (the leftmost pixel in the high bits) to a byte each.
void Unpack(const std::vector<std::uint8_t>& packed, int depth, TImage& image) {
    const std::size_t width = static_cast<std::size_t>(image.Width);
    const std::size_t rowBytes = (width * static_cast<std::size_t>(depth) + 7) / 8;
    const unsigned mask = (1u << depth) - 1;
    const std::size_t perByte = static_cast<std::size_t>(8 / depth);
    // Each byte's pixels from a table: a large sheet of one bit a pixel spreads quickly.
    std::array<std::array<std::uint8_t, 8>, 256> spread{};
    for (unsigned byte = 0; byte < 256; ++byte) {
        for (std::size_t k = 0; k < perByte; ++k) {
            spread[byte][k] = static_cast<std::uint8_t>((byte >> (8 - depth * static_cast<int>(k + 1))) & mask);
        }
    }
    const std::size_t whole = width / perByte;
    const std::size_t rest = width % perByte;
    for (std::size_t y = 0; y < static_cast<std::size_t>(image.Height); ++y) {
        const std::uint8_t* row = packed.data() + y * rowBytes;
        std::uint8_t* out = image.Pixels.data() + y * width;
        for (std::size_t b = 0; b < whole; ++b, out += perByte) std::memcpy(out, spread[row[b]].data(), perByte);
        if (rest > 0) std::memcpy(out, spread[row[whole]].data(), rest);
    }
}

// Whether the chunks after the signature run, each whole, up to an IEND chunk with its
// checksum. libspng stops reading at IEND's type, so a file cut inside that chunk's last
// bytes would pass it.
bool EndsWithWholeIend(std::span<const std::uint8_t> bytes) {
    std::size_t at = 8;
    while (bytes.size() - at >= 12) {
        const std::uint32_t length = static_cast<std::uint32_t>(bytes[at]) << 24 |
                                     static_cast<std::uint32_t>(bytes[at + 1]) << 16 |
                                     static_cast<std::uint32_t>(bytes[at + 2]) << 8 | bytes[at + 3];
        if (length > bytes.size() - at - 12) return false;
        if (std::equal(bytes.begin() + static_cast<std::ptrdiff_t>(at + 4),
                       bytes.begin() + static_cast<std::ptrdiff_t>(at + 8), "IEND")) {
            return true;
        }
        at += 12 + std::size_t{length};
    }
    return false;
}

TPngDecode Decode(spng_ctx* context, std::span<const std::uint8_t> bytes, std::size_t maxPixelBytes) {
    spng_ihdr header{};
    if (const int error = spng_get_ihdr(context, &header)) return Failed(Reason(error));
    TImage image;
    image.Width = static_cast<int>(header.width);
    image.Height = static_cast<int>(header.height);
    const bool indexed = header.color_type == SPNG_COLOR_TYPE_INDEXED;
    image.Kind = indexed ? TImageKind::Indexed : TImageKind::Rgba;
    const std::size_t size = static_cast<std::size_t>(header.width) * header.height * image.PixelSize();
    if (header.width > kMaxDecodedSide || header.height > kMaxDecodedSide) {
        return Failed("the PNG is " + std::to_string(header.width) + "x" + std::to_string(header.height) +
                      ", more than the " + std::to_string(kMaxDecodedSide) + " pixels a side an import decodes");
    }
    if (size > std::min(maxPixelBytes, kMaxDecodedBytes)) {
        const std::string what = "the PNG is " + std::to_string(header.width) + "x" + std::to_string(header.height) +
                                 ", " + std::to_string(size / (1024 * 1024)) + " MiB of pixels, more than the ";
        const std::string limit = std::to_string(kMaxDecodedBytes / (1024 * 1024)) + " MiB an import decodes";
        if (size <= kMaxDecodedBytes) {
            return Failed(what + std::to_string(maxPixelBytes / (1024 * 1024)) + " MiB left of the " + limit +
                          " in all");
        }
        return Failed(what + limit);
    }
    if (indexed) {
        spng_plte plte{};
        if (const int error = spng_get_plte(context, &plte)) return Failed(Reason(error));
        spng_trns trns{};
        const bool transparency = spng_get_trns(context, &trns) == 0;
        for (std::uint32_t n = 0; n < plte.n_entries; ++n) {
            const spng_plte_entry& e = plte.entries[n];
            const std::uint8_t alpha = transparency && n < trns.n_type3_entries ? trns.type3_alpha[n] : 255;
            image.Palette.push_back({e.red, e.green, e.blue, alpha});
        }
    }
    const int format = indexed ? SPNG_FMT_PNG : SPNG_FMT_RGBA8;
    std::size_t decodedSize = 0;
    if (const int error = spng_decoded_image_size(context, format, &decodedSize)) return Failed(Reason(error));
    image.Pixels.resize(size);
    if (indexed && header.bit_depth < 8) {
        std::vector<std::uint8_t> packed(decodedSize);
        if (const int error = spng_decode_image(context, packed.data(), packed.size(), format, 0)) {
            return Failed(Reason(error));
        }
        Unpack(packed, header.bit_depth, image);
    } else {
        if (decodedSize != size) return Failed("the PNG cannot be read: unexpected decoded size");
        const int flags = indexed ? 0 : SPNG_DECODE_TRNS;
        if (const int error = spng_decode_image(context, image.Pixels.data(), size, format, flags)) {
            return Failed(Reason(error));
        }
    }
    // The image data can be whole before the file is: reading on to IEND finds a file cut
    // after it, or a damaged checksum at its end.
    if (const int error = spng_decode_chunks(context)) return Failed(Reason(error));
    if (!EndsWithWholeIend(bytes)) return Failed("the PNG is cut short");
    return {std::move(image), {}};
}

}  // namespace

TPngDecode DecodePng(std::span<const std::uint8_t> bytes, std::size_t maxPixelBytes) {
    // Checked here, so that a short file of anything else is not called a cut PNG.
    static constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.size() < sizeof kSignature || !std::equal(std::begin(kSignature), std::end(kSignature), bytes.begin())) {
        return Failed("not a PNG file");
    }
    if (const auto missing = Spng().LoadProblem()) return Failed(*missing);
    const TContext context(spng_ctx_new(0));
    if (!context) return Failed("not enough memory for the PNG");
    spng_set_chunk_limits(context.get(), kMaxChunkBytes, kMaxChunkBytes);
    if (const int error = spng_set_png_buffer(context.get(), bytes.data(), bytes.size())) return Failed(Reason(error));
    try {
        return Decode(context.get(), bytes, maxPixelBytes);
    } catch (const std::bad_alloc&) {
        return Failed("not enough memory for the PNG");
    }
}

}  // namespace bmf
