// The BMF byte layout (docs/format.md, section 1) in one place, for every codec of the
// font library. Private to it: callers see fonts and reports, never offsets.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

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
inline constexpr std::size_t kPaletteCountAt = 12;

// The size of a file up to its first glyph record: 20 bytes for P = 0 and L = 0.
constexpr std::size_t SizeBeforeRecords(std::size_t paletteCount, std::size_t infoLength) {
    return kSignatureSize + kHeaderSize + kTripleSize * paletteCount + kInfoLengthSize + infoLength +
           kGlyphCountSize;
}

constexpr std::size_t RecordSize(std::size_t width, std::size_t height) {
    return kRecordHeadSize + width * height;
}

// The largest well-formed font: 255 triples, a 255-byte text and 256 records of 255 x 255.
inline constexpr std::size_t kLargestFontSize =
    SizeBeforeRecords(kPaletteSize - 1, kMaxInfoLength) + kCodeCount * RecordSize(255, 255);
static_assert(kLargestFontSize == 16'648'976);

}  // namespace bmf::layout
