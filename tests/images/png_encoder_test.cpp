// What the encoders write, read back by another decoder (Qt's, on libpng): the same pixels,
// colours and resolution.
#include "bmf/png_encoder.h"

#include <gtest/gtest.h>

#include <QImage>
#include <cstring>
#include <random>

#include "support/case_name.h"

namespace bmf {
namespace {

QImage Decoded(const std::vector<std::uint8_t>& png) {
    return QImage::fromData(png.data(), static_cast<int>(png.size()), "PNG");
}

TEST(EncodePng, APalettePictureReadsBackWithItsColours) {
    // Three pixels a row: the stride's padding must not reach the file.
    TIndexedPicture picture{3, 2, 4, {0, 1, 2, 9, 2, 1, 0, 9}, {0x000000, 0x0000FF, 0x00FF80}};
    const TPngEncode png = EncodePng(picture);
    ASSERT_TRUE(png.Ok());
    EXPECT_EQ(png.Bytes[25], 3);  // colour type: a palette
    const QImage image = Decoded(png.Bytes).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(image.size(), QSize(3, 2));
    EXPECT_EQ(image.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(1, 0), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(2, 0), qRgb(0x80, 0xFF, 0));
    EXPECT_EQ(image.pixel(0, 1), qRgb(0x80, 0xFF, 0));
}

struct TRgbaCase {
    const char* Name;
    int Width;
    int Height;
    int Kind;  // 0 noise, 1 sparse ink on transparent, 2 stripes, 3 all transparent
};

void PrintTo(const TRgbaCase& row, std::ostream* out) { *out << row.Name; }

// Widths and heights of 1 (where some filters have nothing to look at), data under and
// over the smallest deflate window, and output over 8 KiB (several IDAT chunks).
const TRgbaCase kRgbaCases[] = {
    {"OnePixel", 1, 1, 3},         {"OneRow", 100, 1, 0},   {"OneColumn", 1, 300, 0},
    {"SmallSparse", 16, 8, 1},     {"Stripes", 64, 128, 2}, {"NoiseOverSeveralChunks", 257, 33, 0},
    {"LargeSparse", 1024, 300, 1}, {"Empty", 512, 512, 3},
};

TImage Picture(const TRgbaCase& row) {
    TImage image;
    image.Width = row.Width;
    image.Height = row.Height;
    image.Pixels.resize(std::size_t(row.Width) * row.Height * 4);
    std::mt19937 random(7);
    for (std::size_t i = 0; i < image.Pixels.size(); ++i) {
        switch (row.Kind) {
            case 0: image.Pixels[i] = static_cast<std::uint8_t>(random()); break;
            case 1: image.Pixels[i] = random() % 16 == 0 ? 255 : 0; break;
            case 2: image.Pixels[i] = static_cast<std::uint8_t>(i / 4 % 7 * 30); break;
            default: break;
        }
    }
    return image;
}

class EncodeRgbaPng : public testing::TestWithParam<TRgbaCase> {};

TEST_P(EncodeRgbaPng, ReadsBackAsTheSamePixels) {
    const TImage image = Picture(GetParam());
    const TPngEncode png = EncodePng(image, 3937);
    ASSERT_TRUE(png.Ok()) << png.Problem;
    EXPECT_EQ(png.Bytes[25], 6);  // colour type: RGBA

    const QImage decoded = Decoded(png.Bytes);
    EXPECT_EQ(decoded.dotsPerMeterX(), 3937);
    EXPECT_EQ(decoded.dotsPerMeterY(), 3937);
    const QImage back = decoded.convertToFormat(QImage::Format_RGBA8888);
    ASSERT_EQ(back.size(), QSize(image.Width, image.Height));
    for (int y = 0; y < image.Height; ++y) {
        ASSERT_EQ(std::memcmp(back.constScanLine(y), image.Pixels.data() + std::size_t(y) * image.Width * 4,
                              std::size_t(image.Width) * 4),
                  0)
            << "row " << y;
    }
}

INSTANTIATE_TEST_SUITE_P(Pictures, EncodeRgbaPng, testing::ValuesIn(kRgbaCases), test::TCaseName());

// An indexed image (a sheet) is packed to the fewest bits a pixel its highest index needs,
// with no more palette entries than they can index, and reads back as the same colours;
// odd widths leave a part of the last byte of each row.
TEST(EncodePng, AnIndexedImageIsPackedToTheDepthOfItsHighestIndex) {
    const struct {
        std::uint8_t Highest;
        std::uint8_t Depth;
    } rows[] = {{1, 1}, {3, 2}, {15, 4}, {16, 8}, {255, 8}};
    for (const auto& row : rows) {
        SCOPED_TRACE("highest index " + std::to_string(row.Highest));
        TImage image;
        image.Kind = TImageKind::Indexed;
        image.Width = 13;
        image.Height = 5;
        for (int n = 0; n < image.Width * image.Height; ++n) {
            image.Pixels.push_back(static_cast<std::uint8_t>(n * 7 % (row.Highest + 1)));
        }
        for (int n = 0; n < 256; ++n) {
            image.Palette.push_back({static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(255 - n), 7, 255});
        }
        const TPngEncode png = EncodePng(image);
        ASSERT_TRUE(png.Ok()) << png.Problem;
        EXPECT_EQ(png.Bytes[24], row.Depth);
        EXPECT_EQ(png.Bytes[25], 3);
        const QImage back = Decoded(png.Bytes).convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(back.size(), QSize(image.Width, image.Height));
        for (int y = 0; y < image.Height; ++y) {
            for (int x = 0; x < image.Width; ++x) {
                const std::uint8_t index = image.Pixels[static_cast<std::size_t>(y * image.Width + x)];
                ASSERT_EQ(back.pixel(x, y), qRgb(index, 255 - index, 7)) << x << "," << y;
            }
        }
    }
}

TEST(IndexRgb32, NumbersColoursInTheOrderTheyAppearUpTo256) {
    const std::vector<std::uint32_t> pixels = {0x00FF0000, 0x00000000, 0x00FF0000, 0xFF0000FF};
    const auto picture = IndexRgb32(2, 2, pixels);
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(picture->Palette, (std::vector<TPictureColor>{0x0000FF, 0x000000, 0xFF0000}));  // red, black, blue
    EXPECT_EQ(picture->Stride, 4u);
    EXPECT_EQ(picture->Pixels, (std::vector<std::uint8_t>{0, 1, 0, 0, 0, 2, 0, 0}));

    std::vector<std::uint32_t> many(257);
    for (std::uint32_t i = 0; i < many.size(); ++i) many[i] = i;
    EXPECT_TRUE(IndexRgb32(256, 1, std::span(many).first(256)).has_value());
    EXPECT_FALSE(IndexRgb32(257, 1, many).has_value());
}

}  // namespace
}  // namespace bmf
