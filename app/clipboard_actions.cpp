// Cut, copy, paste, delete and select all in the glyph window: on the canvas selection
// while the canvas has the focus and a selection, else on the glyphs selected in the grid.
// The clipboard holds the glyphs with their metrics and colours under our MIME type, and a
// PNG of them for other programs.
#include <QClipboard>
#include <QGuiApplication>

#include "bmf/glyph_clipboard.h"
#include "bmf/glyph_selection.h"
#include "bmf/glyph_tools.h"
#include "edit_names.h"
#include "feedback.h"
#include "glyph_canvas.h"
#include "glyph_clip_mime.h"
#include "glyph_window.h"
#include "memory_guard.h"

namespace bmf {
namespace {

QString Pixels(std::size_t count) { return QStringLiteral("%1 pixel%2").arg(count).arg(count == 1 ? "" : "s"); }

// What a paste says: what landed, and how many pixels took the nearest colour the font has.
QString PasteFeedback(const QString& what, std::size_t approximated) {
    QString text = QStringLiteral("Pasted ") + what;
    if (approximated > 0)
        text += QStringLiteral("; %1 drawn with the nearest colour of the palette").arg(Pixels(approximated));
    return text;
}

}  // namespace

bool TGlyphTable::CanvasHasFocus() const { return focusWidget() == Canvas; }

// The clip of the canvas selection or of the grid's glyphs, and what it holds; nullopt
// (said on the status line) when there is nothing to copy.
std::optional<TGlyphClip> TGlyphTable::TakeClip(QString& what, TClipKind& kind) const {
    const auto code = static_cast<std::uint8_t>(State_.Shown);
    if (CanvasHasFocus() && Canvas->HasSelection()) {
        const TPixelBlock block = CopyBlock(Font().Glyphs[code], *Canvas->Selection());
        if (block.IsEmpty()) return std::nullopt;
        what = QStringLiteral("%1 x %2 pixels of %3").arg(block.Area.Width).arg(block.Area.Height).arg(GlyphName(code));
        kind = TClipKind::Pixels;
        return BlockClip(Font(), code, block);
    }
    const std::vector<std::uint8_t> codes = SelectedCodes();
    TGlyphClip clip = CopyGlyphs(Font(), codes);
    if (clip.Glyphs.empty()) return std::nullopt;
    std::vector<std::uint8_t> copied;
    for (const TClipGlyph& glyph : clip.Glyphs) copied.push_back(glyph.Code);
    what = GlyphsName(copied);
    kind = TClipKind::Glyphs;
    return clip;
}

bool TGlyphTable::CopyToClipboard(QString& what) {
    TClipKind kind = TClipKind::Glyphs;
    const std::optional<TGlyphClip> clip = TakeClip(what, kind);
    if (!clip) {
        ShowMessage(CanvasHasFocus() && Canvas->HasSelection()
                        ? QStringLiteral("Nothing to copy: the selection is outside the box")
                        : QStringLiteral("Nothing to copy: the selected codes have no glyph"));
        return false;
    }
    QGuiApplication::clipboard()->setMimeData(GlyphClipMimeData(*clip, kind).release());
    return true;
}

void TGlyphTable::CopyItemClick() {
    QString what;
    if (CopyToClipboard(what)) ShowMessage(QStringLiteral("Copied ") + what);
}

// A copy, then the pixels cleared or the glyphs removed, as one step.
void TGlyphTable::CutItemClick() {
    const bool onCanvas = CanvasHasFocus() && Canvas->HasSelection();
    QString what;
    if (!CopyToClipboard(what)) return;
    const auto code = static_cast<std::uint8_t>(State_.Shown);
    const std::vector<std::uint8_t> codes = SelectedCodes();
    const bool cut = onCanvas ? PushEdit(ClearBlock(Font(), code, *Canvas->Selection()),
                                         QStringLiteral("cut from ") + GlyphName(code))
                              : PushEdit(RemoveGlyphs(Font(), codes), QStringLiteral("cut ") + GlyphsName(codes));
    if (cut) ShowMessage(QStringLiteral("Cut ") + what);
}

// Into the canvas selection, its top left where the block's goes; else the glyphs at the
// lowest code selected onward, which are selected afterwards.
void TGlyphTable::PasteItemClick() {
    // The time is taken before the clipboard is asked, so that a stalled owner shows.
    const auto asked = std::chrono::steady_clock::now();
    const QMimeData* mimeData = QGuiApplication::clipboard()->mimeData();
    const TClipRead read = ReadGlyphClip(mimeData, kClipboardPatience, asked);
    if (!read.Ok()) {
        ShowMessage(QStringLiteral("Nothing pasted: ") + QString::fromStdString(read.Error));
        return;
    }
    const TGlyphClip& clip = read.Clip;
    if (clip.Glyphs.empty()) {
        ShowMessage(QStringLiteral("Nothing pasted: the clipboard holds no glyphs"));
        return;
    }
    const auto code = static_cast<std::uint8_t>(State_.Shown);
    if (CanvasHasFocus() && Canvas->HasSelection()) {
        const TFontRect selection = *Canvas->Selection();
        const TClipPaste paste = PasteClipBlock(Font(), code, clip, {selection.Left, selection.Top});
        if (!PushEdit(paste.Result, QStringLiteral("paste into ") + GlyphName(code))) return;
        const TBmfGlyph& block = clip.Glyphs.front().Glyph;
        Canvas->SetSelection(TFontRect{selection.Left, selection.Top, block.Width, block.Height});
        ShowMessage(PasteFeedback(
            QStringLiteral("%1 x %2 pixels into %3").arg(block.Width).arg(block.Height).arg(GlyphName(code)),
            paste.Approximated));
        return;
    }
    const std::uint8_t first = SelectedCodes().front();
    // A canvas selection's pixels land in the glyph at the same place against the
    // pen point as where they were copied, not as a glyph of their own.
    if (ClipKindOf(mimeData) == TClipKind::Pixels && clip.Glyphs.size() == 1) {
        const TBmfGlyph& block = clip.Glyphs.front().Glyph;
        const TClipPaste paste = PasteClipBlock(Font(), first, clip, {block.OffsetX, block.OffsetY});
        if (!PushEdit(paste.Result, QStringLiteral("paste into ") + GlyphName(first))) return;
        SelectCode(first);
        ShowMessage(PasteFeedback(
            QStringLiteral("%1 x %2 pixels into %3").arg(block.Width).arg(block.Height).arg(GlyphName(first)),
            paste.Approximated));
        return;
    }
    const QString text =
        clip.Glyphs.size() == 1
            ? QStringLiteral("paste into ") + GlyphName(first)
            : QStringLiteral("paste %1 glyphs from %2 on").arg(clip.Glyphs.size()).arg(GlyphName(first));
    const TClipPaste paste = PasteGlyphs(Font(), clip, first);
    if (!PushEdit(paste.Result, text)) return;
    std::vector<std::uint8_t> pasted;
    for (const TClipGlyph& glyph : clip.Glyphs)
        pasted.push_back(static_cast<std::uint8_t>(first + glyph.Code - clip.Glyphs.front().Code));
    MarkCodes(pasted);
    ShowMessage(PasteFeedback(
        clip.Glyphs.size() == 1
            ? QStringLiteral("the glyph %1 into %2").arg(GlyphName(clip.Glyphs.front().Code), GlyphName(first))
            : QStringLiteral("%1 glyphs from %2 on").arg(clip.Glyphs.size()).arg(GlyphName(first)),
        paste.Approximated));
}

// On the canvas: the selection's pixels, or without one every pixel of the glyph, set to 0.
// In the grid: the selected glyphs removed.
void TGlyphTable::DeleteItemClick() {
    const auto code = static_cast<std::uint8_t>(State_.Shown);
    if (CanvasHasFocus()) {
        if (Canvas->HasSelection()) {
            PushEdit(ClearBlock(Font(), code, *Canvas->Selection()),
                     QStringLiteral("clear the selection in ") + GlyphName(code));
        } else {
            EditGlyph(ClearPixels, QStringLiteral("clear %1"));
        }
        return;
    }
    const std::vector<std::uint8_t> codes = SelectedCodes();
    PushEdit(RemoveGlyphs(Font(), codes), QStringLiteral("delete ") + GlyphsName(codes));
}

void TGlyphTable::SelectAllItemClick() {
    if (CanvasHasFocus()) {
        Canvas->SetSelection(BoxOf(Font().Glyphs[State_.Shown]));
        return;
    }
    SelectAllCodes();
}

}  // namespace bmf
