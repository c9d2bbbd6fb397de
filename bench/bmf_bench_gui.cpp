// The window: its first frame against the same three controls without our work (and an
// empty window's, for reference), a full-HD redraw at scale 32 against the 16.7 ms of a
// 60 Hz frame, a pointer move of a stroke against that redraw, and an undo against a copy
// of the pixels it gives back. Runs on Qt's offscreen platform unless another is chosen.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QWidget>
#include <chrono>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <memory>
#include <string>

#include "bench_fonts.h"
#include "bmf/bmf_writer.h"
#include "bmf/safe_replace.h"
#include "bmf_zarn.h"
#include "code_page_validator.h"
#include "feedback.h"
#include "glyph_canvas.h"
#include "glyph_window.h"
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

// How long a paint may take before the benchmark gives up: far more than any frame takes,
// so only a paint that never comes (nothing to paint on the widget) reaches it.
constexpr auto kPaintTimeout = std::chrono::seconds(10);
constexpr const char* kNoPaint = "the widget did not paint within 10 s";

// Runs the event loop until the widget has painted once more than `before`; false when the
// paint has not come within kPaintTimeout.
[[nodiscard]] bool WaitForPaint(const TPaintCounter& counter, int before) {
    const auto deadline = std::chrono::steady_clock::now() + kPaintTimeout;
    while (counter.Count <= before) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    return true;
}

QStringList SampleArguments() { return {QStringLiteral("bmf_zarn"), QStringLiteral(BMF_SAMPLE_FONT)}; }

bool NeedSampleFont(benchmark::State& state) {
    if (QFileInfo(QStringLiteral(BMF_SAMPLE_FONT)).isFile()) return true;
    state.SkipWithError("the sample font is missing");
    return false;
}

// Creates the widget with `make`, shows it and returns once it has painted; nothing when
// it did not paint in time.
template <typename TMake>
std::unique_ptr<QWidget> ShowAndPaint(TMake make) {
    std::unique_ptr<QWidget> widget = make();
    TPaintCounter counter(*widget);
    widget->show();
    if (!WaitForPaint(counter, 0)) return nullptr;
    return widget;
}

// Times from creating the widget to its first paint; destroying it is not timed. One
// untimed round first, so that what Qt sets up once per process (fonts, style) is not
// charged to whichever benchmark happens to run first.
template <typename TMake>
void TimeFirstPaint(benchmark::State& state, TMake make) {
    if (!ShowAndPaint(make)) {
        state.SkipWithError(kNoPaint);
        return;
    }
    QCoreApplication::processEvents();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        std::unique_ptr<QWidget> widget = ShowAndPaint(make);
        const auto end = std::chrono::steady_clock::now();
        if (!widget) {
            state.SkipWithError(kNoPaint);
            break;
        }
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
    if (!WaitForPaint(counter, 0)) {
        state.SkipWithError(kNoPaint);
        return;
    }
    QCoreApplication::processEvents();
    for (auto _ : state) {
        const int before = counter.Count;
        form.Activate();
        if (!WaitForPaint(counter, before)) {
            state.SkipWithError(kNoPaint);
            break;
        }
    }
    if (form.Scale != 32 || form.Canvas().Width() != 1920 || form.Canvas().Height() != 1080) {
        state.SkipWithError("the window did not render at 1920x1080, scale 32");
    }
}

// A font of one glyph, 'A', of 255 x 255 pixels of index 1, in two colours, whose info
// text draws that glyph.
TBmfFont LargeGlyphFont() {
    TBmfFont font = SolidGlyphFont('A', 1);
    font.InfoText.assign(1, 'A');
    return font;
}

