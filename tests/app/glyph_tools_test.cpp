// The glyph window's editing tools driven by keys and the mouse: each operation is one
// undo step, named in the Edit menu, undone to the same bytes and redone to the same font;
// refusals change nothing; spin-box steps merge; the palette's swap keeps every drawing;
// glyphs travel between fonts through the clipboard; the grid's selection and the tool kept
// between sessions.
#include <QClipboard>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QToolBar>
#include <functional>

#include "bmf/bmf_writer.h"
#include "bmf/glyph_clipboard.h"
#include "editor_input.h"
#include "metrics_panel.h"
#include "window_fixture.h"

using namespace bmf;
using namespace bmf::test;

namespace {

// Five palette entries: 1 red, 2 green (unused), 3 blue, 4 yellow (used by 'E' only), 5
// white (unused, the last). 'A' stands off the pen point; 'D' and 'E' sit at the limits.
FontBuilder ToolsBuilder() {
    // Digits in the drawings are palette indices and a dot is index 0, the background. ColorCount
    // is 6 because it counts entry 0 besides the five colours. The gaps matter to the tests: 'C'
    // has no glyph, entries 2 and 5 are unused, OffsetX of 'D' is at its minimum and Advance of
    // 'E' at its maximum. Changing any of these changes the expected results below.
    return FontBuilder()
        .Color(63, 0, 0)
        .Color(0, 63, 0)
        .Color(0, 0, 63)
        .Color(63, 63, 0)
        .Color(63, 63, 63)
        .ColorCount(6)
        .ExtraAdvance(1)
        .Glyph('A', 1, -1, 4, {"13.", "1..", "11."})
        .Glyph('B', 0, 0, 2, {"3", "3"})
        .Glyph('D', -128, 0, 1, {"1"})
        .Glyph('E', 0, 0, 127, {"4"})
        .Info("AB");
}

// Goes to the canvas, where the tools' keys act; rows about the grid send their keys to the grid
// themselves.
void Key(TGlyphTable& table, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    QTest::keyClick(table.Canvas, key, modifiers);
}

// Drags a selection with the selection tool from one square of the box to another.
void SelectSquares(TGlyphTable& table, int c0, int r0, int c1, int r1) {
    // Switches the tool in use to the selection tool, and it stays switched, so a drag that
    // follows starting inside the selection moves it instead of drawing.
    Key(table, Qt::Key_M);
    DragThrough(*table.Canvas, {BoxSquare(table, c0, r0), BoxSquare(table, c1, r1)});
}

// The row in the list is the palette index, entry 0 included. The item's rectangle is in the
// viewport's coordinates, so the click is sent to the viewport and not to the list itself.
void ClickPaletteEntry(TGlyphTable& table, int index, bool twice = false) {
    QListWidget& list = *table.PaletteList;
    const QPoint at = list.visualItemRect(list.item(index)).center();
    if (twice) {
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, at);
    } else {
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at);
    }
}

void TypeInto(QSpinBox& box, const QString& text) {
    box.setFocus();
    // With the old text selected, the typed text replaces it instead of being added to it.
    box.selectAll();
    QTest::keyClicks(&box, text);
    // Return finishes the editing, also when the number typed is the one already shown, which the
    // test of a typed value on several glyphs relies on.
    QTest::keyClick(&box, Qt::Key_Return);
}

using TAction = std::function<void(TGlyphTable&)>;
using TCheck = std::function<QString(const TBmfFont&)>;  // empty when the font is as it should be

// One row of EachOperationIsOneStep. Do starts with 'A' selected and the canvas focused, and must
// leave exactly one step on the undo stack, whatever it prepares first.
struct TOperation {
    const char* Name;
    TAction Do;
    // Without the "Undo " that the menu puts before it.
    const char* Step;     // the step's name in the Edit menu
    // Rows from top to bottom joined by '/', in the digits of ToolsBuilder; an empty string means
    // that 'A' has no pixels left.
    const char* Art;      // 'A' afterwards; nullptr: not checked
    // Width, height, OffsetX, OffsetY and Advance, in this order: 'A' starts as "3 3 1 -1 4".
    const char* Metrics;  // 'A' afterwards; nullptr: not checked
    // For what Art and Metrics cannot show, such as the palette or other glyphs; {} means there is
    // nothing more to check.
    TCheck Check;
};

// Gives back the text of what was expected, so that comparing the result with an empty string
// prints it when the check fails.
QString Expect(bool holds, const char* what) { return holds ? QString() : QString::fromLatin1(what); }

