// A sheet's or an atlas page's pixels as the importers classify them: background (index 0)
// or a colour, and the colour's palette index.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "bmf/image.h"
#include "colour_table.h"
#include "region_scan.h"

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

    // The runs of row y's pixels that are not background, as Id would class them (a problem
    // it finds included), from a mask made in one loop made for the image's kind and read
    // eight pixels at a time: a sheet is mostly long stretches of one kind.
    void InkRuns(int y, std::vector<TPixelRun>& runs);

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
    std::vector<std::uint8_t> Mask_;  // InkRuns: 1 for each pixel of the row that is not background
    std::vector<int> Edges_;          // InkRuns: where the mask changes
    // Indexed: which indices are surely background, for RowHasInk; built on first use.
    std::array<bool, 256> BackgroundIndex_{};
    bool BackgroundIndexBuilt_ = false;
};

// Palette indices of the ids a TSheetPixels gave, a row at a time. The ink of most rows of a
// glyph is all the colour of the ink before it, while ink and background alternate at random:
// such a row is written in a loop without a branch per pixel, and an index is looked up only
// for a new colour.
class TIndexWriter {
public:
    // `lookup` gives the index of an id that is not background.
    explicit TIndexWriter(std::function<std::uint8_t(std::uint32_t id)> lookup) : Lookup_(std::move(lookup)) {}

    // The indices of ids[0..count) into out; kBackground and `clear` (a box's own colour) are 0.
    void Write(const std::uint32_t* ids, std::size_t count, std::uint8_t* out,
               std::uint32_t clear = TSheetPixels::kBackground);
    // Each index written so far.
    const std::array<bool, 256>& Used() const { return Used_; }

private:
    std::function<std::uint8_t(std::uint32_t id)> Lookup_;
    std::uint32_t LastInk_ = TSheetPixels::kBackground;
    std::uint8_t LastIndex_ = 0;
    std::array<bool, 256> Used_{};
};

}  // namespace bmf
