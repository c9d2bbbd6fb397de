#include "bmf/sheet_reader.h"

#include <algorithm>
#include <array>
#include <unordered_map>

#include "bmf/import_read.h"
#include "colour_table.h"
#include "glyph_fit.h"
#include "region_scan.h"
#include "sheet_pixels.h"

namespace bmf {
namespace {

std::string Place(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }
std::string Size(int width, int height) { return std::to_string(width) + "x" + std::to_string(height); }

// How many cells of `cell` fit whole from `margin` with `gutter` between them.
int CellsThatFit(int side, int margin, int cell, int gutter) {
    // Counts the first cell, then how often a cell with its gutter fits in the rest. Side 100,
    // margin 2, cell 16, gutter 1: room is 98, and 82 / 17 + 1 = 5 cells. The wider type keeps the
    // sum of cell and gutter from overflowing.
    const long long room = static_cast<long long>(side) - margin;
    if (room < cell) return 0;
    return static_cast<int>((room - cell) / (static_cast<long long>(cell) + gutter) + 1);
}

// Rows as a reader sees them, then left to right in each: a box joins the row above when
// it overlaps the rows its boxes span so far, so glyphs of uneven tops (a 'g' beside an 'A')
// keep their places in the line.
void InReadingOrder(std::vector<TPixelBox>& boxes) {
    std::sort(boxes.begin(), boxes.end(),
              [](const TPixelBox& a, const TPixelBox& b) { return a.Top != b.Top ? a.Top < b.Top : a.Left < b.Left; });
    auto rowStart = boxes.begin();
    while (rowStart != boxes.end()) {
        int bottom = rowStart->Bottom;
        auto rowEnd = rowStart + 1;
        for (; rowEnd != boxes.end() && rowEnd->Top < bottom; ++rowEnd) bottom = std::max(bottom, rowEnd->Bottom);
        std::sort(rowStart, rowEnd, [](const TPixelBox& a, const TPixelBox& b) {
            return a.Left != b.Left ? a.Left < b.Left : a.Top < b.Top;
        });
        rowStart = rowEnd;
    }
}

class TSheetReader {
public:
    TSheetReader(const TImage& image, const TSheetOptions& options)
        : Image_(image), Options_(options), Pixels_(image, options.Key, true, options.AlphaThreshold) {
        if (options.Codes) {
            Codes_ = *options.Codes;
        } else {
            for (int code = std::clamp(options.First, 0, kCodeCount); code < kCodeCount; ++code) {
                Codes_.push_back(static_cast<std::uint8_t>(code));
            }
        }
    }

    TFontRead Run() {
        if (Pixels_.Problem()) return FailedRead(*Pixels_.Problem());
        const bool ok = Options_.Mode == TSheetMode::Grid ? ReadGrid() : ReadBoxes();
        if (Pixels_.Problem()) return FailedRead(*Pixels_.Problem());
        if (Colours_.Overflowed()) return FailedRead(TooManyColoursReason(Colours_.Count()));
        if (!ok) return std::move(Result_);
        if (Pixels_.KeepsIndices()) {
            Pixels_.FillPalette(Result_);
        } else {
            Colours_.Fill(Result_);
        }
        for (std::size_t index = 0; index < Used_.size(); ++index) Used_[index] |= IndexWriter_.Used()[index];
        if (auto warning = SixBitWarning(Result_.Font, std::vector<bool>(Used_.begin(), Used_.end())))
            Result_.Warnings.push_back(std::move(*warning));
        return std::move(Result_);
    }

private:
    // Replaces the whole result, glyphs stored so far included, and returns false so that a caller
    // can fail in one statement.
    bool Fail(std::string reason) {
        Result_ = FailedRead(std::move(reason));
        return false;
    }

