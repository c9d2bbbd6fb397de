// The core's render, load and save, each against the least work the same job needs, in
// one binary and run so that their ratio holds on a noisy machine.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench_fonts.h"
#include "bmf/bdf_writer.h"
#include "bmf/bmf_reader.h"
#include "bmf/bmf_writer.h"
#include "bmf/glyph_stroke.h"
#include "bmf/opentype_writer.h"
#include "bmf/raster_canvas.h"
#include "bmf/text_renderer.h"
#include "pair_reporter.h"

namespace bmf::bench {
namespace {

// ---- Scale 1: many one-pixel fills -------------------------------------------------------

// Renders `text` with the small squares at scale 1 on a full-HD canvas.
void RenderTextBench(benchmark::State& state, const std::string& text) {
    const TBmfFont font = SmallSquaresFont();
    TRasterCanvas canvas(kCanvasWidth, kCanvasHeight);
    TPen pen;
    for (auto _ : state) {
        RenderText(canvas, kCanvasWidth, kCanvasHeight, font, text, 1, pen);
        benchmark::DoNotOptimize(canvas.Pixels());
        benchmark::ClobberMemory();
    }
}

void BM_RenderSmallSquares(benchmark::State& state) {
    const std::string text = SmallSquaresText();
    RenderTextBench(state, text);
    state.counters["fills"] = static_cast<double>(text.size()) * kSmallSide * kSmallSide;
}

// The same job written by hand: the black background, then each glyph pixel stored where
// the renderer puts it, its colour looked up in a ready-made table.
void BM_FillSmallSquaresBaseline(benchmark::State& state) {
    const TBmfFont font = SmallSquaresFont();
    const std::string text = SmallSquaresText();
    std::array<std::uint32_t, kPaletteSize> colors{};
    for (int index = 0; index < kPaletteSize; ++index) {
        colors[index] = RasterPixel(font.PaletteColor(static_cast<std::uint8_t>(index)));
    }
    TRasterCanvas canvas(kCanvasWidth, kCanvasHeight);
    std::uint32_t* pixels = canvas.Pixels();
    for (auto _ : state) {
        std::fill_n(pixels, std::size_t{kCanvasWidth} * kCanvasHeight, RasterPixel(clBlack));
        int penX = kPenStart;
        for (char c : text) {
            const TBmfGlyph& glyph = font.Glyphs[static_cast<std::uint8_t>(c)];
            const std::uint8_t* source = glyph.Pixels.data();
            for (int j = 0; j < glyph.Height; ++j) {
                std::uint32_t* row = pixels + std::size_t(kPenStart + j) * kCanvasWidth + penX;
                for (int k = 0; k < glyph.Width; ++k) row[k] = colors[*source++];
            }
            penX += glyph.Advance;
        }
        benchmark::DoNotOptimize(pixels);
        benchmark::ClobberMemory();
    }
}

// ---- Scale 32: few fills that cover the canvas ------------------------------------------

void BM_RenderLargeSquares(benchmark::State& state) {
    const TBmfFont font = LargeSquaresFont();
    TRasterCanvas canvas(kCanvasWidth, kCanvasHeight);
    TPen pen;
    for (auto _ : state) {
        RenderText(canvas, kCanvasWidth, kCanvasHeight, font, kLargeSquaresText, kLargeScale, pen);
        benchmark::DoNotOptimize(canvas.Pixels());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * 2 * std::int64_t{kCanvasWidth} * kCanvasHeight * 4);
}

void BM_FillLargeBaseline(benchmark::State& state) {
    TRasterCanvas canvas(kCanvasWidth, kCanvasHeight);
    std::uint32_t* pixels = canvas.Pixels();
    const std::size_t count = std::size_t{kCanvasWidth} * kCanvasHeight;
    for (auto _ : state) {
        std::fill_n(pixels, count, RasterPixel(clBlack));
        benchmark::ClobberMemory();
        std::fill_n(pixels, count, 0x00FF8040u);
        benchmark::DoNotOptimize(pixels);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * 2 * std::int64_t(count) * 4);
}

// ---- A long line, mostly off the canvas ---------------------------------------------------

// 100,000 characters of the small squares on a full-HD canvas: only the first few hundred
// land on it, and the rest should cost next to nothing.
std::string LongText() {
    std::string text;
    text.reserve(100'000);
    while (text.size() < 100'000) text.push_back(static_cast<char>(1 + text.size() % 255));
    return text;
}

void BM_RenderLongTextClipped(benchmark::State& state) { RenderTextBench(state, LongText()); }

// The characters whose glyphs start left of the canvas's right edge: the pen starts at
// kPenStart and moves kSmallAdvance each.
void BM_RenderVisiblePart(benchmark::State& state) {
    const std::size_t visible = (kCanvasWidth - kPenStart + kSmallAdvance - 1) / kSmallAdvance;
    RenderTextBench(state, LongText().substr(0, visible));
}

// ---- The largest font: load and encode -----------------------------------------------------

// The largest font's file, written once for the whole run and removed at the end.
class TLargestFile {
public:
    TLargestFile() {
        std::error_code error;
        const std::filesystem::path folder = std::filesystem::temp_directory_path(error);
        if (error) return;
        const std::string pattern = (folder / "bmf_bench_XXXXXX").string();
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        const int fd = ::mkstemp(name.data());
        if (fd < 0) return;
        ::close(fd);
        Path_ = name.data();
        const std::vector<std::uint8_t> bytes = EncodeFont(LargestFont(), LargestInfoText());
        if (!ReplaceFile(Path_, bytes).Ok()) return;
        Size_ = bytes.size();
    }
    ~TLargestFile() {
        if (!Path_.empty()) std::remove(Path_.c_str());
    }
    TLargestFile(const TLargestFile&) = delete;
    TLargestFile& operator=(const TLargestFile&) = delete;

    const std::string& Path() const { return Path_; }
    std::size_t Size() const { return Size_; }  // 0 when the file could not be written

private:
    std::string Path_;
    std::size_t Size_ = 0;
};

const TLargestFile* gLargestFile = nullptr;

bool NeedLargestFile(benchmark::State& state) {
    if (gLargestFile != nullptr && gLargestFile->Size() > 0) return true;
    state.SkipWithError("the largest font's file could not be written");
    return false;
}

void BM_LoadLargest(benchmark::State& state) {
    if (!NeedLargestFile(state)) return;
    TBmfFont font;
    for (auto _ : state) {
        const TLoadResult result = LoadFont(font, gLargestFile->Path());
        if (!result.Opened || !result.Report.Clean()) {
            state.SkipWithError("the largest font did not load cleanly");
            break;
        }
        benchmark::DoNotOptimize(font.Glyphs.data());
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(gLargestFile->Size()));
}

// The least a load needs: the whole file in fresh memory with one read.
void BM_ReadFileBaseline(benchmark::State& state) {
    if (!NeedLargestFile(state)) return;
    const std::size_t size = gLargestFile->Size();
    for (auto _ : state) {
        const int fd = ::open(gLargestFile->Path().c_str(), O_RDONLY | O_CLOEXEC);
        std::unique_ptr<std::uint8_t[]> bytes(new std::uint8_t[size]);
        const ssize_t got = ::read(fd, bytes.get(), size);
        ::close(fd);
        if (got != static_cast<ssize_t>(size)) {
            state.SkipWithError("the largest font's file did not read in one call");
            break;
        }
        benchmark::DoNotOptimize(bytes.get());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(size));
}

void BM_EncodeLargest(benchmark::State& state) {
    const TBmfFont font = LargestFont();
    const std::string info = LargestInfoText();
    std::size_t size = 0;
    for (auto _ : state) {
        const std::vector<std::uint8_t> bytes = EncodeFont(font, info);
        size = bytes.size();
        benchmark::DoNotOptimize(bytes.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(size));
}

void BM_CopyBaseline(benchmark::State& state) {
    const std::vector<std::uint8_t> source = EncodeFont(LargestFont(), LargestInfoText());
    std::vector<std::uint8_t> target(source.size());
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), source.size());
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(source.size()));
}

// ---- Exports of the largest font: TrueType outlines against BDF

// Its pixels run through all 255 indices, so COLR would need a layer glyph per index and
// glyph, more than the 65535 glyphs OpenType allows: the outlines alone, as --colr never.
void BM_ExportTtfLargest(benchmark::State& state) {
    const TBmfFont font = LargestFont();
    TOpenTypeOptions options;
    options.Colr = TColrMode::Never;
    std::size_t size = 0;
    for (auto _ : state) {
        const TOpenTypeWrite written = WriteTrueType(font, options);
        if (!written.Ok()) {
            state.SkipWithError("the largest font was refused");
            break;
        }
        size = written.Bytes.size();
        benchmark::DoNotOptimize(written.Bytes.data());
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(size));
}

void BM_EncodeBdfLargest(benchmark::State& state) {
    const TBmfFont font = LargestFont();
    std::size_t size = 0;
    for (auto _ : state) {
        const TBdfWrite bdf = WriteBdf(font, "largest");
        size = bdf.Text.size();
        benchmark::DoNotOptimize(bdf.Text.data());
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(size));
}

// ---- Editing: a pencil stroke on the largest glyph ------------------------------------------

constexpr int kFullSide = kMaxGlyphSide;

// A font whose 'W' is 255 x 255 pixels of index 1.
TBmfFont FullGlyphFont() { return SolidGlyphFont('W', 127); }

// One pointer move of a stroke: the line from the last position, 6 pixels on, painted with
// the pen index, as the window asks for after each mouse move. The pointer sweeps the box
// to and fro, two rows apart, and each sweep down and back up paints with the other stroke's
// index, so that every move changes pixels.
void BM_StrokePoint255(benchmark::State& state) {
    const TBmfFont font = FullGlyphFont();
    TStroke strokes[2] = {TStroke(font, 'W', 2), TStroke(font, 'W', 1)};
    int active = 0;
    TFontPoint at{0, 0};
    int stepX = 6;
    int stepY = 2;
    for (auto _ : state) {
        const TStrokeStep step = strokes[active].Add(at);
        benchmark::DoNotOptimize(step.Changed);
        at.X += stepX;
        if (at.X < 0 || at.X >= kFullSide) {
            at.X = std::clamp(at.X, 0, kFullSide - 1);
            stepX = -stepX;
            at.Y += stepY;
            if (at.Y < 0 || at.Y >= kFullSide) {
                at.Y = std::clamp(at.Y, 0, kFullSide - 1);
                stepY = -stepY;
                active = 1 - active;
            }
        }
    }
}

// Undo or redo of a stroke over the whole 255 x 255 glyph, one apply of its edit.
void BM_UndoStroke255(benchmark::State& state) {
    TBmfFont font = FullGlyphFont();
    TStroke stroke(font, 'W', 2);
    for (int y = 0; y < kFullSide; ++y) {
        stroke.Add({0, y});
        stroke.Add({kFullSide - 1, y});
    }
    const TFontEdit edit = stroke.Edit();
    ApplyEdit(font, edit, TEditDirection::Forward);
    bool undo = true;
    for (auto _ : state) {
        ApplyEdit(font, edit, undo ? TEditDirection::Backward : TEditDirection::Forward);
        undo = !undo;
        benchmark::DoNotOptimize(font.Glyphs['W'].Pixels.data());
        benchmark::ClobberMemory();
    }
}

// The least an undo step needs: a copy of that glyph's pixels.
void BM_CopyGlyph255(benchmark::State& state) {
    const TBmfFont font = FullGlyphFont();
    std::vector<std::uint8_t> copy;
    for (auto _ : state) {
        copy.assign(font.Glyphs['W'].Pixels.begin(), font.Glyphs['W'].Pixels.end());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_RenderSmallSquares);
BENCHMARK(BM_FillSmallSquaresBaseline);
BENCHMARK(BM_RenderLargeSquares);
BENCHMARK(BM_FillLargeBaseline);
BENCHMARK(BM_RenderLongTextClipped);
BENCHMARK(BM_RenderVisiblePart);
BENCHMARK(BM_LoadLargest)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadFileBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeLargest)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportTtfLargest)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeBdfLargest)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StrokePoint255);
BENCHMARK(BM_UndoStroke255);
BENCHMARK(BM_CopyGlyph255);

}  // namespace
}  // namespace bmf::bench

int main(int argc, char** argv) {
    const bmf::bench::TLargestFile largestFile;
    bmf::bench::gLargestFile = &largestFile;
    return bmf::bench::RunWithPairs(argc, argv,
                                    {{"BM_RenderSmallSquares", "BM_FillSmallSquaresBaseline", 2.5},
                                     {"BM_RenderLargeSquares", "BM_FillLargeBaseline", 1.3},
                                     {"BM_RenderLongTextClipped", "BM_RenderVisiblePart", 2.0},
                                     {"BM_LoadLargest", "BM_ReadFileBaseline", 1.3},
                                     {"BM_EncodeLargest", "BM_CopyBaseline", 2.0},
                                     {"BM_ExportTtfLargest", "BM_EncodeBdfLargest", 3.0},
                                     {"BM_StrokePoint255", "BM_CopyGlyph255"},
                                     {"BM_UndoStroke255", "BM_CopyGlyph255", 2.0}});
}
