// The window: its first frame against the same three controls without our work (and an
// empty window's, for reference), and a full-HD redraw at scale 32
// against the 16.7 ms of a 60 Hz frame. Runs on Qt's offscreen platform unless another
// is chosen.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QWidget>
#include <chrono>
#include <memory>

#include "bmf_zarn.h"
#include "code_page_validator.h"
#include "pair_reporter.h"

namespace bmf::bench {
namespace {

// The size the window opens with.
constexpr int kWindowWidth = 302;
constexpr int kWindowHeight = 146;

// Counts the paint events a widget receives; an event filter sees each one just before the
// widget handles it, so once the count moves the paint is done when processEvents returns.
class TPaintCounter : public QObject {
public:
    explicit TPaintCounter(QWidget& widget) { widget.installEventFilter(this); }
    int Count = 0;

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++Count;
        return false;
    }
};

// Runs the event loop until the widget has painted once more than `before`.
void WaitForPaint(const TPaintCounter& counter, int before) {
    while (counter.Count <= before) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

QStringList SampleArguments() { return {QStringLiteral("bmf_zarn"), QStringLiteral(BMF_SAMPLE_FONT)}; }

bool NeedSampleFont(benchmark::State& state) {
    if (QFileInfo(QStringLiteral(BMF_SAMPLE_FONT)).isFile()) return true;
    state.SkipWithError("the sample font is missing");
    return false;
}

// Creates the widget with `make`, shows it and returns once it has painted.
template <typename TMake>
std::unique_ptr<QWidget> ShowAndPaint(TMake make) {
    std::unique_ptr<QWidget> widget = make();
    TPaintCounter counter(*widget);
    widget->show();
    WaitForPaint(counter, 0);
    return widget;
}

// Times from creating the widget to its first paint; destroying it is not timed. One
// untimed round first, so that what Qt sets up once per process (fonts, style) is not
// charged to whichever benchmark happens to run first.
template <typename TMake>
void TimeFirstPaint(benchmark::State& state, TMake make) {
    ShowAndPaint(make).reset();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        std::unique_ptr<QWidget> widget = ShowAndPaint(make);
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        widget.reset();
        QCoreApplication::processEvents();  // let the destroyed window's events drain
    }
}

void BM_FirstFrame(benchmark::State& state) {
    if (!NeedSampleFont(state)) return;
    TimeFirstPaint(state, [] { return std::make_unique<TForm1>(SampleArguments()); });
}

void BM_EmptyWindowBaseline(benchmark::State& state) {
    TimeFirstPaint(state, [] {
        auto widget = std::make_unique<QWidget>();
        widget->resize(kWindowWidth, kWindowHeight);
        return widget;
    });
}

// The same window without our work: a plain widget with the window's three Qt controls at
// the same places, with the same control font and black background, but no font loaded,
// nothing rendered, no menu, no message line.
void BM_ControlsWindowBaseline(benchmark::State& state) {
    TimeFirstPaint(state, [] {
        auto widget = std::make_unique<QWidget>();
        QFont controlFont = widget->font();
        controlFont.setPixelSize(11);
        widget->setFont(controlFont);
        auto* edit = new QLineEdit(QStringLiteral("SAMPLE TEXT"), widget.get());
        edit->setGeometry(24, 4, 265, 21);
        auto* button = new QPushButton(QStringLiteral("^"), widget.get());
        button->setGeometry(4, 4, 17, 22);
        auto* scrollBar = new QScrollBar(Qt::Vertical, widget.get());
        scrollBar->setGeometry(4, 32, 12, 81);
        scrollBar->setRange(1, 32);
        QPalette palette = widget->palette();
        palette.setColor(QPalette::Window, Qt::black);
        widget->setPalette(palette);
        widget->setAutoFillBackground(true);
        widget->resize(kWindowWidth, kWindowHeight);
        return widget;
    });
}

// A redraw request (what Enter in the text box or a scroll bar change asks for) and the
// repaint that shows it, at 1920x1080 and scale 32.
void BM_RedrawFullHd(benchmark::State& state) {
    if (!NeedSampleFont(state)) return;
    TForm1 form(SampleArguments());
    TPaintCounter counter(form);
    form.resize(1920, 1080);
    form.show();
    form.ScrollBar1->setValue(32);
    WaitForPaint(counter, 0);
    QCoreApplication::processEvents();
    for (auto _ : state) {
        const int before = counter.Count;
        form.Activate();
        WaitForPaint(counter, before);
    }
    if (form.Scale != 32 || form.Canvas().Width() != 1920 || form.Canvas().Height() != 1080) {
        state.SkipWithError("the window did not render at 1920x1080, scale 32");
    }
}

// A key typed at the end of a long text in the window's text box, and one Backspace, each
// going through the box's validator and the window's title update; against a plain
// QLineEdit holding the same text, which lays out and repaints just the same.
constexpr int kLongText = 32000;  // the box holds at most 32767 characters

void TypeAndErase(QLineEdit& edit) {
    QKeyEvent type(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(&edit, &type);
    QKeyEvent erase(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    QApplication::sendEvent(&edit, &erase);
}

template <typename TPrepare>
void TimeTyping(benchmark::State& state, QLineEdit& edit, TPrepare prepare) {
    prepare();
    edit.setText(QString(kLongText, QChar('x')));
    edit.setFocus();
    edit.end(false);
    QCoreApplication::processEvents();
    for (auto _ : state) TypeAndErase(edit);
    if (edit.text().size() != kLongText) state.SkipWithError("the text box did not take the keys");
}

void BM_TypeIntoLongText(benchmark::State& state) {
    TForm1 form(QStringList{QStringLiteral("bmf_zarn")});
    form.show();
    TimeTyping(state, *form.Edit1, [] {});
}

void BM_TypeIntoPlainLineEditBaseline(benchmark::State& state) {
    QWidget window;
    QFont controlFont = window.font();  // the window's control font
    controlFont.setPixelSize(11);
    window.setFont(controlFont);
    window.resize(kWindowWidth, kWindowHeight);
    auto* edit = new QLineEdit(&window);
    edit->setGeometry(24, 4, 265, 21);
    window.show();
    TimeTyping(state, *edit, [] {});
}

// The validator alone on the longest text, for scale.
void BM_ValidateLongText(benchmark::State& state) {
    TCodePageValidator validator;
    QString text(kLongText, QChar(0xE9));
    int position = kLongText;
    for (auto _ : state) benchmark::DoNotOptimize(validator.validate(text, position));
}

BENCHMARK(BM_FirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EmptyWindowBaseline)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ControlsWindowBaseline)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawFullHd)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypeIntoLongText)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TypeIntoPlainLineEditBaseline)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ValidateLongText)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bmf::bench

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    return bmf::bench::RunWithPairs(argc, argv,
                                    {{"BM_FirstFrame", "BM_ControlsWindowBaseline", 1.3},
                                     {"BM_FirstFrame", "BM_EmptyWindowBaseline", 0},
                                     {"BM_RedrawFullHd", "", 1.0, 1000.0 / 60.0},
                                     {"BM_TypeIntoLongText", "BM_TypeIntoPlainLineEditBaseline", 1.2}});
}
