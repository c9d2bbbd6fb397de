// Writes the seed corpus into a folder: FOLDER/fonts for the decode and round-trip fuzzers,
// FOLDER/render for the render fuzzer, FOLDER/text, FOLDER/bdf, FOLDER/sheets,
// FOLDER/fnt, FOLDER/clip, FOLDER/psf and FOLDER/hex for the text-form, BDF, sheet, .fnt,
// glyph clipboard, PSF and hex fuzzers.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "seed_corpus.h"

namespace {

bool WriteSeeds(const std::filesystem::path& folder, const std::vector<bmf::TSeed>& seeds) {
    std::filesystem::create_directories(folder);
    for (const bmf::TSeed& seed : seeds) {
        std::ofstream out(folder / seed.Name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(seed.Bytes.data()), static_cast<std::streamsize>(seed.Bytes.size()));
        if (!out) {
            std::fprintf(stderr, "make_seed_corpus: cannot write %s\n", (folder / seed.Name).c_str());
            return false;
        }
    }
    std::printf("%zu seeds in %s\n", seeds.size(), folder.c_str());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_seed_corpus FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    const bool written =
        WriteSeeds(folder / "fonts", bmf::FontSeeds()) && WriteSeeds(folder / "render", bmf::RenderSeeds()) &&
        WriteSeeds(folder / "text", bmf::TextFormSeeds()) && WriteSeeds(folder / "bdf", bmf::BdfSeeds()) &&
        WriteSeeds(folder / "sheets", bmf::SheetSeeds()) && WriteSeeds(folder / "fnt", bmf::FntSeeds()) &&
        WriteSeeds(folder / "clip", bmf::GlyphClipSeeds()) && WriteSeeds(folder / "psf", bmf::PsfSeeds()) &&
        WriteSeeds(folder / "hex", bmf::HexSeeds()) && WriteSeeds(folder / "layouts", bmf::SheetLayoutSeeds());
    return written ? 0 : 1;
}