// Built once and kept, so the row numbers handed out by the data function stay good for the test.
// Every row starts from "13./1../11." in a new window, with left index 1 and right index 0.
// Rotation, for example, is clockwise: the left column 1 1 1 becomes the top row, and the middle
// column, read upwards as 1 . 3, becomes the second.
const std::vector<TOperation>& Operations() {
    static const std::vector<TOperation> operations{
        {"line (L)",
         [](TGlyphTable& t) {
             Key(t, Qt::Key_L);
             // The drag passes through a middle square, yet the line runs from the first square to
             // the last and is one step. It covers the 3 at the top, so row 0 turns from "13."
             // into "111".
             DragThrough(*t.Canvas, {BoxSquare(t, 0, 0), BoxSquare(t, 1, 0), BoxSquare(t, 2, 0)});
         },
         "draw a line in 'A'",
         "111/1../11.",
         "3 3 1 -1 4",
         {}},
        {"line at 45 degrees (L, Shift)",
         [](TGlyphTable& t) {
             Key(t, Qt::Key_L);
             // Square (1, 2) is off the diagonal; Shift bends the line to 45 degrees, and it ends
             // at (2, 2). The squares (0, 0), (1, 1) and (2, 2) become 1.
             DragThrough(*t.Canvas, {BoxSquare(t, 0, 0), BoxSquare(t, 1, 2)}, Qt::LeftButton, Qt::ShiftModifier);
         },
         "draw a line in 'A'",
         "13./11./111",
         nullptr,
         {}},
        {"rectangle (R), right button",
         [](TGlyphTable& t) {
             // The right button draws with its own index, which starts as 0, so it needs a visible
             // one first. Choosing an index is not an undo step.
             t.ChooseIndex(Qt::RightButton, 3);
             Key(t, Qt::Key_R);
             DragThrough(*t.Canvas, {BoxSquare(t, 0, 0), BoxSquare(t, 2, 2)}, Qt::RightButton);
         },
         "draw a rectangle in 'A'",
         "333/3.3/333",
         nullptr,
         {}},
        {"filled rectangle (Shift+R) growing the box",
         [](TGlyphTable& t) {
             Key(t, Qt::Key_R, Qt::ShiftModifier);
             // Column 3 lies outside the box of width 3, so the box grows to 4 columns. The new
             // squares of row 2 are background, and Advance stays 4.
             DragThrough(*t.Canvas, {BoxSquare(t, 2, 0), BoxSquare(t, 3, 1)});
         },
         "draw a filled rectangle in 'A'",
         "1311/1.11/11..",
         "4 3 1 -1 4",
         {}},
        {"flood fill (F)",
         [](TGlyphTable& t) {
             Key(t, Qt::Key_F);
             // The fill starts on background and spreads to the squares of the same index joined
             // to it: (1, 1), (2, 0), (2, 1) and (2, 2). The 3 at (1, 0) is another index and
             // stays.
             DragThrough(*t.Canvas, {BoxSquare(t, 2, 1)});
         },
         "fill in 'A'",
         "131/111/111",
         nullptr,
         {}},
        {"selection dragged (M)",
         [](TGlyphTable& t) {
             SelectSquares(t, 0, 0, 1, 0);
             // The drag starts inside the selection, so it moves the block "13" one row down. The
             // squares it leaves become background and those it lands on are overwritten: row 1
             // goes from "1.." to "13.".
             DragThrough(*t.Canvas, {BoxSquare(t, 0, 0), BoxSquare(t, 0, 1)});
         },
         "move the selection in 'A'",
         ".../13./11.",
         nullptr,
         {}},
        {"selection nudged (arrow)",
         [](TGlyphTable& t) {
             // The selection is the left column, 1 1 1. One step to the right puts it over the
             // middle column, where it replaces the 3 of row 0.
             SelectSquares(t, 0, 0, 0, 2);
             Key(t, Qt::Key_Right);
         },
         "move the selection in 'A'",
         ".1./.1./.1.",
         nullptr,
         {}},
        {"flip horizontally (Ctrl+Shift+H)",
         [](TGlyphTable& t) { Key(t, Qt::Key_H, Qt::ControlModifier | Qt::ShiftModifier); },
         "flip 'A' horizontally",
         ".31/..1/.11",
         "3 3 1 -1 4",
         {}},
        {"flip vertically (Ctrl+Shift+V)",
         [](TGlyphTable& t) { Key(t, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier); },
         "flip 'A' vertically",
         "11./1../13.",
         nullptr,
         {}},
        {"rotate (Ctrl+Shift+O)",
         [](TGlyphTable& t) { Key(t, Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier); },
         "rotate 'A'",
         "111/1.3/...",
         "3 3 1 -1 4",
         {}},
        {"pixels moved (Ctrl+Shift+Right)",
         [](TGlyphTable& t) { Key(t, Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier); },
         "move the pixels of 'A'",
         ".13/.1./.11",
         nullptr,
         {}},
        {"pixels moved (Alt+Shift+Right)",
         [](TGlyphTable& t) { Key(t, Qt::Key_Right, Qt::AltModifier | Qt::ShiftModifier); },
         "move the pixels of 'A'",
         ".13/.1./.11",
         "3 3 1 -1 4",
         {}},
        {"glyph moved (Ctrl+Up)",
         [](TGlyphTable& t) { Key(t, Qt::Key_Up, Qt::ControlModifier); },
         "move 'A'",
         "13./1../11.",
         "3 3 1 -2 4",
         {}},
        {"trim (Ctrl+Shift+T)",
         [](TGlyphTable& t) { Key(t, Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier); },
         "trim 'A'",
         "13/1./11",
         "2 3 1 -1 4",
         {}},
        {"clear (Delete without a selection)",
         [](TGlyphTable& t) { Key(t, Qt::Key_Delete); },
         "clear 'A'",
         ".../.../...",
         "3 3 1 -1 4",
         {}},
        {"selection cleared (Delete)",
         [](TGlyphTable& t) {
             // Delete acts on the selection when there is one and on the whole glyph when there is
             // none, as the row before shows. Here only "13" of row 0 goes.
             SelectSquares(t, 0, 0, 1, 0);
             Key(t, Qt::Key_Delete);
         },
         "clear the selection in 'A'",
         ".../1../11.",
         nullptr,
         {}},
        {"selection cut (Ctrl+X)",
         [](TGlyphTable& t) {
             // Takes the left square of rows 1 and 2, so the 1 at (1, 2) is what remains of the
             // bottom row.
             SelectSquares(t, 0, 1, 0, 2);
             Key(t, Qt::Key_X, Qt::ControlModifier);
         },
         "cut from 'A'",
         "13./.../.1.",
         nullptr,
         {}},
        {"block pasted into the selection (Ctrl+V)",
         [](TGlyphTable& t) {
             SelectSquares(t, 0, 0, 1, 0);
             // Copying is not an undo step, so the paste is the only one the row leaves.
             Key(t, Qt::Key_C, Qt::ControlModifier);
             // The second selection tells where the block goes: "13" lands on columns 1 and 2 of
             // row 2, which becomes "113".
             SelectSquares(t, 1, 2, 2, 2);
             Key(t, Qt::Key_V, Qt::ControlModifier);
         },
         "paste into 'A'",
         "13./1../113",
         nullptr,
         {}},
        {"Advance + 1 (Alt+Right)",
         [](TGlyphTable& t) { Key(t, Qt::Key_Right, Qt::AltModifier); },
         "set Advance of 'A'",
         nullptr,
         "3 3 1 -1 5",
         {}},
        {"advance line dragged",
         [](TGlyphTable& t) {
             // Near the bottom edge of the canvas, at the x of the advance line, so that the press
             // takes hold of the line and not of a pixel.
             const QPoint from(t.Canvas->AdvanceLineX(), t.Canvas->height() - 4);
             // One zoom is the width of one square. Two moves of one square each take Advance from
             // 4 to 6, and both belong to a single step.
             DragThrough(*t.Canvas, {from, from + QPoint(t.Canvas->Zoom(), 0), from + QPoint(2 * t.Canvas->Zoom(), 0)});
         },
         "set Advance of 'A'",
         "13./1../11.",
         "3 3 1 -1 6",
         {}},
        {"pen point dragged",
         [](TGlyphTable& t) {
             const QPoint from = t.Canvas->PenPoint();
             // One square right and one down. The drawing stays where it is and the offsets are
             // counted from the pen point, so both get smaller by one: 1, -1 becomes 0, -2.
             DragThrough(*t.Canvas, {from, from + QPoint(t.Canvas->Zoom(), t.Canvas->Zoom())});
         },
         "move the pen point of 'A'",
         "13./1../11.",
         "3 3 0 -2 4",
         {}},
        {"Width typed",
         [](TGlyphTable& t) { TypeInto(*t.Metrics->Box(TGlyphMetric::Width), QStringLiteral("2")); },
         "set Width of 'A'",
         "13/1./11",
         "2 3 1 -1 4",
         {}},
        {"ExtraAdvance stepped", [](TGlyphTable& t) { QTest::keyClick(t.Metrics->ExtraAdvanceBox, Qt::Key_Up); },
         "set ExtraAdvance", "13./1../11.", "3 3 1 -1 4",
         [](const TBmfFont& f) { return Expect(f.ExtraAdvance == 2, "ExtraAdvance 2"); }},
        {"palette colour chosen (double click)",
         [](TGlyphTable& t) {
             // The hook answers in place of the colour dialog, which would otherwise wait for a
             // user.
             t.ColorDialogHook = [](const QColor&) { return QColor(10, 20, 30); };
             ClickPaletteEntry(t, 2, true);
         },
         "set the colour of palette entry 2", "13./1../11.", nullptr,
         [](const TBmfFont& f) {
             // The palette holds 6 bits per channel, shown as 4 * v + 3. So 10 becomes 2 and then
             // 11, 20 becomes 5 and then 23, and 30 becomes 7 and then 31.
             return Expect(f.Palette[2] == TPaletteEntry{11, 23, 31}, "entry 2 stored as 11, 23, 31");
         }},
        {"palette entry added",
         [](TGlyphTable& t) {
             t.ColorDialogHook = [](const QColor&) { return QColor(Qt::white); };
             t.AddEntryButton->click();
         },
         "add palette entry 6", nullptr, nullptr,
         [](const TBmfFont& f) {
             // The new entry goes at the end, after the five there are, and ColorCount stays one
             // more than the entries because of entry 0. White survives the 6 bits unchanged: 63
             // gives 255.
             return Expect(
                 PaletteEntryCount(f) == 6 && f.ColorCount == 7 && f.Palette[6] == TPaletteEntry{255, 255, 255},
                 "6 entries, ColorCount 7, entry 6 white");
         }},
        {"last palette entry removed", [](TGlyphTable& t) { t.RemoveEntryButton->click(); }, "remove palette entry 5",
         nullptr, nullptr,
         [](const TBmfFont& f) {
             // Entry 5 can go because no glyph is drawn with it; the refusals hold the case of a
             // last entry in use.
             return Expect(PaletteEntryCount(f) == 4 && f.ColorCount == 5, "4 entries, ColorCount 5");
         }},
        {"palette entries swapped",
         [](TGlyphTable& t) {
             // The swap takes the entries of the two buttons. The left one is still 1, so only the
             // right one is set.
             t.ChooseIndex(Qt::RightButton, 3);
             t.SwapEntriesButton->click();
         },
         "swap palette entries 1 and 3", "31./3../33.", nullptr,
         [](const TBmfFont& f) {
             // Colours and pixels change places together, so 'A' has the opposite digits but looks
             // the same. A channel of 0 reads as 3 here, as 4 * 0 + 3.
             return Expect(f.Palette[1] == TPaletteEntry{3, 3, 255} && f.Palette[3] == TPaletteEntry{255, 3, 3},
                           "1 blue, 3 red");
         }},
        {"unused palette entries removed", [](TGlyphTable& t) { t.RemoveUnusedButton->click(); },
         "remove the unused palette entries", "12./1../11.", nullptr,
         [](const TBmfFont& f) {
             // Entries 2 and 5 go and the ones left close up: 3 becomes 2 and 4 becomes 3. The
             // pixels follow, which is why 'A' now has a 2 and 'E' a 3.
             return Expect(PaletteEntryCount(f) == 3 && f.ColorCount == 4 && f.Glyphs['E'].Pixel(0, 0) == 3,
                           "3 entries, 'E' drawn with 3");
         }},
        {"grid glyphs deleted (Ctrl+click, Delete)",
         [](TGlyphTable& t) {
             t.Grid->setFocus();
             // Ctrl+click adds 'B' to 'A', which is already selected, so the Delete that follows
             // takes two glyphs.
             QTest::mouseClick(t.Grid, Qt::LeftButton, Qt::ControlModifier, t.Grid->CellRect('B').center());
             QTest::keyClick(t.Grid, Qt::Key_Delete);
         },
         "delete 2 glyphs", "", "0 0 0 0 0",
         [](const TBmfFont& f) { return Expect(!IsWrittenGlyph(f.Glyphs['B']), "no 'B'"); }},
        {"grid glyph copied and pasted (Ctrl+C, Ctrl+V)",
         [](TGlyphTable& t) {
             t.Grid->setFocus();
             QTest::keyClick(t.Grid, Qt::Key_C, Qt::ControlModifier);
             // Moves the selection to the target code, which has no glyph yet; the grid keeps the
             // focus for the paste.
             t.SelectCode('a');
             QTest::keyClick(t.Grid, Qt::Key_V, Qt::ControlModifier);
         },
         "paste into 'a'", "13./1../11.", nullptr,
         [](const TBmfFont& f) { return Expect(f.Glyphs['a'] == f.Glyphs['A'], "'a' as 'A'"); }},
        {"grid glyphs cut (Shift+click, Ctrl+X)",
         [](TGlyphTable& t) {
             t.Grid->setFocus();
             // Selects 'A' to 'C'. The step's name counts the codes selected, so it says 3 glyphs
             // although 'C' has none.
             QTest::mouseClick(t.Grid, Qt::LeftButton, Qt::ShiftModifier, t.Grid->CellRect('C').center());
             QTest::keyClick(t.Grid, Qt::Key_X, Qt::ControlModifier);
         },
         "cut 3 glyphs", "", nullptr,
         [](const TBmfFont& f) { return Expect(!IsWrittenGlyph(f.Glyphs['B']), "no 'B'"); }},
    };
    return operations;
}

