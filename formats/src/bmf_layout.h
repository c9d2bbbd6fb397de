// The BMF byte layout (docs/format.md, section 1) in one place, for every codec of the
// formats library: sizes, the order of the header bytes and of a record's head, the 16-bit
// glyph count and the 6-bit/8-bit intensity rules, and the one writer of those pieces that
// both encoders use. Private to the library: callers see fonts and records, never offsets.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "bmf/bmf_records.h"
#include "bmf/font.h"

namespace bmf::layout {

inline constexpr std::array<std::uint8_t, 4> kSignature = {0xE1, 0xE6, 0xD5, 0x1A};
inline constexpr std::size_t kSignatureSize = kSignature.size();
// Version, the seven header bytes, four reserved bytes and the palette count P: the
// bytes at offsets 4..16, which the decoder reads as one item, the header.
inline constexpr std::size_t kHeaderSize = 13;
inline constexpr std::size_t kReservedSize = 4;
inline constexpr std::size_t kTripleSize = 3;
inline constexpr std::size_t kInfoLengthSize = 1;
inline constexpr std::size_t kGlyphCountSize = 2;
// Code, Width, Height, OffsetX, OffsetY, Advance; the pixels follow (section 4).
inline constexpr std::size_t kRecordHeadSize = 6;

// Offsets within the header item.
inline constexpr std::size_t kVersionAt = 0;
inline constexpr std::size_t kHeaderBytesAt = 1;
inline constexpr std::size_t kReservedAt = kHeaderBytesAt + kHeaderFieldCount;
inline constexpr std::size_t kPaletteCountAt = 12;
static_assert(kReservedAt + kReservedSize == kPaletteCountAt && kPaletteCountAt + 1 == kHeaderSize);

using THeaderBytes = std::array<std::uint8_t, kHeaderFieldCount>;
using TRecordHead = std::array<std::uint8_t, kRecordHeadSize>;

// The size of a file up to its first glyph record: 20 bytes for P = 0 and L = 0.
constexpr std::size_t SizeBeforeRecords(std::size_t paletteCount, std::size_t infoLength) {
    return kSignatureSize + kHeaderSize + kTripleSize * paletteCount + kInfoLengthSize + infoLength + kGlyphCountSize;
}

constexpr std::size_t RecordSize(std::size_t width, std::size_t height) { return kRecordHeadSize + width * height; }

// The largest well-formed font: 255 triples, a 255-byte text and 256 records of 255 x 255.
inline constexpr std::size_t kLargestFontSize =
    SizeBeforeRecords(kPaletteSize - 1, kMaxInfoLength) + kCodeCount * RecordSize(255, 255);
static_assert(kLargestFontSize == 16'648'976);

// A 6-bit file intensity to the 8-bit value kept in the palette: 0 -> 3, 63 -> 255
// (section 2).
constexpr std::uint8_t WidenIntensity(std::uint8_t value) { return static_cast<std::uint8_t>(value * 4 + 3); }
// An 8-bit palette value back to the file's 6-bit intensity: 3 -> 0, 255 -> 63.
constexpr std::uint8_t NarrowIntensity(std::uint8_t value) { return static_cast<std::uint8_t>(value >> 2); }

constexpr TPaletteEntry WidenTriple(const TPaletteEntry& triple) {
    return {WidenIntensity(triple.Red), WidenIntensity(triple.Green), WidenIntensity(triple.Blue)};
}
constexpr TPaletteEntry NarrowTriple(const TPaletteEntry& entry) {
    return {NarrowIntensity(entry.Red), NarrowIntensity(entry.Green), NarrowIntensity(entry.Blue)};
}

// The header bytes at offsets 5..11 of a font, in file order (THeaderField's order).
inline THeaderBytes HeaderBytesOf(const TBmfFont& font) {
    THeaderBytes bytes{};
    for (std::size_t field = 0; field < kHeaderFieldCount; ++field) bytes[field] = font.Header(THeaderField(field));
    return bytes;
}
inline void SetHeaderBytes(TBmfFont& font, const THeaderBytes& bytes) {
    for (std::size_t field = 0; field < kHeaderFieldCount; ++field) font.SetHeader(THeaderField(field), bytes[field]);
}

// A record's six head bytes, and back: the code, then the five fields in TBmfGlyph's order.
inline TRecordHead RecordHeadOf(std::uint8_t code, const TBmfGlyph& glyph) {
    return {code,
            glyph.Width,
            glyph.Height,
            static_cast<std::uint8_t>(glyph.OffsetX),
            static_cast<std::uint8_t>(glyph.OffsetY),
            static_cast<std::uint8_t>(glyph.Advance)};
}
inline void SetRecordFields(TBmfGlyph& glyph, const TRecordHead& head) {
    glyph.Width = head[1];
    glyph.Height = head[2];
    glyph.OffsetX = static_cast<std::int8_t>(head[3]);
    glyph.OffsetY = static_cast<std::int8_t>(head[4]);
    glyph.Advance = static_cast<std::int8_t>(head[5]);
}

// The glyph count, unsigned 16-bit little-endian.
inline unsigned GlyphCountOf(const std::array<std::uint8_t, kGlyphCountSize>& bytes) {
    return bytes[0] | (unsigned{bytes[1]} << 8);
}

// Appends the items of a file in order to a buffer reserved for the whole file: one pass
// over the bytes, with no zero-filling first and no reallocation. Both encoders write
// through it, so the layout is spelled once.
class TLayoutWriter {
public:
    TLayoutWriter(std::vector<std::uint8_t>& out, std::size_t fileSize) : Out_(out) { Out_.reserve(fileSize); }

