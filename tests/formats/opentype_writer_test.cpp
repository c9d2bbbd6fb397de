// The TrueType and OpenType-bitmap writers, read back table by table by a small reader of
// our own: the directory and its checksums, each glyph's contours, advances and colour
// layers, the refusals and the warnings.
#include "bmf/opentype_writer.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "bmf/font_guides.h"
#include "support/glyph_art.h"

namespace bmf::test {
namespace {

// Reads a big-endian number of up to four bytes: 01 02 gives 0x0102, or 258. The at() call throws
// on an offset past the end, so a wrong offset in the font fails the test instead of reading other
// memory.
std::uint32_t Read(const std::vector<std::uint8_t>& bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = 0; i < size; ++i) value = (value << 8) | bytes.at(at + static_cast<std::size_t>(i));
    return value;
}
// The 16 bits taken as two's complement: 0xFFFF is -1.
int Signed16(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return static_cast<std::int16_t>(Read(bytes, at, 2));
}

struct TContour {
    std::vector<std::pair<int, int>> Points;
    long TwiceArea = 0;  // positive when clockwise with y up, as TrueType fills outer contours
};

// What the writer's font says, as a reader of the format finds it.
struct TReadFont {
    std::map<std::string, std::pair<std::size_t, std::size_t>> Tables;  // tag -> offset, length
    std::vector<std::uint8_t> Bytes;
    // Set by ReadFont, which keeps going after a mismatch so that the tables can still be looked
    // at; the tests check it.
    bool ChecksumsRight = true;

    const std::uint8_t* At(const std::string& tag) const { return Bytes.data() + Tables.at(tag).first; }
    std::size_t Offset(const std::string& tag) const { return Tables.at(tag).first; }
    int NumGlyphs() const { return static_cast<int>(Read(Bytes, Offset("maxp") + 4, 2)); }
    int UnitsPerEm() const { return static_cast<int>(Read(Bytes, Offset("head") + 18, 2)); }
    // An hmtx record is four bytes, the unsigned advance and then the signed left side bearing.
    // Reading glyph N at 4 * N relies on each glyph having a full record of its own.
    int Advance(int glyph) const { return static_cast<int>(Read(Bytes, Offset("hmtx") + 4 * glyph, 2)); }
    int LeftSideBearing(int glyph) const { return Signed16(Bytes, Offset("hmtx") + 4 * glyph + 2); }

    // The glyph for a character, through cmap's format 4 subtable.
    int GlyphOf(char32_t ch) const {
        // The cmap header takes four bytes and the first encoding record has its subtable offset
        // four bytes in, hence 8. Only that first record is followed.
        const std::size_t cmap = Offset("cmap");
        const std::size_t sub = cmap + Read(Bytes, cmap + 8, 4);
        // EXPECT and not ASSERT in these readers, since ASSERT returns without a value and so
        // works only in void functions.
        EXPECT_EQ(Read(Bytes, sub, 2), 4u);
        const std::size_t segments = Read(Bytes, sub + 6, 2) / 2;
        // Four parallel arrays of 16-bit numbers follow the header: end codes, start codes, deltas
        // and range offsets. Two padding bytes stand between the ends and the starts, hence the
        // extra 2.
        const std::size_t ends = sub + 14, starts = ends + 2 * segments + 2, deltas = starts + 2 * segments;
        for (std::size_t i = 0; i < segments; ++i) {
            // Segments are sorted by their end, so the first one ending at or after the character
            // is the only one that can hold it. If it starts later, the character falls in a gap
            // and gets glyph 0.
            if (ch > Read(Bytes, ends + 2 * i, 2)) continue;
            if (ch < Read(Bytes, starts + 2 * i, 2)) return 0;
            EXPECT_EQ(Read(Bytes, deltas + 2 * segments + 2 * i, 2), 0u);  // idRangeOffset
            // The sum is taken modulo 65536, which lets a delta be negative: for 'A' as glyph 1
            // the delta -64 is stored as 65472, and 65 + 65472 = 65537 comes back to 1.
            return static_cast<int>((ch + Read(Bytes, deltas + 2 * i, 2)) & 0xFFFF);
        }
        return 0;
    }