    // The area's pixel ids, classified once into a buffer the reader keeps: a cell is
    // measured for its ink and then read for its indices from the same ids.
    void Classify(const TPixelBox& area) {
        const auto width = static_cast<std::size_t>(area.Width());
        Area_ = area;
        Ids_.resize(width * static_cast<std::size_t>(area.Height()));
        for (int y = area.Top; y < area.Bottom; ++y) {
            Pixels_.Ids(y, area.Left, area.Right, Ids_.data() + static_cast<std::size_t>(y - area.Top) * width);
        }
    }
    // The ids of row y from column x of the classified area.
    const std::uint32_t* ClassifiedRow(int x, int y) const {
        return Ids_.data() + static_cast<std::size_t>(y - Area_.Top) * static_cast<std::size_t>(Area_.Width()) +
               static_cast<std::size_t>(x - Area_.Left);
    }

    // The box of the classified area's pixels that are not background, or nothing for none.
    std::optional<TPixelBox> InkBox() const {
        const TPixelBox& area = Area_;
        TPixelBox box{area.Right, area.Bottom, area.Left, area.Top};
        for (int y = area.Top; y < area.Bottom; ++y) {
            const std::uint32_t* ids = ClassifiedRow(area.Left, y);
            int first = 0;
            while (first < area.Width() && ids[first] == TSheetPixels::kBackground) ++first;
            if (first == area.Width()) continue;
            int last = area.Width() - 1;
            while (ids[last] == TSheetPixels::kBackground) --last;
            box = {std::min(box.Left, area.Left + first), std::min(box.Top, y),
                   std::max(box.Right, area.Left + last + 1), std::max(box.Bottom, y + 1)};
        }
        if (box.Left >= box.Right) return std::nullopt;
        return box;
    }

    // The palette indices of `area`, a part of the classified area; `background` (a box's
    // own colour) is index 0 too.
    std::vector<std::uint8_t> Indices(const TPixelBox& area, std::uint32_t background = TSheetPixels::kBackground) {
        const auto width = static_cast<std::size_t>(area.Width());
        std::vector<std::uint8_t> pixels(width * static_cast<std::size_t>(area.Height()));
        Used_[0] = Used_[0] || !pixels.empty();
        // The whole classified area (a box) is one run of ids.
        if (area.Left == Area_.Left && area.Right == Area_.Right) {
            IndexWriter_.Write(ClassifiedRow(area.Left, area.Top), pixels.size(), pixels.data(), background);
            return pixels;
        }
        for (int y = area.Top; y < area.Bottom; ++y) {
            IndexWriter_.Write(ClassifiedRow(area.Left, y), width,
                               pixels.data() + static_cast<std::size_t>(y - area.Top) * width, background);
        }
        return pixels;
    }

    // Puts the glyph in place once its numbers fit BMF; `where` names it for the error.
    template <typename TWhere>
    bool PutGlyph(std::uint8_t code, const TGlyphGeometry& geometry, std::vector<std::uint8_t> pixels,
                  const TWhere& where) {
        if (auto problem = GlyphFitProblem(geometry)) return Fail(where() + ": " + *problem);
        TBmfGlyph& glyph = Result_.Font.Glyphs[code];
        SetGlyph(glyph, geometry);
        glyph.Pixels = std::move(pixels);
        return true;
    }

