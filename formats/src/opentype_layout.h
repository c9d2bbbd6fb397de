// The OpenType byte layout in one place, for the TrueType and OpenType-bitmap writers:
// the sfnt directory, the fixed part of every table they write, in the order and widths
// the format gives, and the checksums. Everything is big-endian; tables start on 4-byte
// boundaries. Private to the formats library: callers see fonts and bytes, never offsets.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace bmf::opentype {

// ---- Bytes

// Appends big-endian values; Patch16/Patch32 fill a field whose value is known later
// (an offset, a checksum).
class TByteWriter {
public:
    void U8(std::uint32_t value) { Bytes_.push_back(static_cast<std::uint8_t>(value)); }
    void I8(int value) { U8(static_cast<std::uint8_t>(value)); }
    void U16(std::uint32_t value) {
        U8(value >> 8);
        U8(value);
    }
    void I16(int value) { U16(static_cast<std::uint16_t>(value)); }
    void U32(std::uint32_t value) {
        U16(value >> 16);
        U16(value & 0xFFFF);
    }
    void I64(std::int64_t value) {
        U32(static_cast<std::uint32_t>(static_cast<std::uint64_t>(value) >> 32));
        U32(static_cast<std::uint32_t>(value));
    }
    void Tag(std::string_view tag) {
        for (char c : tag.substr(0, 4)) U8(static_cast<unsigned char>(c));
    }
    void Append(std::span<const std::uint8_t> bytes) { Bytes_.insert(Bytes_.end(), bytes.begin(), bytes.end()); }
    void PadTo4() {
        while (Bytes_.size() % 4 != 0) U8(0);
    }
    void Patch16(std::size_t at, std::uint32_t value) {
        Bytes_[at] = static_cast<std::uint8_t>(value >> 8);
        Bytes_[at + 1] = static_cast<std::uint8_t>(value);
    }
    void Patch32(std::size_t at, std::uint32_t value) {
        Patch16(at, value >> 16);
        Patch16(at + 2, value & 0xFFFF);
    }
    std::size_t Size() const { return Bytes_.size(); }
    std::vector<std::uint8_t>& Bytes() { return Bytes_; }

private:
    std::vector<std::uint8_t> Bytes_;
};

// The sum of the bytes as big-endian 32-bit words, the last one padded with zeros.
inline std::uint32_t Checksum(std::span<const std::uint8_t> bytes) {
    std::uint32_t sum = 0;
    for (std::size_t at = 0; at < bytes.size(); at += 4) {
        std::uint32_t word = 0;
        for (std::size_t i = 0; i < 4; ++i) word = (word << 8) | (at + i < bytes.size() ? bytes[at + i] : 0);
        sum += word;
    }
    return sum;
}

// ---- The font file

inline constexpr std::uint32_t kTrueTypeVersion = 0x00010000;
inline constexpr std::size_t kDirectoryHeadSize = 12;  // version, numTables, searchRange, entrySelector, rangeShift
inline constexpr std::size_t kTableRecordSize = 16;    // tag, checksum, offset, length
// head.checkSumAdjustment makes the whole file sum to this.
inline constexpr std::uint32_t kChecksumMagic = 0xB1B0AFBA;
inline constexpr std::uint32_t kHeadMagic = 0x5F0F3CF5;
inline constexpr std::size_t kHeadChecksumAdjustmentAt = 8;
// Seconds from head's epoch, 1904-01-01, to 1970-01-01.
inline constexpr std::int64_t kSecondsFrom1904To1970 = 2082844800;

struct TTable {
    std::array<char, 4> Tag;
    std::vector<std::uint8_t> Bytes;
};

