#include "region_scan.h"

#include <algorithm>
#include <climits>
#include <numeric>

namespace bmf {
namespace {

constexpr std::uint32_t kNone = UINT32_MAX;

}  // namespace

std::uint32_t TRegionScan::Root(std::uint32_t node) {
    while (Parent_[node] != node) node = Parent_[node] = Parent_[Parent_[node]];
    return node;
}

std::uint32_t TRegionScan::Join(std::uint32_t a, std::uint32_t b) {
    a = Root(a);
    b = Root(b);
    if (a == b) return a;
    Parent_[b] = a;
    TPixelBox& box = Boxes_[a];
    const TPixelBox& other = Boxes_[b];
    box = {std::min(box.Left, other.Left), std::min(box.Top, other.Top), std::max(box.Right, other.Right),
           std::max(box.Bottom, other.Bottom)};
    return a;
}

void TRegionScan::AddRow(int y, const std::vector<TPixelRun>& runs, std::vector<TPixelBox>& complete) {
    // The nodes are the regions above, then one for each run that touches none of them; a
    // run that does joins the regions it touches and grows their box.
    const auto above = static_cast<std::uint32_t>(AboveBoxes_.size());
    Parent_.resize(above);
    std::iota(Parent_.begin(), Parent_.end(), 0u);
    Boxes_.swap(AboveBoxes_);
    Boxes_.reserve(above + runs.size());
    Labels_.resize(runs.size());
    // Runs touch, diagonals included, when their column ranges overlap once widened by one.
    // The runs above end in a sentinel that starts and ends past every column, so that the
    // loops need no bounds; most runs skip one run above or none, a step taken without a branch.
    AboveRuns_.push_back({INT_MAX, INT_MAX, kNone});
    const TRegionRun* aboveRuns = AboveRuns_.data();
    std::size_t a = 0;
    for (std::size_t n = 0; n < runs.size(); ++n) {
        const TPixelRun run = runs[n];
        a += static_cast<std::size_t>(aboveRuns[a].End < run.Start);
        while (aboveRuns[a].End < run.Start) ++a;
        // Runs above of one region come one after another with the same id: joined once.
        std::uint32_t label = kNone;
        std::uint32_t joined = kNone;
        for (std::size_t b = a; aboveRuns[b].Start <= run.End; ++b) {
            const std::uint32_t region = aboveRuns[b].Region;
            if (region == joined) continue;
            joined = region;
            label = label == kNone ? Root(region) : Join(label, region);
        }
        if (label == kNone) {
            label = static_cast<std::uint32_t>(Parent_.size());
            Parent_.push_back(label);
            Boxes_.push_back({run.Start, y, run.End, y + 1});
        } else {
            TPixelBox& box = Boxes_[label];
            box.Left = std::min(box.Left, run.Start);
            box.Right = std::max(box.Right, run.End);
            box.Bottom = y + 1;
        }
        Labels_[n] = label;
    }
    // The regions this row continues get the ids of the next row's "above"; a region above
    // that no run joined is complete (the regions above were apart, so it is its own root).
    NewId_.assign(Parent_.size(), kNone);
    AboveBoxes_.clear();
    AboveRuns_.resize(runs.size());
    for (std::size_t n = 0; n < runs.size(); ++n) {
        const std::uint32_t root = Root(Labels_[n]);
        if (NewId_[root] == kNone) {
            NewId_[root] = static_cast<std::uint32_t>(AboveBoxes_.size());
            AboveBoxes_.push_back(Boxes_[root]);
        }
        AboveRuns_[n] = {runs[n].Start, runs[n].End, NewId_[root]};
    }
    for (std::uint32_t n = 0; n < above; ++n) {
        if (Parent_[n] == n && NewId_[n] == kNone) complete.push_back(Boxes_[n]);
    }
}

void TRegionScan::Finish(std::vector<TPixelBox>& complete) {
    complete.insert(complete.end(), AboveBoxes_.begin(), AboveBoxes_.end());
    AboveBoxes_.clear();
    AboveRuns_.clear();
}

}  // namespace bmf
