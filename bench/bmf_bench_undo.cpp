// What the undo history holds after many steps on a large font: 100 steps of Width and
// Height on all 256 glyphs of 255 x 255, against what the same steps hold as whole edits
// (two copies of every glyph a step), and the heap at its peak.
#include <benchmark/benchmark.h>

#include <array>
#include <numeric>
#include <variant>
#include <vector>

#include "bmf/glyph_metrics.h"
#include "font_document.h"
#include "peak_memory.h"

namespace bmf {
namespace {

TBmfFont LargeFont() {
    TBmfFont font = TFontDocument::BlankFont();
    for (TBmfGlyph& glyph : font.Glyphs) {
        std::vector<std::uint8_t> pixels(255 * 255);
        std::iota(pixels.begin(), pixels.end(), std::uint8_t{1});
        glyph.SetBox(255, 255, TGlyphPixels(std::move(pixels)));
        glyph.Advance = 100;
    }
    return font;
}

std::size_t WholeBytes(const TFontEdit& edit) {
    std::size_t bytes = 0;
    if (const auto* glyphs = std::get_if<TGlyphsEdit>(&edit)) {
        for (const TBmfGlyph& glyph : glyphs->Before) bytes += glyph.Pixels.size();
        for (const TBmfGlyph& glyph : glyphs->After) bytes += glyph.Pixels.size();
    }
    return bytes;
}

// Width and Height by turns, one less and back, so that no two steps join.
void BM_HundredResizeSteps(benchmark::State& state) {
    std::array<std::uint8_t, 256> all{};
    std::iota(all.begin(), all.end(), std::uint8_t{0});
    for (auto _ : state) {
        TFontDocument document;
        document.Replace(LargeFont(), {});
        bench::ResetPeakMemory();
        std::size_t whole = 0;
        for (int step = 0; step < 100; ++step) {
            const TGlyphMetric metric = step % 2 == 0 ? TGlyphMetric::Width : TGlyphMetric::Height;
            const int value = step % 4 < 2 ? 254 : 255;
            TEditResult result = SetMetric(document.Font(), all, metric, value);
            whole += WholeBytes(result.Edit);
            document.Push(std::move(result.Edit), step % 2 == 0 ? QStringLiteral("w") : QStringLiteral("h"));
        }
        state.counters["HistoryMB"] = static_cast<double>(document.UndoBytes()) / (1 << 20);
        state.counters["WholeEditsMB"] = static_cast<double>(whole) / (1 << 20);
        state.counters["PeakHeapMB"] = static_cast<double>(bench::PeakMemory()) / (1 << 20);
        state.counters["Steps"] = document.UndoStack().count();
    }
}

BENCHMARK(BM_HundredResizeSteps)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bmf

BENCHMARK_MAIN();