void SendMouse(QWidget& widget, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
    QMouseEvent event(type, QPointF(at), widget.mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

// The font pixels whose squares lie whole inside the canvas as it is zoomed and placed
// now, whatever the size of the glyph window: a move outside the widget would paint, and
// repaint, nothing.
TFontRect VisibleSquares(const TGlyphCanvas& canvas) {
    const TFontPoint first = canvas.FontPointAt({0, 0});
    const TFontPoint last = canvas.FontPointAt({canvas.width() - 1, canvas.height() - 1});
    TFontRect shown = RectBetween(first, last);
    // The squares the edges cut are left out.
    if (canvas.SquareRect(first).left() < 0) ++shown.Left, --shown.Width;
    if (canvas.SquareRect(first).top() < 0) ++shown.Top, --shown.Height;
    if (canvas.SquareRect(last).right() >= canvas.width()) --shown.Width;
    if (canvas.SquareRect(last).bottom() >= canvas.height()) --shown.Height;
    return shown.IsEmpty() ? TFontRect{} : shown;
}

// One pointer move of a stroke over the glyph of LargeGlyphFont, painting one new pixel,
// until the canvas and the main window, which draws 'A' at 1920x1080 and scale 32, have
// both repainted. The moves walk, row by row and to and fro, the part of the glyph that
// both the canvas and the main window show (a pixel the window does not show repaints
// nothing there); when every pixel of it has the stroke's index, an untimed release starts
// the next stroke with the other index.
void BM_PaintStrokeMove(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("large.bmf"));
    const TBmfFont font = LargeGlyphFont();
    if (!ReplaceFile(FileNameFromQString(path), EncodeFont(font)).Ok()) {
        state.SkipWithError("the font could not be written");
        return;
    }
    TForm1 form(QStringList{QStringLiteral("bmf_zarn"), path});
    form.resize(1920, 1080);
    form.show();
    form.ScrollBar1->setValue(32);
    form.GlyphTableItemClick();
    TGlyphTable& table = *form.GlyphTable();
    TGlyphCanvas& canvas = *table.Canvas;
    QCoreApplication::processEvents();
    TPaintCounter formPaints(form);
    TPaintCounter canvasPaints(canvas);
    // The pixels of the glyph that both the canvas shows and the main window draws, from
    // the pen at (32, 32); the walk stays inside them.
    const TFontRect walked =
        Intersect(Intersect(VisibleSquares(canvas), {0, 0, (1920 - kPenStart) / 32, (1080 - kPenStart) / 32}),
                  BoxOf(font.Glyphs['A']));
    if (walked.IsEmpty()) {
        state.SkipWithError("the glyph window shows none of the pixels the main window draws");
        return;
    }
    // The fitted canvas should show the whole glyph; where it does not, the figure is still
    // a stroke's, over the part shown, and the label says so.
    const TFontRect box = BoxOf(font.Glyphs['A']);
    if (Intersect(VisibleSquares(canvas), box) != box) {
        const TFontRect shown = Intersect(VisibleSquares(canvas), box);
        state.SetLabel("the fitted glyph window shows " + std::to_string(shown.Width) + " x " +
                       std::to_string(shown.Height) + " of the glyph's 255 x 255 pixels");
    }
    const auto at = [&](int x, int y) { return canvas.SquareRect({walked.Left + x, walked.Top + y}).center(); };
    const int columns = walked.Width;
    const int rows = walked.Height;
    Qt::MouseButton button = Qt::LeftButton;
    table.SetTool(TCanvasTool::Pencil);
    table.ChooseIndex(Qt::LeftButton, 2);
    table.ChooseIndex(Qt::RightButton, 1);
    int x = 0;
    int y = 0;
    SendMouse(canvas, QEvent::MouseButtonPress, at(0, 0), button, button);
    QCoreApplication::processEvents();
    for (auto _ : state) {
        // Along each row, then one down, and back along the next.
        const int step = y % 2 == 0 ? 1 : -1;
        if (x + step < 0 || x + step >= columns) {
            if (++y == rows) {
                state.PauseTiming();
                SendMouse(canvas, QEvent::MouseButtonRelease, at(x, y - 1), button, Qt::NoButton);
                button = button == Qt::LeftButton ? Qt::RightButton : Qt::LeftButton;
                x = 0;
                y = 0;
                SendMouse(canvas, QEvent::MouseButtonPress, at(0, 0), button, button);
                QCoreApplication::processEvents();
                state.ResumeTiming();
                continue;
            }
        } else {
            x += step;
        }
        const int formBefore = formPaints.Count;
        const int canvasBefore = canvasPaints.Count;
        SendMouse(canvas, QEvent::MouseMove, at(x, y), Qt::NoButton, button);
        if (!WaitForPaint(formPaints, formBefore) || !WaitForPaint(canvasPaints, canvasBefore)) {
            state.SkipWithError(kNoPaint);
            break;
        }
    }
    SendMouse(canvas, QEvent::MouseButtonRelease, at(x, y), button, Qt::NoButton);
    if (form.Scale != 32 || form.Canvas().Width() != 1920 || form.Document.UndoStack().count() == 0) {
        state.SkipWithError("the stroke did not paint at 1920x1080, scale 32");
    }
}

// Undo of a stroke that changed a 255 x 255 glyph, in the document; each redo is untimed.
void BM_UndoPaintStroke(benchmark::State& state) {
    TFontDocument document;
    document.Replace(LargeGlyphFont(), {});
    TBmfGlyph painted = document.Font().Glyphs['A'];
    painted.SetPixel(100, 100, 2);
    document.Push(ReplaceGlyph(document.Font(), 'A', painted), QStringLiteral("paint in 'A'"));
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        document.Undo();
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        document.Redo();
    }
    if (document.Font().Glyphs['A'].Pixel(100, 100) != 2) state.SkipWithError("the stroke was not redone");
}

