// Lines a font implies but does not store, for the editor's guides and the exports that
// need them.
#pragma once

#include "bmf/font.h"

namespace bmf {

// The baseline, in font pixels below the pen line: the line under which the ink of most
// of the letters A-Z, a-z and the digits ends (their boxes trimmed to their pixels, so that
// a font of whole cells finds its baseline too; on a tie the highest such line, since a
// baseline lies above the descenders), or 0, the pen line itself, when the font has none
// of them with ink.
int DefaultBaseline(const TBmfFont& font);

}  // namespace bmf
