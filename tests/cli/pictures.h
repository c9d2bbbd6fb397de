// What the picture tests compare: the PNG bmf-tool wrote, and the same drawing rendered
// directly by RenderText onto a raster canvas.
#pragma once

#include <QImage>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "bmf/raster_canvas.h"
#include "bmf/text_renderer.h"
#include "support/decoded_font.h"
#include "support/picture_search.h"
#include "support/rendered.h"

namespace bmf::test {

inline TPicture FromImage(const QImage& image) {
    TPicture picture{image.width(), image.height(), {}};
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) picture.Pixels.push_back(image.pixel(x, y) & 0xFFFFFFu);
    }
    return picture;
}

// The PNG file's pixels; an empty picture when it is not one.
inline TPicture ReadPng(const std::filesystem::path& path) {
    return FromImage(QImage(QString::fromStdString(path.string())));
}

inline TPicture ReadPng(const std::string& bytes) {
    return FromImage(
        QImage::fromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()), "PNG"));
}

// The colour type in a PNG's header: 3 for a palette, 2 for RGB; -1 when it has none.
inline int PngColorType(const std::vector<std::uint8_t>& png) { return png.size() > 25 ? png[25] : -1; }

inline TPicture FromCanvas(const TRasterCanvas& canvas) {
    TPicture picture{canvas.Width(), canvas.Height(), {}};
    picture.Pixels.assign(canvas.Pixels(), canvas.Pixels() + std::size_t(canvas.Width()) * canvas.Height());
    return picture;
}

// The window's drawing of the text on a width x height canvas, the pen at (32, 32).
inline TPicture WindowPicture(const TBmfFont& font, std::string_view text, std::uint8_t scale, int width, int height) {
    return FromCanvas(RenderedCanvas(font, text, scale, width, height));
}

// One glyph's box as RenderText draws it at the scale: the glyph rendered alone with its
// offsets cleared (which only moves it), and cut out of the canvas.
inline TPicture GlyphPicture(TBmfFont font, std::uint8_t code, std::uint8_t scale) {
    TBmfGlyph& glyph = font.Glyphs[code];
    glyph.OffsetX = 0;
    glyph.OffsetY = 0;
    const int width = glyph.Width * scale;
    const int height = glyph.Height * scale;
    return WindowPicture(font, std::string(1, static_cast<char>(code)), scale, kPenStart + width, kPenStart + height)
        .Crop(kPenStart, kPenStart, width, height);
}

}  // namespace bmf::test
