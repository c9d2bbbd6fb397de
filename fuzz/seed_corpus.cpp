/*
 * Builds the starting inputs for the fuzzers, nearly all of them derived from one list of
 * hand-built font files, both well-formed and broken. FontSeeds uses those files directly and adds
 * shortened and one-byte-changed copies. The builders for the other formats decode each fixture,
 * pass over those not taken for a font, write the rest in their own format and cut the result
 * short; some add inputs made by hand. RenderSeeds puts a scale and a text in front of each font
 * seed with JoinRenderInput, whose layout SplitRenderInput must take apart in the same way.
 */
#include "seed_corpus.h"

#include <algorithm>
#include <array>
#include <utility>

#include "bmf/angelcode_writer.h"
#include "bmf/bdf_reader.h"
#include "bmf/bdf_writer.h"
#include "bmf/bmf_reader.h"
#include "bmf/bmf_records.h"
#include "bmf/bmf_text_form.h"
#include "bmf/glyph_clipboard.h"
#include "bmf/hex_font.h"
#include "bmf/png_codec.h"
#include "bmf/psf_font.h"
#include "bmf/sheet_writer.h"
#include "support/font_builder.h"
#include "support/interchange_samples.h"

namespace bmf {
namespace {

using test::FontBuilder;
using test::TGlyphRecord;

// A font file with the two sizes needed to find its sections. The sizes are typed in beside the
// bytes and nothing checks them, so a change to a fixture's colours or info text must be made in
// both places, or its cuts and changes land in the wrong sections.
struct TFixture {
    // Becomes the start of the seed's file name, so it must be unique: seeds are written with
    // truncation, and a second one of the same name would replace the first.
    const char* Name;
    std::vector<std::uint8_t> Bytes;
    std::size_t PaletteCount = 0;  // as written, which places the later sections
    std::size_t InfoLength = 0;

