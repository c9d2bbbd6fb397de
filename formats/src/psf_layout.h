// The Linux console's PSF byte layouts, version 1 and 2, in one place for the reader and
// the writer (psf_reader.cpp, psf_writer.cpp). Every number is little-endian.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace bmf::psf {

// PSF1: two magic bytes, the mode, the bytes of a glyph (its height: the width is always 8).
inline constexpr std::array<std::uint8_t, 2> kMagic1 = {0x36, 0x04};
inline constexpr std::size_t kHeader1Size = 4;
inline constexpr std::size_t kMode1At = 2;
inline constexpr std::size_t kCharSize1At = 3;
inline constexpr std::uint8_t kMode512 = 0x01;     // 512 glyphs, not 256
inline constexpr std::uint8_t kModeHasTab = 0x02;  // a Unicode table follows the glyphs
inline constexpr std::uint8_t kModeHasSeq = 0x04;  // ... with sequences in it
inline constexpr int kWidth1 = 8;
// PSF1's table: 16-bit characters per glyph, a sequence after kStartSeq1, kEnd1 ending the glyph.
inline constexpr std::uint16_t kStartSeq1 = 0xFFFE;
inline constexpr std::uint16_t kEnd1 = 0xFFFF;

// PSF2: a header of eight 32-bit words.
inline constexpr std::array<std::uint8_t, 4> kMagic2 = {0x72, 0xB5, 0x4A, 0x86};
inline constexpr std::size_t kHeader2Size = 32;
inline constexpr std::size_t kVersionAt = 4;
inline constexpr std::size_t kHeaderSizeAt = 8;
inline constexpr std::size_t kFlagsAt = 12;
inline constexpr std::size_t kLengthAt = 16;    // the number of glyphs
inline constexpr std::size_t kCharSizeAt = 20;  // the bytes of one glyph
inline constexpr std::size_t kHeightAt = 24;
inline constexpr std::size_t kWidthAt = 28;
inline constexpr std::uint32_t kHasUnicodeTable = 0x01;
// PSF2's table: UTF-8 characters per glyph, a sequence after kStartSeq2, kEnd2 ending the glyph.
inline constexpr std::uint8_t kStartSeq2 = 0xFE;
inline constexpr std::uint8_t kEnd2 = 0xFF;

// Each row of a glyph is whole bytes, the leftmost pixel in the highest bit.
constexpr std::size_t RowBytes(std::size_t width) { return (width + 7) / 8; }

inline std::uint32_t Word(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

inline void PutWord(std::span<std::uint8_t> bytes, std::size_t at, std::uint32_t value) {
    for (std::size_t n = 0; n < 4; ++n) bytes[at + n] = static_cast<std::uint8_t>(value >> (8 * n));
}

}  // namespace bmf::psf
