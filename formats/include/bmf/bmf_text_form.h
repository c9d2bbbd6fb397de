// The text form of a BMF file (docs/text-format.md): every record of the file, as the file
// holds it, in plain text that reads well in an editor and in a diff. Writing the records
// of any file and reading the text back gives the same records, so a BMF file that neither
// ends early nor has trailing bytes comes back byte for byte.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "bmf/bmf_records.h"

namespace bmf {

// The line the text form starts with.
inline constexpr std::string_view kTextFormMagic = "bmf-text 1";

// The records as text. Each note becomes a comment line at the top (what a conversion
// wants the reader of the text to know, such as where the file it came from ended early).
std::string WriteTextForm(const TBmfRecords& records, std::span<const std::string> notes = {});

struct TTextFormError {
    std::size_t Line = 0;    // from 1
    std::size_t Column = 0;  // from 1, in bytes; one past the end for something missing
    std::string Reason;
};

struct TTextFormRead {
    TBmfRecords Records;  // complete only when Ok()
    std::optional<TTextFormError> Error;

    bool Ok() const { return !Error.has_value(); }
    // "LINE:COLUMN: reason", to be prefixed by the file's name.
    std::string Message() const;
};

// Reads a text form; the first problem found stops it, with its line and column.
TTextFormRead ReadTextForm(std::string_view text);

}  // namespace bmf
