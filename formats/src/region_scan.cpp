#include "region_scan.h"

#include <algorithm>
#include <cstdint>

namespace bmf {
namespace {

// A union-find over the regions of two rows: the one above (ids 0..above-1) and the
// current one, each node with the box of what it joined so far.
class TRegionSets {
public:
    void Reset(std::size_t count) {
        Parent_.resize(count);
        for (std::size_t n = 0; n < count; ++n) Parent_[n] = n;
        Boxes_.resize(count);
    }
    std::size_t Root(std::size_t node) {
        while (Parent_[node] != node) node = Parent_[node] = Parent_[Parent_[node]];
        return node;
    }
    void Join(std::size_t a, std::size_t b) {
        a = Root(a);
        b = Root(b);
        if (a == b) return;
        Parent_[b] = a;
        TPixelBox& box = Boxes_[a];
        const TPixelBox& other = Boxes_[b];
        box = {std::min(box.Left, other.Left), std::min(box.Top, other.Top), std::max(box.Right, other.Right),
               std::max(box.Bottom, other.Bottom)};
    }
    TPixelBox& Box(std::size_t node) { return Boxes_[node]; }

private:
    std::vector<std::size_t> Parent_;
    std::vector<TPixelBox> Boxes_;
};

}  // namespace

bool ScanRegions(int height, const std::function<void(int y, std::vector<TPixelRun>& runs)>& rowRuns,
                 const std::function<bool(const TPixelBox& box)>& found) {
    std::vector<TPixelRun> aboveRuns, runs;
    std::vector<std::size_t> aboveIds;  // the region id of each run above
    std::vector<TPixelBox> aboveBoxes;  // by region id
    std::vector<std::size_t> ids, rootId;
    std::vector<bool> continues;
    TRegionSets sets;
    for (int y = 0; y <= height; ++y) {
        runs.clear();
        if (y < height) rowRuns(y, runs);
        const std::size_t above = aboveBoxes.size();
        sets.Reset(above + runs.size());
        for (std::size_t n = 0; n < above; ++n) sets.Box(n) = aboveBoxes[n];
        for (std::size_t n = 0; n < runs.size(); ++n) sets.Box(above + n) = {runs[n].Start, y, runs[n].End, y + 1};
        // Runs touch, diagonals included, when their column ranges overlap once widened by one.
        std::size_t a = 0;
        for (std::size_t n = 0; n < runs.size(); ++n) {
            while (a < aboveRuns.size() && aboveRuns[a].End < runs[n].Start) ++a;
            for (std::size_t b = a; b < aboveRuns.size() && aboveRuns[b].Start <= runs[n].End; ++b) {
                sets.Join(aboveIds[b], above + n);
            }
        }
        // A region above that no run of this row joined is complete.
        continues.assign(above + runs.size(), false);
        for (std::size_t n = 0; n < runs.size(); ++n) continues[sets.Root(above + n)] = true;
        for (std::size_t n = 0; n < above; ++n) {
            const std::size_t root = sets.Root(n);
            if (continues[root]) continue;
            continues[root] = true;  // reported once
            if (!found(sets.Box(root))) return false;
        }
        // The regions this row continues get the ids of the next row's "above".
        rootId.assign(above + runs.size(), SIZE_MAX);
        aboveBoxes.clear();
        ids.clear();
        for (std::size_t n = 0; n < runs.size(); ++n) {
            const std::size_t root = sets.Root(above + n);
            if (rootId[root] == SIZE_MAX) {
                rootId[root] = aboveBoxes.size();
                aboveBoxes.push_back(sets.Box(root));
            }
            ids.push_back(rootId[root]);
        }
        aboveIds.swap(ids);
        aboveRuns.swap(runs);
    }
    return true;
}

}  // namespace bmf
