// Builds BMF file bytes in code, so tests need no committed binaries. Every field can be
// set to any value, including ones a well-formed file would not hold.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "support/glyph_art.h"

namespace bmf::test {

// Setter calls on FontBuilder collect the parts of a font file, each returning the builder so that
// calls chain, and Bytes() then joins them in file order, from the signature to the trailing
// bytes. Counts and lengths come from the collected parts unless a Declared setter replaces them,
// so a count can disagree with the data after it. Colours and glyphs are written in the order
// added, while repeating another setter replaces the earlier value.
struct TGlyphRecord {
    std::uint8_t Code = 0;
    std::uint8_t Width = 0;
    std::uint8_t Height = 0;
    std::int8_t OffsetX = 0;
    std::int8_t OffsetY = 0;
    std::int8_t Advance = 0;
    std::vector<std::uint8_t> Pixels;  // written as given, Width * Height or not
};

class FontBuilder {
public:
    FontBuilder& Version(std::uint8_t value) { return Set(Version_, value); }
    // The seven header bytes at offsets 5..11.
    FontBuilder& Header(std::uint8_t b5, std::uint8_t b6, std::uint8_t b7, std::int8_t extraAdvance, std::uint8_t b9,
                        std::uint8_t colorCount, std::uint8_t b11) {
        // Replaces all seven bytes, so a call made after ExtraAdvance() or ColorCount() discards
        // what they set.
        Header_ = {b5, b6, b7, static_cast<std::uint8_t>(extraAdvance), b9, colorCount, b11};
        return *this;
    }
    // Header_ starts at file offset 5, so index 3 is offset 8; -2 is stored as 0xFE.
    FontBuilder& ExtraAdvance(std::int8_t value) { return Set(Header_[3], static_cast<std::uint8_t>(value)); }
    FontBuilder& ColorCount(std::uint8_t value) { return Set(Header_[5], value); }
    FontBuilder& Reserved(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d) {
        Reserved_ = {a, b, c, d};
        return *this;
    }
    // A palette triple of 6-bit values, for index 1, 2, ... in the order added.
    FontBuilder& Color(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
        Palette_.insert(Palette_.end(), {red, green, blue});
        return *this;
    }
    FontBuilder& Info(std::string_view text) { return Set(Info_, std::string(text)); }
    FontBuilder& Glyph(TGlyphRecord record) {
        Records_.push_back(std::move(record));
        return *this;
    }
    // A glyph drawn as text art (see glyph_art.h).
    FontBuilder& Glyph(std::uint8_t code, std::int8_t offsetX, std::int8_t offsetY, std::int8_t advance,
                       const std::vector<std::string>& rows) {
        // The width comes from the first row alone: rows "12" and "3" give a 2 x 2 record with
        // only three pixels.
        TGlyphArt art = ParseGlyphArt(rows);
        return Glyph({code, art.Width, art.Height, offsetX, offsetY, advance, std::move(art.Pixels)});
    }
    // Overrides the counts written, to make files that declare more than they hold.
    FontBuilder& DeclaredPaletteCount(int count) { return Set(DeclaredPalette_, count); }
    FontBuilder& DeclaredGlyphCount(int count) { return Set(DeclaredGlyphs_, count); }
    FontBuilder& DeclaredInfoLength(int length) { return Set(DeclaredInfo_, length); }
    FontBuilder& Trailing(std::vector<std::uint8_t> bytes) { return Set(Trailing_, std::move(bytes)); }

    std::vector<std::uint8_t> Bytes() const {
        std::vector<std::uint8_t> out = {0xE1, 0xE6, 0xD5, 0x1A, Version_};
        out.insert(out.end(), Header_.begin(), Header_.end());
        out.insert(out.end(), Reserved_.begin(), Reserved_.end());
        // Palette_ holds three bytes per colour, so 6 bytes count as 2. The cast keeps the low 8
        // bits: 256 colours would be declared as 0, with all their bytes still following.
        out.push_back(static_cast<std::uint8_t>(DeclaredPalette_ >= 0 ? DeclaredPalette_ : int(Palette_.size() / 3)));
        out.insert(out.end(), Palette_.begin(), Palette_.end());
        out.push_back(static_cast<std::uint8_t>(DeclaredInfo_ >= 0 ? DeclaredInfo_ : int(Info_.size())));
        out.insert(out.end(), Info_.begin(), Info_.end());
        // The glyph count takes two bytes, low byte first: 300 becomes 0x2C, 0x01.
        const int glyphs = DeclaredGlyphs_ >= 0 ? DeclaredGlyphs_ : int(Records_.size());
        out.push_back(static_cast<std::uint8_t>(glyphs & 0xFF));
        out.push_back(static_cast<std::uint8_t>(glyphs >> 8));
        for (const TGlyphRecord& r : Records_) {
            out.insert(out.end(), {r.Code, r.Width, r.Height, static_cast<std::uint8_t>(r.OffsetX),
                                   static_cast<std::uint8_t>(r.OffsetY), static_cast<std::uint8_t>(r.Advance)});
            // No pixel count is written, so when the size is not Width * Height, the next record
            // starts elsewhere than the dimensions imply.
            out.insert(out.end(), r.Pixels.begin(), r.Pixels.end());
        }
        out.insert(out.end(), Trailing_.begin(), Trailing_.end());
        return out;
    }

private:
    template <typename T, typename U>
    FontBuilder& Set(T& field, U&& value) {
        field = std::forward<U>(value);
        return *this;
    }

    std::uint8_t Version_ = 0x11;
    std::vector<std::uint8_t> Header_ = std::vector<std::uint8_t>(7, 0);
    std::vector<std::uint8_t> Reserved_ = std::vector<std::uint8_t>(4, 0);
    std::vector<std::uint8_t> Palette_;
    std::string Info_;
    std::vector<TGlyphRecord> Records_;
    std::vector<std::uint8_t> Trailing_;
    // Negative means the count is taken from the data; 0 is a real override that declares none.
    int DeclaredPalette_ = -1;
    int DeclaredGlyphs_ = -1;
    int DeclaredInfo_ = -1;
};

}  // namespace bmf::test
