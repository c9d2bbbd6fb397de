#include "sheet_pixels.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace bmf {
namespace {

std::uint32_t ColourId(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    // Uses only the low 24 bits, so no colour can equal kBackground.
    return red | (static_cast<std::uint32_t>(green) << 8) | (static_cast<std::uint32_t>(blue) << 16);
}

// Writes where the mask's bytes change from the byte before (the first byte after a 0),
// found in words of eight bytes, so that the cost follows the words and the changes, not
// the pixels; returns how many. The mask is zero past `width` to a whole word, and `edges`
// has room for width + 1.
std::size_t MaskEdges(const std::uint8_t* mask, std::size_t width, int* edges) {
    std::uint64_t before = 0;  // the last byte of the word before, in the first byte's place
    std::size_t count = 0;
    for (std::size_t x = 0; x < width; x += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, mask + x, 8);
        if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
        std::uint64_t changes = word ^ (word << 8 | before);
        before = word >> 56;
        for (; changes != 0; changes &= changes - 1) {
            edges[count++] = static_cast<int>(x) + std::countr_zero(changes) / 8;
        }
    }
    return count;
}

// Red | green << 8 | blue << 16 | alpha << 24 of pixel k of an RGBA row, in one load.
std::uint32_t PixelWord(const std::uint8_t* pixel, std::size_t k) {
    std::uint32_t word = 0;
    std::memcpy(&word, pixel + 4 * k, 4);
    if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap32(word);
    return word;
}

// Classifies the `count` pixels of an RGBA row in a loop the compiler makes into vector
// code, calling write(k, id, ink) for each: its colour id, and 1 for ink or else 0. Without a
// threshold alpha 255 is opaque and 0 clear, and the result says whether any pixel has
// another alpha (what was written for it is then wrong: the row is to be gone through
// again). Without a key no colour is compared.
template <bool kKeyed, bool kThreshold, typename TWrite>
bool ClassifyRgba(const std::uint8_t* __restrict pixel, std::size_t count, std::uint32_t key, std::uint32_t threshold,
                  TWrite write) {
    std::uint32_t problem = 0;
    for (std::size_t k = 0; k < count; ++k) {
        const std::uint32_t word = PixelWord(pixel, k);
        const std::uint32_t id = word & 0xFFFFFFu;
        std::uint32_t ink = 0;
        if constexpr (kThreshold) {
            ink = static_cast<std::uint32_t>(word >> 24 >= threshold);
        } else {
            problem |= ((word >> 24) + 1u) & 0xFEu;  // 0 for alpha 0 and 255 only
            ink = word >> 31;
        }
        if constexpr (kKeyed) ink &= static_cast<std::uint32_t>(id != key);
        write(k, id, ink);
    }
    return problem != 0;
}

// ClassifyRgba made for the key and the threshold, if any.
template <typename TWrite>
bool ClassifyRgbaRow(const std::uint8_t* pixel, std::size_t count, std::optional<std::uint32_t> key,
                     std::optional<int> threshold, TWrite write) {
    const std::uint32_t keyId = key.value_or(0);
    const auto level = static_cast<std::uint32_t>(threshold.value_or(0));
    if (threshold) {
        return key ? ClassifyRgba<true, true>(pixel, count, keyId, level, write)
                   : ClassifyRgba<false, true>(pixel, count, keyId, level, write);
    }
    return key ? ClassifyRgba<true, false>(pixel, count, keyId, level, write)
               : ClassifyRgba<false, false>(pixel, count, keyId, level, write);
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
        // kBackground has every bit set.
        problem =
            ClassifyRgbaRow(pixel, count, KeyId_, Threshold_,
                            [out](std::size_t k, std::uint32_t id, std::uint32_t ink) { out[k] = id | (ink - 1u); });
    }
    if (!problem) return;
    for (int x = left; x < right; ++x) ids[x - left] = Id(x, y);
}

