// A sheet's or an atlas page's pixels as the importers classify them: background (index 0)
// or a colour, and the colour's palette index.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "bmf/image.h"
#include "colour_table.h"

namespace bmf {

class TSheetPixels {
public:
    // What Id gives for the background: the key colour, a transparent pixel, or alpha
    // below the threshold.
    static constexpr std::uint32_t kBackground = 0xFFFFFFFF;

    // `key` and `keyAtOrigin`: the key colour given, or else that of the pixel at (0, 0);
    // without either (a .fnt page), only transparent pixels are background. An indexed
    // image keeps its indices unless `byColour`.
    TSheetPixels(const TImage& image, std::optional<TPaletteEntry> key, bool keyAtOrigin,
                 std::optional<int> alphaThreshold, bool byColour = false);

    // The first problem met: a pixel neither transparent nor opaque, an index past the
    // colour table, a key colour the table lacks. Once set, Id returns kBackground.
    const std::optional<std::string>& Problem() const { return Problem_; }

    // The pixel's colour: kBackground, a PNG index (indexed) or red | green << 8 | blue << 16.
    std::uint32_t Id(int x, int y);
    // Id of the pixels left..right - 1 of row y, into ids[0..right - left), in one loop made
    // for the image's kind; a row with a problem is gone through pixel by pixel, so that the
    // problem names its first pixel.
    void Ids(int y, int left, int right, std::uint32_t* ids);

    // Whether any pixel of row y is not background, as Id would say (a problem it finds
    // included), but at the speed of a scan: a large sheet is mostly background.
    bool RowHasInk(int y);

    // The palette index of a colour Id gave (not kBackground): its own index for an indexed
    // image, swapped with the key's; otherwise numbered in `table` on first appearance.
    std::uint8_t Index(std::uint32_t id, TColourTable& table) const;

    bool KeepsIndices() const { return Indexed_; }
    // Indexed: the palette as a font keeps it, and its size.
    void FillPalette(TFontRead& read) const;

private:
    bool Fail(int x, int y, const std::string& reason);
    // Whether a pixel of this alpha counts as opaque; records a problem for one neither
    // transparent nor opaque without a threshold.
    std::optional<bool> Opaque(std::uint8_t alpha, int x, int y);

    // Indexed: Id of each PNG index, and whether it is a problem (past the table, or an alpha
    // neither transparent nor opaque without a threshold).
    void MakeIndexTable();

    const TImage& Image_;
    bool Indexed_ = false;
    std::optional<int> Threshold_;
    std::optional<std::uint32_t> KeyId_;  // the colour id, or the PNG index, that is background
    std::optional<std::string> Problem_;
    std::array<std::uint32_t, 256> IndexIds_{};
    std::array<bool, 256> IndexProblems_{};
    // Indexed: which indices are surely background, for RowHasInk; built on first use.
    std::array<bool, 256> BackgroundIndex_{};
    bool BackgroundIndexBuilt_ = false;
};

}  // namespace bmf