// One row of RefusalsChangeNothing: an operation that must fail with Message when Code is
// selected. Do may make one step to prepare, but must then mark the document clean, because the
// test ends by asking that it is not modified.
struct TRefusal {
    const char* Name;
    int Code;
    TAction Do;
    const char* Message;
};

const std::vector<TRefusal>& Refusals() {
    static const std::vector<TRefusal> refusals{
        {"glyph moved past OffsetX -128", 'D', [](TGlyphTable& t) { Key(t, Qt::Key_Left, Qt::ControlModifier); },
         "Cannot move 'D': OffsetX would leave -128..127"},
        {"pen point dragged past OffsetX -128", 'D',
         [](TGlyphTable& t) {
             const QPoint from = t.Canvas->PenPoint();
             // At zoom 16 one square is 16 pixels, so the drag below is one square to the right,
             // which would take OffsetX of 'D' from -128 to -129. The drag starts from the same
             // point as before, so the pen point has to stay there through the zoom.
             t.Canvas->SetZoom(16, from);  // the guides are dragged from zoom 8 on
             DragThrough(*t.Canvas, {from, from + QPoint(16, 0)});
         },
         "Cannot move the pen point of 'D': OffsetX would leave -128..127"},
        {"Advance past 127", 'E', [](TGlyphTable& t) { Key(t, Qt::Key_Right, Qt::AltModifier); },
         "Cannot set Advance of 'E': Advance would leave -128..127"},
        {"a rectangle wider than 255", 'A',
         [](TGlyphTable& t) {
             Key(t, Qt::Key_R);
             // A rectangle from column 0 to column 300 needs a box 301 pixels wide.
             DragThrough(*t.Canvas, {BoxSquare(t, 0, 0), BoxSquare(t, 300, 0)});
         },
         "Cannot draw a rectangle in 'A': the glyph would be wider than 255 pixels"},
        {"a line through a refused end", 'A',
         [](TGlyphTable& t) {
             Key(t, Qt::Key_L);
             // The drag passes a point that would be too wide and ends at one that would be too
             // tall. The message names the height, so the end of the drag decides and not the
             // first refusal on the way.
             DragThrough(*t.Canvas, {BoxSquare(t, 0, 0), BoxSquare(t, 300, 0), BoxSquare(t, 0, 1000)});
         },
         "Cannot draw a line in 'A': the glyph would be taller than 255 pixels"},
        {"a palette entry in use removed", 'A',
         [](TGlyphTable& t) {
             t.RemoveUnusedButton->click();  // entry 4, 'E''s, is now the last
             // The preparation above is a step of its own. Marked clean here, the document counts
             // as modified only if the refused removal changes something after all.
             t.Document().UndoStack().setClean();
             t.RemoveEntryButton->click();
         },
         "Cannot remove palette entry 3: palette entry 3 is in use by 1 glyph"},
        {"entry 0 swapped", 'A', [](TGlyphTable& t) { t.SwapEntriesButton->click(); },
         "Cannot swap palette entries 1 and 0: palette entry 0 is the background and stays black"},
        {"entry 0 given a colour", 'A',
         [](TGlyphTable& t) {
             // Entry 0 must be refused before any dialog is opened, so the hook itself fails the
             // test when it is called.
             t.ColorDialogHook = [](const QColor&) -> std::optional<QColor> {
                 QTest::qFail("no dialog for entry 0", __FILE__, __LINE__);
                 return std::nullopt;
             };
             ClickPaletteEntry(t, 0, true);
         },
         "Cannot set the colour of palette entry 0: palette entry 0 is the background and stays black"},
        {"glyphs pasted past code 255", 'A',
         [](TGlyphTable& t) {
             t.Grid->setFocus();
             // Adds 'B' to the selection, so two glyphs are copied. Pasted from 0xFF on, the
             // second would need code 256.
             t.ExtendTo('B');
             QTest::keyClick(t.Grid, Qt::Key_C, Qt::ControlModifier);
             t.SelectCode(0xFF);
             QTest::keyClick(t.Grid, Qt::Key_V, Qt::ControlModifier);
         },
         "Cannot paste 2 glyphs from '\u00FF' on: the glyphs would go past code 255"},
        {"a paste of no glyphs", 'A',
         [](TGlyphTable& t) {
             // Replaces whatever an earlier row left on the clipboard, which could be glyphs and
             // would then be pasted.
             QGuiApplication::clipboard()->setText(QStringLiteral("text"));
             t.Grid->setFocus();
             QTest::keyClick(t.Grid, Qt::Key_V, Qt::ControlModifier);
         },
         "Nothing pasted: the clipboard holds no glyphs"},
    };
    return refusals;
}

}  // namespace