// The file: the directory sorted by tag, each table padded to 4 bytes, and head's
// checkSumAdjustment set. Tags must be sorted already and head among them.
inline std::vector<std::uint8_t> AssembleFont(std::span<const TTable> tables) {
    TByteWriter out;
    const std::size_t count = tables.size();
    std::size_t power = 1, log = 0;
    while (power * 2 <= count) power *= 2, ++log;
    out.U32(kTrueTypeVersion);
    out.U16(static_cast<std::uint32_t>(count));
    out.U16(static_cast<std::uint32_t>(power * kTableRecordSize));
    out.U16(static_cast<std::uint32_t>(log));
    out.U16(static_cast<std::uint32_t>((count - power) * kTableRecordSize));
    std::size_t offset = kDirectoryHeadSize + count * kTableRecordSize;
    std::size_t headAt = 0;
    for (const TTable& table : tables) {
        out.Tag({table.Tag.data(), 4});
        out.U32(Checksum(table.Bytes));
        out.U32(static_cast<std::uint32_t>(offset));
        out.U32(static_cast<std::uint32_t>(table.Bytes.size()));
        if (std::string_view(table.Tag.data(), 4) == "head") headAt = offset;
        offset += (table.Bytes.size() + 3) / 4 * 4;
    }
    for (const TTable& table : tables) {
        out.Append(table.Bytes);
        out.PadTo4();
    }
    out.Patch32(headAt + kHeadChecksumAdjustmentAt, kChecksumMagic - Checksum(out.Bytes()));
    return std::move(out.Bytes());
}

// ---- head (54 bytes)

struct THead {
    std::uint16_t Flags = 0;
    std::uint16_t UnitsPerEm = 0;
    std::int64_t Created = 0, Modified = 0;
    int XMin = 0, YMin = 0, XMax = 0, YMax = 0;
    std::uint16_t LowestRecPpem = 0;
    std::int16_t IndexToLocFormat = 0;  // 0 short offsets, 1 long
};
// Baseline at y = 0 (bit 0); integer scaling of the em in pixels (bit 3).
inline constexpr std::uint16_t kHeadFlags = 0x0001 | 0x0008;

inline std::vector<std::uint8_t> WriteHead(const THead& head) {
    TByteWriter out;
    out.U32(0x00010000);  // version 1.0
    out.U32(0x00010000);  // fontRevision 1.0
    out.U32(0);           // checkSumAdjustment, set by AssembleFont
    out.U32(kHeadMagic);
    out.U16(head.Flags);
    out.U16(head.UnitsPerEm);
    out.I64(head.Created);
    out.I64(head.Modified);
    out.I16(head.XMin);
    out.I16(head.YMin);
    out.I16(head.XMax);
    out.I16(head.YMax);
    out.U16(0);  // macStyle
    out.U16(head.LowestRecPpem);
    out.I16(2);  // fontDirectionHint: left to right, with neutrals
    out.I16(head.IndexToLocFormat);
    out.I16(0);  // glyphDataFormat
    return std::move(out.Bytes());
}

// ---- hhea (36 bytes)

struct THhea {
    int Ascender = 0, Descender = 0, LineGap = 0;
    std::uint16_t AdvanceWidthMax = 0;
    int MinLeftSideBearing = 0, MinRightSideBearing = 0, XMaxExtent = 0;
    std::uint16_t NumberOfHMetrics = 0;
};

inline std::vector<std::uint8_t> WriteHhea(const THhea& hhea) {
    TByteWriter out;
    out.U32(0x00010000);
    out.I16(hhea.Ascender);
    out.I16(hhea.Descender);
    out.I16(hhea.LineGap);
    out.U16(hhea.AdvanceWidthMax);
    out.I16(hhea.MinLeftSideBearing);
    out.I16(hhea.MinRightSideBearing);
    out.I16(hhea.XMaxExtent);
    out.I16(1);  // caretSlopeRise: upright
    out.I16(0);  // caretSlopeRun
    out.I16(0);  // caretOffset
    for (int i = 0; i < 4; ++i) out.I16(0);
    out.I16(0);  // metricDataFormat
    out.U16(hhea.NumberOfHMetrics);
    return std::move(out.Bytes());
}

