// A step that gives a value or the reason it could not, worded for a message.
#pragma once

#include <optional>
#include <string>
#include <utility>

namespace bmf {

template <typename T>
struct TOutcome {
    std::optional<T> Value;
    std::string Problem;  // why there is no Value

    static TOutcome Failed(std::string problem) { return {std::nullopt, std::move(problem)}; }
    bool Ok() const { return Value.has_value(); }
};

}  // namespace bmf
