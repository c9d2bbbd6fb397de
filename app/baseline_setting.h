// The baseline a user chose for a font file, kept in the settings file rather than in the
// font (BMF has no field for it), so that the editor's guides and an export of the same
// file agree on it.
#pragma once

#include <QString>
#include <optional>

#include "bmf/font.h"

namespace bmf {

// The row below the pen line dragged for `fileName`, if any.
std::optional<int> SavedBaseline(const QString& fileName);
// Keeps `row` for `fileName`; nullopt forgets it. A font without a file keeps none.
void SaveBaselineSetting(const QString& fileName, std::optional<int> row);
// What an export passes as --otf-baseline: the saved row, else DefaultBaseline(font).
int ChosenBaseline(const TBmfFont& font, const QString& fileName);

}  // namespace bmf
