// The fuzzers' starting inputs, built in code from the test fixtures: whole fonts, the same
// fonts cut at several lengths, and single-byte changes in the header and the first records.
// The window's corpus test opens the same files, so both see every shape of damage.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace bmf {

struct TSeed {
    std::string Name;  // a file name: fixture, then what was done to it
    std::vector<std::uint8_t> Bytes;
};

// Font files, whole and damaged, in a fixed order.
std::vector<TSeed> FontSeeds();

// Text forms: those of the whole fixtures, one written by hand, and cuts of them.
std::vector<TSeed> TextFormSeeds();

// BDF files: those the writer makes of the whole fixtures, one as other tools write it,
// and cuts of them.
std::vector<TSeed> BdfSeeds();

// PNG sheets: the grid sheets the export makes of the whole fixtures (indexed), an RGBA
// sheet with transparency and a box-mode sheet, and cuts of them.
std::vector<TSeed> SheetSeeds();

// AngelCode .fnt texts: those the export writes of the whole fixtures, naming their page
// "p.png", one by hand with kernings and several pages, and cuts of them.
std::vector<TSeed> FntSeeds();

// Console fonts: the PSF2 files the writer makes of the whole fixtures, a PSF1 of 512 glyphs
// with a Unicode table and a sequence, and cuts of them.
std::vector<TSeed> PsfSeeds();

// Unifont hex texts: those the writer makes of the whole fixtures, one by hand with glyphs of
// every width, and cuts of them.
std::vector<TSeed> HexSeeds();

// Sheet layouts: those the sheet export writes of the whole fixtures, and cuts of them.
std::vector<TSeed> SheetLayoutSeeds();

// Glyph clipboard data: the clip of all glyphs of each fixture that is a font, whole and cut.
std::vector<TSeed> GlyphClipSeeds();

// Inputs for the render fuzzer: one byte of scale, one byte of text length, the text,
// then a font file (see RenderInput). One per font seed, with the scale and text varied.
std::vector<TSeed> RenderSeeds();

// The render fuzzer's input split into its parts; a text longer than kMaxRenderText is cut.
struct TRenderInput {
    std::uint8_t Scale = 0;
    std::string Text;
    std::vector<std::uint8_t> Font;
};

inline constexpr std::size_t kMaxRenderText = 32;

TRenderInput SplitRenderInput(const std::uint8_t* data, std::size_t size);
std::vector<std::uint8_t> JoinRenderInput(const TRenderInput& input);

}  // namespace bmf