    // The palette count is the byte at 16 and the triples of three bytes follow it. With the two
    // colours of "small" the info length is at 17 + 6 = 23.
    std::size_t InfoLengthAt() const { return 17 + 3 * PaletteCount; }
    // The 3 is the info length byte and the two bytes of the glyph count, which stand before and
    // after the text. For "small", with five characters, the first record is at 23 + 3 + 5 = 31.
    std::size_t RecordsStart() const { return InfoLengthAt() + 3 + InfoLength; }
};

// A small well-formed font: two colours, a space, and two lettered glyphs.
FontBuilder SmallFont() {
    return FontBuilder()
        .Header(1, 2, 3, 1, 5, 3, 7)
        .Color(0, 0, 0)
        .Color(63, 63, 63)
        .Info("small")
        .Glyph(TGlyphRecord{' ', 0, 0, 0, 0, 4, {}})
        .Glyph('A', 0, -5, 4, {".1.", "1.1", "111", "1.1", "1.1"})
        .Glyph('B', -1, -5, 4, {"22.", "2.2", "22.", "2.2", "22."});
}

// Makes the whole list anew on each call, in a fixed order. RenderSeeds pairs scales and texts
// with seeds by position, so a fixture put in the middle changes the pairing of those behind it.
std::vector<TFixture> Fixtures() {
    std::vector<TFixture> fixtures;
    fixtures.push_back({"minimal", FontBuilder().Bytes(), 0, 0});
    fixtures.push_back({"small", SmallFont().Bytes(), 2, 5});
    // Records out of order, a repeated code, and a width without height.
    fixtures.push_back({"repeated",
                        FontBuilder()
                            .ColorCount(2)
                            .Color(10, 20, 30)
                            .Glyph('Z', 1, 1, 3, {"11", "11"})
                            .Glyph('A', 0, 0, 2, {"1"})
                            .Glyph(TGlyphRecord{'A', 5, 0, 0, 0, 6, {}})
                            .Glyph('A', -2, -2, -3, {"1.1"})
                            .Bytes(),
                        1, 0});
    // Pixels that point past the palette the file supplies, and a negative extra advance.
    fixtures.push_back({"beyond-palette",
                        FontBuilder()
                            .Header(0, 0, 0, -2, 0, 1, 0)
                            .Glyph('x', -128, 127, -128, {"9876", "5432"})
                            .Glyph(TGlyphRecord{0, 0, 0, 0, 0, 127, {}})
                            .Glyph(TGlyphRecord{255, 1, 1, 127, -128, 127, {255}})
                            .Bytes(),
                        0, 0});
    // A full palette and the longest info text, every header byte set, glyphs using every index.
    {
        FontBuilder full;
        // 255 is the most that the one-byte info length can state. With 255 triples as well, the
        // info length is at 17 + 765 = 782 and the records start at 782 + 3 + 255 = 1040.
        full.Header(255, 255, 255, 127, 255, 255, 255).Reserved(1, 2, 3, 4).Info(std::string(255, 'i'));
        // The colour values stay within 0 to 63, six bits each: n = 64 gives v = 0 and the triple
        // 0, 63, 1.
        for (int n = 1; n <= 255; ++n) {
            const auto v = static_cast<std::uint8_t>(n % 64);
            full.Color(v, static_cast<std::uint8_t>(63 - v), static_cast<std::uint8_t>(n % 7));
        }
        // Steps of 17 give the 16 codes 0, 17, 34 and so on to 255, so both ends of the range are
        // used. The sides run from 1 to 9: code 17 gives 1 + 8 = 9, code 255 gives 1 + 3 = 4.
        for (int code = 0; code < 256; code += 17) {
            const auto side = static_cast<std::uint8_t>(1 + code % 9);
            std::vector<std::uint8_t> pixels(std::size_t{side} * side);
            // As 37 is odd, the values repeat only after 256 pixels, so within a glyph of at most
            // 81 pixels no index occurs twice.
            for (std::size_t i = 0; i < pixels.size(); ++i)
                pixels[i] = static_cast<std::uint8_t>((i * 37 + code) % 256);
            full.Glyph(TGlyphRecord{static_cast<std::uint8_t>(code), side, side, -1, -8, static_cast<std::int8_t>(side),
                                    pixels});
        }
        fixtures.push_back({"full", full.Bytes(), 255, 255});
    }
    // Counts that promise more than the file holds: 200 triples where there is one ...
    fixtures.push_back({"overpromise", FontBuilder().DeclaredPaletteCount(200).Color(1, 2, 3).Bytes(), 1, 0});
    // ... and 65535 records where there is one, a 255 x 255 glyph with three of its pixels.
    fixtures.push_back({"huge-glyph",
                        FontBuilder()
                            .DeclaredGlyphCount(65535)
                            .Glyph(TGlyphRecord{'A', 255, 255, -128, -128, -128, {1, 2, 3}})
                            .Bytes(),
                        0, 0});
    // The extra bytes come after the last record, so the sections are where they are in "small"
    // and the same two sizes hold.
    fixtures.push_back({"trailing", SmallFont().Trailing({0xE1, 0xE6, 0xD5, 0x1A, 0, 0}).Bytes(), 2, 5});
    // The sizes stay 0 for this one and the next. Both end before any section those would place,
    // so the cut lengths past their end are dropped and FontSeeds does not ask for change offsets.
    fixtures.push_back({"not-a-font", {'A', 'B', 'C', 'D', 0x11, 0, 0}});
    fixtures.push_back({"two-bytes", {0xE1, 0xE6}});
    return fixtures;
}

// Lowercase hex without leading zeros, for file names. Digits come lowest first and each goes in
// front: 128 gives "0", then "80". The loop runs once even for 0, which gives "0" and not an empty
// text.
std::string Hex(std::size_t value) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    do {
        text.insert(text.begin(), kDigits[value % 16]);
        value /= 16;
    } while (value > 0);
    return text;
}

// Lengths to cut at: inside the signature and header, at each section, and fractions of the whole.
std::vector<std::size_t> CutLengths(const TFixture& fixture) {
    const std::size_t size = fixture.Bytes.size();
    const std::size_t records = fixture.RecordsStart();
    // records - 1 falls between the two bytes of the glyph count, records is just before the first
    // record, and the last three step into that record. For "small" these are 30, 31, 34, 37 and
    // 38. Length 0 gives an empty file.
    std::vector<std::size_t> lengths = {0,  1,  3,           4,       5,           12,          16,         17,
                                        18, 19, records - 1, records, records + 3, records + 6, records + 7};
    for (std::size_t n = 1; n < 8; ++n) lengths.push_back(size * n / 8);
    std::sort(lengths.begin(), lengths.end());
    // Only neighbours are compared, so the sort must come first. A length left in twice would give
    // two seeds with the same name and bytes.
    lengths.erase(std::unique(lengths.begin(), lengths.end()), lengths.end());
    // The fixed lengths can lie past the end of a short fixture, and the caller copies that many
    // bytes without a check of its own. The full length is dropped too, since the whole file is
    // already a seed.
    std::erase_if(lengths, [size](std::size_t length) { return length >= size; });
    return lengths;
}

// The bytes worth changing: the header and palette count, the first triple, the info length,
// the glyph count, the first record head and the bytes after it.
std::vector<std::size_t> ChangeOffsets(const TFixture& fixture) {
    std::vector<std::size_t> offsets;
    // Up to 15 is the header, 16 the palette count and 17 to 19 the first triple. In a file
    // without colours 17 is the info length and 18 and 19 the glyph count, which the code below
    // adds again; the duplicates go after the sort.
    for (std::size_t offset = 4; offset < 20; ++offset) offsets.push_back(offset);
    offsets.push_back(fixture.InfoLengthAt());
    const std::size_t records = fixture.RecordsStart();
    // Starts at the first byte of the glyph count. RecordsStart is at least 20, so the subtraction
    // cannot wrap round.
    for (std::size_t offset = records - 2; offset < records + 14; ++offset) offsets.push_back(offset);
    std::sort(offsets.begin(), offsets.end());
    offsets.erase(std::unique(offsets.begin(), offsets.end()), offsets.end());
    // The caller indexes the bytes with these offsets, so those past the end must go; a fixture
    // with few or no records has many of them.
    std::erase_if(offsets, [&](std::size_t offset) { return offset >= fixture.Bytes.size(); });
    return offsets;
}

}  // namespace

