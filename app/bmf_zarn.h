// The viewer's one window: a text box, the open button, the magnification scroll bar and
// the black area where the text is drawn with the loaded font, with a message line at the
// bottom, a context menu and the glyph table as a second window. The window lays out its
// controls and turns events into actions; the font document holds the font, the drawing
// view draws it, the file controller decides what a save writes and asks what it must.
#pragma once

#include <QImage>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "bmf/raster_canvas.h"
#include "bmf/text_renderer.h"
#include "drawing_place.h"
#include "drawing_view.h"
#include "file_controller.h"
#include "font_document.h"
#include "memory_guard.h"
#include "message_dialog.h"
#include "open_dialog.h"

class QAction;
class QDropEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QMimeData;
class QPushButton;
class QScrollBar;

namespace bmf {

class TExportDialog;
class TGlyphTable;
class TImportDialog;
struct TImportedFont;

class TForm1 : public QWidget, public TOutOfMemoryReporter {
    Q_OBJECT

public:
    // Builds the layout and runs FormCreate with `arguments`: the program first, then what
    // is left after Qt took its own options, file names as FileNameToQString gives them.
    explicit TForm1(const QStringList& arguments, QWidget* parent = nullptr);
    // Takes the arguments from the running application, as Qt decodes them.
    TForm1();
    ~TForm1() override;

    // The redraw request: runs FormActivate.
    void Activate();

    // Event handlers; Qt's event functions only forward to these. An allocation failure
    // inside one ends that event with a message instead of ending the program
    // (TGuardedApplication).
    void FormCreate();
    void FormActivate();
    void FormResize();
    void FormKeyPress(QChar key);
    void FormDblClick();
    void FormDestroy();
    void Edit1KeyPress(QChar key);
    void Button1Click();
    void ScrollBar1Change();
    // The context menu's entries, also on their shortcuts.
    void OpenItemClick();        // Ctrl+O, as the "^" button
    void ImportItemClick();      // Ctrl+I: a font made from a sheet, an outline font, a .fnt
    void SaveItemClick();        // Ctrl+S, as the double click
    void SaveAsItemClick();      // Ctrl+Shift+S: the font into a file the dialog names
    void NewItemClick();         // Ctrl+N: a new font, untitled
    void ExportFontItemClick();  // Ctrl+Shift+E: the font into another format (form_export.cpp)
    void GlyphTableItemClick();  // Ctrl+G
    void ExportItemClick();      // Ctrl+E
    void CopyItemClick();        // Ctrl+C while the black area has the focus
    void ShowAllItemClick();     // Ctrl+0 while the black area has the focus
    // A file dropped on the window: loads the first local file as the open button does.
    void FormDragDrop(const QMimeData& mimeData);
    // Enter or a double click in the glyph table: types the code's character into Edit1
    // at its cursor; nothing is drawn or saved.
    void InsertCharacter(std::uint8_t code);

    // The window's state: the font with its file and undo history, the magnification, the
    // renderer's pen and where it starts, (32, 32) until the user moves the drawing.
    TFontDocument Document;
    std::uint8_t Scale = 0;
    TPen Pen;
    TPenStart PenStart;
    // How long a passing message stays on the message line, in milliseconds.
    int MessageTimeout = 10000;

    QLineEdit* Edit1 = nullptr;
    QPushButton* Button1 = nullptr;
    QScrollBar* ScrollBar1 = nullptr;
    QLabel* MessageLine = nullptr;  // hidden while there is nothing to say
    QMenu* PopupMenu1 = nullptr;    // made by PopupMenu on first use
    // The right-click menu, made on its first use from the actions CreateMenu made.
    QMenu& PopupMenu();
    QAction* OpenItem = nullptr;
    QAction* ImportItem = nullptr;
    QAction* SaveItem = nullptr;
    QAction* SaveAsItem = nullptr;
    QAction* NewItem = nullptr;
    QAction* ExportFontItem = nullptr;
    QAction* GlyphTableItem = nullptr;
    // Undo and redo of the document, named after the step ("Undo paint in 'A'"); the glyph
    // table's Edit menu holds the same two. Ctrl+Z; Ctrl+Shift+Z and Ctrl+Y.
    QAction* UndoItem = nullptr;
    QAction* RedoItem = nullptr;
    QAction* ExportItem = nullptr;
    QAction* CopyItem = nullptr;
    QAction* ShowAllItem = nullptr;
    TOpenDialog OpenDialog1;
    TSaveDialog SaveDialog1;  // the export's file name
    // The font's file name for Save as, and at the first save of a new font or an import.
    TSaveDialog SaveDialog2;
    TMessageDialog MessageDialog1;  // warnings, and the questions before saving or losing changes

    // The last rendering, which every paint shows again.
    const TRasterCanvas& Canvas() const { return View_.Canvas(); }
    // A copy of it, as the export writes it and the copy hands it on.
    QImage Rendering() const { return View_.Rendering(); }
    // The bytes that a render draws and a save writes: Edit1's text in the code page.
    std::string InfoTextBytes() const;
    // What the message line says; empty while it is hidden.
    QString Message() const;
    // Which sides of the window hide part of the last rendering.
    TCutSides DrawingCut() const { return View_.Cut(); }
    // The inspector's tooltip for a point of the window: the font pixel drawn there, or
    // empty over the background and the controls.
    QString InspectorText(QPoint point) const { return View_.InspectorText(point); }
    // The glyph table window, once Ctrl+G has opened it.
    TGlyphTable* GlyphTable() const { return GlyphTable_.get(); }
    // The import dialog, made at its first use; it keeps its settings from one import to the next.
    TImportDialog& ImportDialog();
    // What decides and asks about saving the document's file.
    TFileController& Files() { return Files_; }
    // Says on the message line that the last action ran out of memory.
    void ShowOutOfMemory() override;
    // The export dialog, made at its first use; it keeps its settings from one export to the next.
    TExportDialog& ExportDialog();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::vector<QAction*> MenuItems_;  // the right-click menu's entries in order; null a separator
    void CreateControls();
    void CreateMenu();
    void CreateEditItems();
    void LoadAndApply(const QString& fileName);
    void ApplyLoad(TFontOpenRead read);
    void ApplyImport(TImportedFont imported);
    void Warn(const QString& title, const QString& message, const QString& more = {});
    bool TakeDrop(QDropEvent& event);
    void StepScale(int steps);
    void MoveDrawing(std::int64_t dx, std::int64_t dy);
    void ShowWhatWasSaved(const std::string& infoText);
    void ShowMessage(const QString& message);
    void RefreshMessageLine();
    void PlaceMessageLine();
    void UpdateTitle();

    QStringList Arguments_;
    TDrawingView View_;
    TFileController Files_;
    // The message line shows the passing message while there is one (until the timer runs
    // out or the next message), else the loaded font's problems, which stand.
    QString PassingMessage_;
    QTimer MessageTimer_;
    int WheelAngle_ = 0;  // Ctrl+wheel turns not yet a whole step
    std::unique_ptr<TGlyphTable> GlyphTable_;
    TImportDialog* ImportDialog_ = nullptr;  // a child window, deleted with this one
    TExportDialog* ExportDialog_ = nullptr;  // the same
    bool Shown_ = false;
    bool Activated_ = false;
    bool Closing_ = false;       // inside closeEvent, while the question is asked
    bool CloseSettled_ = false;  // the changes were saved or discarded: the close goes on
};

// The main window, created by the program entry.
extern TForm1* Form1;

}  // namespace bmf