    bool ReadGrid() {
        const int width = Options_.CellWidth;
        const int height = Options_.CellHeight;
        const int columns = CellsThatFit(Image_.Width, Options_.MarginX, width, Options_.GutterX);
        const int rows = CellsThatFit(Image_.Height, Options_.MarginY, height, Options_.GutterY);
        if (columns == 0 || rows == 0) {
            return Fail("no whole " + Size(width, height) + " cell fits in the " + Size(Image_.Width, Image_.Height) +
                        " sheet from the margin " + Place(Options_.MarginX, Options_.MarginY));
        }
        const int baseline = Options_.Baseline.value_or(height);
        // Which rows hold ink, in one scan: a row of cells without any is skipped whole past
        // the codes, so the cost follows the codes and the ink, not the number of cells.
        std::vector<bool> inkRows(static_cast<std::size_t>(Image_.Height));
        for (int y = 0; y < Image_.Height; ++y) inkRows[static_cast<std::size_t>(y)] = Pixels_.RowHasInk(y);
        if (Pixels_.Problem()) return false;
        for (int row = 0, n = 0; row < rows; ++row) {
            const int top = Options_.MarginY + row * (height + Options_.GutterY);
            const bool rowInk =
                std::any_of(inkRows.begin() + top, inkRows.begin() + top + height, [](bool b) { return b; });
            if (!rowInk && static_cast<std::size_t>(n) >= Codes_.size()) {
                n += columns;
                continue;
            }
            for (int column = 0; column < columns; ++column, ++n) {
                const int left = Options_.MarginX + column * (width + Options_.GutterX);
                const TPixelBox cell{left, top, left + width, top + height};
                if (!rowInk && static_cast<std::size_t>(n) >= Codes_.size()) continue;
                std::optional<TPixelBox> ink;
                if (rowInk) {
                    Classify(cell);
                    ink = InkBox();
                }
                if (Pixels_.Problem()) return false;
                // Worded only for an error: a sheet of 1x1 cells has millions of them.
                const auto where = [&] { return "cell " + std::to_string(n + 1) + " at " + Place(left, top); };
                if (static_cast<std::size_t>(n) >= Codes_.size()) {
                    if (!ink) continue;
                    return Fail(where() + " has pixels, but the " + std::to_string(Codes_.size()) +
                                " codes end before it (see --first and --codes)");
                }
                const std::uint8_t code = Codes_[static_cast<std::size_t>(n)];
                const auto named = [&] { return where() + " (code " + std::to_string(code) + ")"; };
                if (Options_.Fixed) {
                    if (!rowInk) Classify(cell);  // the whole cell is the glyph, ink or not
                    if (!PutGlyph(code, {width, height, -Options_.PenX, -baseline, width}, Indices(cell), named)) {
                        return false;
                    }
                } else if (ink) {
                    const int pen = left + Options_.PenX;
                    const TGlyphGeometry geometry{ink->Width(), ink->Height(), ink->Left - pen,
                                                  ink->Top - (top + baseline), ink->Right - pen + 1};
                    if (!PutGlyph(code, geometry, Indices(*ink), named)) return false;
                } else if (code == 32) {
                    if (!PutGlyph(code, {0, 0, 0, 0, width / 2}, {}, named)) return false;
                }
            }
        }
        return true;
    }

    // The colour most of the box's border pixels have (the background counts as one).
    // The box must be the classified area.
    std::uint32_t BorderColour(const TPixelBox& box) {
        // A border has few colours, and most of its pixels have the colour of the one before:
        // a short list beats a hash map, and is searched only when the colour changes.
        std::vector<std::pair<std::uint32_t, int>> counts{{TSheetPixels::kBackground, 0}};
        std::size_t last = 0;
        const auto count = [&](int x, int y) {
            const std::uint32_t id = ClassifiedRow(x, y)[0];
            if (counts[last].first != id) {
                last = 0;
                while (last < counts.size() && counts[last].first != id) ++last;
                if (last == counts.size()) counts.emplace_back(id, 0);
            }
            ++counts[last].second;
        };
        for (int x = box.Left; x < box.Right; ++x) {
            count(x, box.Top);
            if (box.Height() > 1) count(x, box.Bottom - 1);
        }
        for (int y = box.Top + 1; y + 1 < box.Bottom; ++y) {
            count(box.Left, y);
            if (box.Width() > 1) count(box.Right - 1, y);
        }
        // A tie with the background keeps the ink: a glyph drawn without a rectangle.
        std::uint32_t best = TSheetPixels::kBackground;
        int most = counts[0].second;
        for (const auto& [id, n] : counts) {
            if (n > most || (n == most && best != TSheetPixels::kBackground && id < best)) {
                best = id;
                most = n;
            }
        }
        return best;
    }