// ---- maxp: version 1.0 (32 bytes) for outlines, 0.5 (6 bytes) for bitmaps only

struct TMaxp {
    std::uint16_t NumGlyphs = 0;
    std::uint16_t MaxPoints = 0;
    std::uint16_t MaxContours = 0;
};

inline std::vector<std::uint8_t> WriteMaxp(const TMaxp& maxp, bool outlines) {
    TByteWriter out;
    out.U32(outlines ? 0x00010000 : 0x00005000);
    out.U16(maxp.NumGlyphs);
    if (!outlines) return std::move(out.Bytes());
    out.U16(maxp.MaxPoints);
    out.U16(maxp.MaxContours);
    out.U16(0);                              // maxCompositePoints
    out.U16(0);                              // maxCompositeContours
    out.U16(2);                              // maxZones: the twilight zone is not used, but 2 is the usual value
    for (int i = 0; i < 8; ++i) out.U16(0);  // twilight points .. component depth: no instructions
    return std::move(out.Bytes());
}

// ---- glyf: one simple glyph

inline constexpr std::uint8_t kOnCurve = 0x01;
inline constexpr std::uint8_t kXShort = 0x02;
inline constexpr std::uint8_t kYShort = 0x04;
inline constexpr std::uint8_t kRepeat = 0x08;
inline constexpr std::uint8_t kXSameOrPositive = 0x10;
inline constexpr std::uint8_t kYSameOrPositive = 0x20;
// A point's index is 16 bits, the contour count a signed 16-bit number.
inline constexpr std::size_t kMaxGlyphPoints = 0xFFFF;
inline constexpr std::size_t kMaxGlyphContours = 0x7FFF;

struct TGlyphPoint {
    int X = 0;
    int Y = 0;
};

// A simple glyph of on-curve points in font units; `contourEnds` holds each contour's last
// point. Empty contours make an empty glyph (nothing). Limits are the caller's to check.
inline void WriteSimpleGlyph(TByteWriter& out, std::span<const TGlyphPoint> points,
                             std::span<const std::uint32_t> contourEnds) {
    if (points.empty()) return;
    int xMin = points[0].X, xMax = xMin, yMin = points[0].Y, yMax = yMin;
    for (const TGlyphPoint& point : points) {
        xMin = std::min(xMin, point.X), xMax = std::max(xMax, point.X);
        yMin = std::min(yMin, point.Y), yMax = std::max(yMax, point.Y);
    }
    out.I16(static_cast<int>(contourEnds.size()));
    out.I16(xMin);
    out.I16(yMin);
    out.I16(xMax);
    out.I16(yMax);
    for (std::uint32_t end : contourEnds) out.U16(end);
    out.U16(0);  // no instructions
    // Flags, with a repeat count for runs of the same flag; then the x and the y deltas,
    // each as a byte and a sign bit when it fits in one, as nothing when it is 0.
    auto flagOf = [](int dx, int dy) {
        std::uint8_t flag = kOnCurve;
        if (dx == 0)
            flag |= kXSameOrPositive;
        else if (dx >= -255 && dx <= 255)
            flag |= kXShort | (dx > 0 ? kXSameOrPositive : 0);
        if (dy == 0)
            flag |= kYSameOrPositive;
        else if (dy >= -255 && dy <= 255)
            flag |= kYShort | (dy > 0 ? kYSameOrPositive : 0);
        return flag;
    };
    std::vector<std::uint8_t> flags(points.size());
    int x = 0, y = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        flags[i] = flagOf(points[i].X - x, points[i].Y - y);
        x = points[i].X, y = points[i].Y;
    }
    for (std::size_t i = 0; i < flags.size();) {
        std::size_t run = 1;
        while (i + run < flags.size() && flags[i + run] == flags[i] && run < 256) ++run;
        if (run > 1) {
            out.U8(flags[i] | kRepeat);
            out.U8(static_cast<std::uint32_t>(run - 1));
        } else {
            out.U8(flags[i]);
        }
        i += run;
    }
    auto writeDeltas = [&](auto coordinate, std::uint8_t shortBit, std::uint8_t sameBit) {
        int previous = 0;
        for (std::size_t i = 0; i < points.size(); ++i) {
            const int delta = coordinate(points[i]) - previous;
            previous = coordinate(points[i]);
            if (flags[i] & shortBit)
                out.U8(static_cast<std::uint32_t>(delta < 0 ? -delta : delta));
            else if (!(flags[i] & sameBit))
                out.I16(delta);
        }
    };
    writeDeltas([](const TGlyphPoint& p) { return p.X; }, kXShort, kXSameOrPositive);
    writeDeltas([](const TGlyphPoint& p) { return p.Y; }, kYShort, kYSameOrPositive);
}

