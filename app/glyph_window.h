// The glyph window, the font's editor: a grid of all 256 codes, the selected glyph's
// metrics, its editing canvas and the palette, with a menu bar. It reads the font through
// the document, changes it only through the document's edits, and follows its signals.
#pragma once

#include <QColor>
#include <QImage>
#include <QMainWindow>
#include <QString>
#include <QWidget>
#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "bmf/edit_result.h"
#include "bmf/font.h"
#include "bmf/glyph_clipboard.h"
#include "bmf/glyph_metrics.h"
#include "bmf/glyph_place.h"
#include "canvas_tool.h"
#include "font_document.h"
#include "glyph_clip_mime.h"
#include "glyph_editor_state.h"
#include "glyph_grid.h"
#include "memory_guard.h"

class QAction;
class QDockWidget;
class QLineEdit;
class QActionGroup;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class QScrollArea;
class QToolBar;

namespace bmf {

class TGlyphCanvas;
class TMetricsPanel;
class TSamplePanel;

class TGlyphTable final : public QMainWindow, public TOutOfMemoryReporter {
public:
    // Shows the document's font, titled after its file, and keeps both current.
    explicit TGlyphTable(TFontDocument& document, QWidget* parent = nullptr);
    ~TGlyphTable() override;

    // An action that ran out of memory says so in the details; the font stays as it was.
    void ShowOutOfMemory() override;

    // Selects `code` alone; the canvas shows it.
    void SelectCode(int code);
    int SelectedCode() const { return State_.Shown; }
    // The grid's selection: the selected code and those marked with it by Ctrl+click (which
    // adds or takes away one), Shift+click or Shift with the movement keys (the codes from
    // the last code selected alone), and Ctrl+A (all 256). Ascending.
    std::vector<std::uint8_t> SelectedCodes() const { return State_.SelectedCodes(); }
    bool IsMarked(int code) const { return State_.IsMarked(code); }
    // What the editor has chosen: the views read it, the window changes it.
    const TGlyphEditorState& State() const { return State_; }
    void ToggleCode(int code);
    void ExtendTo(int code);
    void SelectAllCodes();
    // Enter or a double click on a cell; the main window types the character.
    std::function<void(std::uint8_t code)> OnInsertCharacter;
    void InsertSelected();

    const TBmfFont& Font() const { return Document_.Font(); }
    TFontDocument& Document() { return Document_; }
    unsigned PaletteCount() const { return Document_.Font().PaletteCount; }
    TCellScale CellScale() const { return Scale_; }
    // The union box of all glyphs, which every cell places alike.
    const TFontRect& CellUnion() const { return Union_; }

    // The baseline the guides show: the one dragged on the canvas for this font's file
    // (kept in the settings, not in the font), else DefaultBaseline.
    int Baseline() const;
    void SetBaseline(std::optional<int> row);  // nullopt: the default again
    void SaveBaseline();
    // The cells' glyph side: kCellGlyphSide, or what Ctrl+wheel chose; `steps` up or down.
    int GridSide() const { return GridSide_; }
    void ZoomGrid(int steps);

    // The palette indices the canvas paints with: the left button's (the pen index,
    // 1 at first) and the right button's (0 at first). A click on a palette entry chooses.
    std::uint8_t LeftIndex() const { return State_.LeftIndex; }
    std::uint8_t RightIndex() const { return State_.RightIndex; }
    void ChooseIndex(Qt::MouseButton button, std::uint8_t index);

    // The status line along the bottom: refusals and what the canvas has to say.
    void ShowMessage(const QString& message);
    QString Message() const;

    // The canvas's tool, checked in the Tools menu and the tool bar, kept between sessions.
    TCanvasTool Tool() const { return State_.Tool; }
    void SetTool(TCanvasTool tool);

    // Pushes the result's edit as one step named `text` (the Edit menu's "Undo TEXT"), or
    // when the core refused it says so ("Cannot trim 'A': REASON") and changes nothing.
    // A step that changes nothing is not pushed. Returns whether the font changed.
    bool PushEdit(const TEditResult& result, const QString& text, int mergeId = -1);

    // The whole-glyph operations on the selected glyph (the Glyph menu, keys on the canvas).
    void EditGlyph(TEditResult (*operation)(const TBmfFont&, std::uint8_t), const QString& verb);
    void MovePixelsBy(int dx, int dy);
    void MoveGlyphBy(int dx, int dy);
    void StepAdvance(int delta);
    // A metric typed or stepped: for every glyph selected in the grid.
    void SetGlyphMetric(TGlyphMetric metric, int value);
    // A step (a spin box's arrows, Alt+Left, Alt+Right): each selected glyph's own value moves.
    void StepGlyphMetric(TGlyphMetric metric, int delta);
    void SetFontExtraAdvance(int value);

