// PNG encoding in memory, so that a command writes the file in one safe replace. Every
// picture bmf-tool writes goes through here.
#pragma once

#include <QByteArray>
#include <QImage>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "bmf/cli/indexed_canvas.h"

namespace bmf {

// The image as the bytes of a PNG file, or nothing with `error` saying why.
std::optional<QByteArray> EncodePng(const QImage& image, std::string& error);

// The zlib level palette pictures are compressed at: the default balance of size and speed.
inline constexpr int kPngCompressionLevel = 6;

// The picture as a PNG file with a palette (colour type 3, 8 bits a pixel): what render
// and chart write.
std::optional<std::vector<std::uint8_t>> EncodePng(const TIndexedPicture& picture, std::string& error);

}  // namespace bmf