std::vector<TSeed> FontSeeds() {
    // The extremes of a byte read either way: 0xFF is 255 or -1, and 0x80 is 128 or -128.
    static constexpr std::array<std::uint8_t, 3> kChanges = {0x00, 0xFF, 0x80};
    std::vector<TSeed> seeds;
    for (const TFixture& fixture : Fixtures()) {
        const std::string name = fixture.Name;
        seeds.push_back({name + ".bmf", fixture.Bytes});
        for (std::size_t length : CutLengths(fixture)) {
            seeds.push_back({name + "-cut-" + std::to_string(length) + ".bmf",
                             {fixture.Bytes.begin(), fixture.Bytes.begin() + static_cast<std::ptrdiff_t>(length)}});
        }
        // Below 20 bytes there is no room for the header, an empty palette, the info length and
        // the glyph count, so the offsets would have no sections to point at. Such fixtures are
        // only cut.
        if (fixture.Bytes.size() < 20) continue;
        for (std::size_t offset : ChangeOffsets(fixture)) {
            for (std::uint8_t value : kChanges) {
                // Writing the value already there would only repeat the whole fixture under
                // another name.
                if (fixture.Bytes[offset] == value) continue;
                // The name tells offset and new value: "small-at-16-ff.bmf" is "small" with its
                // palette count raised from 2 to 255.
                TSeed seed{name + "-at-" + std::to_string(offset) + "-" + Hex(value) + ".bmf", fixture.Bytes};
                seed.Bytes[offset] = value;
                seeds.push_back(std::move(seed));
            }
        }
    }
    return seeds;
}

namespace {

// The text whole and cut at a third and two thirds of its length, where parsing stops
// inside a statement or a glyph.
void AddTextSeeds(std::vector<TSeed>& seeds, const std::string& name, const std::string& extension,
                  const std::string& text) {
    // Both ends are given, so zero bytes in the text are kept; PsfSeeds relies on this to pass
    // binary data through here.
    seeds.push_back({name + extension, {text.begin(), text.end()}});
    for (std::size_t part = 1; part < 3; ++part) {
        // Rounded down: a text of 100 bytes is cut at 33 and 66.
        const std::size_t length = text.size() * part / 3;
        seeds.push_back({name + "-cut-" + std::to_string(length) + extension,
                         {text.begin(), text.begin() + static_cast<std::ptrdiff_t>(length)}});
    }
}

}  // namespace

std::vector<TSeed> TextFormSeeds() {
    std::vector<TSeed> seeds;
    for (const TFixture& fixture : Fixtures()) {
        const TRecordsDecode decoded = DecodeRecords(fixture.Bytes);
        // A damaged fixture that still counts as a font gives a text form of the records that
        // could be decoded, not of the damage itself.
        if (decoded.IsFont) AddTextSeeds(seeds, fixture.Name, ".txt", WriteTextForm(decoded.Records));
    }
    AddTextSeeds(seeds, "hand-written", ".txt", test::HandWrittenTextForm());
    return seeds;
}

