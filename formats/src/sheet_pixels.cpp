#include "sheet_pixels.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace bmf {
namespace {

std::uint32_t ColourId(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return red | (static_cast<std::uint32_t>(green) << 8) | (static_cast<std::uint32_t>(blue) << 16);
}

std::string Place(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }

}  // namespace

TSheetPixels::TSheetPixels(const TImage& image, std::optional<TPaletteEntry> key, bool keyAtOrigin,
                           std::optional<int> alphaThreshold, bool byColour)
    : Image_(image), Indexed_(image.Kind == TImageKind::Indexed && !byColour), Threshold_(alphaThreshold) {
    if (key && Indexed_) {
        for (std::size_t n = 0; n < image.Palette.size() && !KeyId_; ++n) {
            const TRgba& entry = image.Palette[n];
            if (entry.Red == key->Red && entry.Green == key->Green && entry.Blue == key->Blue) {
                KeyId_ = static_cast<std::uint32_t>(n);
            }
        }
        if (!KeyId_) Problem_ = "the key colour " + RgbText(*key) + " is not in the PNG's colour table";
    } else if (key) {
        KeyId_ = ColourId(key->Red, key->Green, key->Blue);
    } else if (keyAtOrigin && image.Width > 0 && image.Height > 0) {
        if (Indexed_) {
            const std::uint32_t origin = *image.At(0, 0);
            KeyId_ = origin;
            Id(0, 0);  // an index past the table or an alpha without a threshold is a problem
        } else {
            const std::uint32_t origin = Id(0, 0);
            if (origin != kBackground) KeyId_ = origin;
        }
    } else if (Indexed_) {
        // No key: the first fully transparent entry takes index 0's place; without one,
        // index 0 is a colour like any other, so the colours are numbered instead.
        for (std::size_t n = 0; n < image.Palette.size() && !KeyId_; ++n) {
            if (image.Palette[n].Alpha == 0) KeyId_ = static_cast<std::uint32_t>(n);
        }
        Indexed_ = KeyId_.has_value();
    }
    if (image.Kind == TImageKind::Indexed) MakeIndexTable();
}

void TSheetPixels::MakeIndexTable() {
    for (int index = 0; index < 256; ++index) {
        const auto n = static_cast<std::size_t>(index);
        if (n >= Image_.Palette.size()) {
            IndexIds_[n] = kBackground;
            IndexProblems_[n] = true;
            continue;
        }
        const TRgba& entry = Image_.Palette[n];
        const bool opaque = Threshold_ ? entry.Alpha >= *Threshold_ : entry.Alpha == 255;
        IndexProblems_[n] = !Threshold_ && entry.Alpha != 0 && entry.Alpha != 255;
        const std::uint32_t id =
            Indexed_ ? static_cast<std::uint32_t>(index) : ColourId(entry.Red, entry.Green, entry.Blue);
        IndexIds_[n] = !opaque || (KeyId_ && id == *KeyId_) ? kBackground : id;
    }
}

void TSheetPixels::Ids(int y, int left, int right, std::uint32_t* ids) {
    const auto count = static_cast<std::size_t>(std::max(0, right - left));
    if (Problem_) {
        std::fill_n(ids, count, kBackground);
        return;
    }
    const std::uint8_t* __restrict pixel = Image_.At(left, y);
    std::uint32_t* __restrict out = ids;
    // Whether any pixel of the row is a problem, found without a branch per pixel.
    std::uint32_t problem = 0;
    if (Image_.Kind == TImageKind::Indexed) {
        for (std::size_t k = 0; k < count; ++k) {
            out[k] = IndexIds_[pixel[k]];
            problem |= static_cast<std::uint32_t>(IndexProblems_[pixel[k]]);
        }
    } else {
        // The key as a colour id no pixel has when there is none.
        const std::uint32_t key = KeyId_.value_or(kBackground);
        const std::uint32_t threshold = Threshold_ ? static_cast<std::uint32_t>(*Threshold_) : 255u;
        for (std::size_t k = 0; k < count; ++k) {
            std::uint32_t word = 0;
            std::memcpy(&word, pixel + 4 * k, 4);
            if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap32(word);
            // Red | green << 8 | blue << 16 | alpha << 24, in one load.
            const std::uint32_t id = word & 0xFFFFFFu;
            const std::uint32_t alpha = word >> 24;
            problem |= static_cast<std::uint32_t>(alpha - 1u < 254u);
            out[k] = alpha >= threshold && id != key ? id : kBackground;
        }
        if (Threshold_) problem = 0;
    }
    if (!problem) return;
    for (int x = left; x < right; ++x) ids[x - left] = Id(x, y);
}