// ---- OS/2, version 4 (96 bytes)

struct TOs2 {
    int XAvgCharWidth = 0;
    std::uint16_t UnitsPerEm = 0;  // for the sub- and superscript figures
    std::array<std::uint32_t, 4> UnicodeRange{};
    std::uint16_t FirstCharIndex = 0, LastCharIndex = 0;
    int TypoAscender = 0, TypoDescender = 0, TypoLineGap = 0;
    std::uint16_t WinAscent = 0, WinDescent = 0;
    std::array<std::uint32_t, 2> CodePageRange{};
    int XHeight = 0, CapHeight = 0;
    int StrikeoutSize = 0, StrikeoutPosition = 0;
};
// Regular (bit 6), and the typo metrics are the line's (bit 7).
inline constexpr std::uint16_t kFsSelection = 0x0040 | 0x0080;

inline std::vector<std::uint8_t> WriteOs2(const TOs2& os2) {
    TByteWriter out;
    const int em = os2.UnitsPerEm;
    out.U16(4);  // version
    out.I16(os2.XAvgCharWidth);
    out.U16(400);           // usWeightClass: regular
    out.U16(5);             // usWidthClass: medium
    out.U16(0);             // fsType: installable
    out.I16(em * 13 / 20);  // ySubscriptXSize
    out.I16(em * 7 / 10);   // ySubscriptYSize
    out.I16(0);             // ySubscriptXOffset
    out.I16(em * 7 / 50);   // ySubscriptYOffset
    out.I16(em * 13 / 20);  // ySuperscriptXSize
    out.I16(em * 7 / 10);   // ySuperscriptYSize
    out.I16(0);             // ySuperscriptXOffset
    out.I16(em * 12 / 25);  // ySuperscriptYOffset
    out.I16(os2.StrikeoutSize);
    out.I16(os2.StrikeoutPosition);
    out.I16(0);                              // sFamilyClass
    for (int i = 0; i < 10; ++i) out.U8(0);  // panose: any
    for (std::uint32_t range : os2.UnicodeRange) out.U32(range);
    out.Tag("NONE");  // achVendID: no registered vendor
    out.U16(kFsSelection);
    out.U16(os2.FirstCharIndex);
    out.U16(os2.LastCharIndex);
    out.I16(os2.TypoAscender);
    out.I16(os2.TypoDescender);
    out.I16(os2.TypoLineGap);
    out.U16(os2.WinAscent);
    out.U16(os2.WinDescent);
    for (std::uint32_t range : os2.CodePageRange) out.U32(range);
    out.I16(os2.XHeight);
    out.I16(os2.CapHeight);
    out.U16(0);   // usDefaultChar: .notdef
    out.U16(32);  // usBreakChar: space
    out.U16(1);   // usMaxContext: no features, single glyphs
    return std::move(out.Bytes());
}

// ---- post, version 2.0

// The first index of a name of the font's own; lower ones are the standard Macintosh names,
// of which only 0, ".notdef", is used.
inline constexpr std::uint16_t kFirstOwnName = 258;

