/*
 * Decodes an image with Qt into packed RGBA bytes, or returns the reason it could not.
 */
#include "bmf/cli/image_decoder.h"

#include <QImage>
#include <cstring>
#include <limits>

namespace bmf {

TImageDecode TQtReadServices::DecodeImage(std::span<const std::uint8_t> bytes) const {
    // Checked before the cast to int below, which could not hold a larger size.
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) return {std::nullopt, "too large"};
    const QImage decoded = QImage::fromData(bytes.data(), static_cast<int>(bytes.size()));
    if (decoded.isNull()) return {std::nullopt, "not an image Qt can read"};
    const QImage rgba = decoded.convertToFormat(QImage::Format_RGBA8888);
    TRgbaImage image{rgba.width(), rgba.height(), {}};
    const auto rowBytes = static_cast<std::size_t>(image.Width) * 4;
    image.Pixels.resize(rowBytes * static_cast<std::size_t>(image.Height));
    // Copied by rows, so Pixels stays packed whatever stride QImage uses: at width 3, row 2 starts
    // at byte 24.
    for (int y = 0; y < image.Height; ++y) {
        std::memcpy(image.Pixels.data() + rowBytes * static_cast<std::size_t>(y), rgba.constScanLine(y), rowBytes);
    }
    return {std::move(image), {}};
}

}  // namespace bmf
