#include "bmf/cli/png_bytes.h"

#include <QBuffer>
#include <QImageWriter>
#include <zlib.h>

#include <algorithm>
#include <initializer_list>
#include <iterator>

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

namespace {

constexpr std::uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

void PutBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// Appends a chunk whose data the caller has already appended after `start`, the chunk's
// length field, and type: its CRC covers the type and the data.
void EndChunk(std::vector<std::uint8_t>& out, std::size_t start) {
    const auto length = static_cast<std::uint32_t>(out.size() - start - 8);
    for (int i = 0; i < 4; ++i) out[start + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(length >> (24 - 8 * i));
    const uLong crc = ::crc32(::crc32(0, nullptr, 0), out.data() + start + 4, static_cast<uInt>(length + 4));
    PutBigEndian(out, static_cast<std::uint32_t>(crc));
}

std::size_t BeginChunk(std::vector<std::uint8_t>& out, const char (&type)[5]) {
    const std::size_t start = out.size();
    PutBigEndian(out, 0);  // the length, once the data is there
    out.insert(out.end(), type, type + 4);
    return start;
}

// The rows as the image data: each row behind filter type 0 (none), which suits palette
// pictures, deflated in one stream straight into `out`.
bool PutImageData(std::vector<std::uint8_t>& out, const TIndexedPicture& picture) {
    const auto width = static_cast<std::size_t>(picture.Width);
    const std::size_t raw = (width + 1) * static_cast<std::size_t>(picture.Height);
    // A window no larger than the data, and a hash table to match: the same compressed
    // bytes for a small preview, without allocating and clearing zlib's full 256 KiB.
    int windowBits = 9;
    while (windowBits < 15 && (std::size_t{1} << windowBits) < raw) ++windowBits;
    z_stream stream{};
    if (::deflateInit2(&stream, kPngCompressionLevel, Z_DEFLATED, windowBits, std::min(8, windowBits - 6),
                       Z_DEFAULT_STRATEGY) != Z_OK) {
        return false;
    }
    const std::size_t start = BeginChunk(out, "IDAT");
    const std::size_t dataStart = out.size();
    out.resize(dataStart + ::deflateBound(&stream, static_cast<uLong>(raw)));
    stream.next_out = out.data() + dataStart;
    stream.avail_out = static_cast<uInt>(out.size() - dataStart);
    bool ok = true;
    Bytef filter = 0;
    for (int y = 0; ok && y < picture.Height; ++y) {
        stream.next_in = &filter;
        stream.avail_in = 1;
        ok = ::deflate(&stream, Z_NO_FLUSH) == Z_OK;
        stream.next_in = const_cast<Bytef*>(picture.Pixels.data() + static_cast<std::size_t>(y) * picture.Stride);
        stream.avail_in = static_cast<uInt>(width);
        ok = ok && ::deflate(&stream, Z_NO_FLUSH) == Z_OK;
    }
    ok = ok && ::deflate(&stream, Z_FINISH) == Z_STREAM_END;
    out.resize(dataStart + stream.total_out);
    ::deflateEnd(&stream);
    if (ok) EndChunk(out, start);
    return ok;
}

}  // namespace

// Written with zlib directly: Qt's writer tries every row filter on every row, which costs
// several times the deflate itself.
std::optional<std::vector<std::uint8_t>> EncodePng(const TIndexedPicture& picture, std::string& error) {
    std::vector<std::uint8_t> out(std::begin(kPngSignature), std::end(kPngSignature));
    std::size_t chunk = BeginChunk(out, "IHDR");
    PutBigEndian(out, static_cast<std::uint32_t>(picture.Width));
    PutBigEndian(out, static_cast<std::uint32_t>(picture.Height));
    // 8 bits a pixel, a palette, deflate, filters of method 0, no interlace.
    for (const std::uint8_t byte : std::initializer_list<std::uint8_t>{8, 3, 0, 0, 0}) out.push_back(byte);
    EndChunk(out, chunk);
    chunk = BeginChunk(out, "PLTE");
    for (TColor color : picture.Palette) {
        for (int shift : {0, 8, 16}) out.push_back(static_cast<std::uint8_t>(color >> shift));
    }
    EndChunk(out, chunk);
    if (!PutImageData(out, picture)) {
        error = "cannot encode the PNG";
        return std::nullopt;
    }
    EndChunk(out, BeginChunk(out, "IEND"));
    return out;
}

}  // namespace bmf
