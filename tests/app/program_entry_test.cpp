// The program itself: --help and --version print and end before any window, also with no
// display at all, while Qt's own options still reach Qt; and the arguments the window gets
// keep their bytes.
#include "program_entry.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

#include "feedback.h"

using namespace bmf;

namespace {

struct TRun {
    int ExitCode = -1;
    QByteArray Out;
    QByteArray Err;
};

// Runs bmf_zarn with nothing to show a window on: no X, no Wayland, no platform chosen.
TRun RunWithoutDisplay(const QStringList& arguments) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) environment.remove(name);
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(BMF_ZARN_PATH), arguments);
    TRun run;
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.ExitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.Out = process.readAllStandardOutput();
    run.Err = process.readAllStandardError();
    return run;
}

}  // namespace

class TProgramEntryTest : public QObject {
    Q_OBJECT

private slots:
    void PrintsAndExits_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("out");
        const QByteArray help = QByteArray::fromStdString(ProgramHelp());
        const QByteArray version = QByteArray("bmf_zarn ") + BMF_VERSION + "\n";
        QTest::newRow("--help") << QStringList{"--help"} << help;
        QTest::newRow("-h") << QStringList{"-h"} << help;
        QTest::newRow("--version") << QStringList{"--version"} << version;
        QTest::newRow("-v") << QStringList{"-v"} << version;
        QTest::newRow("after a font") << QStringList{"font.bmf", "--version"} << version;
        QTest::newRow("after a Qt option") << QStringList{"-platform", "offscreen", "--help"} << help;
    }

    void PrintsAndExits() {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, out);
        const TRun run = RunWithoutDisplay(arguments);
        QCOMPARE(run.ExitCode, 0);
        QCOMPARE(run.Out, out);
        QCOMPARE(run.Err, QByteArray());
    }

    void HelpNamesWhatItDoes() {
        const QString help = QString::fromStdString(ProgramHelp());
        for (const char* part : {"--help", "--version", "-platform", "FONT.bmf", "Ctrl+G", "Ctrl+E"}) {
            QVERIFY2(help.contains(QLatin1String(part)), part);
        }
    }

    // Without a display the program says so; a platform named on the command line goes to
    // Qt, which then reports its own error for one that does not exist.
    void QtOptionsReachQt() {
        TRun run = RunWithoutDisplay({});
        QCOMPARE(run.ExitCode, 1);
        QVERIFY2(run.Err.startsWith("bmf_zarn: no display"), run.Err.constData());
        run = RunWithoutDisplay({"-platform", "no-such-platform"});
        QVERIFY(run.ExitCode != 0);
        QVERIFY2(run.Err.contains("no-such-platform"), run.Err.constData());
        QVERIFY(!run.Err.contains("bmf_zarn: no display"));
    }

    void WindowArgumentsKeepTheirBytes_data() {
        QTest::addColumn<QByteArrayList>("argv");
        QTest::addColumn<QByteArrayList>("window");
        QTest::newRow("not UTF-8") << QByteArrayList{"bmf_zarn", "bad\xFF\x01.bmf"}
                                   << QByteArrayList{"bmf_zarn", "bad\xFF\x01.bmf"};
        QTest::newRow("UTF-8") << QByteArrayList{"bmf_zarn", "caf\xC3\xA9.bmf"}
                               << QByteArrayList{"bmf_zarn", "caf\xC3\xA9.bmf"};
        QTest::newRow("-- ends the options")
            << QByteArrayList{"bmf_zarn", "--", "-v"} << QByteArrayList{"bmf_zarn", "-v"};
        QTest::newRow("a later -- is a name")
            << QByteArrayList{"bmf_zarn", "a.bmf", "--"} << QByteArrayList{"bmf_zarn", "a.bmf", "--"};
    }

    void WindowArgumentsKeepTheirBytes() {
        QFETCH(QByteArrayList, argv);
        QFETCH(QByteArrayList, window);
        std::vector<const char*> pointers;
        for (const QByteArray& argument : argv) pointers.push_back(argument.constData());
        const QStringList arguments = WindowArguments(int(pointers.size()), pointers.data());
        QByteArrayList bytes;
        for (const QString& argument : arguments) bytes << QByteArray::fromStdString(FileNameFromQString(argument));
        QCOMPARE(bytes, window);
    }

    // "--" keeps a font named like an option from being read as one.
    void DoubleDashBeforeAnOptionName() {
        const char* argv[] = {"bmf_zarn", "--", "--help"};
        QVERIFY(!InformationRequested(3, argv).has_value());
    }
};

QTEST_MAIN(TProgramEntryTest)
#include "program_entry_test.moc"