// Each test opens its own window on a small font file, acts through keys and mouse events, and
// reads the result from the document. A function whose name ends in _data supplies the rows for
// the test of the same name.
class TGlyphToolsTest : public QObject {
    Q_OBJECT

    QTemporaryDir Dir_;
    // The file as built. Tests compare with it after an undo, so writing the untouched font must
    // give back exactly these bytes.
    TBytes Bytes_ = ToolsBuilder().Bytes();
    QString Path_;

    // The window on `path`, its glyph window open and active on `code`, the canvas focused.
    std::unique_ptr<TForm1> StartEditing(int code, const QString& path = {}) {
        // Gives nullptr when the window does not start or the glyph window does not open and
        // become active, so each caller checks the result with QVERIFY before using it.
        auto form = StartWindow(path.isEmpty() ? Path_ : path);
        if (!form) return nullptr;
        QTest::keyClick(form.get(), Qt::Key_G, Qt::ControlModifier);
        TGlyphTable* table = form->GlyphTable();
        // Shortcuts and focus work only in the active window; without the wait the first keys
        // could be lost.
        if (table == nullptr || !QTest::qWaitForWindowActive(table)) return nullptr;
        table->SelectCode(code);
        table->Canvas->setFocus();
        return form;
    }

private slots:
    void init() {
        // Runs before each test and each row, so each starts from an unchanged file.
        Path_ = WriteFile(Dir_, QStringLiteral("tools.bmf"), Bytes_);
        // The tool is kept between sessions, so without this a test would start with the tool the
        // one before it left.
        SaveTool(TCanvasTool::Pencil);
    }

