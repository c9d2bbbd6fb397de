/*
 * Finds the known name closest to a mistyped one, for use as a suggestion. NearestName scores each
 * candidate with EditDistance and, where that is too far off, accepts a long enough beginning
 * instead.
 */
#include "bmf/cli/nearest_name.h"

#include <algorithm>
#include <cctype>

namespace bmf {
namespace {

// The cast is needed because std::tolower is undefined for negative values other than EOF.
char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// Edits from `a` to `b`, a swap of two neighbours counting as one (the optimal string
// alignment distance), ignoring case.
std::size_t EditDistance(std::string_view a, std::string_view b) {
    const std::size_t width = b.size() + 1;
    std::vector<std::size_t> rows(3 * width);  // the rows for i - 2, i - 1 and i
    // Row i reuses the place of row i - 3; the swap step looks back two rows, so three are enough.
    const auto at = [&](std::size_t i, std::size_t j) -> std::size_t& { return rows[(i % 3) * width + j]; };
    for (std::size_t j = 0; j <= b.size(); ++j) at(0, j) = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        at(i, 0) = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const bool same = Lower(a[i - 1]) == Lower(b[j - 1]);
            std::size_t best = std::min({at(i - 1, j) + 1, at(i, j - 1) + 1, at(i - 1, j - 1) + (same ? 0 : 1)});
            // "jsno" against "json" costs 1 here instead of 2 replacements.
            if (i > 1 && j > 1 && Lower(a[i - 1]) == Lower(b[j - 2]) && Lower(a[i - 2]) == Lower(b[j - 1])) {
                best = std::min(best, at(i - 2, j - 2) + 1);
            }
            at(i, j) = best;
        }
    }
    return at(a.size(), b.size());
}

bool BeginsWith(std::string_view name, std::string_view typed) {
    return typed.size() <= name.size() &&
           std::equal(typed.begin(), typed.end(), name.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

}  // namespace

std::optional<std::string> NearestName(std::string_view typed, const std::vector<std::string>& names) {
    std::optional<std::string> nearest;
    std::size_t nearestDistance = 0;
    for (const std::string& name : names) {
        std::size_t distance = EditDistance(typed, name);
        const std::size_t allowed = name.size() <= 4 ? 1 : 2;
        // The second test rejects names with nothing in common: "x" against "o" is one edit, but
        // that is the whole word.
        if (distance > allowed || distance >= std::max(typed.size(), name.size())) {
            if (typed.size() < 3 || !BeginsWith(name, typed)) continue;
            // "out" is three edits from "output", over the allowed 2, so it passes as a beginning
            // and ranks as 3.
            distance = allowed + 1;  // a beginning counts after every near slip
        }
        // On a tie the earlier name stays.
        if (!nearest || distance < nearestDistance) {
            nearest = name;
            nearestDistance = distance;
        }
    }
    return nearest;
}

}  // namespace bmf
