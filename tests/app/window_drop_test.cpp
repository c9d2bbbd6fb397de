// Files dropped from a real drag source, Qt's own in-process drag (QDrag::exec), which
// offers a move and proposes it, as a file manager does. The minimal platform runs that
// drag; the offscreen platform's ends at once, before anything is dropped.
#include <QDrag>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

#include "window_fixture.h"

using namespace bmf;
using namespace bmf::test;

class TWindowDropTest : public QObject {
    Q_OBJECT

    QTemporaryDir Dir_;
    TBytes Hello_ = HelloBuilder().Bytes();
    TBytes Bye_ = HelloBuilder().Info("Bye").Bytes();

    // Drags `path` from a source offering `actions`, proposing `proposed`, onto `point` of
    // `target`, and returns the action the drop settled on: what the source then does.
    static Qt::DropAction Drag(QWidget& target, const QString& path, Qt::DropActions actions, Qt::DropAction proposed,
                               QPoint point) {
        QObject source;
        auto* drag = new QDrag(&source);
        auto* data = new QMimeData;
        data->setUrls({QUrl::fromLocalFile(path)});
        data->setText(path);  // file managers send the name as text as well
        drag->setMimeData(data);
        QWindow* window = target.window()->windowHandle();
        const QPoint at = target.mapTo(target.window(), point);
        // The drag runs its own event loop, which these pointer events drive.
        QTimer::singleShot(0, window, [window, at] {
            QTest::mouseMove(window, at - QPoint(1, 1));
            QTest::mouseMove(window, at);
            QTest::mouseRelease(window, Qt::LeftButton, {}, at);
        });
        return drag->exec(actions, proposed);
    }

private slots:
    void DropIsACopy_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("actions");
        QTest::addColumn<int>("proposed");
        QTest::addColumn<int>("done");  // the action the source is told
        const int moveOrCopy = int(Qt::MoveAction | Qt::CopyAction);
        for (const QString target : {"black area", "text box"}) {
            QTest::newRow(qPrintable(target + ", move proposed, copy offered"))
                << target << moveOrCopy << int(Qt::MoveAction) << int(Qt::CopyAction);
            QTest::newRow(qPrintable(target + ", copy proposed"))
                << target << moveOrCopy << int(Qt::CopyAction) << int(Qt::CopyAction);
            QTest::newRow(qPrintable(target + ", move only"))
                << target << int(Qt::MoveAction) << int(Qt::MoveAction) << int(Qt::IgnoreAction);
        }
    }

    // The window takes a drop as a copy, whatever the source proposes, so that a source
    // that honours the answer keeps its file; one that offers no copy is refused, and
    // nothing is loaded or typed.
    void DropIsACopy() {
        QFETCH(QString, target);
        QFETCH(int, actions);
        QFETCH(int, proposed);
        QFETCH(int, done);
        const QString hello = WriteFile(Dir_, QStringLiteral("hello.bmf"), Hello_);
        const QString bye = WriteFile(Dir_, QStringLiteral("bye.bmf"), Bye_);
        auto form = StartWindow(hello);
        QVERIFY(form);
        QWidget& widget = target == "text box" ? static_cast<QWidget&>(*form->Edit1) : *form;
        const QPoint point = target == "text box" ? QPoint(5, 5) : kBlackArea;

        const Qt::DropAction result = Drag(widget, bye, Qt::DropActions(actions), Qt::DropAction(proposed), point);
        QCOMPARE(int(result), done);
        if (result == Qt::MoveAction) QFile::remove(bye);  // what a source does with a move
        QVERIFY(QFile::exists(bye));
        QVERIFY(ReadFile(bye) == Bye_);
        const bool loaded = done != int(Qt::IgnoreAction);
        QCOMPARE(form->Document.FileName(), loaded ? bye : hello);
        QCOMPARE(form->Edit1->text(), loaded ? QStringLiteral("Bye") : QStringLiteral("Hello"));
    }
};

// Qt's drag needs a platform that runs it in process: the minimal one, whatever the
// environment asks for.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "minimal");
    QApplication application(argc, argv);
    TWindowDropTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "window_drop_test.moc"