void TSheetPixels::InkRuns(int y, std::vector<TPixelRun>& runs) {
    runs.clear();
    if (Problem_) return;
    const auto width = static_cast<std::size_t>(Image_.Width);
    Mask_.resize((width + 7) / 8 * 8);
    std::fill(Mask_.begin() + static_cast<std::ptrdiff_t>(width), Mask_.end(), std::uint8_t{0});
    const std::uint8_t* __restrict pixel = Image_.At(0, y);
    std::uint8_t* __restrict ink = Mask_.data();
    std::uint32_t problem = 0;
    if (Image_.Kind == TImageKind::Indexed) {
        for (std::size_t k = 0; k < width; ++k) {
            ink[k] = static_cast<std::uint8_t>(IndexIds_[pixel[k]] != kBackground);
            problem |= static_cast<std::uint32_t>(IndexProblems_[pixel[k]]);
        }
    } else {
        problem = ClassifyRgbaRow(
            pixel, width, KeyId_, Threshold_,
            [ink](std::size_t k, std::uint32_t, std::uint32_t isInk) { ink[k] = static_cast<std::uint8_t>(isInk); });
    }
    if (problem) {
        // Gone through again pixel by pixel, so that the problem names its first pixel.
        for (int x = 0; x < Image_.Width && !Problem_; ++x) Id(x, y);
        if (Problem_) return;
    }
    // The edges alternate: a run starts, then ends; one still open ends at the row's end.
    Edges_.resize(width + 1);
    std::size_t edges = MaskEdges(ink, width, Edges_.data());
    if (edges % 2 != 0) Edges_[edges++] = static_cast<int>(width);
    runs.resize(edges / 2);
    for (std::size_t n = 0; n < runs.size(); ++n) runs[n] = {Edges_[2 * n], Edges_[2 * n + 1]};
}

bool TSheetPixels::Fail(int x, int y, const std::string& reason) {
    // Keeps the first problem and ignores later ones.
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
        // The other half of the swap in Index: with key 5, palette entry 5 receives the colour of
        // PNG entry 0. Entry 0 of the font is not written.
        const std::size_t from = KeyId_ && n == *KeyId_ ? 0 : n;
        const TRgba& entry = Image_.Palette[from];
        read.Font.Palette[n] = {entry.Red, entry.Green, entry.Blue};
    }
    SetPaletteSize(read, size == 0 ? 0 : static_cast<unsigned>(size - 1));
}

void TIndexWriter::Write(const std::uint32_t* ids, std::size_t count, std::uint8_t* out, std::uint32_t clear) {
    const auto isClear = [clear](std::uint32_t id) {
        return static_cast<std::uint32_t>(id == TSheetPixels::kBackground) | static_cast<std::uint32_t>(id == clear);
    };
    // Whether any ink is not the colour looked up last, and any pixel clear: a loop without
    // a branch.
    const auto scan = [&](std::uint32_t& anyClear) {
        std::uint32_t newColour = 0;
        for (std::size_t k = 0; k < count; ++k) {
            const std::uint32_t idClear = isClear(ids[k]);
            newColour |= (idClear ^ 1u) & static_cast<std::uint32_t>(ids[k] != LastInk_);
            anyClear |= idClear;
        }
        return newColour != 0;
    };
    const auto lookUp = [&](std::uint32_t id) {
        LastInk_ = id;
        LastIndex_ = Lookup_(id);
        Used_[LastIndex_] = true;
    };
    std::uint32_t anyClear = 0;
    bool newColour = scan(anyClear);
    Used_[0] = Used_[0] || anyClear != 0;
    if (newColour) {
        // Most glyphs are of one colour: once its index is looked up, they scan as one.
        std::size_t k = 0;
        while (isClear(ids[k]) != 0 || ids[k] == LastInk_) ++k;
        lookUp(ids[k]);
        newColour = scan(anyClear);
    }
    if (!newColour) {
        for (std::size_t k = 0; k < count; ++k) {
            out[k] = static_cast<std::uint8_t>(LastIndex_ & (isClear(ids[k]) - 1u));
        }
        return;
    }
    for (std::size_t k = 0; k < count; ++k) {
        const std::uint32_t id = ids[k];
        if (isClear(id) != 0) {
            out[k] = 0;
            continue;
        }
        if (id != LastInk_) lookUp(id);
        out[k] = LastIndex_;
    }
}

}  // namespace bmf
