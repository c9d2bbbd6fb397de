// Glyphs on the system clipboard: the clip's bytes under our own MIME type, for this
// program, and a PNG of the glyphs for other programs.
#pragma once

#include <QImage>
#include <QMimeData>
#include <memory>

#include "bmf/glyph_clipboard.h"

namespace bmf {

// The clip as one indexed picture with the clip's colours (ClipImage); null for no glyphs.
QImage ClipPicture(const TGlyphClip& clip);

// Whether a clip holds whole glyphs (copied from the grid) or the pixels of a canvas
// selection, one glyph whose box is the block and whose offsets are its place.
enum class TClipKind { Glyphs, Pixels };

// Both forms of the clip, for QClipboard::setMimeData; a clip of pixels is marked so by a
// second, empty entry of its own type, so that the clip's bytes stay those of every clip.
std::unique_ptr<QMimeData> GlyphClipMimeData(const TGlyphClip& clip, TClipKind kind = TClipKind::Glyphs);
TClipKind ClipKindOf(const QMimeData* mimeData);

// The clip our MIME type holds; the error says why there is none ("the clipboard holds no
// glyphs") or why its bytes are no clip.
TClipRead ReadGlyphClip(const QMimeData* mimeData);

}  // namespace bmf