struct TPost {
    int UnderlinePosition = 0, UnderlineThickness = 0;
    bool FixedPitch = false;
};

// glyphNames[0] is .notdef; the others are written as names of their own.
inline std::vector<std::uint8_t> WritePost(const TPost& post, std::span<const std::string_view> glyphNames) {
    TByteWriter out;
    out.U32(0x00020000);
    out.U32(0);  // italicAngle
    out.I16(post.UnderlinePosition);
    out.I16(post.UnderlineThickness);
    out.U32(post.FixedPitch ? 1 : 0);
    for (int i = 0; i < 4; ++i) out.U32(0);  // Type 42 and Type 1 memory hints: unknown
    out.U16(static_cast<std::uint32_t>(glyphNames.size()));
    for (std::size_t glyph = 0; glyph < glyphNames.size(); ++glyph) {
        out.U16(glyph == 0 ? 0 : static_cast<std::uint32_t>(kFirstOwnName + glyph - 1));
    }
    for (std::size_t glyph = 1; glyph < glyphNames.size(); ++glyph) {
        out.U8(static_cast<std::uint32_t>(glyphNames[glyph].size()));
        for (char c : glyphNames[glyph]) out.U8(static_cast<unsigned char>(c));
    }
    return std::move(out.Bytes());
}

// ---- gasp, version 1: one range for every size

inline std::vector<std::uint8_t> WriteGasp(std::uint16_t behaviour) {
    TByteWriter out;
    out.U16(1);       // version
    out.U16(1);       // numRanges
    out.U16(0xFFFF);  // rangeMaxPPEM: all sizes
    out.U16(behaviour);
    return std::move(out.Bytes());
}

// ---- name, format 0: Windows platform, Unicode BMP, US English

inline constexpr std::uint16_t kPlatformWindows = 3;
inline constexpr std::uint16_t kEncodingUnicodeBmp = 1;
inline constexpr std::uint16_t kLanguageEnglishUs = 0x0409;

struct TNameRecord {
    std::uint16_t NameId = 0;
    std::u16string Text;
};

// Records sorted by name ID.
inline std::vector<std::uint8_t> WriteName(std::span<const TNameRecord> records) {
    TByteWriter out;
    constexpr std::size_t kRecordSize = 12;
    out.U16(0);  // format
    out.U16(static_cast<std::uint32_t>(records.size()));
    out.U16(static_cast<std::uint32_t>(6 + records.size() * kRecordSize));  // storageOffset
    std::size_t offset = 0;
    for (const TNameRecord& record : records) {
        out.U16(kPlatformWindows);
        out.U16(kEncodingUnicodeBmp);
        out.U16(kLanguageEnglishUs);
        out.U16(record.NameId);
        out.U16(static_cast<std::uint32_t>(record.Text.size() * 2));
        out.U16(static_cast<std::uint32_t>(offset));
        offset += record.Text.size() * 2;
    }
    for (const TNameRecord& record : records) {
        for (char16_t unit : record.Text) out.U16(unit);
    }
    return std::move(out.Bytes());
}

// ---- cmap: format 4 for the BMP, under Unicode (0, 3) and Windows (3, 1)

struct TCharMapping {
    char32_t Char = 0;  // at most U+FFFF
    std::uint16_t Glyph = 0;
};