    // Unpacks a simple glyph from glyf into contours with absolute coordinates and signed areas,
    // in the order they are stored.
    std::vector<TContour> Contours(int glyph) const {
        const std::size_t loca = Offset("loca"), glyf = Offset("glyf");
        // loca is read in its long form, with four-byte offsets. A glyph's data ends where the
        // next one's starts, so two equal offsets mean a glyph without an outline, which has no
        // header to read either.
        const std::size_t start = glyf + Read(Bytes, loca + 4 * glyph, 4);
        const std::size_t end = glyf + Read(Bytes, loca + 4 * glyph + 4, 4);
        std::vector<TContour> contours;
        if (start == end) return contours;
        const int count = Signed16(Bytes, start);
        std::vector<std::size_t> lasts;
        // The header is ten bytes, the contour count and four box numbers. After it comes the
        // index of each contour's last point; points are numbered through the whole glyph, so the
        // last index plus one is the number of points.
        for (int i = 0; i < count; ++i) lasts.push_back(Read(Bytes, start + 10 + 2 * i, 2));
        const std::size_t points = lasts.empty() ? 0 : lasts.back() + 1;
        std::size_t at = start + 10 + 2 * count;
        // Steps over the hinting instructions: their two-byte length and then that many bytes.
        at += 2 + Read(Bytes, at, 2);
        std::vector<std::uint8_t> flags;
        // Flags are packed: bit 8 says that the next byte counts further points with the same
        // flag, so a flag followed by 3 stands for four points. The loop therefore counts unpacked
        // flags, not bytes.
        while (flags.size() < points) {
            const std::uint8_t flag = Bytes.at(at++);
            EXPECT_TRUE(flag & 1) << "an off-curve point";
            flags.push_back(flag);
            if (flag & 8) flags.insert(flags.end(), Bytes.at(at++), flag);
        }
        std::vector<int> xs(points), ys(points);
        // All x values are stored before all y values, and the position carries on from one pass
        // to the next, so this order matters. Only the flag bits differ: 2 and 16 for x, 4 and 32
        // for y.
        for (auto [values, shortBit, sameBit] : {std::tuple{&xs, 2, 16}, std::tuple{&ys, 4, 32}}) {
            // Each coordinate is stored as a step from the point before it. The running value
            // starts at 0 once per axis and goes on across contours.
            int value = 0;
            for (std::size_t i = 0; i < points; ++i) {
                // The second bit has two meanings. With a one-byte step it is the sign, set for
                // positive. Without one, set means the coordinate does not change and takes no
                // bytes, and clear means a signed 16-bit step follows.
                if (flags[i] & shortBit) {
                    value += (flags[i] & sameBit) ? Bytes.at(at) : -Bytes.at(at);
                    ++at;
                } else if (!(flags[i] & sameBit)) {
                    value += Signed16(Bytes, at);
                    at += 2;
                }
                (*values)[i] = value;
            }
        }
        std::size_t first = 0;
        for (std::size_t last : lasts) {
            TContour contour;
            for (std::size_t i = first; i <= last; ++i) contour.Points.emplace_back(xs[i], ys[i]);
            // The modulo joins the last point to the first, as the format closes contours without
            // repeating a point.
            for (std::size_t i = 0; i < contour.Points.size(); ++i) {
                const auto [x0, y0] = contour.Points[i];
                const auto [x1, y1] = contour.Points[(i + 1) % contour.Points.size()];
                // A unit square through (0,0), (0,1), (1,1), (1,0) adds only on its top edge, (1 -
                // 0) * (1 + 1) = 2, which is twice its area. Run the other way it gives -2, so a
                // hole takes its area off the sum.
                contour.TwiceArea += static_cast<long>(x1 - x0) * (y1 + y0);  // shoelace, clockwise positive
            }
            contours.push_back(std::move(contour));
            first = last + 1;
        }
        return contours;
    }