    bool ReadBoxes() {
        std::vector<TPixelBox> boxes, complete;
        std::vector<TPixelRun> runs;
        std::size_t found = 0;
        // Past the codes only the count goes on, for the message.
        const auto take = [&] {
            for (const TPixelBox& box : complete) {
                if (box.Width() > 255 || box.Height() > 255) {
                    return Fail("the rectangle at " + Place(box.Left, box.Top) + " is " +
                                Size(box.Width(), box.Height()) + ", larger than the 255x255 of a BMF glyph");
                }
                if (++found <= Codes_.size()) boxes.push_back(box);
            }
            complete.clear();
            return true;
        };
        TRegionScan scan;
        for (int y = 0; y < Image_.Height; ++y) {
            Pixels_.InkRuns(y, runs);
            if (Pixels_.Problem()) return false;
            scan.AddRow(y, runs, complete);
            if (!take()) return false;
        }
        scan.Finish(complete);
        if (!take()) return false;
        if (found > Codes_.size()) {
            return Fail(std::to_string(found) + " rectangles, more than the " + std::to_string(Codes_.size()) +
                        " codes they would take (see --first and --codes)");
        }
        InReadingOrder(boxes);
        for (std::size_t n = 0; n < boxes.size(); ++n) {
            const TPixelBox& box = boxes[n];
            const std::uint8_t code = Codes_[n];
            const TGlyphGeometry geometry{box.Width(), box.Height(), 0, -Options_.Baseline.value_or(box.Height()),
                                          box.Width()};
            const auto where = [&] {
                return "the rectangle at " + Place(box.Left, box.Top) + " (code " + std::to_string(code) + ")";
            };
            Classify(box);
            const std::uint32_t border = BorderColour(box);
            if (!PutGlyph(code, geometry, Indices(box, border), where)) return false;
            Result_.Boxes.push_back({box.Left, box.Top, box.Width(), box.Height(), code});
        }
        return true;
    }