std::vector<TSeed> BdfSeeds() {
    std::vector<TSeed> seeds;
    for (const TFixture& fixture : Fixtures()) {
        TBmfFont font;
        const TDecodeReport report = DecodeFont(font, fixture.Bytes);
        if (report.IsFont) AddTextSeeds(seeds, fixture.Name, ".bdf", WriteBdf(font, fixture.Name).Text);
    }
    AddTextSeeds(seeds, "tool-written", ".bdf", test::ToolWrittenBdf());
    return seeds;
}

std::vector<TSeed> SheetSeeds() {
    std::vector<TSeed> seeds;
    const auto add = [&](const std::string& name, const TImage& image) {
        const TPngEncode encoded = EncodePng(image);
        // An image that cannot be encoded adds no seed and stops nothing.
        if (!encoded.Ok()) return;
        const std::vector<std::uint8_t>& png = encoded.Bytes;
        seeds.push_back({name + ".png", png});
        // 8 is the PNG signature alone. The header chunk ends at 33, so 40 stops inside the head
        // of the next chunk. Leaving off the last 12 bytes removes just the closing IEND chunk.
        for (const std::size_t length : {std::size_t{8}, std::size_t{40}, png.size() / 2, png.size() - 12}) {
            if (length < png.size()) {
                seeds.push_back({name + "-cut-" + std::to_string(length) + ".png",
                                 {png.begin(), png.begin() + static_cast<std::ptrdiff_t>(length)}});
            }
        }
    };
    for (const TFixture& fixture : Fixtures()) {
        TBmfFont font;
        if (!DecodeFont(font, fixture.Bytes).IsFont) continue;
        if (const TOutcome<TSheetExport> sheet = ExportSheet(font); sheet.Ok()) add(fixture.Name, sheet.Value->Image);
    }
    // 16x8: two 8x8 cells with a transparent background, one half-transparent pixel.
    TImage rgba;
    rgba.Width = 16;
    rgba.Height = 8;
    for (int y = 0; y < rgba.Height; ++y) {
        for (int x = 0; x < rgba.Width; ++x) {
            // Each cell gets a cross: its column 2 over the full height and row 5 over its columns
            // 0 to 5. Columns 6 and 7 stay clear, apart from the one half-transparent pixel in the
            // last corner.
            const bool ink = (x % 8 == 2 || y == 5) && x % 8 < 6;
            const std::uint8_t alpha = x == 15 && y == 7 ? 128 : ink ? 255 : 0;
            // Red grows with the column, up to 15 * 16 = 240, so the ink has many colours and not
            // one.
            rgba.Pixels.insert(rgba.Pixels.end(), {static_cast<std::uint8_t>(x * 16), 200, 40, alpha});
        }
    }
    add("rgba-grid", rgba);
    // Rectangles of their own colour on black, ink inside: box mode's convention.
    TImage boxes;
    boxes.Width = 12;
    boxes.Height = 6;
    boxes.Kind = TImageKind::Indexed;
    boxes.Palette = {{0, 0, 0, 255}, {200, 0, 0, 255}, {255, 255, 255, 255}, {0, 0, 200, 255}};
    for (int y = 0; y < boxes.Height; ++y) {
        for (int x = 0; x < boxes.Width; ++x) {
            std::uint8_t index = 0;
            // The first box covers columns and rows 1 to 4, with ink in column 2 from row 2 down
            // to its bottom edge.
            if (y >= 1 && y <= 4 && x >= 1 && x <= 4) index = (x == 2 && y > 1) ? 2 : 1;
            // The second box covers columns 7 to 10 and rows 1 to 3, with ink in row 2 from its
            // left edge. Two black columns part the boxes, and both top left corners keep the
            // box's own colour.
            if (y >= 1 && y <= 3 && x >= 7 && x <= 10) index = (y == 2 && x < 10) ? 2 : 3;
            boxes.Pixels.push_back(index);
        }
    }
    add("boxes", boxes);
    return seeds;
}