    // COLR's layers of a base glyph: (layer glyph, palette index).
    std::vector<std::pair<int, int>> Layers(int glyph) const {
        std::vector<std::pair<int, int>> layers;
        // A font without colour layers has no COLR table, which the tests see as an empty list.
        if (!Tables.count("COLR")) return layers;
        const std::size_t colr = Offset("COLR");
        const std::size_t bases = colr + Read(Bytes, colr + 4, 4), layerAt = colr + Read(Bytes, colr + 8, 4);
        for (std::size_t i = 0; i < Read(Bytes, colr + 2, 2); ++i) {
            if (static_cast<int>(Read(Bytes, bases + 6 * i, 2)) != glyph) continue;
            // A base record is six bytes: the glyph, its first layer and the number of layers. The
            // first layer is an index into the shared array of four-byte layer records, not a byte
            // offset.
            const std::size_t first = Read(Bytes, bases + 6 * i + 2, 2);
            for (std::size_t n = 0; n < Read(Bytes, bases + 6 * i + 4, 2); ++n) {
                layers.emplace_back(Read(Bytes, layerAt + 4 * (first + n), 2),
                                    Read(Bytes, layerAt + 4 * (first + n) + 2, 2));
            }
        }
        return layers;
    }
};

// Splits the file by its table directory and checks the sums on the way. The whole file and each
// table are summed as big-endian 32-bit words, with overflow wrapping.
TReadFont ReadFont(std::vector<std::uint8_t> bytes) {
    TReadFont font;
    font.Bytes = std::move(bytes);
    const std::size_t count = Read(font.Bytes, 4, 2);
    std::uint32_t whole = 0;
    for (std::size_t at = 0; at + 4 <= font.Bytes.size(); at += 4) whole += Read(font.Bytes, at, 4);
    // The loop above takes only whole words, so a tail of one to three bytes would be missed
    // without this check.
    EXPECT_EQ(font.Bytes.size() % 4, 0u);
    EXPECT_EQ(whole, 0xB1B0AFBAu) << "checkSumAdjustment";
    for (std::size_t i = 0; i < count; ++i) {
        // The directory starts after a 12-byte header; each 16-byte record holds the tag,
        // checksum, offset and length.
        const std::size_t record = 12 + 16 * i;
        const std::string tag(font.Bytes.begin() + static_cast<std::ptrdiff_t>(record),
                              font.Bytes.begin() + static_cast<std::ptrdiff_t>(record + 4));
        const std::size_t offset = Read(font.Bytes, record + 8, 4), length = Read(font.Bytes, record + 12, 4);
        std::uint32_t sum = 0;
        for (std::size_t at = offset; at < offset + length; at += 4) {
            for (std::size_t b = 0; b < 4; ++b) {
                // The length in the directory leaves out the padding, so bytes past it count as
                // zero: a table of six bytes is summed as one full word and one with two bytes and
                // two zeros.
                sum += static_cast<std::uint32_t>(at + b < offset + length ? font.Bytes.at(at + b) : 0) << (24 - 8 * b);
            }
        }
        // The checksum of head is defined with checkSumAdjustment as 0, since that field is filled
        // in after the tables are summed. Its value is taken out again here.
        if (tag == "head") sum -= Read(font.Bytes, offset + 8, 4);
        font.ChecksumsRight = font.ChecksumsRight && sum == Read(font.Bytes, record + 4, 4);
        font.Tables[tag] = {offset, length};
    }
    return font;
}

// A glyph drawn as text rows, with its box taken from the size of the drawing.
TBmfGlyph Art(std::int8_t offsetX, std::int8_t offsetY, std::int8_t advance, const std::vector<std::string>& rows) {
    TGlyphArt art = ParseGlyphArt(rows);
    TBmfGlyph glyph;
    glyph.SetBox(art.Width, art.Height, std::move(art.Pixels));
    glyph.OffsetX = offsetX, glyph.OffsetY = offsetY, glyph.Advance = advance;
    return glyph;
}

// The glyph sits at 'A' alone, with nine palette colours that differ in red.
TBmfFont OneGlyph(const TBmfGlyph& glyph) {
    TBmfFont font;
    for (int index = 1; index < 10; ++index) font.Palette[index] = {static_cast<std::uint8_t>(index * 20), 1, 2};
    font.Glyphs['A'] = glyph;
    return font;
}

struct TShapeCase {
    const char* Name;
    TBmfGlyph Glyph;
    std::vector<std::size_t> ContourSizes;  // points per contour, in the order written
    int Holes;                              // contours that run counter-clockwise
    std::vector<int> LayerIndices;          // palette indices of the COLR layers; empty: no COLR
};

TEST(TrueTypeWriter, ContoursAdvancesAndLayers) {
    // Pixels that touch only at a corner are two contours of four points, while pixels sharing an
    // edge merge, so the L has six. The ring's hole is a second contour running the other way.
    const TShapeCase cases[] = {
        {"one pixel", Art(0, -1, 2, {"1"}), {4}, 0, {}},
        {"ring with a hole", Art(1, -3, 4, {"111", "1.1", "111"}), {4, 4}, 1, {}},
        {"corner touch", Art(0, -2, 3, {"1.", ".1"}), {4, 4}, 0, {}},
        {"L shape", Art(0, -2, 3, {"1.", "11"}), {6}, 0, {}},
        {"limits of the offsets", Art(-128, 127, 127, {"1..", "..1"}), {4, 4}, 0, {}},
        {"many colours", Art(0, -2, 3, {"12", "33"}), {4}, 0, {1, 2, 3}},
    };
    for (const TShapeCase& shape : cases) {
        SCOPED_TRACE(shape.Name);
        const TBmfFont font = OneGlyph(shape.Glyph);
        const TOpenTypeWrite written = WriteTrueType(font, {});
        ASSERT_TRUE(written.Ok()) << *written.Error;
        const TReadFont read = ReadFont(written.Bytes);
        EXPECT_TRUE(read.ChecksumsRight);
        const int glyph = read.GlyphOf(U'A');
        // Glyph 0 is the one for missing characters, so the font's only character comes next.
        ASSERT_EQ(glyph, 1);
        const int u = written.UnitsPerPixel;
        EXPECT_EQ(read.UnitsPerEm(), written.PixelSize * u);
        // With no size asked for, this font's em is as tall as its one glyph.
        EXPECT_EQ(written.PixelSize, shape.Glyph.Height);
        EXPECT_EQ(ChosenPixelSize(font, {}), written.PixelSize);
        EXPECT_EQ(read.Advance(glyph), shape.Glyph.Advance * u);
        const std::vector<TContour> contours = read.Contours(glyph);
        std::vector<std::size_t> sizes;
        int holes = 0;
        int xMin = 1 << 30;
        long area = 0;
        for (const TContour& contour : contours) {
            sizes.push_back(contour.Points.size());
            holes += contour.TwiceArea < 0;
            area += contour.TwiceArea;
            for (std::size_t i = 0; i < contour.Points.size(); ++i) {
                const auto [x0, y0] = contour.Points[i];
                const auto [x1, y1] = contour.Points[(i + 1) % contour.Points.size()];
                // Exactly one coordinate may stay the same: both would be a segment of no length,
                // neither a slanted one.
                EXPECT_TRUE((x0 == x1) != (y0 == y1)) << "a zero-length or slanted segment";
                EXPECT_EQ(x0 % u, 0);
                EXPECT_EQ(y0 % u, 0);
                xMin = std::min(xMin, x0);
            }
        }
        EXPECT_EQ(sizes, shape.ContourSizes);
        EXPECT_EQ(holes, shape.Holes);
        std::size_t ink = 0;
        for (std::uint8_t pixel : shape.Glyph.Pixels) ink += pixel != 0;
        // Signed areas add up to the ink: the ring gives 9 for the outer square less 1 for the
        // hole, which is its 8 pixels, each of u by u units and counted twice.
        EXPECT_EQ(area, 2L * static_cast<long>(ink) * u * u) << "the filled area is the ink";
        EXPECT_EQ(read.LeftSideBearing(glyph), xMin);
        // Each drawing here has ink in its top left pixel, so the left edge is OffsetX itself: the
        // ring starts at 1 * u and the glyph at the limit at -128 * u.
        EXPECT_EQ(xMin, (shape.Glyph.OffsetX + (shape.Glyph.Pixel(0, 0) == 0 ? 1 : 0)) * u);
        std::vector<int> indices;
        for (const auto& [layerGlyph, index] : read.Layers(glyph)) {
            indices.push_back(index);
            // Each layer holds one colour only. The two pixels of colour 3 lie side by side, so
            // they too make one contour.
            EXPECT_EQ(read.Contours(layerGlyph).size(), 1u);
        }
        EXPECT_EQ(indices, shape.LayerIndices);
        EXPECT_EQ(read.Tables.count("CPAL"), shape.LayerIndices.empty() ? 0u : 1u);
    }
}

// The baseline: y = 0 is the line --otf-baseline or DefaultBaseline names, in rows below the pen.
TEST(TrueTypeWriter, BaselineAndPixelSize) {
    TBmfFont font;
    font.Glyphs['H'] = Art(0, -5, 4, {"1..1", "1..1", "1111", "1..1", "1..1"});
    font.Glyphs['I'] = Art(0, -5, 2, {"1", "1", "1", "1", "1"});
    font.Glyphs['g'] = Art(0, -3, 4, {"111", "..1", "..1", "111"});  // one row below the line
    EXPECT_EQ(DefaultBaseline(font), 0);
    for (const int baseline : {0, 2, -3}) {
        TOpenTypeOptions options;
        options.Baseline = baseline;
        // Fixed for all three baselines, so the scale stays at 256 units per pixel and only the
        // height of the outline moves.
        options.PixelSize = 8;
        const TOpenTypeWrite written = WriteTrueType(font, options);
        ASSERT_TRUE(written.Ok());
        EXPECT_EQ(written.PixelSize, 8);
        EXPECT_EQ(written.UnitsPerPixel, 256);
        const TReadFont read = ReadFont(written.Bytes);
        int yMin = 1 << 30, yMax = -(1 << 30);
        for (const TContour& contour : read.Contours(read.GlyphOf(U'H'))) {
            for (const auto& point : contour.Points)
                yMin = std::min(yMin, point.second), yMax = std::max(yMax, point.second);
        }
        // The H stands on the pen line, so a baseline 2 rows lower puts it 2 rows up, from 512 to
        // 1792; baseline -3 puts it from -768 to 512.
        EXPECT_EQ(yMin, baseline * 256);
        EXPECT_EQ(yMax, (baseline + 5) * 256);
    }
}

TEST(TrueTypeWriter, SameFontSameBytes) {
    TBmfFont font = OneGlyph(Art(0, -2, 3, {"12", "33"}));
    font.InfoText = "Tiny Font. Made by hand";
    const TOpenTypeWrite first = WriteTrueType(font, {});
    // Nothing that changes between runs may get into the bytes unless the options ask for it.
    EXPECT_EQ(first.Bytes, WriteTrueType(font, {}).Bytes);
    font.Glyphs['A'].SetPixel(0, 0, 3);
    EXPECT_NE(first.Bytes, WriteTrueType(font, {}).Bytes);
    TOpenTypeOptions dated;
    dated.Date = 1700000000;
    const TReadFont read = ReadFont(WriteTrueType(font, dated).Bytes);
    // The creation time is a 64-bit count of seconds from 1904, and 2082844800 seconds lie between
    // 1904 and 1970. The sum, 3782844800, still fits in 32 bits, so the upper half is 0.
    EXPECT_EQ(Read(read.Bytes, read.Offset("head") + 20, 4), 0u);
    EXPECT_EQ(Read(read.Bytes, read.Offset("head") + 24, 4), 1700000000u + 2082844800u);
}

TEST(TrueTypeWriter, ColourModes) {
    const TBmfFont oneColour = OneGlyph(Art(0, -1, 2, {"11"}));
    const TBmfFont twoColours = OneGlyph(Art(0, -1, 2, {"12"}));
    struct TCase {
        const TBmfFont* Font;
        TColrMode Mode;
        bool Colr;
    } cases[] = {{&oneColour, TColrMode::Auto, false},
                 {&oneColour, TColrMode::Always, true},
                 {&twoColours, TColrMode::Auto, true},
                 {&twoColours, TColrMode::Never, false}};
    for (const TCase& c : cases) {
        TOpenTypeOptions options;
        options.Colr = c.Mode;
        const TReadFont read = ReadFont(WriteTrueType(*c.Font, options).Bytes);
        EXPECT_EQ(read.Tables.count("COLR"), c.Colr ? 1u : 0u);
    }
    // A glyph of one colour is its own layer; one of two has a layer glyph per colour.
    TOpenTypeOptions always;
    always.Colr = TColrMode::Always;
    EXPECT_EQ(ReadFont(WriteTrueType(oneColour, always).Bytes).Layers(1), (std::vector<std::pair<int, int>>{{1, 1}}));
    // 'A' is glyph 1, so the layer glyphs made for its colours 1 and 2 follow as glyphs 2 and 3.
    EXPECT_EQ(ReadFont(WriteTrueType(twoColours, {}).Bytes).Layers(1),
              (std::vector<std::pair<int, int>>{{2, 1}, {3, 2}}));
}

TEST(TrueTypeWriter, RefusalsAndWarnings) {
    TBmfFont empty;
    // An advance alone is not ink, so this font still has nothing to draw.
    empty.Glyphs[' '].Advance = 4;
    for (const auto& written : {WriteTrueType(empty, {}), WriteOpenTypeBitmap(empty, {})}) {
        ASSERT_FALSE(written.Ok());
        EXPECT_EQ(*written.Error, "has no pixels to draw; an outline font needs at least one");
        EXPECT_TRUE(written.ErrorOfInput);
        EXPECT_TRUE(written.Bytes.empty());
    }

    // A checkerboard of 255 x 255 needs more points than a glyph may hold.
    TBmfFont board;
    std::vector<std::uint8_t> pixels(255 * 255);
    // Row plus column, modulo 2. Ink pixels meet only at corners, so each is a contour of its own:
    // 32512 pixels with 4 points make 130048.
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = (i / 255 + i % 255) % 2;
    board.Glyphs['A'].SetBox(255, 255, pixels);
    const TOpenTypeWrite tooMany = WriteTrueType(board, {});
    ASSERT_FALSE(tooMany.Ok());
    // Only the start and the limit are compared, which leaves the exact count of points out of the
    // test.
    EXPECT_EQ(tooMany.Error->substr(0, 15), "glyph 65 needs ");
    EXPECT_NE(tooMany.Error->find("at most 65535 points"), std::string::npos);

    // A strike's size and its glyphs' bearings are 8-bit numbers.
    TOpenTypeOptions large;
    large.PixelSize = 256;
    EXPECT_EQ(WriteOpenTypeBitmap(board, large).Error,
              "an OpenType bitmap strike is at most 255 pixels; this one would be 256 (--pixel-size sets it)");
    TOpenTypeOptions low;
    // A baseline 200 rows below the pen lifts the glyph's top past 127, the most a signed 8-bit
    // bearing holds.
    low.Baseline = 200;
    EXPECT_EQ(WriteOpenTypeBitmap(board, low).Error,
              "glyph 65 starts more than 127 pixels from its origin, more than an OpenType bitmap can say "
              "(--otf-baseline moves the baseline)");
    EXPECT_TRUE(WriteTrueType(OneGlyph(Art(0, -1, 2, {"1"})), low).Ok()) << "outlines reach further";

    TBmfFont odd = OneGlyph(Art(0, -1, -3, {"1"}));
    odd.Glyphs[0x81] = Art(0, -1, 1, {"1"});  // no character in Windows-1252
    odd.Glyphs[0x8D] = Art(0, -1, 1, {"1"});
    const TOpenTypeWrite warned = WriteTrueType(odd, {});
    ASSERT_TRUE(warned.Ok());
    EXPECT_EQ(warned.Warnings,
              (std::vector<std::string>{"2 codes have no character in Windows-1252 and are left out (0x81, 0x8D)",
                                        "glyph 65 has a negative advance (Advance + ExtraAdvance); written as 0"}));
    const TReadFont read = ReadFont(warned.Bytes);
    // The glyph for missing characters and 'A'; the two codes without a character add none.
    EXPECT_EQ(read.NumGlyphs(), 2);
    EXPECT_EQ(read.Advance(1), 0);
}

// The strike: EBLC's one size at P, and each glyph's big metrics and bits in EBDT.
TEST(OpenTypeBitmapWriter, StrikeMetricsAndBits) {
    // The advance and both offsets differ from 0, so a metric in the wrong place shows in the
    // bytes below.
    TBmfFont font = OneGlyph(Art(1, -3, 5, {"1.1", ".1.", "1.1"}));
    font.Glyphs[' '].Advance = 3;
    const TOpenTypeWrite written = WriteOpenTypeBitmap(font, {});
    ASSERT_TRUE(written.Ok()) << *written.Error;
    const TReadFont read = ReadFont(written.Bytes);
    EXPECT_TRUE(read.ChecksumsRight);
    EXPECT_EQ(read.Tables.count("glyf"), 0u);
    const std::size_t eblc = read.Offset("EBLC");
    EXPECT_EQ(Read(read.Bytes, eblc + 4, 4), 1u);       // one strike
    // Three pixels to the em, the height of the glyph, as no size is asked for. The size record
    // starts at 8, after the version and the count.
    EXPECT_EQ(Read(read.Bytes, eblc + 8 + 44, 1), 3u);  // ppemX
    EXPECT_EQ(Read(read.Bytes, eblc + 8 + 46, 1), 1u);  // bit depth
    // The size record begins with the offset of its subtable list, counted from the start of EBLC.
    // An entry in that list takes 8 bytes, so with a single entry the subtable itself follows
    // directly.
    const std::size_t subtable = eblc + Read(read.Bytes, eblc + 8, 4) + 8;
    EXPECT_EQ(Read(read.Bytes, subtable, 4), 0x00010007u);  // index format 1, image format 7
    const std::size_t imageData = read.Offset("EBDT") + Read(read.Bytes, subtable + 4, 4);
    const int glyph = read.GlyphOf(U'A');
    // Index format 1 keeps one four-byte offset per glyph from the first glyph of the range.
    // Taking glyph - 1 relies on the range starting at glyph 1.
    const std::size_t image = imageData + Read(read.Bytes, subtable + 8 + 4 * static_cast<std::size_t>(glyph - 1), 4);
    // height, width, bearing x, bearing y, advance; then 9 bits: 101 010 101.
    EXPECT_EQ(std::vector<std::uint8_t>(read.Bytes.begin() + static_cast<std::ptrdiff_t>(image),
                                        read.Bytes.begin() + static_cast<std::ptrdiff_t>(image + 10)),
              (std::vector<std::uint8_t>{3, 3, 1, 3, 5, 0, 0, 0, 0b10101010, 0b10000000}));
}

}  // namespace
}  // namespace bmf::test
