// The properties a BDF font's palette, header bytes, info text and code placement come
// from (docs/interchange.md), gathered while the reader goes through the file and worked
// out once it has seen all of it. Private to the formats library.
#pragma once

#include <array>
#include <cstddef>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bmf/bdf_properties.h"
#include "bmf/font.h"

namespace bmf {

// A line of a BDF file that the font cannot be made from.
struct TBdfProblem {
    std::size_t Line = 0;
    std::string Reason;
};

class TBdfFontProperties {
public:
    // A property as the file gives it: its name, what follows on its line, and the line.
    // Only those the font needs are kept, as views of the text; the last one given counts.
    // A second BMF_PALETTE_ property for one index adds a warning.
    void Add(std::string_view name, std::string_view rest, std::size_t line, std::vector<std::string>& warnings);
    // The FONT statement's XLFD name, whose registry field counts without CHARSET_REGISTRY.
    void SetFontName(std::string_view name) { FontName_ = name; }

    // The palette and header bytes from the BMF_ properties (without them, one ink colour,
    // `ink` or white), the info text from BMF_INFO_BYTES or COPYRIGHT. Warnings for text
    // that did not fit; the first property that cannot be used, if any.
    std::optional<TBdfProblem> Restore(TBmfFont& font, const std::optional<TPaletteEntry>& ink,
                                       std::vector<std::string>& warnings) const;

    // Whether ENCODING is a Unicode value: with the registry ISO10646 or none at all.
    bool Unicode() const;

private:
    // What follows a property's name, and where.
    struct TProperty {
        std::string_view Rest;
        std::size_t Line = 0;
    };
    struct TColorProperty {
        TProperty Last;
        std::size_t FirstLine = 0;  // 0 while the index has none
    };
    static constexpr std::size_t kHeaderFields = std::size(kBdfHeaderProperties);

    std::optional<TBdfProblem> RestoreHeaderAndPalette(TBmfFont& font) const;
    std::optional<TBdfProblem> RestoreInfo(std::string& info, std::vector<std::string>& warnings) const;
    std::optional<std::string> Registry() const;

    std::string_view FontName_;
    std::array<std::optional<TProperty>, kHeaderFields> Header_;
    std::array<TColorProperty, kPaletteSize> Colors_{};
    std::string_view BadColorName_;  // the first BMF_PALETTE_ property whose name has no index
    TProperty BadColor_;
    std::optional<TProperty> InfoBytes_;
    std::optional<TProperty> Copyright_;
    std::optional<TProperty> Registry_;
};

}  // namespace bmf
