#include "bmf/cli/png_bytes.h"

#include <QBuffer>
#include <QImageWriter>

namespace bmf {

std::optional<QByteArray> EncodePng(const QImage& image, std::string& error) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image)) {
        error = "cannot encode the PNG: " + writer.errorString().toStdString();
        return std::nullopt;
    }
    return bytes;
}

}  // namespace bmf