    const TImage& Image_;
    const TSheetOptions& Options_;
    TSheetPixels Pixels_;
    TColourTable Colours_;
    TIndexWriter IndexWriter_{[this](std::uint32_t id) { return Pixels_.Index(id, Colours_); }};
    std::array<bool, kPaletteSize> Used_{};  // palette indices the glyphs draw with
    std::vector<std::uint8_t> Codes_;
    TFontRead Result_;
    TPixelBox Area_{};  // the classified area and its ids
    std::vector<std::uint32_t> Ids_;
};

// How many pixels that are not background lie in no glyph's box: what was painted into a
// sheet beside the boxes its layout gives, which the import cannot place.
std::size_t InkOutsideTheBoxes(const TImage& image, const TSheetLayout& layout, TSheetPixels& pixels) {
    std::vector<bool> covered(static_cast<std::size_t>(image.Width) * static_cast<std::size_t>(image.Height));
    for (const TSheetLayoutGlyph& g : layout.Glyphs) {
        for (int y = g.Y; y < g.Y + g.Height && y < image.Height; ++y) {
            for (int x = g.X; x < g.X + g.Width && x < image.Width; ++x) {
                covered[static_cast<std::size_t>(y) * static_cast<std::size_t>(image.Width) +
                        static_cast<std::size_t>(x)] = true;
            }
        }
    }
    std::size_t outside = 0;
    for (int y = 0; y < image.Height; ++y) {
        if (!pixels.RowHasInk(y)) continue;
        for (int x = 0; x < image.Width; ++x) {
            const std::size_t at =
                static_cast<std::size_t>(y) * static_cast<std::size_t>(image.Width) + static_cast<std::size_t>(x);
            if (!covered[at] && pixels.Id(x, y) != TSheetPixels::kBackground) ++outside;
        }
    }
    return outside;
}

// A sheet with its layout: each glyph is its box, whatever its pixels, with the layout's
// numbers; pixels are the layout's palette indices (an indexed sheet whose colour table is
// the key and that palette keeps them as they are, so two entries of one colour stay
// apart), the key and clear pixels 0.
TFontRead ReadWithLayout(const TImage& image, const TSheetOptions& options) {
    const TSheetLayout& layout = options.Layout;
    TFontRead read;
    TBmfFont& font = read.Font;
    for (std::size_t n = 0; n < kHeaderFieldCount; ++n) font.SetHeader(static_cast<THeaderField>(n), layout.Header[n]);
    for (std::size_t n = 0; n < layout.Palette.size(); ++n) font.Palette[n + 1] = layout.Palette[n];
    font.PaletteCount = layout.PaletteCount;
    font.InfoText = layout.InfoText;
    bool ownIndices = image.Kind == TImageKind::Indexed && image.Palette.size() == layout.Palette.size() + 1 &&
                      image.Palette[0].Alpha == 255 &&
                      TPaletteEntry{image.Palette[0].Red, image.Palette[0].Green, image.Palette[0].Blue} == layout.Key;
    for (std::size_t n = 1; ownIndices && n < image.Palette.size(); ++n) {
        const TRgba& entry = image.Palette[n];
        ownIndices = entry.Alpha == 255 && TPaletteEntry{entry.Red, entry.Green, entry.Blue} == layout.Palette[n - 1];
    }
    TSheetPixels pixels(image, layout.Key, false, options.AlphaThreshold, true);
    if (pixels.Problem()) return FailedRead(*pixels.Problem());
    std::unordered_map<std::uint32_t, std::uint8_t> indexOf;  // colour id -> the first entry of that colour
    for (std::size_t n = layout.Palette.size(); n > 0; --n) {
        const TPaletteEntry& c = layout.Palette[n - 1];
        indexOf[c.Red | (static_cast<std::uint32_t>(c.Green) << 8) | (static_cast<std::uint32_t>(c.Blue) << 16)] =
            static_cast<std::uint8_t>(n);
    }
    const std::string size = std::to_string(image.Width) + "x" + std::to_string(image.Height);
    for (const TSheetLayoutGlyph& g : layout.Glyphs) {
        TBmfGlyph& glyph = font.Glyphs[static_cast<std::size_t>(g.Code)];
        const std::string name = "the layout's glyph " + std::to_string(g.Code);
        const bool drawn = g.Width > 0 && g.Height > 0;
        if (drawn &&
            (static_cast<long>(g.X) + g.Width > image.Width || static_cast<long>(g.Y) + g.Height > image.Height)) {
            std::string problem = name;
            problem += ": its box " + Place(g.X, g.Y) + " " + Size(g.Width, g.Height);
            problem += " lies outside the " + size + " sheet";
            return FailedRead(problem);
        }
        SetGlyph(glyph, {g.Width, g.Height, g.OffsetX, g.OffsetY, g.Advance});
        std::vector<std::uint8_t> indices;
        indices.reserve(static_cast<std::size_t>(g.Width) * static_cast<std::size_t>(g.Height));
        for (int y = g.Y; drawn && y < g.Y + g.Height; ++y) {
            for (int x = g.X; x < g.X + g.Width; ++x) {
                if (ownIndices && *image.At(x, y) < image.Palette.size()) {
                    indices.push_back(*image.At(x, y));
                    continue;
                }
                const std::uint32_t id = pixels.Id(x, y);
                if (pixels.Problem()) return FailedRead(*pixels.Problem());
                if (id == TSheetPixels::kBackground) {
                    indices.push_back(0);
                    continue;
                }
                const auto found = indexOf.find(id);
                if (found == indexOf.end()) {
                    return FailedRead(name + ": the pixel at " + Place(x, y) + " has the colour " +
                                      RgbText({static_cast<std::uint8_t>(id), static_cast<std::uint8_t>(id >> 8),
                                               static_cast<std::uint8_t>(id >> 16)}) +
                                      ", which the layout's palette does not hold");
                }
                indices.push_back(found->second);
            }
        }
        glyph.Pixels = std::move(indices);
    }
    if (const std::size_t outside = InkOutsideTheBoxes(image, layout, pixels)) {
        read.Warnings.push_back(std::to_string(outside) + (outside == 1 ? " pixel lies" : " pixels lie") +
                                " outside the layout's glyph boxes and " + (outside == 1 ? "is" : "are") + " left out");
    }
    return read;
}

}  // namespace

TFontRead ReadSheet(const TImage& image, const TSheetOptions& options) {
    if (options.Mode == TSheetMode::Layout) return ReadWithLayout(image, options);
    if (options.Mode == TSheetMode::Grid && (options.CellWidth < 1 || options.CellHeight < 1)) {
        return FailedRead("the cell must be at least 1x1");
    }
    if (options.MarginX < 0 || options.MarginY < 0 || options.GutterX < 0 || options.GutterY < 0) {
        return FailedRead("margins and gutters cannot be negative");
    }
    return TSheetReader(image, options).Run();
}

}  // namespace bmf
