// The nearest of a few names to one that was mistyped, for "did you mean 'info'?".
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bmf {

// The name of `names` that `typed` most likely meant: the fewest letters added, dropped,
// changed or swapped with a neighbour, ignoring case, at most 1 for a name of up to four
// letters and 2 for a longer one; or a name that `typed`, three letters or more, begins.
// Nothing when no name is that near. Of equally near names the first is taken.
std::optional<std::string> NearestName(std::string_view typed, const std::vector<std::string>& names);

}  // namespace bmf