    // The signature and the header item: version, header bytes, reserved bytes, P.
    void Header(std::uint8_t version, const THeaderBytes& headerBytes,
                const std::array<std::uint8_t, kReservedSize>& reserved, std::size_t paletteCount) {
        PutSmall(kSignature);
        Out_.push_back(version);
        PutSmall(headerBytes);
        PutSmall(reserved);
        Out_.push_back(static_cast<std::uint8_t>(paletteCount));
    }
    void Triple(const TPaletteEntry& triple) {
        Out_.push_back(triple.Red);
        Out_.push_back(triple.Green);
        Out_.push_back(triple.Blue);
    }
    // The length byte and the text; the caller has cut it to 255 bytes.
    void Info(std::string_view text) {
        Out_.push_back(static_cast<std::uint8_t>(text.size()));
        Out_.insert(Out_.end(), text.begin(), text.end());
    }
    void GlyphCount(std::size_t count) {
        Out_.push_back(static_cast<std::uint8_t>(count & 0xFF));
        Out_.push_back(static_cast<std::uint8_t>(count >> 8));
    }
    // The head and exactly Width * Height pixel bytes. The glyph holds that many; should a
    // buffer ever fall short, the file stays readable all the same, the rest index 0.
    void Record(std::uint8_t code, const TBmfGlyph& glyph) {
        PutSmall(RecordHeadOf(code, glyph));
        const std::size_t count = glyph.PixelCount();
        const std::size_t present = std::min(count, glyph.Pixels.size());
        Out_.insert(Out_.end(), glyph.Pixels.begin(), glyph.Pixels.begin() + present);
        Out_.resize(Out_.size() + count - present, 0);
    }

private:
    // Byte by byte for the few bytes of a header: a range insert of them draws a false
    // -Wstringop-overflow from GCC 12 at -O3.
    template <std::size_t N>
    void PutSmall(const std::array<std::uint8_t, N>& bytes) {
        for (std::uint8_t byte : bytes) Out_.push_back(byte);
    }

    std::vector<std::uint8_t>& Out_;
};

}  // namespace bmf::layout