    // The Edit menu's clipboard entries: on the canvas selection while the canvas has the
    // focus and a selection, else on the grid's selected glyphs (Delete on the canvas
    // without a selection clears the glyph's pixels; Ctrl+A there selects its whole box).
    void CutItemClick();
    void CopyItemClick();
    void PasteItemClick();
    void DeleteItemClick();
    void SelectAllItemClick();
    bool CanvasHasFocus() const;

    // The palette's entries (buttons and the list's context menu). The colour comes from
    // ColorDialogHook when it is set (the tests), else from a colour dialog.
    void ChooseColor(int index);  // a double click on the entry
    void AddPaletteEntryClick();
    void RemoveLastEntryClick();
    void SwapEntriesClick();  // the left and the right button's entries
    void RemoveUnusedEntriesClick();
    std::function<std::optional<QColor>(const QColor& initial)> ColorDialogHook;
    TGlyphGrid* Grid = nullptr;
    QScrollArea* GridArea = nullptr;
    QLabel* Details = nullptr;
    TGlyphCanvas* Canvas = nullptr;
    QLabel* PaintIndices = nullptr;  // which index each button paints
    QListWidget* PaletteList = nullptr;
    // File and Edit hold the main window's entries; View the canvas's zoom.
    QMenu* FileMenu = nullptr;
    QMenu* EditMenu = nullptr;
    QMenu* ViewMenu = nullptr;
    QMenu* ToolsMenu = nullptr;
    QMenu* GlyphMenu = nullptr;
    QToolBar* ToolBar = nullptr;
    std::vector<QAction*> ToolItems;  // in the order of CanvasTools()
    QAction* CutItem = nullptr;
    QAction* CopyItem = nullptr;
    QAction* PasteItem = nullptr;
    QAction* DeleteItem = nullptr;
    QAction* SelectAllItem = nullptr;
    TMetricsPanel* Metrics = nullptr;
    // Below: the info text, as the main window's text box holds it, and the sample text.
    QLineEdit* InfoTextField = nullptr;
    TSamplePanel* Sample = nullptr;
    QDockWidget* SampleDock = nullptr;
    // Typing in the info text field; the main window puts the text into its text box.
    std::function<void(const QString& text)> OnInfoTextEdited;
    // The text box's text, shown in the field without calling OnInfoTextEdited.
    void ShowInfoText(const QString& text);
    QPushButton* AddEntryButton = nullptr;
    QPushButton* RemoveEntryButton = nullptr;
    QPushButton* SwapEntriesButton = nullptr;
    QPushButton* RemoveUnusedButton = nullptr;
    QPushButton* PaletteMenuButton = nullptr;  // "…": the palette's menu, also Shift+F10
    QMenu* PaletteMenu = nullptr;              // the palette list's context menu
    QAction* ZoomInItem = nullptr;             // Ctrl+=
    QAction* ZoomOutItem = nullptr;            // Ctrl+-
    QAction* FitItem = nullptr;                // Ctrl+0
    QAction* GuidesItem = nullptr;             // View > Guides: the baseline, the heights and the union box

    // Arrow keys, Home, End, Page Up and Down select a code (with Shift they extend the
    // grid's selection); Ctrl+Page Up and Down go to the previous or next code with a
    // glyph; Enter inserts.
    bool HandleKey(const QKeyEvent& event);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // Keeps the window's size for the next time it opens.
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateMenus();
    void CreateEditActions();
    QWidget* CreatePaletteButtons();
    void ShowPaletteMenu(QPoint at);
    void AskColor(const QColor& initial, std::function<void(const QColor&)> chosen);
    void MoveTo(int code, bool extend);
    void ShowSelected(int code);
    void MarkCodes(const std::vector<std::uint8_t>& codes);
    std::optional<TGlyphClip> TakeClip(QString& what, TClipKind& kind) const;
    bool CopyToClipboard(QString& what);
    QWidget* CreatePanel();
    void CreateSampleDock();
    void ShowFont();
    void ShowGlyph(int code);
    void ShowPalette();
    void UpdateTitle();
    void UpdateDetails();
    void UpdatePalette();
    void UpdatePaintIndices();

    TFontDocument& Document_;
    TCellScale Scale_;
    TFontRect Union_;
    int DefaultBaseline_ = 0;
    bool UpdateCellScale();  // true when the cells' scale or union changed
    void LoadBaseline();
    int GridSide_ = kCellGlyphSide;
    // The canvas zoom the user chose when the window was last closed, in this session or an
    // earlier one; taken on the first show, when the canvas has its size. 0: fitted.
    int SavedZoom_ = 0;
    TGlyphEditorState State_;
    // Each glyph's highest palette index, so that a change of one glyph needs no scan of all.
    std::array<std::uint8_t, kCodeCount> Highest_{};
    QLabel* StatusLine_ = nullptr;
};

}  // namespace bmf
