/*
 * Packs a glyph clip into clipboard data and reads it back. Writing stores the encoded bytes, an
 * empty marker entry for pixels and, when there is a picture, a PNG. Reading decodes the bytes
 * alone; the marker is asked for separately through ClipKindOf.
 */
#include "glyph_clip_mime.h"

#include <QBuffer>
#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QString>
#include <cstring>
#include <new>

namespace bmf {
namespace {

QString MimeType() {
    return QString::fromLatin1(kGlyphClipMimeType.data(), static_cast<qsizetype>(kGlyphClipMimeType.size()));
}

const QString kPixelsMimeType = QStringLiteral("application/x-bmf-zarn-pixels");

}  // namespace

QImage ClipPicture(const TGlyphClip& clip) {
    const TClipImage picture = ClipImage(clip);
    if (picture.Width <= 0 || picture.Height <= 0) return {};
    QImage image(picture.Width, picture.Height, QImage::Format_Indexed8);
    // QImage reports a failed allocation as a null image, which callers would take for a clip
    // without glyphs.
    if (image.isNull()) throw std::bad_alloc();
    QList<QRgb> colors;
    colors.reserve(kPaletteSize);
    for (const TPaletteEntry& entry : picture.Palette) colors << qRgb(entry.Red, entry.Green, entry.Blue);
    image.setColorTable(colors);
    for (int y = 0; y < picture.Height; ++y) {
        // Copied row by row because QImage pads its lines to 4 bytes: a picture 5 wide has 8-byte
        // lines, while the source rows are packed.
        std::memcpy(image.scanLine(y), picture.Pixels.data() + static_cast<std::size_t>(y) * picture.Width,
                    static_cast<std::size_t>(picture.Width));
    }
    return image;
}

TClipKind ClipKindOf(const QMimeData* mimeData) {
    // Only the entry's presence counts, so its empty data is enough; null data reads as Glyphs.
    return mimeData != nullptr && mimeData->hasFormat(kPixelsMimeType) ? TClipKind::Pixels : TClipKind::Glyphs;
}

std::unique_ptr<QMimeData> GlyphClipMimeData(const TGlyphClip& clip, TClipKind kind) {
    auto mimeData = std::make_unique<QMimeData>();
    if (kind == TClipKind::Pixels) mimeData->setData(kPixelsMimeType, QByteArray());
    const std::vector<std::uint8_t> bytes = EncodeGlyphClip(clip);
    mimeData->setData(MimeType(),
                      QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())));
    const QImage picture = ClipPicture(clip);
    if (!picture.isNull()) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (picture.save(&buffer, "PNG")) mimeData->setData(QStringLiteral("image/png"), png);
    }
    return mimeData;
}

TClipRead ReadGlyphClip(const QMimeData* mimeData, std::chrono::milliseconds patience,
                        std::chrono::steady_clock::time_point asked) {
    // Measured from `asked` at each call, so waits add up: 400 ms for the formats and 600 ms for
    // the bytes reach a patience of 1000.
    const auto silent = [&] { return std::chrono::steady_clock::now() - asked >= patience; };
    TClipRead read;
    const bool offered = mimeData != nullptr && mimeData->hasFormat(MimeType());
    if (!offered) {
        read.Error = silent() ? "the clipboard did not answer" : "the clipboard holds no glyphs";
        return read;
    }
    const QByteArray bytes = mimeData->data(MimeType());
    // Bytes that arrive late are still decoded, and an empty answer in time goes to the decoder.
    if (bytes.isEmpty() && silent()) {
        read.Error = "the clipboard did not answer";
        return read;
    }
    return DecodeGlyphClip(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size())));
}

TClipRead ReadClipboardGlyphs(std::chrono::milliseconds patience) {
    // Taken before mimeData(), so that waiting inside that call counts too.
    const auto asked = std::chrono::steady_clock::now();
    return ReadGlyphClip(QGuiApplication::clipboard()->mimeData(), patience, asked);
}

}  // namespace bmf
