// Glyphs on the system clipboard: the clip's bytes under our own MIME type, for this
// program, and a PNG of the glyphs for other programs.
#pragma once

#include <QImage>
#include <QMimeData>
#include <chrono>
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

// How long the clipboard's owner may take to say what it holds and to hand it over before
// its silence counts as no answer.
inline constexpr std::chrono::milliseconds kClipboardPatience{1000};

// The clip our MIME type holds; the error says why there is none ("the clipboard holds no
// glyphs") or why its bytes are no clip. Another program owns the clipboard's contents and
// is asked for them as they are read (what `mimeData` asks for); the platform gives up on
// an owner that does not answer and hands back nothing, which is no answer, not an empty
// clipboard, when it took longer than `patience`: "the clipboard did not answer".
TClipRead ReadGlyphClip(const QMimeData* mimeData, std::chrono::milliseconds patience = kClipboardPatience,
                        std::chrono::steady_clock::time_point asked = std::chrono::steady_clock::now());
// The same of the system clipboard, timed from the moment it is asked for its contents.
TClipRead ReadClipboardGlyphs(std::chrono::milliseconds patience = kClipboardPatience);

}  // namespace bmf