// `mappings` sorted by character. Runs of consecutive characters on consecutive glyphs
// are one segment each, with the glyph as a delta.
inline std::vector<std::uint8_t> WriteCmap(std::span<const TCharMapping> mappings) {
    struct TSegment {
        std::uint16_t Start, End, Delta;
    };
    std::vector<TSegment> segments;
    for (const TCharMapping& mapping : mappings) {
        const auto ch = static_cast<std::uint16_t>(mapping.Char);
        const auto delta = static_cast<std::uint16_t>(mapping.Glyph - ch);
        if (!segments.empty() && segments.back().End + 1 == ch && segments.back().Delta == delta) {
            segments.back().End = ch;
        } else {
            segments.push_back({ch, ch, delta});
        }
    }
    segments.push_back({0xFFFF, 0xFFFF, 1});  // the closing segment, mapping to glyph 0
    const std::size_t count = segments.size();
    std::size_t power = 1, log = 0;
    while (power * 2 <= count) power *= 2, ++log;

    TByteWriter out;
    out.U16(0);  // version
    out.U16(2);  // numTables
    constexpr std::uint32_t kSubtableAt = 4 + 2 * 8;
    out.U16(0), out.U16(3), out.U32(kSubtableAt);  // Unicode BMP
    out.U16(3), out.U16(1), out.U32(kSubtableAt);  // Windows Unicode BMP
    out.U16(4);                                    // format
    out.U16(static_cast<std::uint32_t>(16 + count * 8));
    out.U16(0);  // language
    out.U16(static_cast<std::uint32_t>(count * 2));
    out.U16(static_cast<std::uint32_t>(power * 2));
    out.U16(static_cast<std::uint32_t>(log));
    out.U16(static_cast<std::uint32_t>((count - power) * 2));
    for (const TSegment& segment : segments) out.U16(segment.End);
    out.U16(0);  // reservedPad
    for (const TSegment& segment : segments) out.U16(segment.Start);
    for (const TSegment& segment : segments) out.U16(segment.Delta);
    for (std::size_t i = 0; i < count; ++i) out.U16(0);  // idRangeOffset: the deltas say it all
    return std::move(out.Bytes());
}

// ---- COLR version 0 and CPAL version 0

struct TColorLayer {
    std::uint16_t Glyph = 0;
    std::uint16_t PaletteIndex = 0;
};
struct TColorGlyph {
    std::uint16_t Glyph = 0;  // the base glyph; the records are sorted by it
    std::uint16_t FirstLayer = 0;
    std::uint16_t LayerCount = 0;
};

inline std::vector<std::uint8_t> WriteColr(std::span<const TColorGlyph> bases, std::span<const TColorLayer> layers) {
    TByteWriter out;
    constexpr std::uint32_t kHeaderSize = 14;
    out.U16(0);  // version
    out.U16(static_cast<std::uint32_t>(bases.size()));
    out.U32(kHeaderSize);
    out.U32(static_cast<std::uint32_t>(kHeaderSize + bases.size() * 6));
    out.U16(static_cast<std::uint32_t>(layers.size()));
    for (const TColorGlyph& base : bases) out.U16(base.Glyph), out.U16(base.FirstLayer), out.U16(base.LayerCount);
    for (const TColorLayer& layer : layers) out.U16(layer.Glyph), out.U16(layer.PaletteIndex);
    return std::move(out.Bytes());
}

struct TCpalColor {
    std::uint8_t Red = 0, Green = 0, Blue = 0;
};

// One palette, every colour opaque.
inline std::vector<std::uint8_t> WriteCpal(std::span<const TCpalColor> colors) {
    TByteWriter out;
    constexpr std::uint32_t kHeaderSize = 14;            // with the one colorRecordIndices entry
    out.U16(0);                                          // version
    out.U16(static_cast<std::uint32_t>(colors.size()));  // numPaletteEntries
    out.U16(1);                                          // numPalettes
    out.U16(static_cast<std::uint32_t>(colors.size()));  // numColorRecords
    out.U32(kHeaderSize);
    out.U16(0);  // the palette's first record
    for (const TCpalColor& color : colors) out.U8(color.Blue), out.U8(color.Green), out.U8(color.Red), out.U8(255);
    return std::move(out.Bytes());
}

// ---- EBLC and EBDT, version 2.0: one strike, one index subtable of format 1 (32-bit
// offsets) over image format 7 (big metrics, bit-aligned rows)

