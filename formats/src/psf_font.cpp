/*
 * Converts between PSF console fonts and BMF fonts. Reading goes in three steps: ReadLayout checks
 * a version 1 or 2 header and reduces both to one TPsfLayout, ReadTable collects the characters of
 * each glyph if the file has a table, and ReadPsf assigns glyphs to code page codes and unpacks
 * their bits. The later steps index the bytes without checks of their own for the glyph area, so
 * ReadLayout has to succeed first. WritePsf goes the other way and always produces version 2, with
 * one glyph per code and a Unicode table.
 */
#include "bmf/psf_font.h"

#include <algorithm>
#include <map>

#include "bmf/code_page.h"
#include "bmf/utf8.h"
#include "cell_box.h"
#include "psf_layout.h"

namespace bmf {
namespace {

// What the two header versions have in common once read. Version is still needed afterwards,
// because the Unicode tables are encoded differently.
struct TPsfLayout {
    std::size_t Count = 0;  // glyphs
    int Width = 0;
    int Height = 0;
    std::size_t CharSize = 0;
    std::size_t GlyphsAt = 0;
    bool HasTable = false;
    int Version = 0;
};

// Fails unless all Count glyphs of CharSize bytes lie inside `bytes` from GlyphsAt on; the glyph
// loop in ReadPsf relies on that.
TOutcome<TPsfLayout> ReadLayout(std::span<const std::uint8_t> bytes) {
    using TResult = TOutcome<TPsfLayout>;
    TPsfLayout layout;
    if (bytes.size() >= psf::kHeader1Size && std::equal(psf::kMagic1.begin(), psf::kMagic1.end(), bytes.begin())) {
        const std::uint8_t mode = bytes[psf::kMode1At];
        layout.Version = 1;
        layout.Count = mode & psf::kMode512 ? 512 : 256;
        layout.Width = psf::kWidth1;
        layout.Height = bytes[psf::kCharSize1At];
        // At a fixed width of 8 a row is one byte, so the same header byte is both the height and
        // the glyph size.
        layout.CharSize = bytes[psf::kCharSize1At];
        layout.GlyphsAt = psf::kHeader1Size;
        layout.HasTable = (mode & (psf::kModeHasTab | psf::kModeHasSeq)) != 0;
    } else if (bytes.size() >= 4 && std::equal(psf::kMagic2.begin(), psf::kMagic2.end(), bytes.begin())) {
        if (bytes.size() < psf::kHeader2Size) return TResult::Failed("the PSF2 header is cut short");
        layout.Version = 2;
        if (psf::Word(bytes, psf::kVersionAt) != 0) {
            return TResult::Failed("PSF2 version " + std::to_string(psf::Word(bytes, psf::kVersionAt)) +
                                   " is not known (only 0 is)");
        }
        const std::uint32_t width = psf::Word(bytes, psf::kWidthAt);
        const std::uint32_t height = psf::Word(bytes, psf::kHeightAt);
        // The upper limit also lets ReadPsf narrow both sides to a byte without loss.
        if (width == 0 || height == 0 || width > kMaxGlyphSide || height > kMaxGlyphSide) {
            return TResult::Failed("the glyphs are " + std::to_string(width) + "x" + std::to_string(height) +
                                   ": a BMF glyph is 1..255 wide and high");
        }
        layout.Width = static_cast<int>(width);
        layout.Height = static_cast<int>(height);
        layout.CharSize = psf::Word(bytes, psf::kCharSizeAt);
        // The size has to match exactly, since rows are later located from the width alone: 9x16
        // takes 2 bytes a row, so 32.
        if (layout.CharSize != psf::RowBytes(width) * height) {
            return TResult::Failed("a glyph of " + std::to_string(width) + "x" + std::to_string(height) + " takes " +
                                   std::to_string(psf::RowBytes(width) * height) + " bytes, not the header's " +
                                   std::to_string(layout.CharSize));
        }
        layout.GlyphsAt = psf::Word(bytes, psf::kHeaderSizeAt);
        // A header longer than 32 bytes is accepted and its extra bytes are skipped. The upper
        // bound keeps the subtraction that gives `room` from wrapping.
        if (layout.GlyphsAt < psf::kHeader2Size || layout.GlyphsAt > bytes.size()) {
            return TResult::Failed("the header size " + std::to_string(layout.GlyphsAt) + " is past the file's end");
        }
        layout.Count = psf::Word(bytes, psf::kLengthAt);
        layout.HasTable = (psf::Word(bytes, psf::kFlagsAt) & psf::kHasUnicodeTable) != 0;
    } else {
        return TResult::Failed("not a PSF font: no PSF1 or PSF2 magic");
    }
    // Only version 1 can get here with height 0, and its CharSize is then 0 too, so this has to
    // come before the division.
    if (layout.Height == 0) return TResult::Failed("the glyphs are 0 rows high");
    // Dividing the space left avoids multiplying an unchecked count: 100 bytes after the header at
    // 16 bytes a glyph leave room for 6.
    const std::size_t room = (bytes.size() - layout.GlyphsAt) / layout.CharSize;
    if (layout.Count > room) {
        return TResult::Failed("the header says " + std::to_string(layout.Count) + " glyphs, but the file ends after " +
                               std::to_string(room));
    }
    return {layout, {}};
}

// The characters each glyph stands for, sequences left out (a sequence is several
// characters drawn as one glyph, which a code of its own cannot name).
TOutcome<std::vector<std::vector<char32_t>>> ReadTable(std::span<const std::uint8_t> bytes, const TPsfLayout& layout) {
    using TResult = TOutcome<std::vector<std::vector<char32_t>>>;
    std::vector<std::vector<char32_t>> table(layout.Count);
    // The table starts right after the last glyph, for example at 4 + 256 * 16 = 4100 in a version
    // 1 file. ReadLayout has shown that this is not past the end.
    std::size_t at = layout.GlyphsAt + layout.Count * layout.CharSize;
    for (std::size_t glyph = 0; glyph < layout.Count; ++glyph) {
        // Once set, this holds until the glyph's end mark, so whatever follows the first sequence
        // mark is read past but not kept.
        bool sequence = false;
        for (;;) {
            if (layout.Version == 1) {
                if (at + 2 > bytes.size())
                    return TResult::Failed("the Unicode table ends at glyph " + std::to_string(glyph));
                const auto value = static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
                at += 2;
                if (value == psf::kEnd1) break;
                if (value == psf::kStartSeq1) sequence = true;
                // The start mark itself is not stored either, because the flag is set just before
                // this test.
                if (!sequence) table[glyph].push_back(value);
            } else {
                if (at >= bytes.size())
                    return TResult::Failed("the Unicode table ends at glyph " + std::to_string(glyph));
                // The bytes 0xFF and 0xFE never occur in UTF-8, so both marks can be tested before
                // a character is decoded.
                if (bytes[at] == psf::kEnd2) {
                    ++at;
                    break;
                }
                if (bytes[at] == psf::kStartSeq2) {
                    sequence = true;
                    ++at;
                    continue;
                }
                char32_t ch = 0;
                // The span covers the whole file, so `at`, and the position in the message below,
                // count from the file's start.
                const std::size_t length =
                    utf8::Next({reinterpret_cast<const char*>(bytes.data()), bytes.size()}, at, ch);
                // A length of 0 would leave `at` where it is and loop for ever, so it ends the
                // read.
                if (length == 0) {
                    return TResult::Failed("the Unicode table of glyph " + std::to_string(glyph) +
                                           " is not UTF-8 at byte " + std::to_string(at));
                }
                at += length;
                if (!sequence) table[glyph].push_back(ch);
            }
        }
    }
    return {std::move(table), {}};
}

}  // namespace

// Works from codes to glyphs, so one glyph may serve several codes, and a code that no glyph
// claims keeps its default, empty entry.
TFontRead ReadPsf(std::span<const std::uint8_t> bytes) {
    const TOutcome<TPsfLayout> layoutRead = ReadLayout(bytes);
    if (!layoutRead.Ok()) return FailedRead(layoutRead.Problem);
    const TPsfLayout& layout = *layoutRead.Value;
    // glyph -> code: each code takes its character's glyph
    std::vector<int> glyphOfCode(kCodeCount, -1);
    std::vector<std::string> warnings;
    if (layout.HasTable) {
        const auto table = ReadTable(bytes, layout);
        if (!table.Ok()) return FailedRead(table.Problem);
        std::size_t unplaced = 0;
        std::size_t twice = 0;
        for (std::size_t glyph = 0; glyph < layout.Count; ++glyph) {
            // Set as soon as one character has a code, even if another glyph already holds that
            // code. Such a glyph counts under `twice`, not `unplaced`; one that lists only
            // sequences counts as unplaced.
            bool placed = false;
            for (const char32_t ch : (*table.Value)[glyph]) {
                const auto code = EncodeCodePageChar(ch);
                if (!code) continue;
                placed = true;
                // A glyph that lists the same character twice is not a conflict. If glyph 3 holds
                // a code and glyph 5 lists its character, the code stays with 3 and `twice` goes
                // up by one.
                if (glyphOfCode[*code] >= 0 && glyphOfCode[*code] != static_cast<int>(glyph)) {
                    ++twice;
                    continue;  // the first glyph for a character keeps it, as the console does
                }
                glyphOfCode[*code] = static_cast<int>(glyph);
            }
            if (!placed) ++unplaced;
        }
        if (unplaced > 0) {
            warnings.push_back(std::to_string(unplaced) + (unplaced == 1 ? " glyph is" : " glyphs are") +
                               " left out: the code page has no character of " + (unplaced == 1 ? "its" : "theirs"));
        }
        if (twice > 0) {
            warnings.push_back(std::to_string(twice) + (twice == 1 ? " character has" : " characters have") +
                               " a second glyph in the table; the first is kept");
        }
    } else {
        // Both bounds matter: a file of 100 glyphs fills codes 0 to 99 and leaves the rest at -1.
        for (int code = 0; code < kCodeCount && static_cast<std::size_t>(code) < layout.Count; ++code) {
            glyphOfCode[code] = code;
        }
        if (layout.Count > kCodeCount) {
            warnings.push_back("glyphs 256 to " + std::to_string(layout.Count - 1) +
                               " are left out: without a Unicode table glyph N is code N, for the first 256");
        }
    }
    TFontRead read;
    const std::size_t rowBytes = psf::RowBytes(static_cast<std::size_t>(layout.Width));
    for (int code = 0; code < kCodeCount; ++code) {
        if (glyphOfCode[code] < 0) continue;
        const std::uint8_t* cell =
            bytes.data() + layout.GlyphsAt + static_cast<std::size_t>(glyphOfCode[code]) * layout.CharSize;
        TGlyphPixels pixels(static_cast<std::size_t>(layout.Width) * layout.Height, 0);
        for (int y = 0; y < layout.Height; ++y) {
            for (int x = 0; x < layout.Width; ++x) {
                // The leftmost pixel is the highest bit: x = 10 is in byte 1 of the row, shifted
                // down by 7 - 2 = 5.
                if ((cell[y * rowBytes + x / 8] >> (7 - x % 8)) & 1)
                    pixels[static_cast<std::size_t>(y) * layout.Width + x] = 1;
            }
        }
        TBmfGlyph& glyph = read.Font.Glyphs[code];
        glyph.SetBox(static_cast<std::uint8_t>(layout.Width), static_cast<std::uint8_t>(layout.Height),
                     std::move(pixels));
        // The advance is a signed byte, so a width of 200 becomes 127; the warning for it is given
        // once, after the loop.
        glyph.Advance = static_cast<std::int8_t>(std::min(layout.Width, 127));
    }
    if (layout.Width > 127)
        warnings.push_back("the advance of " + std::to_string(layout.Width) + " is cut to BMF's 127");
    // The pixels above are only 0 or 1, so the font needs two colours and one palette entry, white
    // for the ink.
    read.Font.ColorCount = 2;
    read.Font.Palette[1] = {255, 255, 255};
    read.Font.PaletteCount = 1;
    read.Warnings = std::move(warnings);
    return read;
}

// Draws all glyphs into one cell size, the union of their boxes, so that their positions relative
// to each other survive. Advances and colours are not written.
TOutcome<TPsfWrite> WritePsf(const TBmfFont& font) {
    using TResult = TOutcome<TPsfWrite>;
    const std::optional<TCellBox> box = UnionCell(font);
    if (!box) return TResult::Failed("the font has no glyph with pixels, so there is no cell to write");
    if (box->Width() > 32 || box->Height() > 32) {
        return TResult::Failed("the glyphs' union box is " + std::to_string(box->Width()) + "x" +
                               std::to_string(box->Height()) + ", larger than the 32x32 a console takes");
    }
    const auto width = static_cast<std::size_t>(box->Width());
    const auto height = static_cast<std::size_t>(box->Height());
    const std::size_t rowBytes = psf::RowBytes(width);
    const std::size_t charSize = rowBytes * height;
    TPsfWrite write;
    std::vector<std::uint8_t>& bytes = write.Bytes;
    // Zero filling makes the background, and leaves codes without pixels as blank cells. The size
    // has to be set before PutWord writes into the header.
    bytes.assign(psf::kHeader2Size + kCodeCount * charSize, 0);
    std::copy(psf::kMagic2.begin(), psf::kMagic2.end(), bytes.begin());
    psf::PutWord(bytes, psf::kVersionAt, 0);
    psf::PutWord(bytes, psf::kHeaderSizeAt, psf::kHeader2Size);
    psf::PutWord(bytes, psf::kFlagsAt, psf::kHasUnicodeTable);
    psf::PutWord(bytes, psf::kLengthAt, kCodeCount);
    psf::PutWord(bytes, psf::kCharSizeAt, static_cast<std::uint32_t>(charSize));
    psf::PutWord(bytes, psf::kHeightAt, static_cast<std::uint32_t>(height));
    psf::PutWord(bytes, psf::kWidthAt, static_cast<std::uint32_t>(width));
    for (int code = 0; code < kCodeCount; ++code) {
        const TBmfGlyph& glyph = font.Glyphs[code];
        // This points into `bytes`, so the table is appended only after the cells are done:
        // growing the vector can move its storage.
        std::uint8_t* cell = bytes.data() + psf::kHeader2Size + static_cast<std::size_t>(code) * charSize;
        for (int y = 0; y < glyph.Height; ++y) {
            for (int x = 0; x < glyph.Width; ++x) {
                // Any non-zero index becomes ink.
                if (glyph.Pixel(x, y) == 0) continue;
                // From the glyph's own box to the shared cell: OffsetX 2, x 3 and Left -1 give
                // column 6, which is bit 0x02 of byte 0. The box has to cover every inked pixel,
                // or the cast would turn a negative difference into a huge index.
                const auto column = static_cast<std::size_t>(glyph.OffsetX + x - box->Left);
                const auto row = static_cast<std::size_t>(glyph.OffsetY + y - box->Top);
                cell[row * rowBytes + column / 8] |= static_cast<std::uint8_t>(0x80 >> (column % 8));
            }
        }
    }
    // Every glyph lists its code's character, with pixels or not, so that the console maps
    // each character of the code page.
    for (int code = 0; code < kCodeCount; ++code) {
        // The entries carry no code, so their order has to match the cells. A glyph for U+0041
        // adds the bytes 0x41 0xFF.
        std::string character;
        utf8::Append(character, DecodeCodePageByte(static_cast<std::uint8_t>(code)));
        bytes.insert(bytes.end(), character.begin(), character.end());
        bytes.push_back(psf::kEnd2);
    }
    if (auto warning = OneInkWarning(font, "PSF font")) write.Warnings.push_back(std::move(*warning));
    return {std::move(write), {}};
}

}  // namespace bmf
