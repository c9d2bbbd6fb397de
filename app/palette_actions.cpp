// The palette's edits in the glyph window: an entry's colour (a double click), adding an
// entry, removing the last, swapping the two entries the buttons paint with, and removing
// those no glyph uses; the buttons below the list and its context menu hold them.
#include <QAction>
#include <QColorDialog>
#include <QGridLayout>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>

#include "bmf/palette_tools.h"
#include "glyph_window.h"
#include "memory_guard.h"

namespace bmf {
namespace {

TPaletteEntry EntryOf(const QColor& color) {
    return {static_cast<std::uint8_t>(color.red()), static_cast<std::uint8_t>(color.green()),
            static_cast<std::uint8_t>(color.blue())};
}

QColor ColorOf(const TPaletteEntry& entry) { return {entry.Red, entry.Green, entry.Blue}; }

}  // namespace

QWidget* TGlyphTable::CreatePaletteButtons() {
    auto* buttons = new QWidget(this);
    auto* layout = new QGridLayout(buttons);
    layout->setContentsMargins(0, 0, 0, 0);
    const auto button = [&](const QString& text, int row, int column, void (TGlyphTable::*handler)()) {
        auto* pushButton = new QPushButton(text, buttons);
        // The focus stays on the grid or the canvas, whose keys act on it.
        pushButton->setFocusPolicy(Qt::NoFocus);
        connect(pushButton, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
        layout->addWidget(pushButton, row, column);
        return pushButton;
    };
    AddEntryButton = button(QStringLiteral("Add\u2026"), 0, 0, &TGlyphTable::AddPaletteEntryClick);
    RemoveEntryButton = button(QStringLiteral("Remove last"), 0, 1, &TGlyphTable::RemoveLastEntryClick);
    SwapEntriesButton = button(QStringLiteral("Swap"), 1, 0, &TGlyphTable::SwapEntriesClick);
    RemoveUnusedButton = button(QStringLiteral("Remove unused"), 1, 1, &TGlyphTable::RemoveUnusedEntriesClick);
    PaletteMenu = new QMenu(this);
    // The right button chooses the right button's index on the list, so the menu opens
    // from here, or with Shift+F10 wherever the focus is in the window.
    PaletteMenuButton = new QPushButton(QStringLiteral("…"), buttons);
    PaletteMenuButton->setObjectName(QStringLiteral("PaletteMenuButton"));
    PaletteMenuButton->setToolTip(QStringLiteral("The palette's menu (Shift+F10)"));
    PaletteMenuButton->setFocusPolicy(Qt::NoFocus);
    connect(PaletteMenuButton, &QPushButton::clicked, this, [this] {
        ShowPaletteMenu(PaletteList->viewport()->mapFromGlobal(
            PaletteMenuButton->mapToGlobal(QPoint(0, PaletteMenuButton->height()))));
    });
    layout->addWidget(PaletteMenuButton, 0, 2, 2, 1);
    auto* menuKey = new QAction(this);
    menuKey->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10));
    connect(menuKey, &QAction::triggered, PaletteMenuButton, &QPushButton::click);
    addAction(menuKey);
    return buttons;
}

// The menu names the entry under the pointer and the two that Swap would exchange.
void TGlyphTable::ShowPaletteMenu(QPoint at) {
    PaletteMenu->clear();
    const QListWidgetItem* item = PaletteList->itemAt(at);
    if (item != nullptr) {
        const int row = PaletteList->row(item);
        PaletteMenu->addAction(QStringLiteral("Choose the colour of entry %1\u2026").arg(row), this,
                               [this, row] { ChooseColor(row); });
        PaletteMenu->addSeparator();
    }
    PaletteMenu->addAction(QStringLiteral("Add an entry\u2026"), this, [this] { AddPaletteEntryClick(); });
    PaletteMenu->addAction(QStringLiteral("Remove the last entry"), this, [this] { RemoveLastEntryClick(); });
    PaletteMenu
        ->addAction(QStringLiteral("Swap entries %1 and %2").arg(State_.LeftIndex).arg(State_.RightIndex), this,
                    [this] { SwapEntriesClick(); })
        ->setEnabled(State_.LeftIndex != State_.RightIndex);
    PaletteMenu->addAction(QStringLiteral("Remove the unused entries"), this, [this] { RemoveUnusedEntriesClick(); });
    PaletteMenu->popup(PaletteList->viewport()->mapToGlobal(at));
}

