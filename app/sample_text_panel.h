// The glyph window's sample text: lines drawn with the font as it is now, at a scale and
// on a background of their own, so that an edit shows in words at once. It reads the
// font and never changes it: the sample is not the info text and marks nothing unsaved.
#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

#include "font_document.h"

class QComboBox;
class QPlainTextEdit;
class QSpinBox;

namespace bmf {

// The backgrounds the sample is drawn on; Other is the colour chosen last.
enum class TSampleBackground { Black, White, Checkerboard, Other };

// The lines drawn with the font, index 0 showing the background.
class TSampleView final : public QWidget {
public:
    explicit TSampleView(const TFontDocument& document, QWidget* parent = nullptr);
    void SetLines(QStringList lines);
    void SetScale(int scale);
    void SetBackground(TSampleBackground background, QColor other = {});
    const QStringList& Lines() const { return Lines_; }
    int Scale() const { return Scale_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const TFontDocument& Document_;
    QStringList Lines_;
    int Scale_ = 2;
    TSampleBackground Background_ = TSampleBackground::Black;
    QColor Other_;
};

class TSamplePanel final : public QWidget {
public:
    explicit TSamplePanel(const TFontDocument& document, QWidget* parent = nullptr);

    // The pangram, then every letter of the code page, then the user's own lines.
    static QString Pangram();
    static QString CodePageLetters();

    TSampleView* View = nullptr;
    QPlainTextEdit* OwnLines = nullptr;  // kept in the settings file
    QSpinBox* ScaleBox = nullptr;
    QComboBox* BackgroundBox = nullptr;
    // The colour for "Other…": from the hook when set (the tests), else a colour dialog.
    std::function<std::optional<QColor>(const QColor& initial)> ColorDialogHook;

private:
    void ShowLines();
    void ChooseBackground(int row);
};

}  // namespace bmf