    void EachOperationIsOneStep_data() {
        QTest::addColumn<int>("row");
        for (std::size_t row = 0; row < Operations().size(); ++row) QTest::newRow(Operations()[row].Name) << int(row);
    }

    // Applied: one step, named; the glyph as drawn. Undone: the same bytes. Redone: the same font.
    void EachOperationIsOneStep() {
        QFETCH(int, row);
        const TOperation& operation = Operations()[static_cast<std::size_t>(row)];
        auto form = StartEditing('A');
        QVERIFY(form);
        TGlyphTable& table = *form->GlyphTable();
        TFontDocument& document = form->Document;
        const TBmfFont original = document.Font();
        operation.Do(table);
        // A copy, because the undo below changes the document's font and the redo is compared with
        // this state.
        const TBmfFont after = document.Font();
        // Comes first so that an operation refused by mistake fails with the window's own message
        // and not with a wrong step count.
        QVERIFY2(after != original, qPrintable(table.Message()));
        QCOMPARE(document.UndoStack().count(), 1);
        QCOMPARE(form->UndoItem->text(), QStringLiteral("Undo ") + QString::fromUtf8(operation.Step));
        QCOMPARE(form->Edit1->text(), QStringLiteral("AB"));  // no key reached the main window
        if (operation.Art != nullptr) QCOMPARE(GlyphArt(after.Glyphs['A']), QString::fromUtf8(operation.Art));
        if (operation.Metrics != nullptr)
            QCOMPARE(GlyphMetrics(after.Glyphs['A']), QString::fromUtf8(operation.Metrics));
        if (operation.Check) QCOMPARE(operation.Check(after), QString());

        document.Undo();
        QVERIFY2(document.Font() == original, FontDifference(document.Font(), original).c_str());
        // Equal bytes ask for more than equal fonts: what is written to the file has to be the
        // same too.
        QVERIFY(EncodeFont(document.Font()) == Bytes_);
        // Undoing back to the state that was loaded must also take back the mark of a change.
        QVERIFY(!document.IsModified());
        document.Redo();
        QVERIFY2(document.Font() == after, FontDifference(document.Font(), after).c_str());
    }

    void RefusalsChangeNothing_data() {
        QTest::addColumn<int>("row");
        for (std::size_t row = 0; row < Refusals().size(); ++row) QTest::newRow(Refusals()[row].Name) << int(row);
    }

