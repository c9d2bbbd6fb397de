// Draws the application icon from two glyphs of the sample font, on a black tile as the
// window draws them:  make_icon FONT.bmf OUT_DIR NAME
// writes OUT_DIR/NAME.svg and OUT_DIR/NAME-48.png, OUT_DIR/NAME-256.png. The icon is laid
// out on a grid of 16 x 16 cells, so that both sizes show each font pixel as whole pixels.
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "bmf/bmf_reader.h"
#include "bmf/font.h"

namespace bmf {
namespace {

// Cells on each side. At 48 pixels a cell is 48 / 16 = 3 pixels and at 256 it is 16; another PNG
// size should be a multiple of 16 too.
constexpr int kGrid = 16;
constexpr double kTileInset = 1;  // cells left clear around the tile
// In cells, like the inset: 7.5 pixels at size 48 and 40 at size 256.
constexpr double kTileRadius = 2.5;
constexpr const char* kTileColor = "#000000";
// Each byte is taken as a glyph code. The ink has to fit 16 cells each way, because TextCells
// centres it but never scales it.
constexpr const char* kText = "Bz";

// One inked font pixel, its place counted in grid cells and not in picture pixels.
struct TCell {
    int X = 0;
    int Y = 0;
    TColor Color = 0;
};

// Red is the lowest byte, then green, then blue: 0x0000FF gives "#ff0000". Bits above the low 24
// are dropped.
QString HexColor(TColor color) {
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF)).name();
}

// The coloured font pixels of the text, drawn from pen (0, 0) as the renderer would and
// then moved so that the ink sits in the middle of the grid.
std::vector<TCell> TextCells(const TBmfFont& font) {
    std::vector<TCell> cells;
    int penX = 0;
    for (const char* c = kText; *c != '\0'; ++c) {
        // Without the cast, a code of 128 or more would be a negative index where char is signed.
        const TBmfGlyph& glyph = font.Glyphs[static_cast<unsigned char>(*c)];
        for (int row = 0; row < glyph.Height; ++row) {
            for (int column = 0; column < glyph.Width; ++column) {
                // Pixels lie row by row, one byte each: in a glyph 5 wide, row 2, column 3 is at 2
                // * 5 + 3 = 13.
                const std::uint8_t index = glyph.Pixels[static_cast<std::size_t>(row * glyph.Width + column)];
                // Index 0 is background. Leaving it out lets the tile show through and keeps blank
                // edges from counting when the ink is centred.
                if (index != 0)
                    cells.push_back({penX + glyph.OffsetX + column, glyph.OffsetY + row, font.PaletteColor(index)});
            }
        }
        penX += glyph.Advance + font.ExtraAdvance;
    }
    // The bounds below start from cells[0], so a text without ink has to leave here.
    if (cells.empty()) return cells;
    int left = cells[0].X, right = cells[0].X, top = cells[0].Y, bottom = cells[0].Y;
    for (const TCell& cell : cells) {
        left = std::min(left, cell.X);
        right = std::max(right, cell.X);
        top = std::min(top, cell.Y);
        bottom = std::max(bottom, cell.Y);
    }
    // Ink from column 2 to 10 is 9 wide: (16 - 9) / 2 - 2 = 1 moves it to 3 to 11, with 3 cells
    // clear on the left and 4 on the right. The division drops the odd half cell.
    const int shiftX = (kGrid - (right - left + 1)) / 2 - left;
    const int shiftY = (kGrid - (bottom - top + 1)) / 2 - top;
    for (TCell& cell : cells) {
        cell.X += shiftX;
        cell.Y += shiftY;
    }
    return cells;
}

// The viewBox is measured in cells, so cell coordinates are written unscaled. The tile comes first
// because SVG paints in document order and it would otherwise cover the glyphs.
bool WriteSvg(const std::string& path, const std::vector<TCell>& cells) {
    std::ofstream out(path, std::ios::binary);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << kGrid * 16 << "\" height=\"" << kGrid * 16
        << "\" viewBox=\"0 0 " << kGrid << ' ' << kGrid << "\" shape-rendering=\"crispEdges\">\n"
        << "  <rect x=\"" << kTileInset << "\" y=\"" << kTileInset << "\" width=\"" << kGrid - 2 * kTileInset
        << "\" height=\"" << kGrid - 2 * kTileInset << "\" rx=\"" << kTileRadius << "\" fill=\"" << kTileColor
        << "\" shape-rendering=\"geometricPrecision\"/>\n";
    for (const TCell& cell : cells) {
        out << "  <rect x=\"" << cell.X << "\" y=\"" << cell.Y << "\" width=\"1\" height=\"1\" fill=\""
            << HexColor(cell.Color).toStdString() << "\"/>\n";
    }
    out << "</svg>\n";
    // A file that did not open and a write that failed both leave the stream in a failed state, so
    // this one test covers them all.
    return bool(out.flush());
}

bool WritePng(const std::string& path, const std::vector<TCell>& cells, int size) {
    QImage image(size, size, QImage::Format_ARGB32);
    // A new QImage has undefined pixels; the fill also leaves the inset and the rounded corners
    // clear.
    image.fill(Qt::transparent);
    const double cell = double(size) / kGrid;
    {
        // The enclosing block ends the painter before the image is saved, so the drawing is
        // finished by then.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(kTileColor));
        painter.drawRoundedRect(QRectF(kTileInset * cell, kTileInset * cell, (kGrid - 2 * kTileInset) * cell,
                                       (kGrid - 2 * kTileInset) * cell),
                                kTileRadius * cell, kTileRadius * cell);
        // Smoothing serves the tile's round corners only; the font pixels are to keep hard edges.
        painter.setRenderHint(QPainter::Antialiasing, false);
        for (const TCell& c : cells)
            painter.fillRect(QRectF(c.X * cell, c.Y * cell, cell, cell), QColor(HexColor(c.Color)));
    }
    return image.save(QString::fromStdString(path), "png");
}

}  // namespace
}  // namespace bmf

// Exits with 2 for a wrong argument count, 1 when the font cannot be used or a file cannot be
// written, and 0 when all three files are written.
int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: make_icon FONT.bmf OUT_DIR NAME\n");
        return 2;
    }
    bmf::TBmfFont font;
    const bmf::TLoadResult load = bmf::LoadFont(font, argv[1]);
    if (!load.Opened || !load.Report.IsFont) {
        std::fprintf(stderr, "make_icon: %s: %s\n", argv[1], load.Opened ? "not a BMF font" : load.Message().c_str());
        return 1;
    }
    const std::vector<bmf::TCell> cells = bmf::TextCells(font);
    const std::string base = std::string(argv[2]) + "/" + argv[3];
    bool ok = bmf::WriteSvg(base + ".svg", cells);
    // The call stands left of &&, so both sizes are tried even after a failure; with `ok` first, a
    // failed SVG would skip the PNGs.
    for (int size : {48, 256}) ok = bmf::WritePng(base + "-" + std::to_string(size) + ".png", cells, size) && ok;
    if (!ok) {
        std::fprintf(stderr, "make_icon: cannot write the icon files under %s\n", argv[2]);
        return 1;
    }
    return 0;
}
