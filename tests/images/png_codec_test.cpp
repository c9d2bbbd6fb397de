// PNG files to pixels: every colour type as the importers see it (indexed or RGBA), and the
// files refused before their pixels are allocated or because they are cut or damaged.
#include "bmf/png_codec.h"

#include <gtest/gtest.h>
#include <spng.h>
#include <zlib.h>

#include "support/sheet_art.h"

namespace bmf::test {
namespace {

// A PNG of any layout libspng writes: `rows` are the PNG's own packed rows.
std::vector<std::uint8_t> RawPng(std::uint32_t width, std::uint32_t height, std::uint8_t depth, std::uint8_t type,
                                 const std::vector<std::uint8_t>& rows, const std::vector<TRgba>& palette = {}) {
    spng_ctx* context = spng_ctx_new(SPNG_CTX_ENCODER);
    spng_set_option(context, SPNG_ENCODE_TO_BUFFER, 1);
    spng_ihdr header{width, height, depth, type, 0, 0, 0};
    spng_set_ihdr(context, &header);
    if (!palette.empty()) {
        spng_plte plte{};
        spng_trns trns{};
        plte.n_entries = static_cast<std::uint32_t>(palette.size());
        for (std::size_t n = 0; n < palette.size(); ++n) {
            plte.entries[n] = {palette[n].Red, palette[n].Green, palette[n].Blue, 255};
            trns.type3_alpha[n] = palette[n].Alpha;
        }
        trns.n_type3_entries = plte.n_entries;
        spng_set_plte(context, &plte);
        spng_set_trns(context, &trns);
    }
    EXPECT_EQ(spng_encode_image(context, rows.data(), rows.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE), 0);
    std::size_t length = 0;
    int error = 0;
    auto* buffer = static_cast<std::uint8_t*>(spng_get_png_buffer(context, &length, &error));
    std::vector<std::uint8_t> png(buffer, buffer + length);
    std::free(buffer);
    spng_ctx_free(context);
    return png;
}

TEST(PngCodec, RgbaAndIndexedImagesRoundTrip) {
    for (const TImage& image : {RgbaArt({".#rt", "hgb."}),
                                IndexedArt({"0123", "3210"}, {{1, 2, 3}, {4, 5, 6, 0}, {7, 8, 9, 128}, {255, 0, 0}})}) {
        const TPngEncode png = EncodePng(image);
        ASSERT_TRUE(png.Ok()) << png.Problem;
        const TPngDecode decoded = DecodePng(png.Bytes);
        ASSERT_TRUE(decoded.Image) << decoded.Error;
        EXPECT_EQ(decoded.Image->Kind, image.Kind);
        EXPECT_EQ(decoded.Image->Width, 4);
        EXPECT_EQ(decoded.Image->Pixels, image.Pixels);
        EXPECT_EQ(decoded.Image->Palette, image.Palette);
    }
}

// Indices packed 1, 2 or 4 to a byte come out one a byte, the leftmost from the high bits.
TEST(PngCodec, PackedIndicesAreSpreadOut) {
    const std::vector<TRgba> palette(16, TRgba{});
    const struct {
        std::uint8_t Depth;
        std::vector<std::uint8_t> Rows;  // 5 pixels a row, 2 rows
        std::vector<std::uint8_t> Pixels;
    } cases[] = {
        {1, {0b10110000, 0b01001000}, {1, 0, 1, 1, 0, 0, 1, 0, 0, 1}},
        {2, {0b11100100, 0b10000000, 0b00011011, 0b01000000}, {3, 2, 1, 0, 2, 0, 1, 2, 3, 1}},
        {4, {0xF1, 0x23, 0x40, 0x0A, 0xBC, 0xD0}, {15, 1, 2, 3, 4, 0, 10, 11, 12, 13}},
    };
    for (const auto& c : cases) {
        const TPngDecode decoded =
            DecodePng(RawPng(5, 2, c.Depth, SPNG_COLOR_TYPE_INDEXED, c.Rows,
                             std::vector<TRgba>(palette.begin(), palette.begin() + (1 << c.Depth))));
        ASSERT_TRUE(decoded.Image) << decoded.Error;
        EXPECT_EQ(decoded.Image->Pixels, c.Pixels) << "depth " << int(c.Depth);
    }
}

// Grey and 16-bit colour (its samples given in the host's order) become 8-bit RGBA.
TEST(PngCodec, OtherColourTypesBecomeRgba) {
    const TPngDecode grey = DecodePng(RawPng(2, 1, 8, SPNG_COLOR_TYPE_GRAYSCALE, {0x10, 0xF0}));
    ASSERT_TRUE(grey.Image) << grey.Error;
    EXPECT_EQ(grey.Image->Kind, TImageKind::Rgba);
    EXPECT_EQ(grey.Image->Pixels, (std::vector<std::uint8_t>{0x10, 0x10, 0x10, 255, 0xF0, 0xF0, 0xF0, 255}));
    const TPngDecode deep =
        DecodePng(RawPng(1, 1, 16, SPNG_COLOR_TYPE_TRUECOLOR, {0xFF, 0xFF, 0x00, 0x80, 0x00, 0x00}));
    ASSERT_TRUE(deep.Image) << deep.Error;
    EXPECT_EQ(deep.Image->Pixels, (std::vector<std::uint8_t>{255, 128, 0, 255}));
}

// The IHDR chunk rewritten to another size, its CRC made good: the pixel data no longer
// matches, but the size is refused before it is looked at.
std::vector<std::uint8_t> Resized(std::vector<std::uint8_t> png, std::uint32_t width, std::uint32_t height) {
    for (int n = 0; n < 4; ++n) {
        png[16 + n] = static_cast<std::uint8_t>(width >> (24 - 8 * n));
        png[20 + n] = static_cast<std::uint8_t>(height >> (24 - 8 * n));
    }
    const uLong crc = crc32(crc32(0, nullptr, 0), png.data() + 12, 17);
    for (int n = 0; n < 4; ++n) png[29 + n] = static_cast<std::uint8_t>(crc >> (24 - 8 * n));
    return png;
}

TEST(PngCodec, RefusesWhatItCannotRead) {
    const std::vector<std::uint8_t> good = EncodePng(RgbaArt({".#r.", "hgb.", "####"})).Bytes;
    std::vector<std::uint8_t> cut(good.begin(), good.end() - 20);
    std::vector<std::uint8_t> damaged = good;
    damaged[damaged.size() - 20] ^= 0x55;  // inside the image data, whose CRC no longer matches
    const std::vector<std::uint8_t> text = {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'};
    const struct {
        const char* Name;
        std::vector<std::uint8_t> Bytes;
        std::string Error;
    } cases[] = {
        {"NotAPng", text, "not a PNG file"},
        {"Cut", cut, "the PNG is cut short"},
        {"Damaged", damaged, "the PNG is damaged"},
        {"TooWide", Resized(good, 16385, 1), "the PNG is 16385x1, more than the 16384 pixels a side an import decodes"},
        {"TooManyBytes", Resized(good, 16384, 8193),
         "the PNG is 16384x8193, 512 MiB of pixels, more than the 256 MiB an import decodes"},
    };
    for (const auto& c : cases) {
        const TPngDecode decoded = DecodePng(c.Bytes);
        EXPECT_FALSE(decoded.Image) << c.Name;
        EXPECT_EQ(decoded.Error.substr(0, c.Error.size()), c.Error) << c.Name << ": " << decoded.Error;
    }
}

// The last chunk is IEND: 12 bytes with its checksum. A file cut anywhere inside them is
// cut, while bytes after a whole IEND are left alone.
TEST(PngCodec, AFileCutInsideIendIsCut) {
    const std::vector<std::uint8_t> good = EncodePng(RgbaArt({".#", "#."})).Bytes;
    for (std::size_t missing = 1; missing <= 12; ++missing) {
        const std::vector<std::uint8_t> cut(good.begin(), good.end() - static_cast<std::ptrdiff_t>(missing));
        EXPECT_EQ(DecodePng(cut).Error, "the PNG is cut short") << missing << " bytes missing";
    }
    std::vector<std::uint8_t> trailing = good;
    trailing.insert(trailing.end(), {'x', 'y'});
    EXPECT_TRUE(DecodePng(trailing).Image) << DecodePng(trailing).Error;
}

// A chunk past the limit is named as what it is, with the limit.
TEST(PngCodec, AHugeTextChunkIsNamed) {
    std::vector<std::uint8_t> png = EncodePng(RgbaArt({".#"})).Bytes;
    const std::uint32_t length = 70 * 1024 * 1024;
    std::vector<std::uint8_t> chunk = {static_cast<std::uint8_t>(length >> 24),
                                       static_cast<std::uint8_t>(length >> 16),
                                       static_cast<std::uint8_t>(length >> 8),
                                       static_cast<std::uint8_t>(length),
                                       't',
                                       'E',
                                       'X',
                                       't'};
    const std::string keyword("Comment", 8);  // with its NUL
    chunk.insert(chunk.end(), keyword.begin(), keyword.end());
    chunk.resize(chunk.size() + length - keyword.size(), 'a');
    const uLong crc = crc32(crc32(0, nullptr, 0), chunk.data() + 4, static_cast<uInt>(length + 4));
    for (int n = 0; n < 4; ++n) chunk.push_back(static_cast<std::uint8_t>(crc >> (24 - 8 * n)));
    png.insert(png.begin() + 33, chunk.begin(), chunk.end());  // after the signature and IHDR
    EXPECT_EQ(DecodePng(png).Error, "a text or metadata chunk larger than 64 MiB");
}

// Several pictures of one import share the limit: each is refused from its header when it
// needs more than the ones before left.
TEST(PngCodec, ALimitSmallerThanThePictureRefusesIt) {
    const std::vector<std::uint8_t> png = EncodePng(RgbaArt({".#", "#."})).Bytes;
    EXPECT_TRUE(DecodePng(png, 16).Image);
    EXPECT_EQ(DecodePng(png, 15).Error,
              "the PNG is 2x2, 0 MiB of pixels, more than the 0 MiB left of the 256 MiB an import decodes in all");
}

}  // namespace
}  // namespace bmf::test