inline constexpr std::uint32_t kBitmapTablesVersion = 0x00020000;
inline constexpr std::size_t kBitmapSizeRecordSize = 48;
inline constexpr std::size_t kIndexSubtableArrayEntrySize = 8;
inline constexpr std::uint16_t kIndexFormat = 1;
inline constexpr std::uint16_t kImageFormat = 7;

struct TBigGlyphMetrics {
    std::uint8_t Height = 0, Width = 0;
    std::int8_t BearingX = 0, BearingY = 0;
    std::uint8_t Advance = 0;
};

// An image of format 7: big metrics (the vertical ones zero) and the rows of `Width`
// pixels of the strike's bit depth each, one after the other with no padding between them.
inline void WriteBitmapImage(TByteWriter& out, const TBigGlyphMetrics& metrics, std::span<const std::uint8_t> bits) {
    out.U8(metrics.Height);
    out.U8(metrics.Width);
    out.I8(metrics.BearingX);
    out.I8(metrics.BearingY);
    out.U8(metrics.Advance);
    out.I8(0), out.I8(0), out.U8(0);  // vertical bearings and advance
    out.Append(bits);
}

struct TLineMetrics {
    int Ascender = 0, Descender = 0;
    int WidthMax = 0;
    int MinOriginSb = 0, MinAdvanceSb = 0, MaxBeforeBl = 0, MinAfterBl = 0;
};

inline void WriteLineMetrics(TByteWriter& out, const TLineMetrics& line) {
    out.I8(line.Ascender);
    out.I8(line.Descender);
    out.U8(static_cast<std::uint32_t>(line.WidthMax));
    out.I8(1);  // caretSlopeNumerator: upright
    out.I8(0);  // caretSlopeDenominator
    out.I8(0);  // caretOffset
    out.I8(line.MinOriginSb);
    out.I8(line.MinAdvanceSb);
    out.I8(line.MaxBeforeBl);
    out.I8(line.MinAfterBl);
    out.I8(0), out.I8(0);  // padding
}

// EBLC for glyphs firstGlyph..lastGlyph, whose images start at imageOffsets[i] in EBDT
// and end where the next starts (lastGlyph - firstGlyph + 2 offsets; equal ones: no image).
inline std::vector<std::uint8_t> WriteEblc(const TLineMetrics& line, std::uint16_t ppem, std::uint8_t bitDepth,
                                           std::uint16_t firstGlyph, std::uint16_t lastGlyph,
                                           std::span<const std::uint32_t> imageOffsets) {
    TByteWriter out;
    const std::uint32_t arrayAt = 8 + kBitmapSizeRecordSize;
    const std::uint32_t subtableSize = 8 + static_cast<std::uint32_t>(imageOffsets.size()) * 4;
    const std::uint32_t imageDataAt = imageOffsets.empty() ? 4 : imageOffsets[0];
    out.U32(kBitmapTablesVersion);
    out.U32(1);  // numSizes
    out.U32(arrayAt);
    out.U32(static_cast<std::uint32_t>(kIndexSubtableArrayEntrySize) + subtableSize);  // indexTablesSize
    out.U32(1);                                                                        // numberOfIndexSubTables
    out.U32(0);                                                                        // colorRef
    WriteLineMetrics(out, line);                                                       // hori
    WriteLineMetrics(out, line);                                                       // vert
    out.U16(firstGlyph);
    out.U16(lastGlyph);
    out.U8(ppem), out.U8(ppem);
    out.U8(bitDepth);  // 1, or 8 for grey levels
    out.I8(1);         // flags: horizontal metrics
    out.U16(firstGlyph);
    out.U16(lastGlyph);
    out.U32(static_cast<std::uint32_t>(kIndexSubtableArrayEntrySize));  // from the array to the subtable
    out.U16(kIndexFormat);
    out.U16(kImageFormat);
    out.U32(imageDataAt);
    for (std::uint32_t offset : imageOffsets) out.U32(offset - imageDataAt);
    return std::move(out.Bytes());
}

}  // namespace bmf::opentype
