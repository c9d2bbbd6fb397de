// The bounding boxes of the 8-connected regions of a picture, found row by row from runs,
// so that memory stays a few rows' worth whatever the picture's size.
#pragma once

#include <cstdint>
#include <vector>

namespace bmf {

struct TPixelBox {
    int Left = 0;  // Left..Right-1, Top..Bottom-1
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
};

struct TPixelRun {
    int Start = 0;  // Start..End-1
    int End = 0;
};

class TRegionScan {
public:
    // Takes the runs of region pixels of the next row, y (rows come in order from 0), left to
    // right and not touching, and appends to `complete` the box of each region that ended in
    // the row before.
    void AddRow(int y, const std::vector<TPixelRun>& runs, std::vector<TPixelBox>& complete);
    // Appends the boxes of the regions still open after the last row.
    void Finish(std::vector<TPixelBox>& complete);

private:
    // A union-find over the regions of the row above (nodes 0..above-1) and the regions the
    // current row starts, each root with the box of what it joined so far. Join returns the
    // root of the two.
    std::uint32_t Root(std::uint32_t node);
    std::uint32_t Join(std::uint32_t a, std::uint32_t b);

    struct TRegionRun {
        int Start = 0;
        int End = 0;
        std::uint32_t Region = 0;  // its box in AboveBoxes_
    };
    std::vector<TRegionRun> AboveRuns_;
    std::vector<TPixelBox> AboveBoxes_;
    std::vector<std::uint32_t> Parent_;
    std::vector<TPixelBox> Boxes_;
    std::vector<std::uint32_t> NewId_;   // by root: its region in the next row's "above"
    std::vector<std::uint32_t> Labels_;  // the node of each run of the current row
};

}  // namespace bmf
