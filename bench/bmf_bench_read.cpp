// The text-form, BDF, AngelCode, hex and PSF readers: the heap each takes at its peak, beside
// the input it reads, reported as counters (peak_per_input: bytes held per input byte). The
// inputs are the largest font written out, and the texts whose many short lines cost the
// most per byte. Last, a grid import whose cells are many and its codes few.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "bench_fonts.h"
#include "bmf/angelcode_reader.h"
#include "bmf/bdf_reader.h"
#include "bmf/bdf_writer.h"
#include "bmf/bmf_records.h"
#include "bmf/bmf_text_form.h"
#include "bmf/hex_font.h"
#include "bmf/psf_font.h"
#include "bmf/sheet_reader.h"
#include "peak_memory.h"

namespace bmf::bench {
namespace {

// The most a convert reads of a text input.
constexpr std::size_t kMaxTextInput = 256 * 1024 * 1024;

// Runs `read` on `input` and reports its peak heap, what it held at most beyond what was
// in use before it started, its result included.
template <typename TRead>
void MeasureRead(benchmark::State& state, const std::string& input, TRead read) {
    std::size_t peak = 0;
    for (auto _ : state) {
        const std::size_t before = ResetPeakMemory();
        if (!read(input)) {
            state.SkipWithError("the input did not read");
            break;
        }
        peak = std::max(peak, PeakMemory() - before);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(input.size()));
    state.counters["input_MB"] = static_cast<double>(input.size()) / 1e6;
    state.counters["peak_MB"] = static_cast<double>(peak) / 1e6;
    state.counters["peak_per_input"] = static_cast<double>(peak) / static_cast<double>(input.size());
}

bool ReadsTextForm(const std::string& input) { return ReadTextForm(input).Ok(); }
bool ReadsBdf(const std::string& input) { return ReadBdf(input).Ok(); }
bool ReadsHex(const std::string& input) { return ReadHex(input).Ok(); }
bool ReadsPsf(const std::string& input) {
    return ReadPsf({reinterpret_cast<const std::uint8_t*>(input.data()), input.size()}).Ok();
}
bool ReadsFnt(const std::string& input) {
    return ReadAngelCode(input, [](const std::string&) { return TPageLoad{}; }).Ok();
}

// `head`, then `line` as often as fits in the largest input a convert reads, then `tail`.
std::string Repeated(const std::string& head, const std::string& line, const std::string& tail) {
    std::string text = head;
    text.reserve(kMaxTextInput);
    while (text.size() + line.size() + tail.size() <= kMaxTextInput) text += line;
    return text + tail;
}

// The largest font's text form: 256 glyphs of 255 x 255 in hex, about 50 MB.
void BM_ReadTextFormLargest(benchmark::State& state) {
    MeasureRead(state, WriteTextForm(RecordsFromFont(LargestFont())), ReadsTextForm);
}

// 256 MiB of empty lines after the first: nothing to keep, one line per two bytes.
void BM_ReadTextFormEmptyLines(benchmark::State& state) {
    MeasureRead(state, Repeated(std::string(kTextFormMagic) + "\n", "\n", ""), ReadsTextForm);
}

// The most records the form may hold, each as short as a record is: the records alone.
void BM_ReadTextFormManyGlyphs(benchmark::State& state) {
    std::string text = std::string(kTextFormMagic) + "\n";
    for (int record = 0; record < 0xFFFF; ++record) text += "glyph 0 width 0 height 0 offset 0 0 advance 0\n";
    MeasureRead(state, text, ReadsTextForm);
}

// The largest font as BDF: 256 glyphs of 255 x 255 rows of hex, about 4 MB.
void BM_ReadBdfLargest(benchmark::State& state) {
    MeasureRead(state, WriteBdf(LargestFont(), "largest").Text, ReadsBdf);
}

// 256 MiB of one-pixel glyphs that all want the same code: one is kept, the rest counted.
void BM_ReadBdfManyGlyphs(benchmark::State& state) {
    MeasureRead(state,
                Repeated("STARTFONT 2.1\n", "STARTCHAR a\nENCODING 97\nDWIDTH 1 0\nBBX 1 1 0 0\nBITMAP\n80\nENDCHAR\n",
                         "ENDFONT\n"),
                ReadsBdf);
}

// 256 MiB of properties, which BMF does not use.
void BM_ReadBdfManyProperties(benchmark::State& state) {
    MeasureRead(state, Repeated("STARTFONT 2.1\nSTARTPROPERTIES 0\n", "P 1\n", "ENDPROPERTIES\nENDFONT\n"), ReadsBdf);
}

// 256 MiB of Unifont lines of characters outside the code page, as the whole of Unifont
// is: each is checked and left out, nothing kept.
void BM_ReadHexManyLines(benchmark::State& state) {
    MeasureRead(state, Repeated("", "4E00:" + std::string(64, 'A') + "\n", ""), ReadsHex);
}

// A PSF2 of 65536 glyphs of 32 x 32 with a table of a character each: 8.5 MB, of which
// 256 glyphs are kept.
void BM_ReadPsfLarge(benchmark::State& state) {
    constexpr std::uint32_t glyphs = 65536;
    std::string psf = {'\x72', '\xB5', '\x4A', '\x86', 0, 0, 0, 0, 32, 0, 0, 0, 1, 0, 0, 0};
    for (const std::uint32_t word : {glyphs, 128u, 32u, 32u}) {
        for (int n = 0; n < 4; ++n) psf += static_cast<char>(word >> (8 * n));
    }
    psf.append(std::size_t{glyphs} * 128, '\x5A');
    for (std::uint32_t glyph = 0; glyph < glyphs; ++glyph) {
        const char32_t ch = 0x20 + glyph % 0x5F;  // ASCII, so that every code finds a glyph
        psf += static_cast<char>(ch);
        psf += '\xFF';
    }
    MeasureRead(state, psf, ReadsPsf);
}

// 64 MiB of blank lines after the common line: nothing to keep.
void BM_ReadFntEmptyLines(benchmark::State& state) {
    std::string text = "common base=0\n";
    text.resize(std::size_t{64} * 1024 * 1024, '\n');
    MeasureRead(state, text, ReadsFnt);
}

// 1 x 1 cells over an empty 16384 x 16384 sheet: 2^28 cells, of which the codes take 224.
void BM_ReadSheetTinyCellsOnEmptySheet(benchmark::State& state) {
    TImage sheet;
    sheet.Kind = TImageKind::Indexed;
    sheet.Width = kMaxDecodedSide;
    sheet.Height = kMaxDecodedSide;
    sheet.Palette = {{255, 0, 255, 255}, {255, 255, 255, 255}};
    sheet.Pixels.assign(std::size_t{kMaxDecodedSide} * kMaxDecodedSide, 0);
    TSheetOptions options;
    options.CellWidth = 1;
    options.CellHeight = 1;
    for (auto _ : state) {
        if (!ReadSheet(sheet, options).Ok()) {
            state.SkipWithError("the sheet did not read");
            break;
        }
    }
}

BENCHMARK(BM_ReadTextFormLargest)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadTextFormEmptyLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadTextFormManyGlyphs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadBdfLargest)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadBdfManyGlyphs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadBdfManyProperties)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadHexManyLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadPsfLarge)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadFntEmptyLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadSheetTinyCellsOnEmptySheet)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bmf::bench