bool TSheetPixels::Fail(int x, int y, const std::string& reason) {
    if (!Problem_) Problem_ = "the pixel at " + Place(x, y) + " " + reason;
    return false;
}

std::optional<bool> TSheetPixels::Opaque(std::uint8_t alpha, int x, int y) {
    if (alpha == 255) return true;
    if (alpha == 0) return false;
    if (Threshold_) return alpha >= *Threshold_;
    Fail(x, y,
         "has alpha " + std::to_string(alpha) +
             ", neither transparent nor opaque; --alpha-threshold N makes alpha N and more opaque");
    return std::nullopt;
}

std::uint32_t TSheetPixels::Id(int x, int y) {
    if (Problem_) return kBackground;
    const std::uint8_t* pixel = Image_.At(x, y);
    if (Image_.Kind == TImageKind::Indexed) {
        const std::uint8_t index = pixel[0];
        if (index >= Image_.Palette.size()) {
            Fail(x, y,
                 "has index " + std::to_string(index) + ", past the " + std::to_string(Image_.Palette.size()) +
                     " colours of the PNG's colour table");
            return kBackground;
        }
        const TRgba& entry = Image_.Palette[index];
        const std::optional<bool> opaque = Opaque(entry.Alpha, x, y);
        if (!opaque.value_or(false)) return kBackground;
        const std::uint32_t id = Indexed_ ? index : ColourId(entry.Red, entry.Green, entry.Blue);
        return KeyId_ && id == *KeyId_ ? kBackground : id;
    }
    const std::optional<bool> opaque = Opaque(pixel[3], x, y);
    if (!opaque.value_or(false)) return kBackground;
    const std::uint32_t id = ColourId(pixel[0], pixel[1], pixel[2]);
    return KeyId_ && id == *KeyId_ ? kBackground : id;
}

bool TSheetPixels::RowHasInk(int y) {
    if (Problem_) return false;
    const std::uint8_t* row = Image_.At(0, y);
    const int width = Image_.Width;
    if (Image_.Kind == TImageKind::Indexed) {
        if (!BackgroundIndexBuilt_) {
            BackgroundIndexBuilt_ = true;
            for (std::size_t n = 0; n < Image_.Palette.size(); ++n) {
                const std::uint8_t alpha = Image_.Palette[n].Alpha;
                const bool clear = alpha == 0 || (alpha < 255 && Threshold_ && alpha < *Threshold_);
                const std::uint32_t id =
                    Indexed_ ? static_cast<std::uint32_t>(n)
                             : ColourId(Image_.Palette[n].Red, Image_.Palette[n].Green, Image_.Palette[n].Blue);
                BackgroundIndex_[n] = clear || (alpha == 255 && KeyId_ && id == *KeyId_);
            }
        }
        for (int x = 0; x < width; ++x) {
            if (!BackgroundIndex_[row[x]] && Id(x, y) != kBackground) return true;
        }
        return false;
    }
    for (int x = 0; x < width; ++x) {
        if (row[4 * x + 3] != 0 && Id(x, y) != kBackground) return true;
    }
    return false;
}

std::uint8_t TSheetPixels::Index(std::uint32_t id, TColourTable& table) const {
    if (Indexed_) {
        if (id == 0 && KeyId_) return static_cast<std::uint8_t>(*KeyId_);
        return static_cast<std::uint8_t>(id);
    }
    return table.IndexOf(
        {static_cast<std::uint8_t>(id), static_cast<std::uint8_t>(id >> 8), static_cast<std::uint8_t>(id >> 16)});
}

void TSheetPixels::FillPalette(TFontRead& read) const {
    const std::size_t size = Image_.Palette.size();
    for (std::size_t n = 1; n < size; ++n) {
        const std::size_t from = KeyId_ && n == *KeyId_ ? 0 : n;
        const TRgba& entry = Image_.Palette[from];
        read.Font.Palette[n] = {entry.Red, entry.Green, entry.Blue};
    }
    SetPaletteSize(read, size == 0 ? 0 : static_cast<unsigned>(size - 1));
}

}  // namespace bmf
