// The viewer's one window: a text box, the open button, the magnification scroll bar and
// the black area where the text is drawn with the loaded font. All state lives here.
#pragma once

#include <QImage>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <cstdint>
#include <string>

#include "bmf/font.h"
#include "bmf/raster_canvas.h"
#include "bmf/text_renderer.h"
#include "open_dialog.h"

class QLineEdit;
class QPushButton;
class QScrollBar;

namespace bmf {

class TForm1 : public QWidget {
    Q_OBJECT

public:
    // Builds the layout and runs FormCreate with `arguments` as QApplication::arguments()
    // gives them: the program first, then what is left after Qt took its own options.
    explicit TForm1(const QStringList& arguments, QWidget* parent = nullptr);
    // Takes the arguments from the running application.
    TForm1();
    ~TForm1() override;

    // The redraw request: runs FormActivate.
    void Activate();

    // Event handlers; Qt's event functions only forward to these.
    void FormCreate();
    void FormActivate();
    void FormResize();
    void FormKeyPress(QChar key);
    void FormDblClick();
    void FormDestroy();
    void Edit1KeyPress(QChar key);
    void Button1Click();
    void ScrollBar1Change();

    // The window's state.
    TBmfFont Font;
    std::uint8_t Scale = 0;
    TPen Pen;

    QLineEdit* Edit1 = nullptr;
    QPushButton* Button1 = nullptr;
    QScrollBar* ScrollBar1 = nullptr;
    TOpenDialog OpenDialog1;

    // The last rendering, which every paint shows again.
    const TRasterCanvas& Canvas() const { return Canvas_; }
    QImage Rendering() const;  // a copy of it
    // The file the current font was loaded from with a matching signature; empty when the
    // last load that opened its file found no font there, or nothing has loaded yet.
    const QString& LoadedFileName() const { return LoadedFileName_; }
    // The bytes that a render draws and a save writes: Edit1's text in the code page.
    std::string InfoTextBytes() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    void LoadAndApply(const QString& fileName);
    QImage CanvasImage() const;  // wraps the canvas's pixels without copying

    QStringList Arguments_;
    TRasterCanvas Canvas_;
    QString LoadedFileName_;
    bool Shown_ = false;
    bool Activated_ = false;
};

// The main window, created by the program entry.
extern TForm1* Form1;

}  // namespace bmf