std::vector<TSeed> FntSeeds() {
    std::vector<TSeed> seeds;
    for (const TFixture& fixture : Fixtures()) {
        TBmfFont font;
        const TDecodeReport report = DecodeFont(font, fixture.Bytes);
        if (report.IsFont)
            AddTextSeeds(seeds, fixture.Name, ".fnt", ExportAngelCode(font, font.InfoText, "p.png", false).Fnt);
    }
    // The second page matters here: the .fnt fuzzer serves its RGBA picture for "p.png" and the
    // indexed one for any other name, and the exported seeds name only "p.png". The chars also
    // include a code above 255 (8364) and one without a size, and the lines end in CR LF.
    AddTextSeeds(seeds, "by-hand", ".fnt",
                 "info face=\"Hand\" size=12 unicode=1\r\n"
                 "common lineHeight=12 base=9 scaleW=64 scaleH=64 pages=2 packed=0\r\n"
                 "page id=0 file=\"p.png\"\r\npage id=1 file=\"i.png\"\r\nchars count=4\r\n"
                 "char id=65 x=0 y=0 width=6 height=9 xoffset=0 yoffset=0 xadvance=7 page=0 chnl=15\r\n"
                 "char id=66 x=2 y=3 width=5 height=5 xoffset=1 yoffset=4 xadvance=6 page=1 chnl=15\r\n"
                 "char id=8364 x=40 y=40 width=20 height=20 xoffset=-2 yoffset=-1 xadvance=9 page=0 chnl=15\r\n"
                 "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=4 page=0 chnl=15\r\n"
                 "kernings count=1\r\nkerning first=65 second=66 amount=-1\r\n");
    return seeds;
}

std::vector<TSeed> PsfSeeds() {
    std::vector<TSeed> seeds;
    for (const TFixture& fixture : Fixtures()) {
        TBmfFont font;
        if (!DecodeFont(font, fixture.Bytes).IsFont) continue;
        const TOutcome<TPsfWrite> psf = WritePsf(font);
        if (psf.Ok()) AddTextSeeds(seeds, fixture.Name, ".psf", {psf.Value->Bytes.begin(), psf.Value->Bytes.end()});
    }
    // PSF1: 512 glyphs of 8x4 with a table; glyph 1 also stands for a sequence.
    std::string psf1 = {0x36, 0x04, 0x03, 0x04};
    // Four rows a glyph, one byte each. The first byte repeats after 256 glyphs, but the second
    // then differs (glyph 1 has 0, glyph 257 has 128), so no two glyphs are alike.
    for (int glyph = 0; glyph < 512; ++glyph) psf1 += std::string{char(glyph), char(glyph >> 1), 0x18, char(0x81)};
    for (int glyph = 0; glyph < 512; ++glyph) {
        // Table entries are 16-bit codes, low byte first: glyph 300 gives 0x2C, 0x01. FF FF ends a
        // glyph's entry, and FE FF opens a sequence, here U+0041 followed by U+0301.
        psf1 += {char(glyph), char(glyph >> 8)};
        if (glyph == 1) psf1 += {char(0xFE), char(0xFF), 0x41, 0x00, 0x01, 0x03};
        psf1 += {char(0xFF), char(0xFF)};
    }
    // The file has 4 + 2048 + 2054 = 4106 bytes, so the cuts at 1368 and 2737 fall in the bitmaps
    // and in the table.
    AddTextSeeds(seeds, "psf1-512", ".psf", psf1);
    return seeds;
}

std::vector<TSeed> HexSeeds() {
    std::vector<TSeed> seeds;
    for (const TFixture& fixture : Fixtures()) {
        TBmfFont font;
        if (!DecodeFont(font, fixture.Bytes).IsFont) continue;
        const THexWrite hex = WriteHex(font);
        if (hex.Error.empty()) AddTextSeeds(seeds, fixture.Name, ".hex", hex.Text);
    }
    // With 16 rows a glyph, 96 digits make it 24 wide and 128 digits 32 wide, widths that WriteHex
    // refuses, so the seeds above cannot hold them. Both line ends, a blank line, both cases of
    // digits and a five-digit code are mixed in as well.
    AddTextSeeds(seeds, "by-hand", ".hex",
                 "0041:0000000018242442427E424242420000\n"
                 "00E9:00000000000000000000000000000000000000000000000000000000000000FF\r\n"
                 "20AC:" +
                     std::string(96, 'A') +
                     "\n\n"
                     "1F600:" +
                     std::string(128, 'f') + "\n");
    return seeds;
}