// The dialog is window-modal and does not wait in a loop of its own: the colour arrives
// when it is chosen, and a cancel brings nothing.
void TGlyphTable::AskColor(const QColor& initial, std::function<void(const QColor&)> chosen) {
    if (ColorDialogHook) {
        const std::optional<QColor> color = ColorDialogHook(initial);
        if (color && color->isValid()) chosen(*color);
        return;
    }
    auto* dialog = new QColorDialog(initial, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QColorDialog::colorSelected, this, [chosen](const QColor& color) { chosen(color); });
    dialog->open();
}

// The entry becomes what a save and a load give back (StoredColor), within 3 of the choice.
// Entry 0 and entries past the palette are refused before any dialog opens.
void TGlyphTable::ChooseColor(int index) {
    const auto entry = static_cast<std::uint8_t>(index);
    const QString text = QStringLiteral("set the colour of palette entry %1").arg(index);
    const TEditResult probe = SetPaletteColor(Font(), entry, Font().Palette[entry]);
    if (probe.Refused()) {
        PushEdit(probe, text);
        return;
    }
    AskColor(ColorOf(Font().Palette[entry]), [this, entry, text](const QColor& color) {
        PushEdit(SetPaletteColor(Font(), entry, EntryOf(color)), text);
    });
}

// The new entry is the left button's index afterwards.
void TGlyphTable::AddPaletteEntryClick() {
    const auto text = [this] { return QStringLiteral("add palette entry %1").arg(PaletteEntryCount(Font()) + 1); };
    const TEditResult probe = AddPaletteEntry(Font(), {});
    if (probe.Refused()) {
        PushEdit(probe, text());
        return;
    }
    AskColor(Qt::white, [this, text](const QColor& color) {
        if (PushEdit(AddPaletteEntry(Font(), EntryOf(color)), text())) {
            ChooseIndex(Qt::LeftButton, static_cast<std::uint8_t>(PaletteEntryCount(Font())));
        }
    });
}

// A button whose index is gone paints with the last entry left.
void TGlyphTable::RemoveLastEntryClick() {
    const unsigned count = PaletteEntryCount(Font());
    if (!PushEdit(RemoveLastPaletteEntry(Font()), QStringLiteral("remove palette entry %1").arg(count))) return;
    const auto last = static_cast<std::uint8_t>(PaletteEntryCount(Font()));
    if (State_.LeftIndex > last) ChooseIndex(Qt::LeftButton, last);
    if (State_.RightIndex > last) ChooseIndex(Qt::RightButton, last);
}

void TGlyphTable::SwapEntriesClick() {
    PushEdit(SwapPaletteEntries(Font(), State_.LeftIndex, State_.RightIndex),
             QStringLiteral("swap palette entries %1 and %2").arg(State_.LeftIndex).arg(State_.RightIndex));
}

void TGlyphTable::RemoveUnusedEntriesClick() {
    const TEditResult result = RemoveUnusedPaletteEntries(Font());
    if (!result.Refused() && IsNoChange(result.Edit)) {
        ShowMessage(QStringLiteral("Every palette entry is in use"));
        return;
    }
    if (!PushEdit(result, QStringLiteral("remove the unused palette entries"))) return;
    // The buttons keep their colours where they are still in the palette.
    const auto& renumber = std::get<TPaletteEdit>(result.Edit).Renumber;
    const auto last = static_cast<std::uint8_t>(PaletteEntryCount(Font()));
    const auto follow = [&](std::uint8_t index) { return index != 0 && renumber[index] == 0 ? last : renumber[index]; };
    ChooseIndex(Qt::LeftButton, follow(State_.LeftIndex));
    ChooseIndex(Qt::RightButton, follow(State_.RightIndex));
}

}  // namespace bmf