    // The message says why; the font, the undo history and the saved state stay.
    void RefusalsChangeNothing() {
        QFETCH(int, row);
        const TRefusal& refusal = Refusals()[static_cast<std::size_t>(row)];
        auto form = StartEditing(refusal.Code);
        QVERIFY(form);
        TGlyphTable& table = *form->GlyphTable();
        const int steps = form->Document.UndoStack().count();
        refusal.Do(table);
        // A preparing step may have set a message too; what counts is the last one, from the
        // refused operation.
        QCOMPARE(table.Message(), QString::fromUtf8(refusal.Message));
        const int setUp = form->Document.UndoStack().count() - steps;  // a row's own preparation
        QVERIFY(setUp <= 1);
        // A row that prepares something has changed the font on purpose, so only the others are
        // compared with the file. For that row the clean mark below does the work.
        if (setUp == 0) QVERIFY(form->Document.Font() == Decoded(Bytes_));
        QVERIFY(!form->Document.IsModified());
    }

    // Five steps of one box are one undo step; a step of another box is the next.
    void SpinBoxStepsMerge() {
        auto form = StartEditing('A');
        QVERIFY(form);
        TGlyphTable& table = *form->GlyphTable();
        TFontDocument& document = form->Document;
        TMetricBox& width = *table.Metrics->Box(TGlyphMetric::Width);
        width.setFocus();
        for (int step = 0; step < 5; ++step) QTest::keyClick(&width, Qt::Key_Up);
        QCOMPARE(GlyphMetrics(document.Font().Glyphs['A']), QStringLiteral("8 3 1 -1 4"));
        // The box grows to the right: the five new columns are background and the drawing stays at
        // the left.
        QCOMPARE(GlyphArt(document.Font().Glyphs['A']), QStringLiteral("13....../1......./11......"));
        QCOMPARE(document.UndoStack().count(), 1);
        QCOMPARE(form->UndoItem->text(), QStringLiteral("Undo set Width of 'A'"));
        // A step of another metric must not merge into the width step, though it follows directly.
        QTest::keyClick(table.Metrics->Box(TGlyphMetric::Height), Qt::Key_Up);
        QCOMPARE(document.UndoStack().count(), 2);
        document.Undo();
        document.Undo();
        QVERIFY(EncodeFont(document.Font()) == Bytes_);
        // Stepped back to where it began, the step goes.
        for (int step = 0; step < 3; ++step) QTest::keyClick(&width, Qt::Key_Up);
        // Up three times and down three times gives width 3 again. The merged step then changes
        // nothing and is dropped, and the two steps undone above are gone as well, so the count is
        // 0 and not 1.
        for (int step = 0; step < 3; ++step) QTest::keyClick(&width, Qt::Key_Down);
        QCOMPARE(document.UndoStack().count(), 0);
        QVERIFY(!document.IsModified());
    }

    // With several glyphs selected in the grid, a typed value reaches all of them, also
    // when it equals the value shown, as one step.
    void ATypedValueAppliesToTheGridSelection() {
        auto form = StartEditing('A');
        QVERIFY(form);
        TGlyphTable& table = *form->GlyphTable();
        TFontDocument& document = form->Document;
        table.ToggleCode('B');
        table.ToggleCode('E');
        // The glyph toggled last is the one the metrics panel shows. Its Advance is 127 already,
        // so the value typed below equals the one shown and must still reach 'A' with 4 and 'B'
        // with 2.
        QCOMPARE(table.SelectedCode(), int('E'));
        TypeInto(*table.Metrics->Box(TGlyphMetric::Advance), QStringLiteral("127"));
        for (const int code : {'A', 'B', 'E'}) QCOMPARE(int(document.Font().Glyphs[code].Advance), 127);
        // 'D' is not selected and keeps its value.
        QCOMPARE(int(document.Font().Glyphs['D'].Advance), 1);
        QCOMPARE(document.UndoStack().count(), 1);
        QCOMPARE(form->UndoItem->text(), QStringLiteral("Undo set Advance of 3 glyphs"));
        document.Undo();
        QVERIFY(EncodeFont(document.Font()) == Bytes_);
    }

    // A swap renumbers the pixels with the palette: the main drawing and every cell draw
    // exactly as before.
    void ASwapKeepsEveryDrawing() {
        auto form = StartEditing('A');
        QVERIFY(form);
        TGlyphTable& table = *form->GlyphTable();
        // Puts all four glyphs of the font in the main drawing, so that each swapped index is seen
        // there: 1, 3 and 4.
        form->Edit1->setText(QStringLiteral("ABDE"));
        QTest::keyClick(form->Edit1, Qt::Key_Return);
        // Copied before the swap, to compare with what the window draws after it.
        const TRasterCanvas before = form->Canvas();
        std::vector<QImage> cells;
        for (const TBmfGlyph& glyph : form->Document.Font().Glyphs)
            cells.push_back(GlyphImage(form->Document.Font(), glyph, {3, 1}));
        // Entry 4 is used by 'E' only and entry 1 by 'A' and 'D', so pixels have to change in both
        // directions.
        table.ChooseIndex(Qt::LeftButton, 4);
        table.ChooseIndex(Qt::RightButton, 1);
        table.SwapEntriesButton->click();
        // Entry 4 now holds the red of entry 1. This shows that the swap took place; a refused one
        // would leave the drawings equal as well.
        QCOMPARE(form->Document.Font().Palette[4], (TPaletteEntry{255, 3, 3}));
        const QString difference = CanvasDifference(form->Canvas(), before);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
        for (int code = 0; code < kCodeCount; ++code) {
            QCOMPARE(GlyphImage(form->Document.Font(), form->Document.Font().Glyphs[code], {3, 1}),
                     cells[std::size_t(code)]);
        }
    }

