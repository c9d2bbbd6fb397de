// bmf-tool's batch: 1,000 small fonts rendered to PNG files in one call, per font, against
// one font's render and PNG encode alone, in process; and the same batch on all cores.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <zlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "bench_fonts.h"
#include "bmf/bmf_writer.h"
#include "bmf/cli/batch.h"
#include "bmf/cli/commands.h"
#include "bmf/cli/indexed_canvas.h"
#include "bmf/png_encoder.h"
#include "bmf/text_renderer.h"
#include "pair_reporter.h"

namespace bmf::bench {
namespace {

namespace fs = std::filesystem;

inline constexpr int kFontCount = 1000;

// A small font as a preview meets them: the 95 printable ASCII glyphs of 8 x 12 in three
// colours, standing above the pen line, and an info text of 16 characters.
TBmfFont PreviewFont() {
    TBmfFont font;
    font.ColorCount = 4;
    font.Palette[1] = {255, 255, 255};
    font.Palette[2] = {255, 160, 0};
    font.Palette[3] = {128, 64, 0};
    for (int code = 32; code < 127; ++code) {
        TBmfGlyph& glyph = font.Glyphs[code];
        glyph = {8, 12, 0, -10, 9, {}};
        glyph.Pixels.resize(8 * 12);
        for (std::size_t i = 0; i < glyph.Pixels.size(); ++i) {
            const std::size_t at = i + static_cast<std::size_t>(code);
            glyph.Pixels[i] = static_cast<std::uint8_t>((i * 7 + at) % 5 < 2 ? 0 : 1 + at % 3);
        }
    }
    return font;
}

std::string InfoText(int index) {
    char text[32];
    std::snprintf(text, sizeof text, "Preview font %04d", index);
    return text;
}

// The 1,000 fonts, written once for the whole run into a folder that is removed at the end.
class TFontFolder {
public:
    TFontFolder() {
        std::error_code error;
        std::string pattern = (fs::temp_directory_path(error) / "bmf_bench_cli_XXXXXX").string();
        if (error || ::mkdtemp(pattern.data()) == nullptr) return;
        Folder_ = pattern;
        fs::create_directories(Folder_ / "fonts", error);
        const TBmfFont font = PreviewFont();
        for (int i = 0; i < kFontCount; ++i) {
            const std::string path = (Folder_ / "fonts" / ("font" + std::to_string(i) + ".bmf")).string();
            if (!SaveFont(font, InfoText(i), path).Ok()) return;
            Fonts_.push_back(path);
        }
    }
    ~TFontFolder() {
        std::error_code error;
        if (!Folder_.empty()) fs::remove_all(Folder_, error);
    }
    TFontFolder(const TFontFolder&) = delete;
    TFontFolder& operator=(const TFontFolder&) = delete;

