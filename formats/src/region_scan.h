// The bounding boxes of the 8-connected regions of a picture, found row by row from runs,
// so that memory stays a few rows' worth whatever the picture's size.
#pragma once

#include <cstddef>
#include <functional>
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

// Calls `rowRuns(y, runs)` for each row 0..height-1 to get that row's runs of region pixels,
// left to right and not touching, and `found(box)` once for each region when its last row
// has passed; `found` returns false to stop the scan. Returns false when it was stopped.
bool ScanRegions(int height, const std::function<void(int y, std::vector<TPixelRun>& runs)>& rowRuns,
                 const std::function<bool(const TPixelBox& box)>& found);

}  // namespace bmf
