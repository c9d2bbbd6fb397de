// The imports against the decoders they stand on: an outline import against FreeType's own
// rendering of the same codes, and the sheet and .fnt imports against the PNG decode of the
// sheet.
#include <benchmark/benchmark.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bmf/angelcode_reader.h"
#include "bmf/image.h"
#include "bmf/outline_rasteriser.h"
#include "bmf/png_codec.h"
#include "bmf/png_encoder.h"
#include "bmf/sheet_reader.h"
#include "pair_reporter.h"

namespace bmf::bench {
namespace {

constexpr int kOutlineSize = 16;
constexpr int kSheetSide = 512;
constexpr int kCell = 32;  // 16 x 16 cells of 32 x 32 on the sheet

std::vector<std::uint8_t> FileBytes(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const std::vector<std::uint8_t>& OutlineFontBytes() {
    static const std::vector<std::uint8_t> bytes = FileBytes(BMF_OUTLINE_FONT);
    return bytes;
}

// ---- Outline import ---------------------------------------------------------------------

void BM_ImportOutline16(benchmark::State& state) {
    const std::vector<std::uint8_t>& bytes = OutlineFontBytes();
    TOutlineOptions options;
    options.Size = kOutlineSize;
    for (auto _ : state) {
        TFontRead read = ReadOutlineFont(bytes, options);
        if (!read.Ok()) {
            state.SkipWithError(read.Message().c_str());
            break;
        }
        benchmark::DoNotOptimize(read.Font.Glyphs[65].Pixels.data());
    }
}

// FreeType alone: the face opened from memory, each of the import's codes loaded and
// rendered monochrome as the import asks, its bitmap touched once.
void BM_FreeTypeRender16(benchmark::State& state) {
    const std::vector<std::uint8_t>& bytes = OutlineFontBytes();
    FT_Library library = nullptr;
    if (bytes.empty() || FT_Init_FreeType(&library) != 0) {
        state.SkipWithError("FreeType or the font is missing");
        return;
    }
    for (auto _ : state) {
        FT_Face face = nullptr;
        if (FT_New_Memory_Face(library, bytes.data(), static_cast<FT_Long>(bytes.size()), 0, &face) != 0) {
            state.SkipWithError("the font does not open");
            break;
        }
        FT_Set_Pixel_Sizes(face, 0, kOutlineSize);
        unsigned sum = 0;
        for (FT_ULong ch = 32; ch <= 126; ++ch) {
            const FT_UInt index = FT_Get_Char_Index(face, ch);
            if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0) continue;
            const FT_Bitmap& bitmap = face->glyph->bitmap;
            for (unsigned y = 0; y < bitmap.rows; ++y) sum += bitmap.buffer[y * static_cast<unsigned>(bitmap.pitch)];
        }
        benchmark::DoNotOptimize(sum);
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
}

// ---- Sheet import -----------------------------------------------------------------------

// Where the glyph of a code lies on the sheet.
struct TSheetGlyph {
    int Left, Top, Width, Height;
};
TSheetGlyph SheetGlyph(int code) {
    return {code % 16 * kCell + 2, code / 16 * kCell + 2, 8 + code % 20, 10 + code % 18};
}

// A 512 x 512 RGBA sheet of 256 cells on a black key: in each cell a glyph of its own
// colour (eight in all), its shape and size varying with the code, none touching the
// cell's border.
const std::vector<std::uint8_t>& SheetPng() {
    static const std::vector<std::uint8_t> png = [] {
        TImage image;
        image.Width = kSheetSide;
        image.Height = kSheetSide;
        image.Kind = TImageKind::Rgba;
        image.Pixels.assign(std::size_t{kSheetSide} * kSheetSide * 4, 0);
        for (int code = 0; code < 256; ++code) {
            const auto [left, top, width, height] = SheetGlyph(code);
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    if ((x * 7 + y * 3 + code) % 5 == 0 && x > 0 && y > 0 && x + 1 < width && y + 1 < height) continue;
                    std::uint8_t* pixel = &image.Pixels[(std::size_t(top + y) * kSheetSide + left + x) * 4];
                    pixel[0] = static_cast<std::uint8_t>(40 + code % 8 * 25);
                    pixel[1] = static_cast<std::uint8_t>(255 - code % 8 * 30);
                    pixel[2] = static_cast<std::uint8_t>(1 + code % 8 * 11);
                    pixel[3] = 255;
                }
            }
        }
        return EncodePng(image).Bytes;
    }();
    return png;
}

// The sheet is made before any timing: made inside the loop, its encode would be charged
// to whichever benchmark ran first.
void BM_DecodePngSheet(benchmark::State& state) {
    const std::vector<std::uint8_t>& sheet = SheetPng();
    for (auto _ : state) {
        TPngDecode png = DecodePng(sheet);
        if (!png.Image) {
            state.SkipWithError("the sheet does not decode");
            break;
        }
        benchmark::DoNotOptimize(png.Image->Pixels.data());
    }
}

void ImportSheet(benchmark::State& state, const TSheetOptions& options) {
    const std::vector<std::uint8_t>& sheet = SheetPng();
    for (auto _ : state) {
        const TPngDecode png = DecodePng(sheet);
        if (!png.Image) {
            state.SkipWithError("the sheet does not decode");
            break;
        }
        TFontRead read = ReadSheet(*png.Image, options);
        if (!read.Ok()) {
            state.SkipWithError(read.Message().c_str());
            break;
        }
        benchmark::DoNotOptimize(read.Font.Glyphs[65].Pixels.data());
    }
}

void BM_ImportSheetGrid(benchmark::State& state) {
    TSheetOptions options;
    options.CellWidth = kCell;
    options.CellHeight = kCell;
    options.First = 0;
    ImportSheet(state, options);
}

void BM_ImportSheetDetect(benchmark::State& state) {
    TSheetOptions options;
    options.Mode = TSheetMode::Detect;
    options.First = 0;
    ImportSheet(state, options);
}

// The sheet as the one page of a .fnt whose chars are its glyphs' boxes; the page is decoded
// by the import, as a .fnt's pages are.
void BM_ImportFnt(benchmark::State& state) {
    std::string text =
        "info face=\"Sheet\" size=32\ncommon lineHeight=32 base=26 scaleW=512 scaleH=512 pages=1\n"
        "page id=0 file=\"sheet.png\"\nchars count=256\n";
    for (int code = 0; code < 256; ++code) {
        const TSheetGlyph g = SheetGlyph(code);
        text += "char id=" + std::to_string(code) + " x=" + std::to_string(g.Left) + " y=" + std::to_string(g.Top) +
                " width=" + std::to_string(g.Width) + " height=" + std::to_string(g.Height) +
                " xoffset=0 yoffset=0 xadvance=" + std::to_string(g.Width + 1) + " page=0 chnl=15\n";
    }
    const std::vector<std::uint8_t>& sheet = SheetPng();
    const TPageSource pages = [&sheet](const std::string&) {
        TPageLoad load;
        TPngDecode png = DecodePng(sheet);
        if (png.Image) load.Image = std::move(*png.Image);
        return load;
    };
    for (auto _ : state) {
        TFontRead read = ReadAngelCode(text, pages);
        if (!read.Ok()) {
            state.SkipWithError(read.Message().c_str());
            break;
        }
        benchmark::DoNotOptimize(read.Font.Glyphs[65].Pixels.data());
    }
}

BENCHMARK(BM_ImportOutline16)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FreeTypeRender16)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DecodePngSheet)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ImportSheetGrid)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ImportSheetDetect)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ImportFnt)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bmf::bench

int main(int argc, char** argv) {
    return bmf::bench::RunWithPairs(argc, argv,
                                    {{"BM_ImportOutline16", "BM_FreeTypeRender16", 1.2},
                                     {"BM_ImportSheetGrid", "BM_DecodePngSheet", 1.3},
                                     {"BM_ImportSheetDetect", "BM_DecodePngSheet", 1.3},
                                     {"BM_ImportFnt", "BM_DecodePngSheet", 1.3}});
}