    bool Ready() const { return Fonts_.size() == kFontCount; }
    const std::vector<std::string>& Fonts() const { return Fonts_; }
    std::string Output() const { return (Folder_ / "previews").string(); }

private:
    fs::path Folder_;
    std::vector<std::string> Fonts_;
};

const TFontFolder* gFonts = nullptr;

// The batch as `bmf-tool render FONT... -o previews -j N` runs it; the time is per font.
void BatchRender(benchmark::State& state, unsigned jobs) {
    if (gFonts == nullptr || !gFonts->Ready()) {
        state.SkipWithError("the fonts could not be written");
        return;
    }
    TRenderOptions options;
    options.FontPaths = gFonts->Fonts();
    options.Jobs = jobs;
    for (auto _ : state) {
        // A new folder each time, as a collection is first previewed: every picture a new
        // file. The old folder goes outside the timing.
        std::error_code ignored;
        fs::remove_all(gFonts->Output(), ignored);
        options.OutputPath = gFonts->Output();
        std::ostringstream out;
        std::ostringstream err;
        const auto start = std::chrono::steady_clock::now();
        const int status = RunRender(options, out, err);
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        if (status != kExitOk) {
            state.SkipWithError(err.str().c_str());
            break;
        }
        state.SetIterationTime(elapsed.count() / kFontCount);
    }
    state.counters["jobs"] = jobs;
}

void BM_BatchRender1000(benchmark::State& state) { BatchRender(state, 1); }
void BM_BatchRender1000AllCores(benchmark::State& state) { BatchRender(state, DefaultJobs()); }

// One font's preview drawn and encoded in memory: no load, no file.
void BM_RenderOnePreview(benchmark::State& state) {
    const TBmfFont font = PreviewFont();
    const std::string text = InfoText(0);
    const TRenderOptions options;
    for (auto _ : state) {
        const TOutcome<TIndexedCanvas> canvas = DrawPreview(options, font, text);
        const TPngEncode png = canvas.Ok() ? EncodePng(canvas.Value->Picture()) : TPngEncode{};
        if (!png.Ok()) {
            state.SkipWithError("the preview could not be drawn or encoded");
            break;
        }
        benchmark::DoNotOptimize(png.Bytes.data());
    }
}

// ---- A long text in a small preview --------------------------------------------------------

// 20,000 glyphs of 255 x 255 (the largest font's, advance 127) in a 200 x 200 preview, of
// which a few glyphs show: the cost should follow the glyphs shown, with one box per glyph
// for the measure, not the 1.3 billion squares of the whole text.
void RenderLongText(benchmark::State& state, bool window) {
    const TBmfFont font = LargestFont();
    std::string text;
    while (text.size() < 20'000) text.push_back(static_cast<char>(1 + text.size() % 255));
    TRenderOptions options;
    options.Size = TImageSize{200, 200};
    options.Window = window;
    for (auto _ : state) {
        const TOutcome<TIndexedCanvas> canvas = DrawPreview(options, font, text);
        if (!canvas.Ok()) {
            state.SkipWithError(canvas.Problem.c_str());
            break;
        }
        benchmark::DoNotOptimize(canvas.Value->Picture().Pixels.data());
    }
}

// render --size 200x200: the drawing placed by the union of its glyph boxes.
void BM_RenderFittedLongText(benchmark::State& state) { RenderLongText(state, false); }
// render --window --size 200x200: the pen at (32, 32), nothing to measure.
void BM_RenderWindowLongText(benchmark::State& state) { RenderLongText(state, true); }

BENCHMARK(BM_RenderFittedLongText)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderWindowLongText)->Unit(benchmark::kMicrosecond);

// ---- PNG encoding of a large palette picture --------------------------------------------

// A full-HD picture drawn at scale 32: a line of the preview font's glyphs, lowered so that
// they stand wholly in the picture, as an indexed canvas holds it.
TIndexedPicture FullHdPicture() {
    TBmfFont font = PreviewFont();
    for (TBmfGlyph& glyph : font.Glyphs) glyph.OffsetY = 0;
    TIndexedCanvas canvas(1920, 1080);
    TPen pen;
    RenderText(canvas, 1920, 1080, font, "Preview fonts", 32, pen);
    return canvas.Picture();
}

void BM_EncodePngFullHd(benchmark::State& state) {
    const TIndexedPicture picture = FullHdPicture();
    std::size_t size = 0;
    for (auto _ : state) {
        const TPngEncode png = EncodePng(picture);
        if (!png.Ok()) {
            state.SkipWithError(png.Problem.c_str());
            break;
        }
        size = png.Bytes.size();
        benchmark::DoNotOptimize(png.Bytes.data());
    }
    state.counters["bytes"] = static_cast<double>(size);
}

// The least the encoding needs: zlib's compress2 of the same indexed bytes at the level the
// encoder uses.
void BM_DeflateBaseline(benchmark::State& state) {
    const TIndexedPicture picture = FullHdPicture();
    std::vector<Bytef> out(::compressBound(static_cast<uLong>(picture.Pixels.size())));
    uLongf size = 0;
    for (auto _ : state) {
        size = static_cast<uLongf>(out.size());
        if (::compress2(out.data(), &size, picture.Pixels.data(), static_cast<uLong>(picture.Pixels.size()),
                        kPngCompressionLevel) != Z_OK) {
            state.SkipWithError("compress2 failed");
            break;
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = static_cast<double>(size);
}

BENCHMARK(BM_EncodePngFullHd)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeflateBaseline)->Unit(benchmark::kMillisecond);

// Each iteration is a whole batch but counts the time of one font: a fixed number of them,
// since the benchmark library would otherwise run a thousand batches per second counted.
BENCHMARK(BM_BatchRender1000)->UseManualTime()->Iterations(3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BatchRender1000AllCores)->UseManualTime()->Iterations(3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderOnePreview)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bmf::bench

int main(int argc, char** argv) {
    const bmf::bench::TFontFolder fonts;
    bmf::bench::gFonts = &fonts;
    return bmf::bench::RunWithPairs(argc, argv,
                                    {{"BM_BatchRender1000", "BM_RenderOnePreview", 1.5},
                                     {"BM_EncodePngFullHd", "BM_DeflateBaseline", 1.5},
                                     {"BM_RenderFittedLongText", "BM_RenderWindowLongText", 3.0},
                                     {"BM_BatchRender1000AllCores", "BM_BatchRender1000"}});
}