// What an undo of that stroke cannot do without: a copy of the glyph's pixels.
void BM_CopyGlyphPixelsBaseline(benchmark::State& state) {
    const TBmfFont font = LargeGlyphFont();
    TBmfGlyph copy;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        copy.Pixels = font.Glyphs['A'].Pixels;
        benchmark::DoNotOptimize(copy.Pixels.data());
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        copy.Pixels.clear();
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
BENCHMARK(BM_PaintStrokeMove)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoPaintStroke)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CopyGlyphPixelsBaseline)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TypeIntoLongText)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TypeIntoPlainLineEditBaseline)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ValidateLongText)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bmf::bench

// glibc gives the top of the heap back to the kernel when a free leaves enough of it unused,
// and how much is unused depends on what the benchmarks before left above it: run after the
// plain controls, each new window's canvas was fresh memory again, its pages faulted in one
// by one (0.17 ms, a third of the first frame), and alone it was not. Fixed thresholds keep
// freed memory in the process, so that each benchmark meets the same heap whatever ran first.
namespace {
void KeepFreedMemory() {
#if defined(__GLIBC__)
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);  // the most glibc takes
#endif
}
}  // namespace

int main(int argc, char** argv) {
    KeepFreedMemory();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Settings of its own, as the window tests have: the user's (a tool chosen last time,
    // say) would change what the benchmarks do.
    QTemporaryDir settings;
    if (settings.isValid()) qputenv("XDG_CONFIG_HOME", QFile::encodeName(settings.path()));
    QApplication application(argc, argv);
    return bmf::bench::RunWithPairs(argc, argv,
                                    {{"BM_FirstFrame", "BM_ControlsWindowBaseline", 1.3},
                                     {"BM_FirstFrame", "BM_EmptyWindowBaseline", 0},
                                     {"BM_RedrawFullHd", "", 1.0, 1000.0 / 60.0},
                                     {"BM_PaintStrokeMove", "BM_RedrawFullHd", 1.2},
                                     {"BM_UndoPaintStroke", "BM_CopyGlyphPixelsBaseline", 2},
                                     {"BM_TypeIntoLongText", "BM_TypeIntoPlainLineEditBaseline", 1.2}});
}
