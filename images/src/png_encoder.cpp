#include "bmf/png_encoder.h"

#include <spng.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <new>
#include <optional>
#include <string>

#include "bmf/lazy_library.h"

namespace bmf {
namespace {

struct TContextFree {
    void operator()(spng_ctx* context) const { spng_ctx_free(context); }
};
using TEncoder = std::unique_ptr<spng_ctx, TContextFree>;

TPngEncode Failed(int code) { return {{}, std::string("cannot encode the PNG: ") + spng_strerror(code)}; }

struct TPngShape {
    int Width = 0;
    int Height = 0;
    std::uint8_t ColorType = SPNG_COLOR_TYPE_INDEXED;
    std::size_t RowBytes = 0;  // a row's bytes as the PNG holds them
    std::uint8_t BitDepth = 8;
    int Level = kPngCompressionLevel;
};

// zlib's window no larger than the rows and their filter bytes (at least 512 bytes), and a
// hash table to match: a small preview then neither allocates nor clears zlib's full
// 256 KiB, and a window larger than the data would find no match further back anyway.
void SizeTheWindow(spng_ctx* context, const TPngShape& shape) {
    const std::size_t data = (shape.RowBytes + 1) * static_cast<std::size_t>(shape.Height);
    int windowBits = 9;
    while (windowBits < 15 && (std::size_t{1} << windowBits) < data) ++windowBits;
    spng_set_option(context, SPNG_IMG_WINDOW_BITS, windowBits);
    spng_set_option(context, SPNG_IMG_MEM_LEVEL, std::min(8, windowBits - 6));
}

// An encoder into memory for a picture of that shape, 8 bits a sample, compressing at
// kPngCompressionLevel. libspng chooses the row filters: none for palette indices, for
// RGBA the filter whose bytes look smallest, row by row.
int Begin(const TEncoder& context, const TPngShape& shape) {
    if (!context) return SPNG_EMEM;
    spng_set_option(context.get(), SPNG_ENCODE_TO_BUFFER, 1);
    spng_set_option(context.get(), SPNG_IMG_COMPRESSION_LEVEL, shape.Level);
    SizeTheWindow(context.get(), shape);
    spng_ihdr header{};
    header.width = static_cast<std::uint32_t>(shape.Width);
    header.height = static_cast<std::uint32_t>(shape.Height);
    header.bit_depth = shape.BitDepth;
    header.color_type = shape.ColorType;
    return spng_set_ihdr(context.get(), &header);
}

// The rows, `stride` bytes apart from `pixels` on (a picture's rows may be padded), then
// the file.
TPngEncode Finish(const TEncoder& context, const TPngShape& shape, const std::uint8_t* pixels, std::size_t stride) {
    if (const int code = spng_encode_image(context.get(), nullptr, 0, SPNG_FMT_PNG,
                                           SPNG_ENCODE_PROGRESSIVE | SPNG_ENCODE_FINALIZE)) {
        return Failed(code);
    }
    int code = 0;
    for (std::uint32_t y = 0; y < static_cast<std::uint32_t>(shape.Height) && code == 0; ++y) {
        code = spng_encode_row(context.get(), pixels + y * stride, shape.RowBytes);
    }
    if (code != SPNG_EOI) return Failed(code == 0 ? SPNG_EINTERNAL : code);
    std::size_t length = 0;
    void* buffer = spng_get_png_buffer(context.get(), &length, &code);
    if (buffer == nullptr) return Failed(code);
    const auto* bytes = static_cast<const std::uint8_t*>(buffer);
    TPngEncode png;
    try {
        png.Bytes.assign(bytes, bytes + length);
    } catch (const std::bad_alloc&) {
        png.Problem = "cannot encode the PNG: not enough memory";
    }
    std::free(buffer);
    return png;
}

// Palette entries and, when any is not opaque, their alpha in a transparency chunk.
int SetPalette(spng_ctx* context, const std::vector<TRgba>& palette) {
    spng_plte plte{};
    spng_trns trns{};
    plte.n_entries = static_cast<std::uint32_t>(std::min<std::size_t>(palette.size(), 256));
    for (std::uint32_t n = 0; n < plte.n_entries; ++n) {
        const TRgba& c = palette[n];
        plte.entries[n] = {c.Red, c.Green, c.Blue, 255};
        trns.type3_alpha[n] = c.Alpha;
        if (c.Alpha != 255) trns.n_type3_entries = n + 1;
    }
    if (const int code = spng_set_plte(context, &plte)) return code;
    return trns.n_type3_entries > 0 ? spng_set_trns(context, &trns) : 0;
}

// The fewest bits a pixel (1, 2, 4 or 8) that hold every index of the image.
std::uint8_t IndexDepth(const TImage& image) {
    std::uint8_t highest = 0;
    for (const std::uint8_t index : image.Pixels) highest = std::max(highest, index);
    return highest < 2 ? 1 : highest < 4 ? 2 : highest < 16 ? 4 : 8;
}

// The image's indices packed `depth` bits a pixel, the leftmost pixel in the high bits,
// each row starting on a byte, as a PNG of that depth holds them.
// One row packed `Depth` bits a pixel: whole bytes from groups of 8 / Depth pixels, then
// the last, partial byte.
template <int Depth>
void PackRow(const std::uint8_t* source, int width, std::uint8_t* target) {
    constexpr int kPerByte = 8 / Depth;
    int x = 0;
    for (; x + kPerByte <= width; x += kPerByte) {
        unsigned byte = 0;
        for (int k = 0; k < kPerByte; ++k) byte = (byte << Depth) | source[x + k];
        *target++ = static_cast<std::uint8_t>(byte);
    }
    if (x < width) {
        unsigned byte = 0;
        for (int k = 0; k < kPerByte; ++k) byte = (byte << Depth) | (x + k < width ? source[x + k] : 0u);
        *target = static_cast<std::uint8_t>(byte);
    }
}

std::vector<std::uint8_t> PackIndices(const TImage& image, std::uint8_t depth, std::size_t rowBytes) {
    std::vector<std::uint8_t> packed(rowBytes * static_cast<std::size_t>(image.Height));
    const auto pack = depth == 1 ? PackRow<1> : depth == 2 ? PackRow<2> : PackRow<4>;
    for (int y = 0; y < image.Height; ++y) {
        pack(image.At(0, y), image.Width, packed.data() + rowBytes * static_cast<std::size_t>(y));
    }
    return packed;
}

// Loads libspng for the first PNG written; the reason when it cannot be.
std::optional<TPngEncode> MissingLibrary() {
    if (const auto missing = Spng().LoadProblem()) return TPngEncode{{}, "cannot encode the PNG: " + *missing};
    return std::nullopt;
}

}  // namespace

TPngEncode EncodePng(const TIndexedPicture& picture) {
    if (auto missing = MissingLibrary()) return std::move(*missing);
    const TPngShape shape{picture.Width, picture.Height, SPNG_COLOR_TYPE_INDEXED,
                          static_cast<std::size_t>(picture.Width)};
    const TEncoder context(spng_ctx_new(SPNG_CTX_ENCODER));
    if (const int code = Begin(context, shape)) return Failed(code);
    std::vector<TRgba> palette;
    palette.reserve(picture.Palette.size());
    for (const TPictureColor color : picture.Palette) {
        palette.push_back({static_cast<std::uint8_t>(color), static_cast<std::uint8_t>(color >> 8),
                           static_cast<std::uint8_t>(color >> 16), 255});
    }
    if (const int code = SetPalette(context.get(), palette)) return Failed(code);
    return Finish(context, shape, picture.Pixels.data(), picture.Stride);
}

TPngEncode EncodePng(const TImage& image, std::uint32_t pixelsPerMetre) {
    if (auto missing = MissingLibrary()) return std::move(*missing);
    const bool indexed = image.Kind == TImageKind::Indexed;
    TPngShape shape{image.Width, image.Height,
                    indexed ? std::uint8_t{SPNG_COLOR_TYPE_INDEXED} : std::uint8_t{SPNG_COLOR_TYPE_TRUECOLOR_ALPHA},
                    static_cast<std::size_t>(image.Width) * image.PixelSize()};
    std::vector<std::uint8_t> packed;
    if (indexed) {
        // Indexed images are sheets: as few bits a pixel as their indices need.
        shape.BitDepth = IndexDepth(image);
        shape.Level = kSheetCompressionLevel;
        if (shape.BitDepth < 8) {
            shape.RowBytes = (static_cast<std::size_t>(image.Width) * shape.BitDepth + 7) / 8;
            packed = PackIndices(image, shape.BitDepth, shape.RowBytes);
        }
    }
    const TEncoder context(spng_ctx_new(SPNG_CTX_ENCODER));
    if (const int code = Begin(context, shape)) return Failed(code);
    if (indexed) {
        // A palette may hold no more entries than the depth can index.
        std::vector<TRgba> palette = image.Palette;
        palette.resize(std::min(palette.size(), std::size_t{1} << shape.BitDepth));
        if (const int code = SetPalette(context.get(), palette)) return Failed(code);
    }
    if (pixelsPerMetre != 0) {
        spng_phys phys{pixelsPerMetre, pixelsPerMetre, 1};  // unit 1: the metre
        if (const int code = spng_set_phys(context.get(), &phys)) return Failed(code);
    }
    return Finish(context, shape, packed.empty() ? image.Pixels.data() : packed.data(), shape.RowBytes);
}

}  // namespace bmf
