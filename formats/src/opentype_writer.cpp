/*
 * Turns a bitmap font into the bytes of an OpenType font, either as TrueType outlines with
 * optional colour layers and an optional bitmap strike, or as a bitmap strike without outlines.
 * Both writers start with Plan, which picks the glyphs, measures their ink and fixes the scale;
 * the later steps read that plan and the font. Planned glyph i becomes glyph ID i + 1 in the
 * metrics, names, character map, outlines and strike, so these must keep the plan's order. Tables
 * gather in a list that Finish sorts and assembles, while a failure at any step leaves through
 * Refusal with a reason.
 */
#include "bmf/opentype_writer.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "bmf/code_page.h"
#include "bmf/font_guides.h"
#include "bmf/utf8.h"
#include "opentype_layout.h"
#include "pixel_outline.h"
#include "text_scan.h"

namespace bmf {
namespace {

using namespace opentype;

// The longest family name written: short enough for every menu and for the PostScript name.
constexpr std::size_t kMaxFamilyLength = 63;
// gasp's behaviour for every size: neither grid-fitting nor grey smoothing, so that the
// pixel squares are filled as they are.
constexpr std::uint16_t kGaspBehaviour = 0;

// A glyph of the font as it is written: its code's character, its ink and its advance, in
// font pixels with y up from the baseline.
struct TPlannedGlyph {
    int Code = 0;
    char32_t Char = 0;
    // Points into the font given to Plan, so that font must stay alive and unchanged while the
    // plan is in use.
    const TBmfGlyph* Glyph = nullptr;
    bool HasInk = false;
    int Left = 0, Right = 0, Bottom = 0, Top = 0;  // the ink's box; edges, not pixels
    int InkLeftColumn = 0, InkTopRow = 0;          // where that box starts in the glyph's own
    int Advance = 0;                               // never negative
    std::vector<std::uint8_t> Indices;             // the non-zero indices it draws with, ascending
};

// What Plan decides before a table is written. When Error is set the scale is not usable:
// UnitsPerPixel is still 0, and PixelSize too if the font had no ink.
struct TPlan {
    std::vector<TPlannedGlyph> Glyphs;  // glyph i + 1; glyph 0 is .notdef
    int PixelSize = 0;
    // A power of two, the factor from font pixels to font units. Whole-pixel coordinates therefore
    // stay whole numbers after scaling.
    int UnitsPerPixel = 0;
    int Baseline = 0;
    bool Colour = false;
    int Left = 0, Right = 0, Bottom = 0, Top = 0;  // the union of the ink boxes
    int LineTop = 0, LineBottom = 0;               // of the glyph boxes, and the ink's: what a line holds
    std::vector<std::string> Warnings;
    std::optional<std::string> Error;
    // Set when the font has no ink at all; a failure that depends on the chosen em or output
    // format leaves it false.
    bool ErrorOfInput = false;
};

std::string CodeList(const std::vector<int>& codes) {
    std::string text;
    for (std::size_t i = 0; i < codes.size(); ++i) text += (i == 0 ? "" : ", ") + std::to_string(codes[i]);
    return text;
}

std::string HexCode(int code) {
    std::string text = "0x";
    text::AppendHexByte(text, static_cast<std::uint8_t>(code), text::kUpperHexDigits);
    return text;
}

// One pass over the codes measures the ink, drops codes that cannot be written and widens the
// font's boxes; the em and the scale follow from those totals. Warnings are added before the error
// checks, so a refused font still reports them.
TPlan Plan(const TBmfFont& font, const TOpenTypeOptions& options) {
    TPlan plan;
    std::vector<int> negative;
    std::vector<std::string> noCharacter;
    int boxTop = 0, boxBottom = 0;
    bool anyBox = false;
    bool anyInk = false;
    std::array<bool, kPaletteSize> used{};
    plan.Baseline = options.Baseline ? *options.Baseline : DefaultBaseline(font);
    for (int code = 0; code < kCodeCount; ++code) {
        const TBmfGlyph& glyph = font.Glyphs[code];
        TPlannedGlyph planned;
        planned.Code = code;
        planned.Glyph = &glyph;
        // The box starts inside out. A glyph without a non-zero pixel leaves inkRight at -1, which
        // is what HasInk tests.
        int inkLeft = glyph.Width, inkRight = -1, inkTop = glyph.Height, inkBottom = -1;
        std::array<bool, kPaletteSize> indices{};
        for (int y = 0; y < glyph.Height; ++y) {
            const std::uint8_t* row = glyph.Pixels.data() + static_cast<std::size_t>(y) * glyph.Width;
            int first = 0, last = glyph.Width - 1;
            while (first < glyph.Width && row[first] == 0) ++first;
            // A blank row must be skipped here: the backward scan below has no bound of its own
            // and relies on a non-zero pixel in the row.
            if (first == glyph.Width) continue;
            while (row[last] == 0) --last;
            for (int x = first; x <= last; ++x) indices[row[x]] = true;
            inkLeft = std::min(inkLeft, first), inkRight = std::max(inkRight, last);
            inkTop = std::min(inkTop, y), inkBottom = y;
        }
        // Gaps between the first and last ink pixel of a row have marked index 0 too; it is
        // background, not a colour to draw.
        indices[0] = false;
        planned.HasInk = inkRight >= 0;
        // No ink and no advance of its own means the code is unused. ExtraAdvance is not counted
        // here, or a font with extra spacing would gain a glyph for each empty code.
        if (!planned.HasInk && glyph.Advance == 0) continue;
        const char32_t ch = DecodeCodePageByte(static_cast<std::uint8_t>(code));
        // A result among the control characters 0x80 to 0x9F means that the code page assigns
        // nothing to this byte. Leaving before the unions below keeps such a glyph out of the
        // font's boxes, its colours and its scale.
        if (ch >= 0x80 && ch <= 0x9F) {
            noCharacter.push_back(HexCode(code));
            continue;
        }
        planned.Char = ch;
        // Added as int, so the sum cannot wrap at the width of the stored fields.
        const int advance = int{glyph.Advance} + font.ExtraAdvance;
        if (advance < 0) negative.push_back(code);
        planned.Advance = std::max(0, advance);
        if (planned.HasInk) {
            planned.InkLeftColumn = inkLeft;
            planned.InkTopRow = inkTop;
            planned.Left = glyph.OffsetX + inkLeft;
            // The + 1 turns the last ink column into the edge to its right, so Right - Left is the
            // width in pixels.
            planned.Right = glyph.OffsetX + inkRight + 1;
            // Rows count down from the top and font coordinates count up from the baseline. With
            // Baseline 12, OffsetY 2 and ink in rows 1 to 9, Top is 12 - 2 - 1 = 9 and Bottom is
            // 12 - 2 - 9 - 1 = 0, a box nine pixels high.
            planned.Top = plan.Baseline - glyph.OffsetY - inkTop;
            planned.Bottom = plan.Baseline - glyph.OffsetY - inkBottom - 1;
            for (int index = 1; index < kPaletteSize; ++index) {
                if (!indices[index]) continue;
                planned.Indices.push_back(static_cast<std::uint8_t>(index));
                used[index] = true;
            }
            // The first inked glyph sets the union instead of joining it; otherwise the initial
            // zeros would stretch the box to the origin.
            const bool first = !anyInk;
            anyInk = true;
            plan.Left = first ? planned.Left : std::min(plan.Left, planned.Left);
            plan.Right = first ? planned.Right : std::max(plan.Right, planned.Right);
            plan.Top = first ? planned.Top : std::max(plan.Top, planned.Top);
            plan.Bottom = first ? planned.Bottom : std::min(plan.Bottom, planned.Bottom);
        }
        // Blank glyphs with a box, such as a space in a font of cells, count here as well. These
        // rows are measured downwards, before the baseline is applied.
        if (glyph.Width > 0 && glyph.Height > 0) {
            boxTop = anyBox ? std::min(boxTop, int{glyph.OffsetY}) : glyph.OffsetY;
            boxBottom = anyBox ? std::max(boxBottom, glyph.OffsetY + glyph.Height) : glyph.OffsetY + glyph.Height;
            anyBox = true;
        }
        plan.Glyphs.push_back(std::move(planned));
    }
    if (!noCharacter.empty()) {
        std::string list;
        for (std::size_t i = 0; i < noCharacter.size(); ++i) list += (i == 0 ? "" : ", ") + noCharacter[i];
        plan.Warnings.push_back(std::to_string(noCharacter.size()) +
                                (noCharacter.size() == 1 ? " code has" : " codes have") +
                                " no character in Windows-1252 and " + (noCharacter.size() == 1 ? "is" : "are") +
                                " left out (" + list + ")");
    }
    if (!negative.empty()) {
        plan.Warnings.push_back((negative.size() == 1 ? "glyph " : "glyphs ") + CodeList(negative) +
                                (negative.size() == 1 ? " has" : " have") +
                                " a negative advance (Advance + ExtraAdvance); written as 0");
    }
    if (!anyInk) {
        plan.Error = "has no pixels to draw; an outline font needs at least one";
        plan.ErrorOfInput = true;
        return plan;
    }
    // Without an option the em is the height from the highest box top to the lowest box bottom:
    // boxes from row 0 to row 16 give an em of 16 pixels.
    plan.PixelSize = options.PixelSize ? *options.PixelSize : std::max(1, boxBottom - boxTop);
    // The line holds every glyph's box, so a font of cells keeps its cell's line height.
    plan.LineTop = std::max(plan.Top, plan.Baseline - boxTop);
    plan.LineBottom = std::min(plan.Bottom, plan.Baseline - boxBottom);
    // U: the largest power of two with P x U within the em's 2048 units and every
    // coordinate and metric within 16 bits.
    int extent = std::max({std::abs(plan.Left), std::abs(plan.Right), std::abs(plan.LineTop), std::abs(plan.LineBottom),
                           plan.LineTop - plan.LineBottom});
    for (const TPlannedGlyph& glyph : plan.Glyphs) extent = std::max(extent, glyph.Advance);
    // With 16 pixels and an extent of 20, units doubles to 128, since 16 x 128 = 2048 and 256
    // would pass the em limit. With an extent of 300 it stops at 64, because 300 x 128 = 38400 no
    // longer fits in 16 signed bits.
    int units = 1;
    while (plan.PixelSize * units * 2 <= kMaxOpenTypePixelSize && extent * units * 2 <= 0x7FFF) units *= 2;
    // The loop tests just the doubled value, so a scale of 1 may itself be too large and is
    // checked here. The last test keeps the em at 16 units or more, the least OpenType allows: 8
    // pixels with an extent of 20000 stay at 8 units and are refused.
    if (plan.PixelSize * units > kMaxOpenTypePixelSize || extent * units > 0x7FFF || plan.PixelSize * units < 16) {
        plan.Error = "an em of " + std::to_string(plan.PixelSize) +
                     " pixels cannot hold this font's glyphs in OpenType's 16-bit coordinates (" +
                     "--pixel-size sets the em)";
        return plan;
    }
    plan.UnitsPerPixel = units;
    std::size_t colourCount = static_cast<std::size_t>(std::count(used.begin() + 1, used.end(), true));
    // Auto counts distinct indices over the whole font, so two glyphs of one colour each are
    // enough for colour when those colours differ. Index 0 is left out of the count.
    plan.Colour = options.Colr == TColrMode::Always || (options.Colr == TColrMode::Auto && colourCount > 1);
    return plan;
}

// ---- Names

std::uint64_t FontHash(const TBmfFont& font, const TPlan& plan) {
    std::uint64_t hash = 0xCBF29CE484222325ull;  // FNV-1a, and words of pixels mixed in alike
    // Mixes in a value as four bytes, lowest first, whatever its size, so a single pixel also
    // takes four steps.
    auto add = [&](std::uint32_t value) {
        for (int shift = 0; shift < 32; shift += 8) {
            hash ^= (value >> shift) & 0xFF;
            hash *= 0x100000001B3ull;
        }
    };
    for (const TBmfGlyph& glyph : font.Glyphs) {
        add(glyph.Width), add(glyph.Height), add(static_cast<std::uint8_t>(glyph.OffsetX));
        add(static_cast<std::uint8_t>(glyph.OffsetY)), add(static_cast<std::uint8_t>(glyph.Advance));
        // The pixels eight at a time: the largest font has 16 million of them.
        const std::uint8_t* pixels = glyph.Pixels.data();
        const std::size_t count = glyph.Pixels.size();
        std::size_t at = 0;
        for (; at + 8 <= count; at += 8) {
            std::uint64_t word = 0;
            std::memcpy(&word, pixels + at, 8);
            hash = (hash ^ word) * 0x100000001B3ull;
            // Multiplication carries changes upwards only, so a difference in a word's high bytes
            // would not reach the low bits of the hash. The shift folds it down.
            hash ^= hash >> 29;
        }
        // The last pixels, fewer than eight, go in one by one.
        for (; at < count; ++at) add(pixels[at]);
    }
    for (const TPaletteEntry& entry : font.Palette) add(entry.Red | (entry.Green << 8) | (entry.Blue << 16));
    for (char c : font.InfoText) add(static_cast<unsigned char>(c));
    add(static_cast<std::uint8_t>(font.ExtraAdvance));
    // The em, the baseline and colour come from the options and change the output, so the same
    // font converted with other settings gets another unique ID.
    add(static_cast<std::uint32_t>(plan.PixelSize)), add(static_cast<std::uint32_t>(plan.Baseline));
    add(plan.Colour);
    return hash;
}

bool IsPrintable(char32_t ch) { return ch >= 0x20 && ch != 0x7F && !(ch >= 0x80 && ch <= 0x9F); }

// Strips spaces alone, which is enough for FamilyName: its clean step has turned the other
// unprintable characters into spaces by then.
std::u32string Trimmed(std::u32string text) {
    while (!text.empty() && text.back() == U' ') text.pop_back();
    while (!text.empty() && text.front() == U' ') text.erase(text.begin());
    return text;
}

// The family: the given name, or the info text's first words (up to the end of its first
// line or sentence), or the file's name; printable, at most kMaxFamilyLength characters,
// cut at a space when there is one.
std::u32string FamilyName(const TBmfFont& font, const TOpenTypeOptions& options) {
    // An empty `stops` also changes how control characters are treated: they become spaces and the
    // text goes on. With stops, a control character after the first output ends the name, so an
    // info text of "Small Font", a line break and "by hand" gives "Small Font".
    auto clean = [](std::u32string_view text, std::u32string_view stops) {
        std::u32string out;
        for (char32_t ch : text) {
            if (!IsPrintable(ch) && !out.empty() && !stops.empty()) break;
            if (stops.find(ch) != std::u32string_view::npos) break;
            out += IsPrintable(ch) ? ch : U' ';
        }
        out = Trimmed(std::move(out));
        if (out.size() > kMaxFamilyLength) {
            // Looks for the last space at index 63 or before. A space at index 60 keeps the 60
            // characters before it; with no space the name is cut hard at 63.
            const std::size_t space = out.rfind(U' ', kMaxFamilyLength);
            out = Trimmed(out.substr(0, space == std::u32string::npos || space == 0 ? kMaxFamilyLength : space));
        }
        return out;
    };
    if (!options.Family.empty()) {
        // The option's UTF-8, each character of the Basic Multilingual Plane as it is.
        std::u32string given;
        char32_t ch = 0;
        for (std::size_t at = 0, length = 0; at < options.Family.size(); at += length) {
            length = utf8::Next(options.Family, at, ch);
            // A length of 0 ends the loop, and the characters read so far are kept.
            if (length == 0) break;
            // Characters above 0xFFFF become spaces because Utf16 later writes one 16-bit unit per
            // character.
            given += ch <= 0xFFFF ? ch : U' ';
        }
        std::u32string family = clean(given, U"");
        if (!family.empty()) return family;
    }
    // An info text that opens with one of these stops, such as "(c) ...", gives an empty result
    // and falls through to the file's name.
    std::u32string fromInfo = clean(DecodeText(font.InfoText), U".,;:(");
    if (!fromInfo.empty()) return fromInfo;
    std::u32string stem;
    for (char c : options.FileStem) stem += text::IsPrintableAscii(static_cast<unsigned char>(c)) ? c : ' ';
    std::u32string fromFile = clean(stem, U"");
    // The last resort, so the name records that use the family are not empty.
    return fromFile.empty() ? U"BMF" : fromFile;
}

// The PostScript name: the family's printable ASCII without spaces and the characters
// PostScript reserves.
std::u16string PostScriptName(std::u32string_view family) {
    // "Small Font (8)" becomes "SmallFont8". A family without one usable ASCII character falls
    // back to the fixed name.
    std::u16string name;
    for (char32_t ch : family) {
        if (ch > 0x20 && ch < 0x7F && std::u32string_view(U"[](){}<>/%").find(ch) == std::u32string_view::npos) {
            name += static_cast<char16_t>(ch);
        }
    }
    return name.empty() ? u"BMF" : name;
}

// Makes no surrogate pairs, so callers must pass characters up to 0xFFFF. FamilyName ensures this
// for a name given as an option.
std::u16string Utf16(std::u32string_view text) {
    std::u16string out;
    for (char32_t ch : text) out += static_cast<char16_t>(ch);  // the code page's characters are all in the BMP
    return out;
}

// Widens byte by byte, which is right for ASCII alone; the one caller here passes hexadecimal
// digits.
std::u16string Utf16(std::string_view ascii) { return {ascii.begin(), ascii.end()}; }

std::vector<std::uint8_t> NameTable(const TBmfFont& font, const TPlan& plan, const TOpenTypeOptions& options) {
    const std::u32string family = FamilyName(font, options);
    std::string hash;
    const std::uint64_t value = FontHash(font, plan);
    // Sixteen digits, from the top four bits down to the lowest.
    for (int shift = 60; shift >= 0; shift -= 4) hash += text::kUpperHexDigits[(value >> shift) & 0xF];
    std::u16string info = Utf16(DecodeText(font.InfoText));
    std::vector<TNameRecord> records;
    if (!info.empty()) records.push_back({0, info});  // copyright
    records.push_back({1, Utf16(family)});
    records.push_back({2, u"Regular"});
    // The hash tells apart fonts that share a family name, which happens easily when names come
    // from similar info texts.
    records.push_back({3, Utf16(family) + u";" + Utf16(hash)});  // unique ID
    records.push_back({4, Utf16(family)});                       // full name
    records.push_back({5, u"Version 1.000"});
    records.push_back({6, PostScriptName(family)});
    if (!info.empty()) records.push_back({10, info});  // description
    return WriteName(records);
}

// Four hexadecimal digits, as in the "uni" convention for glyph names: 'A' gives "uni0041" and the
// euro sign "uni20AC". The characters Plan takes from the code page fit in four digits.
std::string GlyphName(char32_t ch) {
    std::string name = "uni";
    for (int shift = 12; shift >= 0; shift -= 4) name += text::kUpperHexDigits[(ch >> shift) & 0xF];
    return name;
}

// ---- The tables every OpenType font of ours has

struct TGlyphMetric {
    int Advance = 0;  // in units
    int XMin = 0, XMax = 0;
    // False for a glyph without an outline or ink. Its advance still counts, but its XMin and XMax
    // are kept out of the bearings and extents.
    bool Drawn = false;
};

// OS/2's Unicode range bits for the characters of Windows-1252.
void AddUnicodeRange(std::array<std::uint32_t, 4>& ranges, char32_t ch) {
    struct TRange {
        char32_t First, Last;
        int Bit;
    };
    constexpr TRange kRanges[] = {{0x0000, 0x007F, 0},  {0x0080, 0x00FF, 1}, {0x0100, 0x017F, 2},
                                  {0x0180, 0x024F, 3},  {0x02B0, 0x02FF, 6}, {0x2000, 0x206F, 31},
                                  {0x20A0, 0x20CF, 33}, {0x2100, 0x214F, 37}};
    for (const TRange& range : kRanges) {
        // The four words form one field of 128 bits. The euro sign, U+20AC, has bit 33, which is
        // bit 1 of the second word. A character outside the listed ranges sets nothing.
        if (ch >= range.First && ch <= range.Last) ranges[range.Bit / 32] |= 1u << (range.Bit % 32);
    }
}

// Takes over the bytes. The tag is copied without a length check, so it must fit the tag's array.
// The order of calls is free, since Finish sorts the tables.
void AddTable(std::vector<TTable>& tables, std::string_view tag, std::vector<std::uint8_t> bytes) {
    TTable table;
    std::copy(tag.begin(), tag.end(), table.Tag.begin());
    table.Bytes = std::move(bytes);
    tables.push_back(std::move(table));
}

// head, hhea, hmtx, OS/2, cmap, post and name, for `metrics` (one per glyph, .notdef first)
// and `names` (the same).
void AddCommonTables(std::vector<TTable>& tables, const TBmfFont& font, const TPlan& plan,
                     const TOpenTypeOptions& options, std::span<const TGlyphMetric> metrics,
                     std::span<const std::string_view> names, bool outlines) {
    const int u = plan.UnitsPerPixel;
    // The clamps keep the ascender at or above the baseline and the descender at or below it, even
    // if the whole line lies on one side. The unsigned WinAscent and WinDescent further down
    // depend on that.
    const int ascender = std::max(0, plan.LineTop) * u;
    const int descender = std::min(0, plan.LineBottom) * u;

    THead head;
    head.Flags = kHeadFlags;
    head.UnitsPerEm = static_cast<std::uint16_t>(plan.PixelSize * u);
    // A Date of 0 means no date and is written as 0; another value is moved to the 1904 epoch that
    // head counts from.
    head.Created = head.Modified = options.Date == 0 ? 0 : options.Date + kSecondsFrom1904To1970;
    head.XMin = plan.Left * u, head.XMax = plan.Right * u;
    head.YMin = plan.Bottom * u, head.YMax = plan.Top * u;
    head.LowestRecPpem = static_cast<std::uint16_t>(plan.PixelSize);
    // 1 announces 32-bit loca offsets and must agree with WriteTrueType, which writes loca as
    // 32-bit values.
    head.IndexToLocFormat = outlines ? 1 : 0;
    AddTable(tables, "head", WriteHead(head));

    THhea hhea;
    hhea.Ascender = ascender, hhea.Descender = descender;
    // One full record for each glyph, so hmtx needs no tail of glyphs that share the last advance.
    hhea.NumberOfHMetrics = static_cast<std::uint16_t>(metrics.size());
    bool first = true;
    long advanceSum = 0;
    int advanceCount = 0;
    for (const TGlyphMetric& metric : metrics) {
        hhea.AdvanceWidthMax = static_cast<std::uint16_t>(std::max<int>(hhea.AdvanceWidthMax, metric.Advance));
        // Zero advances stay out of the average, so combining or empty glyphs do not pull it down.
        if (metric.Advance > 0) advanceSum += metric.Advance, ++advanceCount;
        if (!metric.Drawn) continue;
        // With 128 units per pixel, an advance of 8 pixels and ink ending at pixel 7 leave 1024 -
        // 896 = 128 units. Ink beyond the advance makes it negative.
        const int rightBearing = metric.Advance - metric.XMax;
        hhea.MinLeftSideBearing = first ? metric.XMin : std::min(hhea.MinLeftSideBearing, metric.XMin);
        hhea.MinRightSideBearing = first ? rightBearing : std::min(hhea.MinRightSideBearing, rightBearing);
        hhea.XMaxExtent = first ? metric.XMax : std::max(hhea.XMaxExtent, metric.XMax);
        first = false;
    }
    AddTable(tables, "hhea", WriteHhea(hhea));

    TByteWriter hmtx;
    for (const TGlyphMetric& metric : metrics) {
        hmtx.U16(static_cast<std::uint32_t>(metric.Advance));
        hmtx.I16(metric.Drawn ? metric.XMin : 0);
    }
    AddTable(tables, "hmtx", std::move(hmtx.Bytes()));

    std::vector<TCharMapping> mappings;
    TOs2 os2;
    os2.UnitsPerEm = head.UnitsPerEm;
    for (std::size_t i = 0; i < plan.Glyphs.size(); ++i) {
        const TPlannedGlyph& glyph = plan.Glyphs[i];
        mappings.push_back({glyph.Char, static_cast<std::uint16_t>(i + 1)});
        AddUnicodeRange(os2.UnicodeRange, glyph.Char);
        if (glyph.Code == 'x' && glyph.HasInk) os2.XHeight = glyph.Top * u;
        if (glyph.Code == 'H' && glyph.HasInk) os2.CapHeight = glyph.Top * u;
    }
    // Code order is not character order: code 0x80 is the euro sign, U+20AC, and comes before code
    // 0xA0, U+00A0. The first and last character below are read from the sorted list.
    std::sort(mappings.begin(), mappings.end(),
              [](const TCharMapping& a, const TCharMapping& b) { return a.Char < b.Char; });
    os2.XAvgCharWidth = advanceCount == 0 ? 0 : static_cast<int>(advanceSum / advanceCount);
    // The list cannot be empty here, because Plan refuses a font without an inked glyph and the
    // callers stop on that.
    os2.FirstCharIndex = static_cast<std::uint16_t>(mappings.front().Char);
    os2.LastCharIndex = static_cast<std::uint16_t>(mappings.back().Char);
    os2.TypoAscender = ascender, os2.TypoDescender = descender, os2.TypoLineGap = 0;
    os2.WinAscent = static_cast<std::uint16_t>(ascender);
    os2.WinDescent = static_cast<std::uint16_t>(-descender);
    os2.CodePageRange[0] = 1;  // Latin 1, the font's own code page
    os2.StrikeoutSize = u;
    // Dividing by u before halving keeps the line on the pixel grid: an x-height of 7 pixels gives
    // 3 pixels, not 3.5. Without an inked 'x' a third of the font's top is used, at least one
    // pixel.
    os2.StrikeoutPosition = (os2.XHeight > 0 ? os2.XHeight / u / 2 : std::max(1, plan.Top / 3)) * u;
    AddTable(tables, "OS/2", WriteOs2(os2));
    AddTable(tables, "cmap", WriteCmap(mappings));

    TPost post;
    post.UnderlinePosition = -u, post.UnderlineThickness = u;
    // Compares the planned glyphs alone. The empty .notdef has advance 0 and would otherwise make
    // a fixed-pitch font look proportional.
    post.FixedPitch = std::all_of(plan.Glyphs.begin(), plan.Glyphs.end(),
                                  [&](const TPlannedGlyph& g) { return g.Advance == plan.Glyphs[0].Advance; });
    AddTable(tables, "post", WritePost(post, names));
    AddTable(tables, "name", NameTable(font, plan, options));
}

TOpenTypeWrite Finish(const TPlan& plan, std::vector<TTable> tables) {
    // An OpenType table directory must be in ascending tag order, because readers may search it by
    // halving.
    std::sort(tables.begin(), tables.end(), [](const TTable& a, const TTable& b) { return a.Tag < b.Tag; });
    TOpenTypeWrite write;
    write.Bytes = AssembleFont(tables);
    write.Warnings = plan.Warnings;
    write.PixelSize = plan.PixelSize;
    write.UnitsPerPixel = plan.UnitsPerPixel;
    return write;
}

// Returns no font bytes, but passes on the warnings gathered before the failure.
TOpenTypeWrite Refusal(TPlan plan) {
    TOpenTypeWrite write;
    write.Error = std::move(plan.Error);
    write.ErrorOfInput = plan.ErrorOfInput;
    write.Warnings = std::move(plan.Warnings);
    return write;
}

// For failures found after Plan succeeded. ErrorOfInput is then still false, so these are not
// reported as faults of the input font.
TOpenTypeWrite Refusal(TPlan plan, std::string reason) {
    plan.Error = std::move(reason);
    return Refusal(std::move(plan));
}

// One glyph's outline in font units, or the refusal of a glyph TrueType cannot hold.
struct TUnitOutline {
    std::vector<TGlyphPoint> Points;
    std::vector<std::uint32_t> Ends;
};

std::optional<std::string> OutlineInUnits(const TPlan& plan, const TPlannedGlyph& planned, std::uint8_t index,
                                          TUnitOutline& out) {
    const TBmfGlyph& glyph = *planned.Glyph;
    const TPixelOutline traced = TracePixels(glyph, index);
    // Must come before the outline is used: the caller narrows both counts to 16 bits for maxp.
    if (traced.Points.size() > kMaxGlyphPoints || traced.ContourEnds.size() > kMaxGlyphContours) {
        return "glyph " + std::to_string(planned.Code) + " needs " + std::to_string(traced.Points.size()) +
               " points in " + std::to_string(traced.ContourEnds.size()) +
               " contours; a TrueType glyph holds at most 65535 points in 32767 contours";
    }
    const int u = plan.UnitsPerPixel;
    // The traced points count up from the bottom of the glyph's box. With Baseline 12, OffsetY 2
    // and Height 12 the bottom is at -2; at OffsetX 1 and 128 units per pixel, point (3, 4)
    // becomes (512, 256).
    const int boxBottom = plan.Baseline - glyph.OffsetY - glyph.Height;
    // The caller reuses one outline for its glyphs, so the points of the previous one must go
    // first.
    out.Points.clear();
    out.Points.reserve(traced.Points.size());
    for (const TOutlinePoint& point : traced.Points) {
        out.Points.push_back({(glyph.OffsetX + point.X) * u, (boxBottom + point.Y) * u});
    }
    out.Ends = traced.ContourEnds;
    return std::nullopt;
}

// The grey level of each palette index, when the colours the glyphs draw with are more than
// one and all shades of the brightest (each that colour times a factor, within rounding):
// a grey strike then keeps them. Nothing otherwise: the strike has ink and background.
std::optional<std::array<std::uint8_t, kPaletteSize>> GreyLevels(const TBmfFont& font, const TPlan& plan) {
    std::array<bool, kPaletteSize> used{};
    for (const TPlannedGlyph& glyph : plan.Glyphs) {
        for (std::uint8_t index : glyph.Indices) used[index] = true;
    }
    auto brightness = [](const TPaletteEntry& c) { return std::max({c.Red, c.Green, c.Blue}); };
    int brightest = -1, count = 0;
    for (int index = 1; index < kPaletteSize; ++index) {
        if (!used[index]) continue;
        ++count;
        // On equal brightness the lower index stays the reference.
        if (brightest < 0 || brightness(font.Palette[index]) > brightness(font.Palette[brightest])) brightest = index;
    }
    // One colour needs no levels, and a brightest colour of black would make the divisions below
    // divide by zero.
    if (count < 2 || brightness(font.Palette[brightest]) == 0) return std::nullopt;
    const TPaletteEntry& full = font.Palette[brightest];
    const int fullLevel = brightness(full);
    std::array<std::uint8_t, kPaletteSize> levels{};
    for (int index = 1; index < kPaletteSize; ++index) {
        if (!used[index]) continue;
        const TPaletteEntry& shade = font.Palette[index];
        const int level = brightness(shade);
        // shade = full x level / fullLevel in each channel, to within 1.5 of rounding.
        for (auto [a, b] : {std::pair{shade.Red, full.Red}, {shade.Green, full.Green}, {shade.Blue, full.Blue}}) {
            // The comparison is multiplied out to stay in integers. With full (200, 100, 0) and
            // shade (100, 51, 0), green gives 2 x |51 x 200 - 100 x 100| = 400, within 3 x 200 =
            // 600. A green of 60 gives 4000, and the font gets a one-bit strike.
            if (2 * std::abs(a * fullLevel - b * level) > 3 * fullLevel) return std::nullopt;
        }
        // Scaled to 255 and rounded: level 100 of 200 gives (25500 + 100) / 200 = 128. The minimum
        // of 1 keeps a very dark ink apart from the background, which is 0.
        levels[static_cast<std::size_t>(index)] =
            static_cast<std::uint8_t>(std::max(1, (255 * level + fullLevel / 2) / fullLevel));
    }
    return levels;
}

// EBDT and EBLC: one strike at P pixels of the base glyphs 1..N, each its ink box as 1-bit
// rows (8-bit grey levels for a font of shades); or the refusal of a glyph whose box a bitmap's 8-bit metrics cannot
// place.
std::optional<std::string> AddStrike(std::vector<TTable>& tables, const TBmfFont& font, const TPlan& plan) {
    if (plan.PixelSize > 255) {
        return "an OpenType bitmap strike is at most 255 pixels; this one would be " + std::to_string(plan.PixelSize) +
               " (--pixel-size sets it)";
    }
    const auto greys = GreyLevels(font, plan);
    TByteWriter ebdt;
    // Written before the first offset is taken, because the offsets count from the start of the
    // table, header included.
    ebdt.U32(kBitmapTablesVersion);
    std::vector<std::uint32_t> offsets;
    TLineMetrics line;
    // These summary values are held to the signed 8-bit range instead of causing a refusal. A
    // glyph's own position cannot be bent that way and is checked in the loop.
    line.Ascender = std::clamp(plan.LineTop, 0, 127);
    line.Descender = std::clamp(plan.LineBottom, -128, 0);
    line.MaxBeforeBl = std::clamp(plan.Top, -128, 127);
    line.MinAfterBl = std::clamp(plan.Bottom, -128, 127);
    bool first = true;
    std::vector<std::uint8_t> bits;
    for (const TPlannedGlyph& planned : plan.Glyphs) {
        const TBmfGlyph& glyph = *planned.Glyph;
        TBigGlyphMetrics big;
        big.Advance = static_cast<std::uint8_t>(planned.Advance);
        bits.clear();
        if (planned.HasInk) {
            // Left and Top become the signed 8-bit bearings below; a value outside the range would
            // wrap and move the glyph.
            if (planned.Left < -128 || planned.Left > 127 || planned.Top < -128 || planned.Top > 127) {
                return "glyph " + std::to_string(planned.Code) +
                       " starts more than 127 pixels from its origin, more than an OpenType bitmap can say "
                       "(--otf-baseline moves the baseline)";
            }
            big.Width = static_cast<std::uint8_t>(planned.Right - planned.Left);
            big.Height = static_cast<std::uint8_t>(planned.Top - planned.Bottom);
            big.BearingX = static_cast<std::int8_t>(planned.Left);
            big.BearingY = static_cast<std::int8_t>(planned.Top);
            if (greys) {
                bits.reserve(std::size_t{big.Width} * big.Height);
                for (int y = 0; y < big.Height; ++y) {
                    for (int x = 0; x < big.Width; ++x) {
                        // Background pixels have index 0, whose level stays 0.
                        bits.push_back((*greys)[glyph.Pixel(planned.InkLeftColumn + x, planned.InkTopRow + y)]);
                    }
                }
            } else {
                // Rows follow each other without padding, the highest bit first. A box of 5 x 3
                // has 15 bits and takes 2 bytes; its second row starts at bit 5, mask 0x04 of the
                // first byte.
                bits.assign((std::size_t{big.Width} * big.Height + 7) / 8, 0);
                std::size_t bit = 0;
                for (int y = 0; y < big.Height; ++y) {
                    for (int x = 0; x < big.Width; ++x, ++bit) {
                        if (glyph.Pixel(planned.InkLeftColumn + x, planned.InkTopRow + y) != 0) {
                            bits[bit / 8] |= static_cast<std::uint8_t>(0x80 >> (bit % 8));
                        }
                    }
                }
            }
            line.MinOriginSb = first ? planned.Left : std::min(line.MinOriginSb, planned.Left);
            const int afterInk = planned.Advance - planned.Right;
            line.MinAdvanceSb = first ? afterInk : std::min(line.MinAdvanceSb, afterInk);
            first = false;
        }
        line.WidthMax = std::max(line.WidthMax, planned.Advance);
        // Recorded for glyphs without ink too. EBLC finds a glyph by its place in this list, so a
        // gap would shift the glyphs after it.
        offsets.push_back(static_cast<std::uint32_t>(ebdt.Size()));
        WriteBitmapImage(ebdt, big, bits);
    }
    // One more offset than there are glyphs: the end of the last image, from which its length
    // follows.
    offsets.push_back(static_cast<std::uint32_t>(ebdt.Size()));
    // Clamped after the loop, so the minimum is taken over the true values.
    line.MinOriginSb = std::clamp(line.MinOriginSb, -128, 127);
    line.MinAdvanceSb = std::clamp(line.MinAdvanceSb, -128, 127);
    AddTable(tables, "EBDT", std::move(ebdt.Bytes()));
    AddTable(tables, "EBLC",
             WriteEblc(line, static_cast<std::uint16_t>(plan.PixelSize), greys ? 8 : 1, 1,
                       static_cast<std::uint16_t>(plan.Glyphs.size()), offsets));
    return std::nullopt;
}

}  // namespace

// At whole multiples of the em each font pixel covers a whole number of screen pixels. For 16 the
// text names 16, 32 and 48.
std::string CrispSizesText(int pixelSize) {
    return "draws crisp at " + std::to_string(pixelSize) + " px, " + std::to_string(2 * pixelSize) + " px, " +
           std::to_string(3 * pixelSize) + " px, ...";
}

// Runs the whole plan, so it agrees with what the writers will use. It gives nothing when Plan
// refuses, but it does not foresee refusals from later steps, such as too many layers or a strike
// that is too large.
std::optional<int> ChosenPixelSize(const TBmfFont& font, const TOpenTypeOptions& options) {
    const TPlan plan = Plan(font, options);
    if (plan.Error) return std::nullopt;
    return plan.PixelSize;
}

TOpenTypeWrite WriteTrueType(const TBmfFont& font, const TOpenTypeOptions& options) {
    TPlan plan = Plan(font, options);
    if (plan.Error) return Refusal(std::move(plan));
    const int u = plan.UnitsPerPixel;

    // The base glyphs, then one layer glyph per index of each glyph of several colours.
    struct TLayerGlyph {
        // An index into plan.Glyphs, one less than the base glyph's ID.
        std::size_t Planned;
        std::uint8_t Index;
    };
    std::vector<TLayerGlyph> layerGlyphs;
    std::vector<TColorGlyph> bases;
    std::vector<TColorLayer> layers;
    if (plan.Colour) {
        // Layer glyphs are numbered after .notdef and the base glyphs: with 200 planned glyphs the
        // first one is 201.
        const std::size_t firstLayerGlyph = plan.Glyphs.size() + 1;
        for (std::size_t i = 0; i < plan.Glyphs.size(); ++i) {
            const TPlannedGlyph& glyph = plan.Glyphs[i];
            if (!glyph.HasInk) continue;
            // The start index is taken before this glyph's layers are added. It fits 16 bits
            // because the loop ends as soon as the layers pass 65535.
            bases.push_back({static_cast<std::uint16_t>(i + 1), static_cast<std::uint16_t>(layers.size()),
                             static_cast<std::uint16_t>(glyph.Indices.size())});
            for (std::uint8_t index : glyph.Indices) {
                // A glyph of one colour is its own layer.
                const std::size_t layerGlyph = glyph.Indices.size() == 1 ? i + 1 : firstLayerGlyph + layerGlyphs.size();
                if (glyph.Indices.size() > 1) layerGlyphs.push_back({i, index});
                // Held at 0xFFFF so that a larger ID does not wrap to some other glyph; the total
                // below then refuses the font.
                layers.push_back({static_cast<std::uint16_t>(std::min<std::size_t>(layerGlyph, 0xFFFF)), index});
            }
            if (layers.size() > 0xFFFF) break;
        }
        const std::size_t total = firstLayerGlyph + layerGlyphs.size();
        if (total > 0xFFFF || layers.size() > 0xFFFF) {
            return Refusal(std::move(plan), "the font needs " + std::to_string(total) + " glyphs and " +
                                                std::to_string(layers.size()) +
                                                " layers with its colours; OpenType holds at most 65535 of each "
                                                "(--colr never writes the shapes without colour)");
        }
    }

    const std::size_t glyphCount = plan.Glyphs.size() + 1 + layerGlyphs.size();
    std::vector<TGlyphMetric> metrics(glyphCount);
    std::vector<std::string> nameStore(glyphCount);
    nameStore[0] = ".notdef";
    TByteWriter glyf;
    TByteWriter loca;
    TMaxp maxp;
    maxp.NumGlyphs = static_cast<std::uint16_t>(glyphCount);
    loca.U32(0);  // .notdef starts and ends at 0: no outline
    loca.U32(0);
    TUnitOutline outline;
    // Appends to glyf and loca, so it must be called once per glyph in ascending ID. After the two
    // zeros for .notdef, each call adds its glyph's end, which is also the next glyph's start, and
    // loca ends up with one entry more than there are glyphs.
    auto addGlyph = [&](std::size_t glyphId, const TPlannedGlyph& planned,
                        std::uint8_t index) -> std::optional<std::string> {
        TGlyphMetric& metric = metrics[glyphId];
        metric.Advance = planned.Advance * u;
        // Without ink nothing is added to glyf, and loca repeats the previous offset, which marks
        // an empty glyph.
        if (planned.HasInk) {
            if (auto problem = OutlineInUnits(plan, planned, index, outline)) return problem;
            WriteSimpleGlyph(glyf, outline.Points, outline.Ends);
            // The padding comes before the end offset is taken, so the next glyph starts at a
            // multiple of four.
            glyf.PadTo4();
            metric.Drawn = !outline.Points.empty();
            // Both bounds start at a real point; starting at 0 would pull the origin into the box
            // of a glyph that lies wholly to one side of it.
            if (metric.Drawn) metric.XMin = metric.XMax = outline.Points[0].X;
            for (const TGlyphPoint& point : outline.Points) {
                metric.XMin = std::min(metric.XMin, point.X);
                metric.XMax = std::max(metric.XMax, point.X);
            }
            maxp.MaxPoints = static_cast<std::uint16_t>(std::max<std::size_t>(maxp.MaxPoints, outline.Points.size()));
            maxp.MaxContours = static_cast<std::uint16_t>(std::max<std::size_t>(maxp.MaxContours, outline.Ends.size()));
        }
        loca.U32(static_cast<std::uint32_t>(glyf.Size()));
        return std::nullopt;
    };
    for (std::size_t i = 0; i < plan.Glyphs.size(); ++i) {
        // Index 0, which no ink pixel carries, goes with a base glyph, and a layer glyph passes
        // the palette index it draws.
        if (auto problem = addGlyph(i + 1, plan.Glyphs[i], 0)) return Refusal(std::move(plan), *problem);
        nameStore[i + 1] = GlyphName(plan.Glyphs[i].Char);
    }
    for (std::size_t j = 0; j < layerGlyphs.size(); ++j) {
        const std::size_t id = plan.Glyphs.size() + 1 + j;
        const TPlannedGlyph& planned = plan.Glyphs[layerGlyphs[j].Planned];
        if (auto problem = addGlyph(id, planned, layerGlyphs[j].Index)) return Refusal(std::move(plan), *problem);
        // The index keeps the layers' names distinct: index 3 of 'A' is "uni0041.3".
        nameStore[id] = GlyphName(planned.Char) + "." + std::to_string(layerGlyphs[j].Index);
    }

    std::vector<TTable> tables;
    // Views into nameStore, which must be complete by now and must not change until the tables are
    // written.
    std::vector<std::string_view> names(nameStore.begin(), nameStore.end());
    AddCommonTables(tables, font, plan, options, metrics, names, true);
    AddTable(tables, "glyf", std::move(glyf.Bytes()));
    AddTable(tables, "loca", std::move(loca.Bytes()));
    AddTable(tables, "maxp", WriteMaxp(maxp, true));
    AddTable(tables, "gasp", WriteGasp(kGaspBehaviour));
    if (options.BitmapStrike) {
        // The strike covers the base glyphs 1 to N, not the layer glyphs after them.
        if (auto problem = AddStrike(tables, font, plan)) return Refusal(std::move(plan), *problem);
    }
    if (plan.Colour) {
        std::uint8_t highest = 0;
        for (const TColorLayer& layer : layers)
            highest = std::max<std::uint8_t>(highest, static_cast<std::uint8_t>(layer.PaletteIndex));
        std::vector<TCpalColor> colors;
        // The palette runs from 0 to the highest index in use, gaps included, so a layer can use
        // the font's own palette index unchanged.
        for (int index = 0; index <= highest; ++index) {
            const TPaletteEntry& entry = font.Palette[index];
            colors.push_back({entry.Red, entry.Green, entry.Blue});
        }
        AddTable(tables, "COLR", WriteColr(bases, layers));
        AddTable(tables, "CPAL", WriteCpal(colors));
    }
    return Finish(plan, std::move(tables));
}

TOpenTypeWrite WriteOpenTypeBitmap(const TBmfFont& font, const TOpenTypeOptions& options) {
    TPlan plan = Plan(font, options);
    if (plan.Error) return Refusal(std::move(plan));
    const int u = plan.UnitsPerPixel;
    std::vector<TTable> tables;
    // Here the strike is the only picture of the glyphs, so it does not depend on the BitmapStrike
    // option, and a failure refuses the font before other tables are built.
    if (auto problem = AddStrike(tables, font, plan)) return Refusal(std::move(plan), *problem);
    std::vector<TGlyphMetric> metrics(plan.Glyphs.size() + 1);
    std::vector<std::string> nameStore(plan.Glyphs.size() + 1);
    nameStore[0] = ".notdef";
    for (std::size_t i = 0; i < plan.Glyphs.size(); ++i) {
        const TPlannedGlyph& planned = plan.Glyphs[i];
        nameStore[i + 1] = GlyphName(planned.Char);
        TGlyphMetric& metric = metrics[i + 1];
        metric.Advance = planned.Advance * u;
        metric.Drawn = planned.HasInk;
        // Taken from the ink box, since there is no outline to measure. Entry 0, .notdef, keeps
        // its zeros and counts as undrawn.
        metric.XMin = planned.Left * u, metric.XMax = planned.Right * u;
    }
    std::vector<std::string_view> names(nameStore.begin(), nameStore.end());
    AddCommonTables(tables, font, plan, options, metrics, names, false);
    TMaxp maxp;
    maxp.NumGlyphs = static_cast<std::uint16_t>(plan.Glyphs.size() + 1);
    // Without outlines the glyph count is all that is filled in; the maxima for points and
    // contours belong to the TrueType form.
    AddTable(tables, "maxp", WriteMaxp(maxp, false));
    return Finish(plan, std::move(tables));
}

}  // namespace bmf
