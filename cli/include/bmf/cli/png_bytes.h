// PNG encoding in memory, so that a command writes the file in one safe replace.
#pragma once

#include <QByteArray>
#include <QImage>
#include <optional>
#include <string>

namespace bmf {

// The image as the bytes of a PNG file, or nothing with `error` saying why.
std::optional<QByteArray> EncodePng(const QImage& image, std::string& error);

}  // namespace bmf
