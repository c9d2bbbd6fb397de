// Lines a font implies but does not store, for the editor's guides and the exports that
// need them.
#pragma once

#include "bmf/font.h"

namespace bmf {

// The baseline, in font pixels below the pen line: the line under which most boxes of
// the letters A-Z, a-z and the digits end (on a tie the highest of those lines, since a
// baseline lies above the descenders), or 0, the pen line itself, when the font has none
// of them with pixels.
int DefaultBaseline(const TBmfFont& font);

}  // namespace bmf
