// An allocation failure inside a handler ends that handler with a message; the window
// goes on. The failure is real: this program's operator new refuses large blocks while
// a test asks it to, the way an exhausted address space refuses them.
#include <QLabel>
#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "glyph_canvas.h"
#include "glyph_window.h"
#include "window_fixture.h"

namespace {

std::atomic<std::size_t> gRefuseFrom{0};  // 0: every size is granted

void* Allocate(std::size_t size) {
    const std::size_t limit = gRefuseFrom.load();
    if (limit != 0 && size >= limit) throw std::bad_alloc();
    if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }

using namespace bmf;
using namespace bmf::test;

class TWindowMemoryTest : public QObject {
    Q_OBJECT

private slots:
    // Growing the window needs a canvas of 600 x 600 x 4 bytes, which is refused: the
    // redraw stops, the message line says why, and the old drawing stays whole.
    void RedrawWithoutMemory() {
        QTemporaryDir dir;
        const TBytes bytes = HelloBuilder().Bytes();
        auto form = StartWindow(WriteFile(dir, QStringLiteral("hello.bmf"), bytes));
        QVERIFY(form);
        gRefuseFrom = 1024 * 1024;
        form->resize(600, 600);
        gRefuseFrom = 0;
        QCOMPARE(form->Message(), QStringLiteral("Not enough memory to finish the last action"));
        QString difference = CanvasDifference(form->Canvas(), Expected(Decoded(bytes), "Hello", 1));
        QVERIFY2(difference.isEmpty(), qPrintable(difference));

        form->Activate();
        difference = CanvasDifference(form->Canvas(), Expected(Decoded(bytes), "Hello", 1, 600, 600));
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    // Clearing a glyph of 255 x 255 on the canvas needs a new block of its 65025 pixels,
    // which is refused: the glyph window says so in its details, and the font is as it
    // was, with no step to undo.
    void GlyphActionWithoutMemory() {
        QTemporaryDir dir;
        const std::vector<std::string> rows(255, std::string(255, '1'));
        const TBytes bytes = HelloBuilder().Glyph('W', 0, 0, 100, rows).Bytes();
        auto form = StartWindow(WriteFile(dir, QStringLiteral("large.bmf"), bytes));
        QVERIFY(form);
        QTest::keyClick(form.get(), Qt::Key_G, Qt::ControlModifier);
        TGlyphTable* table = form->GlyphTable();
        QVERIFY(table != nullptr && QTest::qWaitForWindowExposed(table));
        table->SelectCode('W');
        const TBmfFont original = form->Document.Font();
        gRefuseFrom = 60000;
        table->Canvas->setFocus();
        QTest::keyClick(table->Canvas, Qt::Key_Delete);
        gRefuseFrom = 0;
        QCOMPARE(table->Details->text(), QStringLiteral("Not enough memory to show this glyph"));
        QVERIFY(form->Document.Font() == original);
        QCOMPARE(form->Document.UndoStack().count(), 0);
    }
};

// Under the program's own application object, whose event dispatch catches the failure.
int main(int argc, char** argv) {
    TGuardedApplication application(argc, argv);
    TWindowMemoryTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "window_memory_test.moc"
