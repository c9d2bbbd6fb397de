// The main window's part in editing: undo and redo of the document, a new font, saving
// under another name, and the drawing following each edit.
#include <QAction>
#include <QMenu>
#include <QUndoStack>
#include <algorithm>
#include <climits>
#include <cstring>
#include <optional>

#include "bmf/glyph_boxes.h"
#include "bmf_zarn.h"
#include "feedback.h"

namespace bmf {

// The two entries follow the undo history: named after the step they would undo or
// redo, and disabled when there is none.
void TForm1::CreateEditItems() {
    QUndoStack& stack = Document.UndoStack();
    const auto item = [this](const QString& prefix, QList<QKeySequence> shortcuts, void (TFontDocument::*step)()) {
        auto* action = new QAction(prefix, this);
        action->setShortcuts(shortcuts);
        action->setEnabled(false);
        connect(action, &QAction::triggered, this, [this, step] { Guarded([&] { (Document.*step)(); }); });
        PopupMenu1->addAction(action);
        addAction(action);
        return action;
    };
    UndoItem = item(QStringLiteral("Undo"), {QKeySequence(Qt::CTRL | Qt::Key_Z)}, &TFontDocument::Undo);
    RedoItem = item(QStringLiteral("Redo"),
                    {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)},
                    &TFontDocument::Redo);
    const auto name = [](QAction* action, const QString& prefix) {
        return [action, prefix](const QString& step) {
            action->setText(step.isEmpty() ? prefix : prefix + QChar(' ') + step);
        };
    };
    connect(&stack, &QUndoStack::undoTextChanged, UndoItem, name(UndoItem, QStringLiteral("Undo")));
    connect(&stack, &QUndoStack::redoTextChanged, RedoItem, name(RedoItem, QStringLiteral("Redo")));
    connect(&stack, &QUndoStack::canUndoChanged, UndoItem, &QAction::setEnabled);
    connect(&stack, &QUndoStack::canRedoChanged, RedoItem, &QAction::setEnabled);
}

// The new font takes the box's text as its info text, so that it starts unmodified and
// draws what the box says as soon as it has glyphs; the drawing starts at (32, 32), as
// after a load.
void TForm1::NewItemClick() {
    Guarded([&] {
        SettleChanges([this] {
            Document.New(InfoTextBytes());
            PenStart = {};
            Cut_ = {};
            ShowMessage({});
            Activate();
        });
    });
}

void TForm1::SaveAsItemClick() {
    Guarded([&] {
        Document.CommitTyping();
        if (!Document.HoldsFont()) {
            RefuseSave(QStringLiteral("no font is loaded"));
            return;
        }
        SaveDocumentAs({});
    });
}

// The text, scale and place drawn last, with the font as it is now: an edit changes the
// glyphs drawn, not what the drawing says nor where; typing still waits for Enter. The
// whole drawing is rendered again, and `changed` repainted.
void TForm1::RedrawFont(const QRegion& changed) {
    Guarded([&] {
        if (Canvas_.Width() != width() || Canvas_.Height() != height()) Canvas_.Resize(width(), height());
        RenderText(Canvas_, width(), height(), Document.Font(), RenderedText_, RenderedScale_, Pen, RenderedStart_);
        NoteCut();
        update(changed);
    });
}

// A change of the palette or a header byte (ExtraAdvance) may change every square; the
// glyph kept for the next edit may no longer be what is drawn.
void TForm1::RedrawFont() {
    FollowedCode_ = -1;
    RedrawFont(rect());
}

namespace {

// The columns and rows where two glyphs of the same box and advance differ, empty when
// nowhere; nothing when the box or the advance differ, which moves more than the pixels.
std::optional<QRect> ChangedPixels(const TBmfGlyph& before, const TBmfGlyph& after) {
    if (before.Width != after.Width || before.Height != after.Height || before.OffsetX != after.OffsetX ||
        before.OffsetY != after.OffsetY || before.Advance != after.Advance ||
        before.Pixels.size() != after.Pixels.size()) {
        return std::nullopt;
    }
    QRect changed;
    for (int row = 0; row < after.Height; ++row) {
        const std::uint8_t* was = before.Pixels.data() + static_cast<std::size_t>(row) * after.Width;
        const std::uint8_t* is = after.Pixels.data() + static_cast<std::size_t>(row) * after.Width;
        if (std::memcmp(was, is, after.Width) == 0) continue;
        int first = 0;
        while (was[first] == is[first]) ++first;
        int last = after.Width - 1;
        while (was[last] == is[last]) --last;
        changed |= QRect(first, row, last - first + 1, 1);
    }
    return changed;
}

// Past this many squares the region costs more than repainting everything.
constexpr int kMostChangedRects = 64;

}  // namespace

// Only a glyph the drawn text holds changes the drawing, and of an edit that keeps its box
// and advance (a stroke's step), only the squares whose pixels changed.
void TForm1::FollowGlyph(int code) {
    Guarded([&] {
        if (RenderedText_.find(static_cast<char>(code)) == std::string::npos) {
            if (code == FollowedCode_) FollowedCode_ = -1;
            return;
        }
        const TBmfGlyph& glyph = Document.Font().Glyphs[code];
        const std::optional<QRect> changed =
            code == FollowedCode_ ? ChangedPixels(FollowedGlyph_, glyph) : std::nullopt;
        FollowedCode_ = -1;  // kept only once the copy is made
        FollowedGlyph_ = glyph;
        FollowedCode_ = code;
        if (!changed) {
            RedrawFont(rect());
            return;
        }
        if (changed->isEmpty()) return;
        const QRegion squares = DrawnSquares(static_cast<std::uint8_t>(code), *changed);
        RedrawFont(squares.rectCount() > kMostChangedRects ? QRegion(rect()) : squares);
    });
}

// Where the drawing shows `area` (columns and rows) of the glyph of `code`, clipped to
// the window; the whole window for a box beyond the 32-bit range, whose squares wrap.
QRegion TForm1::DrawnSquares(std::uint8_t code, const QRect& area) const {
    const TBmfFont& font = Document.Font();
    const std::int64_t scale = RenderedScale_;
    constexpr std::int64_t kLowest = INT32_MIN;
    constexpr std::int64_t kHighest = INT32_MAX;
    QRegion region;
    std::size_t at = 0;
    VisitGlyphBoxes(font, RenderedText_, RenderedScale_, RenderedStart_, [&](const TGlyphBox& box) {
        // Each box is the next character whose glyph has pixels.
        while (font.Glyphs[static_cast<std::uint8_t>(RenderedText_[at])].PixelCount() == 0) ++at;
        const bool isCode = static_cast<std::uint8_t>(RenderedText_[at++]) == code;
        if (!isCode) return true;
        if (box.Left < kLowest || box.Top < kLowest || box.Right > kHighest || box.Bottom > kHighest) {
            region = QRegion(rect());
            return false;
        }
        const std::int64_t left = std::max<std::int64_t>(box.Left + area.left() * scale, 0);
        const std::int64_t top = std::max<std::int64_t>(box.Top + area.top() * scale, 0);
        const std::int64_t right = std::min<std::int64_t>(box.Left + (area.right() + 1) * scale, width());
        const std::int64_t bottom = std::min<std::int64_t>(box.Top + (area.bottom() + 1) * scale, height());
        if (left < right && top < bottom) {
            region += QRect(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
                            static_cast<int>(bottom - top));
        }
        return region.rectCount() <= kMostChangedRects;
    });
    return region;
}

}  // namespace bmf
