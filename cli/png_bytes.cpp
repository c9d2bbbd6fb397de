#include "bmf/cli/png_bytes.h"

#include <QBuffer>
#include <QImageWriter>
#include <algorithm>

namespace bmf {

std::optional<QByteArray> EncodePng(const QImage& image, std::string& error) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image)) {
        error = "cannot encode the PNG: " + writer.errorString().toLower().toStdString();
        return std::nullopt;
    }
    return bytes;
}

std::optional<std::vector<std::uint8_t>> EncodePng(const TIndexedPicture& picture, std::string& error) {
    // Wrapped, not copied: QImage reads the rows where they are.
    QImage image(picture.Pixels.data(), picture.Width, picture.Height, static_cast<qsizetype>(picture.Stride),
                 QImage::Format_Indexed8);
    QList<QRgb> colors;
    colors.reserve(static_cast<qsizetype>(picture.Palette.size()) + 1);
    for (TColor color : picture.Palette) {
        colors.push_back(qRgb(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF));
    }
    // Qt writes a picture of grey colours only as a greyscale PNG; one colour that no
    // pixel uses keeps it a palette PNG, the same kind of file for every drawing.
    const bool grey =
        std::all_of(colors.begin(), colors.end(), [](QRgb c) { return qRed(c) == qGreen(c) && qGreen(c) == qBlue(c); });
    if (grey && colors.size() < 256) colors.push_back(qRgb(0, 0, 1));
    image.setColorTable(colors);
    const std::optional<QByteArray> png = EncodePng(image, error);
    if (!png) return std::nullopt;
    return std::vector<std::uint8_t>(png->begin(), png->end());
}

}  // namespace bmf