    // Glyphs copied from one font and pasted into another whose palette lacks a colour take
    // the nearest entry, and the message counts those pixels; other programs get a PNG.
    void PasteBetweenPalettes() {
        auto form = StartEditing('A');
        QVERIFY(form);
        TGlyphTable& table = *form->GlyphTable();
        table.Grid->setFocus();
        table.ExtendTo('B');
        QTest::keyClick(table.Grid, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(table.Message(), QStringLiteral("Copied 2 glyphs"));
        const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
        QVERIFY(
            copied->hasFormat(QString::fromLatin1(kGlyphClipMimeType.data(), qsizetype(kGlyphClipMimeType.size()))));
        QImage png;
        QVERIFY(png.loadFromData(copied->data(QStringLiteral("image/png")), "PNG"));
        // The widths of 'A' and 'B', 3 and 1, and one column more; the height is that of 'A', the
        // taller one.
        QCOMPARE(png.size(), QSize(3 + 1 + 1, 3));

        // Red is not in the other palette: its nearest entry is the dark red 1; blue is, at 2.
        const QString other =
            WriteFile(Dir_, QStringLiteral("other.bmf"),
                      FontBuilder().Color(40, 0, 0).Color(0, 0, 63).Color(63, 63, 63).ColorCount(4).Bytes());
        PickFile(*form, other);
        QCOMPARE(form->Document.FileName(), other);
        // Opening the other file was done from the main window, so the glyph window has to be made
        // active again before it gets keys.
        table.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&table));
        table.SelectCode('a');
        table.Grid->setFocus();
        QTest::keyClick(table.Grid, Qt::Key_V, Qt::ControlModifier);
        const TBmfFont& font = form->Document.Font();
        // Index 1 stays 1 and index 3 becomes 2, because blue is entry 2 in this palette. The
        // message below counts 4 pixels: the four red ones of 'A', which got the dark red. The
        // blue ones of 'A' and 'B' found their exact colour and are not counted.
        QCOMPARE(GlyphArt(font.Glyphs['a']), QStringLiteral("12./1../11."));
        QCOMPARE(GlyphArt(font.Glyphs['b']), QStringLiteral("2/2"));
        QCOMPARE(GlyphMetrics(font.Glyphs['a']), QStringLiteral("3 3 1 -1 4"));
        QCOMPARE(table.Message(),
                 QStringLiteral("Pasted 2 glyphs from 'a' on; 4 pixels drawn with the nearest colour of the palette"));
        // The paste selects what it has placed: 'A' went to 'a' and 'B' to the code after it.
        QCOMPARE(table.SelectedCodes(), (std::vector<std::uint8_t>{'a', 'b'}));
        QCOMPARE(form->UndoItem->text(), QStringLiteral("Undo paste 2 glyphs from 'a' on"));
        form->Document.Undo();
        QVERIFY(EncodeFont(form->Document.Font()) == ReadFile(other));
    }

    void GridSelection_data() {
        // Names separated by spaces and sent in this order; a click has the hex code of its cell
        // attached, as in "ctrl+click44". Every row starts on 'A', 0x41, and the font has glyphs
        // at 41, 42, 44 and 45.
        QTest::addColumn<QString>("keys");
        QTest::addColumn<int>("selected");
        QTest::addColumn<QString>("codes");  // the grid's selection, in hex
        QTest::newRow("PgDn") << "pgdn" << 0x42 << "42";
        QTest::newRow("PgUp") << "pgup" << 0x40 << "40";
        QTest::newRow("Ctrl+PgDn: the next glyph") << "ctrl+pgdn" << 0x42 << "42";
        QTest::newRow("Ctrl+PgDn twice skips codes without one") << "ctrl+pgdn ctrl+pgdn" << 0x44 << "44";
        QTest::newRow("Ctrl+PgUp from A: none before, stays") << "ctrl+pgup" << 0x41 << "41";
        QTest::newRow("Shift+Right twice") << "shift+right shift+right" << 0x43 << "41 42 43";
        QTest::newRow("Ctrl+click toggles") << "ctrl+click44 ctrl+click41" << 0x44 << "44";
        QTest::newRow("Shift+click from A") << "shift+click44" << 0x44 << "41 42 43 44";
        QTest::newRow("Ctrl+A") << "ctrl+a" << 0x41 << "all";
        QTest::newRow("a plain move ends the range") << "shift+right right" << 0x43 << "43";
    }

    // Ctrl, Shift and the page keys in the grid.
    void GridSelection() {
        QFETCH(QString, keys);
        QFETCH(int, selected);
        QFETCH(QString, codes);
        auto form = StartEditing('A');
        QVERIFY(form);
        TGlyphTable& table = *form->GlyphTable();
        TGlyphGrid& grid = *table.Grid;
        grid.setFocus();
        // A name that none of the lines below knows does nothing, so a misspelt one shows only
        // through the wrong selection at the end.
        for (const QString& key : keys.split(' ')) {
            if (key.startsWith("ctrl+click"))
                QTest::mouseClick(&grid, Qt::LeftButton, Qt::ControlModifier,
                                  grid.CellRect(key.mid(10).toInt(nullptr, 16)).center());
            if (key.startsWith("shift+click"))
                QTest::mouseClick(&grid, Qt::LeftButton, Qt::ShiftModifier,
                                  grid.CellRect(key.mid(11).toInt(nullptr, 16)).center());
            if (key == "pgdn") QTest::keyClick(&grid, Qt::Key_PageDown);
            if (key == "pgup") QTest::keyClick(&grid, Qt::Key_PageUp);
            if (key == "ctrl+pgdn") QTest::keyClick(&grid, Qt::Key_PageDown, Qt::ControlModifier);
            if (key == "ctrl+pgup") QTest::keyClick(&grid, Qt::Key_PageUp, Qt::ControlModifier);
            if (key == "shift+right") QTest::keyClick(&grid, Qt::Key_Right, Qt::ShiftModifier);
            if (key == "right") QTest::keyClick(&grid, Qt::Key_Right);
            if (key == "ctrl+a") QTest::keyClick(&grid, Qt::Key_A, Qt::ControlModifier);
        }
        QCOMPARE(table.SelectedCode(), selected);
        QStringList shown;
        for (const std::uint8_t code : table.SelectedCodes())
            shown << QStringLiteral("%1").arg(code, 2, 16, QChar('0'));
        // A full selection is written as "all", to save the row from listing every code.
        QCOMPARE(shown.size() == kCodeCount ? QStringLiteral("all") : shown.join(' '), codes);
    }

    // The tools' keys act on the canvas only (in the grid a letter selects its code); the
    // tool in use is checked in the menu and the tool bar and comes back in the next session.
    void TheToolIsShownAndKept() {
        auto form = StartEditing('A');
        QVERIFY(form);
        TGlyphTable* table = form->GlyphTable();
        QCOMPARE(table->Tool(), TCanvasTool::Pencil);
        table->Grid->setFocus();
        // The same key that chooses the line tool on the canvas selects the code of 'l' here, and
        // the tool stays the pencil.
        QTest::keyClick(table->Grid, Qt::Key_L);
        QCOMPARE(table->Tool(), TCanvasTool::Pencil);
        QCOMPARE(table->SelectedCode(), int('l'));
        table->Canvas->setFocus();
        QTest::keyClick(table->Canvas, Qt::Key_L);
        QCOMPARE(table->Tool(), TCanvasTool::Line);
        QTest::keyClick(table->Canvas, Qt::Key_R, Qt::ShiftModifier);
        QCOMPARE(table->Tool(), TCanvasTool::FilledRectangle);
        // Item 3 is the filled rectangle. The same action serves the menu and the tool bar, so one
        // checked state shows in both.
        const QAction* filled = table->ToolItems[3];
        QVERIFY(filled->isChecked() && !table->ToolItems[0]->isChecked());
        QVERIFY(table->ToolBar->actions().contains(filled));
        QCOMPARE(filled->shortcut().toString(), QStringLiteral("Shift+R"));
        // Ends the first session before the second begins. Assigning the new window directly would
        // build it while the old one still existed. The pointer to the old glyph window is not
        // used from here on.
        form.reset();

        form = StartEditing('A');
        QVERIFY(form);
        QCOMPARE(form->GlyphTable()->Tool(), TCanvasTool::FilledRectangle);
        QVERIFY(form->GlyphTable()->ToolItems[3]->isChecked());
    }

    // Alt+click picks with any tool, the picker without Alt; each button picks its own.
    void PickingChoosesTheButtonsIndex() {
        auto form = StartEditing('A');
        QVERIFY(form);
        TGlyphTable& table = *form->GlyphTable();
        const QPoint blue = BoxSquare(table, 1, 0);
        // The tool in use is the pencil. With Alt it must pick the 3 under the pointer and draw
        // nothing, which the empty undo stack at the end confirms.
        DragThrough(*table.Canvas, {blue}, Qt::LeftButton, Qt::AltModifier);
        QCOMPARE(int(table.LeftIndex()), 3);
        QTest::keyClick(table.Canvas, Qt::Key_I);
        DragThrough(*table.Canvas, {BoxSquare(table, 0, 0)}, Qt::RightButton);
        QCOMPARE(int(table.RightIndex()), 1);
        // 'A' has a box of 3 by 3, so square (5, 5) holds no pixel to pick.
        DragThrough(*table.Canvas, {BoxSquare(table, 5, 5)});
        QCOMPARE(table.Message(), QStringLiteral("Nothing to pick outside the box"));
        QCOMPARE(form->Document.UndoStack().count(), 0);
    }

    // A shape shows while it is dragged and changes the font only on release; Esc takes
    // it back.
    void ShapesPreviewUntilRelease() {
        auto form = StartEditing('A');
        QVERIFY(form);
        TGlyphTable& table = *form->GlyphTable();
        TGlyphCanvas& canvas = *table.Canvas;
        QTest::keyClick(&canvas, Qt::Key_R);
        // The events are sent one by one because the test has to look at the canvas between the
        // press and the release.
        SendMouseEvent(canvas, QEvent::MouseButtonPress, BoxSquare(table, 0, 0), Qt::LeftButton, Qt::LeftButton);
        SendMouseEvent(canvas, QEvent::MouseMove, BoxSquare(table, 2, 2), Qt::NoButton, Qt::LeftButton);
        // The canvas shows the outline over a copy of the glyph; the next check finds the
        // document's font still as it was.
        QCOMPARE(GlyphArt(canvas.ShownGlyph()), QStringLiteral("111/1.1/111"));
        QVERIFY(form->Document.Font() == Decoded(Bytes_));
        QTest::keyClick(&canvas, Qt::Key_Escape);
        // The button is still down when Esc is pressed, so a release follows, and it must not draw
        // the shape that was given up.
        SendMouseEvent(canvas, QEvent::MouseButtonRelease, BoxSquare(table, 2, 2), Qt::LeftButton, Qt::NoButton);
        QCOMPARE(GlyphArt(canvas.ShownGlyph()), QStringLiteral("13./1../11."));
        QVERIFY(form->Document.Font() == Decoded(Bytes_));
        QCOMPARE(form->Document.UndoStack().count(), 0);
    }
};

// The class with Q_OBJECT is defined in this source file and not in a header, so the code moc
// generates for it is included below, after the class is complete.
QTEST_MAIN(TGlyphToolsTest)
#include "glyph_tools_test.moc"
