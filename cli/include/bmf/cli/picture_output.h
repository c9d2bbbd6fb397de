// Where render and chart write their pictures: one file, standard output ("-o -"), or,
// for several fonts, NAME.png in a folder; and the write itself.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "bmf/cli/indexed_canvas.h"
#include "bmf/cli/tool_output.h"
#include "bmf/outcome.h"

namespace bmf {

struct TPictureTargets {
    std::vector<std::string> Files;  // one per font, "-" for standard output
    std::string Folder;              // the folder to create first; empty when -o names a file
};

// -o names a folder for several fonts, and also for one when it ends in '/' or is a folder
// already: each font gets NAME.png there, NAME its file name without ".bmf". Otherwise it
// names a .png file or "-". The problem, for a usage error.
TOutcome<TPictureTargets> PlanPictureTargets(const std::vector<std::string>& fonts, const std::string& output);

// Creates the folder and its parents where missing; reports and returns false when it cannot.
bool MakeTargetFolder(const std::string& folder, const TMessages& messages);

// Where a command writes: a file name or "-", and when a new file reaches the disk (a batch
// into a folder flushes its new files once at the end).
struct TOutputTarget {
    std::string Path;
    TDurability Durability = TDurability::Immediate;
};

// Writes the bytes to `target` through the safe replace, or to `out` for "-"; reports a
// failure and returns kExitFailure.
int WriteTarget(const TOutputTarget& target, std::span<const std::uint8_t> bytes, std::ostream& out,
                const TMessages& messages);

// The picture encoded as a PNG and written as WriteTarget does.
int WritePicture(const TOutputTarget& target, const TIndexedPicture& picture, std::ostream& out,
                 const TMessages& messages);

// One font's picture: drawn from `font` and written to `target` (WritePicture).
using TPictureTask = std::function<int(const std::string& font, const TOutputTarget& target, std::ostream& out,
                                       const TMessages& messages)>;

// render's and chart's run: plans the targets for -o (a usage error when it cannot be
// one), creates the folder, and runs `task` for each font as RunEachFont does.
int RunPictureBatch(const std::vector<std::string>& fonts, const std::string& output, unsigned jobs,
                    const TPictureTask& task, std::ostream& out, const TMessages& messages);

}  // namespace bmf
