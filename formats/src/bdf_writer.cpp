#include "bmf/bdf_writer.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "bdf_box.h"
#include "bmf/bmf_writer.h"
#include "bmf/code_page.h"
#include "bmf/utf8.h"
#include "text_scan.h"

namespace bmf {
namespace {

// The screen resolution the writer states: at 72 dpi a point is a pixel.
constexpr int kResolution = 72;
// The longest FAMILY_NAME the writer makes.
constexpr std::size_t kMaxFamilyLength = 60;

std::string Number(long value) { return std::to_string(value); }

// numerator / denominator (> 0) rounded half away from zero, in whole numbers: what
// lround gives of the quotient, without the maths library that bmf-tool would otherwise
// load at every start only for this.
long RoundedQuotient(long numerator, long denominator) {
    if (numerator < 0) return -RoundedQuotient(-numerator, denominator);
    return (2 * numerator + denominator) / (2 * denominator);
}

// The font-wide figures, from the boxes that hold pixels.
struct TFontExtent {
    bool Any = false;
    long Left = 0, Right = 0, Bottom = 0, Top = 0;

    void Add(const TBdfBox& box) {
        if (box.Width == 0 || box.Height == 0) return;
        const long right = box.X + box.Width;
        const long top = box.Y + box.Height;
        Left = Any ? std::min(Left, box.X) : box.X;
        Right = Any ? std::max(Right, right) : right;
        Bottom = Any ? std::min(Bottom, box.Y) : box.Y;
        Top = Any ? std::max(Top, top) : top;
        Any = true;
    }
    long Ascent() const { return std::max(0L, Top); }
    long Descent() const { return std::max(0L, -Bottom); }
};

// A BDF string: in double quotes, a quote inside doubled.
std::string BdfString(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        out += c;
        if (c == '"') out += '"';
    }
    return out + "\"";
}

bool IsControl(char32_t ch) { return ch < 0x20 || ch == 0x7F; }

// The info text as UTF-8 for a line of BDF, control characters (which could end the line)
// as spaces.
std::string InfoLine(std::string_view info) {
    std::string out;
    for (char c : info) {
        const char32_t ch = DecodeCodePageByte(static_cast<std::uint8_t>(c));
        utf8::Append(out, IsControl(ch) ? U' ' : ch);
    }
    return out;
}

bool HasControls(std::string_view info) {
    return std::any_of(info.begin(), info.end(),
                       [](char c) { return IsControl(DecodeCodePageByte(static_cast<std::uint8_t>(c))); });
}

// The family for the XLFD name, from the name of the file written: its printable ASCII,
// hyphens (which separate the name's fields) as spaces, without the other characters XLFD
// reserves, at most kMaxFamilyLength characters; "BMF" when nothing is left. Whatever the
// other fields hold, the whole name then stays well within XLFD's 255 characters.
std::string FamilyName(std::string_view fileStem) {
    std::string family;
    for (char c : fileStem) {
        if (c == '-') {
            family += ' ';
        } else if (text::IsPrintableAscii(static_cast<unsigned char>(c)) &&
                   std::string_view("?*,\"").find(c) == std::string_view::npos) {
            family += c;
        }
    }
    const std::size_t first = family.find_first_not_of(' ');
    if (first == std::string::npos) return "BMF";
    family = family.substr(first, kMaxFamilyLength);
    return family.substr(0, family.find_last_not_of(' ') + 1);
}

// "uni0041": the name bitmap-font editors give a glyph by its Unicode value.
std::string GlyphName(char32_t ch) {
    std::string digits;
    for (char32_t value = ch; value > 0 || digits.size() < 4; value >>= 4) {
        digits.insert(digits.begin(), text::kUpperHexDigits[value & 0xF]);
    }
    return "uni" + digits;
}

std::string ColorHex(const TPaletteEntry& entry) {
    std::string hex;
    for (std::uint8_t value : {entry.Red, entry.Green, entry.Blue})
        text::AppendHexByte(hex, value, text::kUpperHexDigits);
    return hex;
}

// The distinct colours the written glyphs draw with, index 0 aside.
std::size_t InkColorCount(const TBmfFont& font) {
    std::array<bool, kPaletteSize> used{};
    for (const TBmfGlyph& glyph : font.Glyphs) {
        if (!IsWrittenGlyph(glyph)) continue;
        for (std::uint8_t index : glyph.Pixels) used[index] = true;
    }
    std::vector<TColor> colors;
    for (int index = 1; index < kPaletteSize; ++index) {
        if (used[index]) colors.push_back(font.PaletteColor(static_cast<std::uint8_t>(index)));
    }
    std::sort(colors.begin(), colors.end());
    return static_cast<std::size_t>(std::unique(colors.begin(), colors.end()) - colors.begin());
}

void WriteBitmap(std::string& out, const TBmfGlyph& glyph) {
    // Each row whole bytes, the leftmost pixel in the top bit; a box without columns still
    // gets one zero byte per row, so that no row is an empty line.
    const std::size_t rowBytes = std::max<std::size_t>(1, (glyph.Width + 7) / 8);
    for (std::size_t row = 0; row < glyph.Height; ++row) {
        for (std::size_t byte = 0; byte < rowBytes; ++byte) {
            std::uint8_t bits = 0;
            for (std::size_t bit = 0; bit < 8; ++bit) {
                const std::size_t column = byte * 8 + bit;
                const std::size_t at = row * glyph.Width + column;
                if (column < glyph.Width && at < glyph.Pixels.size() && glyph.Pixels[at] != 0) {
                    bits |= static_cast<std::uint8_t>(0x80 >> bit);
                }
            }
            text::AppendHexByte(out, bits, text::kUpperHexDigits);
        }
        out += '\n';
    }
}

long WidthOf(const TBmfFont& font, const TBmfGlyph& glyph) { return long{glyph.Advance} + font.ExtraAdvance; }

// What the header says of the written glyphs as a whole.
struct TFontFigures {
    std::vector<int> Codes;  // of the glyphs a save writes, in order
    long PixelSize = 1;      // ascent + descent, at least 1
    long Ascent = 0;
    long Descent = 0;
    long AverageWidth = 0;  // in tenths of a pixel
    const char* Spacing = "P";
    TBdfBox Bounds;  // the union of the boxes that hold pixels
};

TFontFigures Figures(const TBmfFont& font) {
    TFontFigures figures;
    TFontExtent extent;
    long widthSum = 0;
    bool sameWidth = true;
    for (int code = 0; code < kCodeCount; ++code) {
        const TBmfGlyph& glyph = font.Glyphs[code];
        if (!IsWrittenGlyph(glyph)) continue;
        const long width = WidthOf(font, glyph);
        sameWidth = sameWidth && (figures.Codes.empty() || width == WidthOf(font, font.Glyphs[figures.Codes[0]]));
        figures.Codes.push_back(code);
        extent.Add(BoxOf(glyph));
        widthSum += width;
    }
    const std::size_t count = figures.Codes.size();
    figures.Ascent = extent.Ascent();
    figures.Descent = extent.Descent();
    figures.PixelSize = std::max(1L, figures.Ascent + figures.Descent);
    figures.AverageWidth = count == 0 ? 0 : RoundedQuotient(10 * widthSum, static_cast<long>(count));
    figures.Spacing = sameWidth && count > 0 ? "M" : "P";
    if (extent.Any) {
        figures.Bounds = {extent.Right - extent.Left, extent.Top - extent.Bottom, extent.Left, extent.Bottom};
    }
    return figures;
}

using TProperties = std::vector<std::pair<std::string, std::string>>;

// The properties of the XLFD name, and the info text as the copyright.
TProperties XlfdProperties(const TFontFigures& figures, const std::string& family, std::string_view info) {
    return {
        {"FOUNDRY", BdfString("BMF")},
        {"FAMILY_NAME", BdfString(family)},
        {"WEIGHT_NAME", BdfString("Medium")},
        {"SLANT", BdfString("R")},
        {"SETWIDTH_NAME", BdfString("Normal")},
        {"ADD_STYLE_NAME", BdfString("")},
        {"PIXEL_SIZE", Number(figures.PixelSize)},
        {"POINT_SIZE", Number(figures.PixelSize * 10)},
        {"RESOLUTION_X", Number(kResolution)},
        {"RESOLUTION_Y", Number(kResolution)},
        {"SPACING", BdfString(figures.Spacing)},
        {"AVERAGE_WIDTH", Number(figures.AverageWidth)},
        {"CHARSET_REGISTRY", BdfString("ISO10646")},
        {"CHARSET_ENCODING", BdfString("1")},
        {"FONT_ASCENT", Number(figures.Ascent)},
        {"FONT_DESCENT", Number(figures.Descent)},
        {"COPYRIGHT", BdfString(InfoLine(info))},
    };
}

// What BDF has no place for: the header bytes, the palette and an info text with controls.
void AddBmfProperties(TProperties& properties, const TBmfFont& font, std::string_view info) {
    const std::array<long, std::size(kBdfHeaderProperties)> header = {
        font.HeaderByte5, font.HeaderByte6, font.HeaderByte7, font.ExtraAdvance,
        font.HeaderByte9, font.ColorCount,  font.HeaderByte11};
    for (std::size_t field = 0; field < header.size(); ++field) {
        properties.emplace_back(std::string(kBdfHeaderProperties[field]), Number(header[field]));
    }
    for (unsigned index = 1; index <= PaletteCountToWrite(font); ++index) {
        properties.emplace_back(std::string(kBdfColorProperty) + Number(index),
                                BdfString(ColorHex(font.Palette[index])));
    }
    if (HasControls(info)) {
        std::string hex;
        for (char c : info) text::AppendHexByte(hex, static_cast<std::uint8_t>(c), text::kUpperHexDigits);
        properties.emplace_back(std::string(kBdfInfoProperty), BdfString(hex));
    }
}

// The XLFD name of the font, its fields those of the properties.
std::string XlfdName(const TFontFigures& figures, const std::string& family) {
    return "-BMF-" + family + "-Medium-R-Normal--" + Number(figures.PixelSize) + "-" + Number(figures.PixelSize * 10) +
           "-72-72-" + figures.Spacing + "-" + Number(figures.AverageWidth) + "-ISO10646-1";
}

void WriteHeader(std::string& out, const TFontFigures& figures, const std::string& family, std::string_view info,
                 const TProperties& properties) {
    const TBdfBox& bounds = figures.Bounds;
    out += "STARTFONT 2.1\n";
    if (!info.empty()) out += "COMMENT " + InfoLine(info) + "\n";
    out += "FONT " + XlfdName(figures, family) + "\n";
    out += "SIZE " + Number(figures.PixelSize) + " 72 72\n";
    out += "FONTBOUNDINGBOX " + Number(bounds.Width) + " " + Number(bounds.Height) + " " + Number(bounds.X) + " " +
           Number(bounds.Y) + "\n";
    out += "STARTPROPERTIES " + Number(static_cast<long>(properties.size())) + "\n";
    for (const auto& [name, value] : properties) out.append(name).append(" ").append(value).append("\n");
    out += "ENDPROPERTIES\n";
    out += "CHARS " + Number(static_cast<long>(figures.Codes.size())) + "\n";
}

void WriteGlyph(std::string& out, const TBmfFont& font, int code, long pixelSize) {
    const TBmfGlyph& glyph = font.Glyphs[code];
    const char32_t ch = DecodeCodePageByte(static_cast<std::uint8_t>(code));
    const long width = WidthOf(font, glyph);
    const TBdfBox box = BoxOf(glyph);
    out += "STARTCHAR " + GlyphName(ch) + "\n";
    out += "ENCODING " + Number(static_cast<long>(ch)) + "\n";
    out += "SWIDTH " + Number(RoundedQuotient(1000 * width, pixelSize)) + " 0\n";
    out += "DWIDTH " + Number(width) + " 0\n";
    out += "BBX " + Number(box.Width) + " " + Number(box.Height) + " " + Number(box.X) + " " + Number(box.Y) + "\n";
    out += "BITMAP\n";
    WriteBitmap(out, glyph);
    out += "ENDCHAR\n";
}

}  // namespace

TBdfWrite WriteBdf(const TBmfFont& font, std::string_view fileStem) {
    const std::string_view info = std::string_view(font.InfoText).substr(0, kMaxInfoLength);  // as a save cuts it
    const TFontFigures figures = Figures(font);
    const std::string family = FamilyName(fileStem);
    TProperties properties = XlfdProperties(figures, family, info);
    AddBmfProperties(properties, font, info);

    TBdfWrite result;
    WriteHeader(result.Text, figures, family, info, properties);
    for (int code : figures.Codes) WriteGlyph(result.Text, font, code, figures.PixelSize);
    result.Text += "ENDFONT\n";
    if (const std::size_t inks = InkColorCount(font); inks > 1) {
        result.Warnings.push_back("BDF has no colours: the glyphs' " + Number(static_cast<long>(inks)) +
                                  " ink colours all become ink (the palette is kept in BMF_PALETTE_ properties)");
    }
    return result;
}

}  // namespace bmf