std::vector<TSeed> SheetLayoutSeeds() {
    std::vector<TSeed> seeds;
    for (const TFixture& fixture : Fixtures()) {
        TBmfFont font;
        if (!DecodeFont(font, fixture.Bytes).IsFont) continue;
        if (const TOutcome<TSheetExport> sheet = ExportSheet(font); sheet.Ok()) {
            // The layout comes from the same export as the picture in SheetSeeds, so it describes
            // a sheet that was really made.
            AddTextSeeds(seeds, fixture.Name, ".json", WriteSheetLayout(sheet.Value->Layout));
        }
    }
    return seeds;
}

std::vector<TSeed> GlyphClipSeeds() {
    std::vector<TSeed> seeds;
    std::vector<std::uint8_t> codes(kCodeCount);
    // Asks for every code in order, so the clip also covers codes for which the fixture has no
    // glyph.
    for (int code = 0; code < kCodeCount; ++code) codes[code] = static_cast<std::uint8_t>(code);
    for (const TFixture& fixture : Fixtures()) {
        TBmfFont font;
        if (!DecodeFont(font, fixture.Bytes).IsFont) continue;
        const std::vector<std::uint8_t> bytes = EncodeGlyphClip(CopyGlyphs(font, codes));
        const std::string name = fixture.Name;
        seeds.push_back({name + ".clip", bytes});
        for (std::size_t part = 1; part < 3; ++part) {
            const std::size_t length = bytes.size() * part / 3;
            seeds.push_back({name + "-cut-" + std::to_string(length) + ".clip",
                             {bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length)}});
        }
    }
    return seeds;
}

// Takes any bytes: the first is the scale, the second the text's length, then come the text and
// the font. No input leaves the defaults, and a single byte sets only the scale.
TRenderInput SplitRenderInput(const std::uint8_t* data, std::size_t size) {
    TRenderInput input;
    if (size == 0) return input;
    input.Scale = data[0];
    const std::size_t declared = size > 1 ? data[1] : 0;
    const std::size_t start = std::min<std::size_t>(size, 2);
    // A length beyond the data is cut to what is left: 10 bytes that declare 200 give 8 bytes of
    // text at most and an empty font.
    const std::size_t length = std::min(declared, size - start);
    input.Text.assign(reinterpret_cast<const char*>(data + start), std::min(length, kMaxRenderText));
    // The font starts after the whole declared text, also when only its first kMaxRenderText bytes
    // were kept; the bytes between are dropped.
    input.Font.assign(data + start + length, data + size);
    return input;
}

std::vector<std::uint8_t> JoinRenderInput(const TRenderInput& input) {
    // The length is stored in one byte, so kMaxRenderText must not exceed 255, or SplitRenderInput
    // would find the font in the wrong place.
    const std::size_t length = std::min(input.Text.size(), kMaxRenderText);
    std::vector<std::uint8_t> bytes = {input.Scale, static_cast<std::uint8_t>(length)};
    bytes.insert(bytes.end(), input.Text.begin(), input.Text.begin() + static_cast<std::ptrdiff_t>(length));
    bytes.insert(bytes.end(), input.Font.begin(), input.Font.end());
    return bytes;
}

std::vector<TSeed> RenderSeeds() {
    // Scales from nothing drawn to squares larger than the canvas; texts that hit defined,
    // undefined and repeated codes.
    static constexpr std::array<std::uint8_t, 5> kScales = {1, 32, 0, 3, 255};
    // The length 3 is passed because the text holds a zero byte, at which a plain literal would
    // end.
    static const std::array<std::string, 4> kTexts = {"AB A", std::string("x\0\xff", 3), " Z", "AAAAAAAAAAAAAAAA"};
    std::vector<TSeed> seeds;
    std::size_t n = 0;
    for (TSeed& font : FontSeeds()) {
        // Five scales and four texts have no common factor, so 20 seeds in a row show every pair:
        // seed 0 has scale 1 with the first text, seed 5 scale 1 with the second. Only the bytes
        // are moved out, so the font's name can still be read below.
        const TRenderInput input{kScales[n % kScales.size()], kTexts[n % kTexts.size()], std::move(font.Bytes)};
        seeds.push_back({"render-" + font.Name, JoinRenderInput(input)});
        ++n;
    }
    return seeds;
}

}  // namespace bmf
