// Shared pieces of the window tests: fonts written to a temporary folder, the window shown
// headless, and the comparison of what it shows with a raster canvas rendered directly.
#pragma once

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "bmf/bmf_reader.h"
#include "bmf/raster_canvas.h"
#include "bmf/text_renderer.h"
#include "bmf_zarn.h"
#include "support/decoded_font.h"
#include "support/file_bytes.h"
#include "support/font_builder.h"
#include "support/pixel_difference.h"
#include "support/rendered.h"

namespace bmf::test {

using TBytes = std::vector<std::uint8_t>;

// Empty when `image` shows exactly the canvas, else where it first differs.
inline QString ImageDifference(const QImage& image, const TRasterCanvas& expected) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    if (rgb.width() != expected.Width() || rgb.height() != expected.Height()) {
        return QStringLiteral("image is %1x%2").arg(rgb.width()).arg(rgb.height());
    }
    return QString::fromStdString(PixelDifference(
        rgb.width(), rgb.height(), [&](int x, int y) { return rgb.pixel(x, y) & 0xFFFFFFu; },
        [&](int x, int y) { return expected.Pixel(x, y); }));
}

// Five glyphs in three colours; 'H' starts at the pen, so (32, 32) is red when it draws.
inline FontBuilder HelloBuilder() {
    return FontBuilder()
        .Color(63, 0, 0)
        .Color(0, 63, 0)
        .Color(0, 0, 63)
        .ColorCount(4)
        .ExtraAdvance(1)
        .Glyph('H', 0, 0, 3, {"1.1", "111", "1.1"})
        .Glyph('e', 0, 1, 2, {"22", "2.", "22"})
        .Glyph('l', 0, -1, 1, {"3", "3", "3", "3"})
        .Glyph('o', 1, 1, 3, {"33", "33"})
        .Glyph('B', 0, 0, 2, {"12", "21"})
        .Glyph(' ', 0, 0, 2, std::vector<std::string>{})
        .Info("Hello");
}

inline constexpr TColor kRed = 0x0303FF;  // palette entry 1 (63, 0, 0 widened), as TColor

// A Qt file name as the bytes the system takes.
inline std::filesystem::path FilePath(const QString& path) { return QFile::encodeName(path).toStdString(); }

// Writes the file in `dir` and returns its path, or nothing when it could not.
inline QString WriteFile(const QTemporaryDir& dir, const QString& name, const TBytes& bytes) {
    const QString path = dir.filePath(name);
    return WriteFileBytes(FilePath(path), bytes) ? path : QString();
}

inline TBytes ReadFile(const QString& path) { return ReadFileBytes(FilePath(path)); }

// What the window should show: the font rendered directly into a canvas of the window's
// size, the pen from `start`.
inline TRasterCanvas Expected(const TBmfFont& font, std::string_view text, std::uint8_t scale, int width = 302,
                              int height = 146, TPenStart start = {}) {
    return test::RenderedCanvas(font, text, scale, width, height, {.Start = start});
}

// Empty when the canvases are equal, else where they first differ.
inline QString CanvasDifference(const TRasterCanvas& actual, const TRasterCanvas& expected) {
    if (actual.Width() != expected.Width() || actual.Height() != expected.Height()) {
        return QStringLiteral("size %1x%2, expected %3x%4")
            .arg(actual.Width())
            .arg(actual.Height())
            .arg(expected.Width())
            .arg(expected.Height());
    }
    return QString::fromStdString(PixelDifference(
        actual.Width(), actual.Height(), [&](int x, int y) { return actual.Pixel(x, y); },
        [&](int x, int y) { return expected.Pixel(x, y); }));
}

// Compares what the window paints (grabbed from the real widget) with `expected`, outside
// the controls shown (the message line among them), which cover the drawing.
inline QString WindowDifference(TForm1& form, const TRasterCanvas& expected) {
    const QImage shown = form.grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (shown.width() != expected.Width() || shown.height() != expected.Height()) {
        return QStringLiteral("window is %1x%2").arg(shown.width()).arg(shown.height());
    }
    std::vector<QRect> controls;
    for (const QWidget* child : form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!child->isHidden() && !child->isWindow()) controls.push_back(child->geometry());
    }
    const std::string difference = PixelDifference(
        shown.width(), shown.height(), [&](int x, int y) { return shown.pixel(x, y) & 0xFFFFFFu; },
        [&](int x, int y) { return expected.Pixel(x, y); },
        [&](int x, int y) {
            return std::any_of(controls.begin(), controls.end(),
                               [&](const QRect& control) { return control.contains(x, y); });
        });
    return difference.empty() ? QString() : QStringLiteral("window ") + QString::fromStdString(difference);
}

// The window started as the program starts it, with `argument` as the first argument.
inline std::unique_ptr<TForm1> StartWindow(const QString& argument) {
    QStringList arguments{QStringLiteral("bmf_zarn")};
    if (!argument.isNull()) arguments << argument;
    auto form = std::make_unique<TForm1>(arguments);
    form->show();
    if (!QTest::qWaitForWindowActive(form.get())) return nullptr;
    return form;
}

// A point of the black area, clear of the controls and of the text.
inline const QPoint kBlackArea(200, 100);

// Picks `fileName` in the open dialog of the "^" button, without showing the dialog.
inline void PickFile(TForm1& form, const QString& fileName) {
    form.OpenDialog1.ExecuteHook = [fileName](TOpenDialog& dialog) {
        dialog.FileName = fileName;
        return true;
    };
    QTest::mouseClick(form.Button1, Qt::LeftButton);
}

// Stands in for the window's message boxes: remembers what each said and answers a
// question with Confirm (Save or Cancel), the one about unsaved changes with Changes.
struct TDialogRecorder {
    using TAnswer = TMessageDialog::TAnswer;
    std::vector<TMessageDialog::TKind> Kinds;
    QStringList Texts;
    bool Confirm = false;
    TAnswer Changes = TAnswer::Cancel;

    void Attach(TForm1& form) {
        form.MessageDialog1.ExecuteHook = [this](TMessageDialog& dialog) {
            Kinds.push_back(dialog.Kind);
            Texts << dialog.Text;
            if (dialog.Kind == TMessageDialog::TKind::SaveChanges) return Changes;
            return Confirm ? TAnswer::Save : TAnswer::Cancel;
        };
    }
};

}  // namespace bmf::test
