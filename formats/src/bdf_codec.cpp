/*
 * Converts a bitmap font to BDF text and back. The writer gathers the glyphs in code order,
 * derives the font-wide figures from them, and stores what BDF has no place for, such as the
 * palette and header bytes, in extra properties. The reader works in two steps: a state machine
 * over the lines collects properties and pending glyphs, then a build step makes the font. The
 * build waits for the whole text because a glyph's code and stored advance depend on properties,
 * which may also follow the glyphs. A failed read returns its error with an empty font.
 */
#include "bmf/bdf_codec.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <iterator>
#include <map>

#include "bmf/bmf_writer.h"
#include "bmf/code_page.h"
#include "text_scan.h"
#include "bmf/utf8.h"

namespace bmf {
namespace {

using text::Quoted;

// ExtraAdvance is the one signed header field, so Restore accepts -128..127 at this index and
// 0..255 at the others.
constexpr std::size_t kExtraAdvanceField = 3;  // in kBdfHeaderProperties
// The screen resolution the writer states: at 72 dpi a point is a pixel.
constexpr int kResolution = 72;

std::string Number(long value) { return std::to_string(value); }

// A glyph box in BDF's frame: x to the right of the origin, y up from the base line.
struct TBdfBox {
    long Width = 0;
    long Height = 0;
    long X = 0;
    long Y = 0;
};

// BMF's OffsetY is the box's top below the pen line; BDF's y is the box's bottom above it.
TBdfBox BoxOf(const TBmfGlyph& glyph) {
    // OffsetY -10 and Height 13 give Y = -3, a box reaching from 3 below the base line to 10 above
    // it. Build reverses this.
    return {glyph.Width, glyph.Height, glyph.OffsetX, -(long{glyph.OffsetY} + glyph.Height)};
}

// ---- Writing

// The font-wide figures, from the boxes that hold pixels.
struct TFontExtent {
    // Tells whether the edges hold a box yet. Without it the initial zeros would count as edges,
    // and a font whose leftmost box starts at 2 would get Left 0.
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
    // Clamped at zero, so a font that lies wholly below the base line has ascent 0, and one wholly
    // above it has descent 0.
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

// InfoLine and HasControls share this test, so the raw bytes are stored exactly when InfoLine has
// replaced a character.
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

// The family for the XLFD name: printable ASCII of the info text without the characters
// XLFD reserves, "BMF" when nothing is left.
std::string FamilyName(std::string_view info) {
    std::string family;
    for (char c : info) {
        // A dash separates the fields of an XLFD name. One left in the family would shift the
        // later fields, and Registry finds its field by position.
        if (text::IsPrintableAscii(static_cast<unsigned char>(c)) && std::string_view("-?*,\"").find(c) == std::string_view::npos) {
            family += c;
        }
    }
    const std::size_t first = family.find_first_not_of(' ');
    if (first == std::string::npos) return "BMF";
    return family.substr(first, family.find_last_not_of(' ') - first + 1);
}

// "uni0041": the name bitmap-font editors give a glyph by its Unicode value.
std::string GlyphName(char32_t ch) {
    std::string digits;
    // Takes the lowest hex digit first and puts each new one in front. It goes on to at least four
    // digits, so 0x41 gives 0041, while a value above 0xFFFF gets five or six.
    for (char32_t value = ch; value > 0 || digits.size() < 4; value >>= 4) {
        digits.insert(digits.begin(), text::kUpperHexDigits[value & 0xF]);
    }
    return "uni" + digits;
}

std::string ColorHex(const TPaletteEntry& entry) {
    std::string hex;
    for (std::uint8_t value : {entry.Red, entry.Green, entry.Blue}) text::AppendHexByte(hex, value, text::kUpperHexDigits);
    return hex;
}

// The distinct colours the written glyphs draw with, index 0 aside.
std::size_t InkColorCount(const TBmfFont& font) {
    // Marks palette indexes first and compares colours afterwards, because two indexes may hold
    // the same colour: ink drawn with indexes 1 and 2, both white, counts as one.
    std::array<bool, kPaletteSize> used{};
    for (const TBmfGlyph& glyph : font.Glyphs) {
        if (!IsWrittenGlyph(glyph)) continue;
        for (std::uint8_t index : glyph.Pixels) used[index] = true;
    }
    std::vector<TColor> colors;
    for (int index = 1; index < kPaletteSize; ++index) {
        if (used[index]) colors.push_back(font.PaletteColor(static_cast<std::uint8_t>(index)));
    }
    // std::unique removes only neighbouring duplicates, so equal colours have to be brought
    // together first.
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
                // The column test keeps the padding bits zero; without it they would pick up the
                // first pixels of the next row. Pixels missing from a short array are written as
                // background. A full row 5 wide becomes F8.
                if (column < glyph.Width && at < glyph.Pixels.size() && glyph.Pixels[at] != 0) {
                    bits |= static_cast<std::uint8_t>(0x80 >> bit);
                }
            }
            text::AppendHexByte(out, bits, text::kUpperHexDigits);
        }
        out += '\n';
    }
}

// ---- Reading

struct TProperty {
    std::string Value;  // a string's text without its quotes, or the word as written
    bool IsString = false;
    std::size_t Line = 0;
};

// Collects what the statements between STARTCHAR and ENDCHAR say. The optionals tell a missing
// statement from a zero value, which EndGlyph relies on. Rows are views of the text being read, so
// that text has to outlive them.
struct TPendingGlyph {
    std::string Name;
    std::size_t Line = 0;  // of its STARTCHAR
    std::optional<long> Encoding;
    std::optional<long> Advance;  // DWIDTH's x
    std::optional<TBdfBox> Box;
    std::vector<std::string_view> Rows;
};

// STARTFONT leads from Start to Header. Properties returns to Header at ENDPROPERTIES, and Glyph
// and Bitmap return there at ENDCHAR, so Header is also the state between glyphs. ENDFONT in
// Header leads to End.
enum class TSection { Start, Header, Properties, Glyph, Bitmap, End };

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    // The sizes are compared first because std::equal reads as many characters from b as a has.
    // The casts matter because toupper is undefined for negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && text::IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && text::IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

// Splits off the first word of `s`.
std::string_view FirstWord(std::string_view& s) {
    // The caller's view is moved past the word and the space after it: "BBX 5 7 0 -2" returns
    // "BBX" and leaves "5 7 0 -2". A blank line gives an empty word.
    s = Trim(s);
    std::size_t end = 0;
    while (end < s.size() && !text::IsSpace(s[end])) ++end;
    const std::string_view word = s.substr(0, end);
    s = Trim(s.substr(end));
    return word;
}

// Text from a foreign file, UTF-8 or (where it is not valid UTF-8) Latin-1, as code-page bytes.
std::string ToCodePage(std::string_view value, std::size_t& missing) {
    std::string bytes;
    for (std::size_t pos = 0; pos < value.size();) {
        char32_t ch = static_cast<unsigned char>(value[pos]);
        const std::size_t length = utf8::Next(value, pos, ch);
        // A length of zero marks a byte that does not start valid UTF-8. It is then read as
        // Latin-1, where the byte value is the character: a lone E9 becomes U+00E9.
        if (length == 0) ch = static_cast<unsigned char>(value[pos]);
        // Moves on by at least one byte, or an invalid byte would keep the loop in place forever.
        pos += std::max<std::size_t>(length, 1);
        const std::optional<std::uint8_t> byte = EncodeCodePageChar(ch);
        if (!byte) ++missing;
        bytes += byte ? static_cast<char>(*byte) : '?';
    }
    return bytes;
}

// Reads one text, once: Run moves the result out. The parser keeps views of the text and a
// reference to the options, so both have to outlive it.
class TBdfParser {
public:
    TBdfParser(std::string_view text, const TBdfReadOptions& options)
        : Lines_(text::SplitLines(text)), Options_(options) {}

    TBdfRead Run() {
        // Build fills the font inside Result_ as it goes, so a failure can leave it half made. The
        // font and warnings are then cleared and the error stays.
        if (!Parse() || !Build()) {
            Result_.Font = TBmfFont{};
            Result_.Warnings.clear();
        }
        return std::move(Result_);
    }

private:
    // Returns false so that a caller can record the error and give up in one statement. The line
    // is a parameter because many errors belong to an earlier line, such as a glyph's STARTCHAR.
    bool Fail(std::size_t line, std::string reason) {
        Result_.Error = TBdfError{line, std::move(reason)};
        return false;
    }

    // ---- The statements, section by section

    bool Parse() {
        // Stops at ENDFONT, so whatever follows it is not looked at.
        for (std::size_t index = 0; index < Lines_.size() && Section_ != TSection::End; ++index) {
            Line_ = index + 1;
            std::string_view rest = Lines_[index];
            const std::string_view keyword = FirstWord(rest);
            // Blank lines and comments are skipped in every section. A blank line inside a bitmap
            // therefore does not count as a row, and EndGlyph reports the shortfall.
            if (keyword.empty() || keyword == "COMMENT") continue;
            if (!Statement(keyword, rest)) return false;
        }
        // The text has run out or ENDFONT was met, and the section reached says which. Start is
        // still current when the text has nothing but blank lines and comments.
        switch (Section_) {
            case TSection::End: return true;
            case TSection::Start: return Fail(1, "not a BDF font: it does not start with STARTFONT");
            case TSection::Glyph:
            case TSection::Bitmap:
                return Fail(Lines_.size(), "the file ends inside glyph " + Quoted(Glyph_.Name) + " (line " +
                                               Number(static_cast<long>(Glyph_.Line)) + ")");
            default: return Fail(Lines_.size(), "the file ends before ENDFONT");
        }
    }

    bool Statement(std::string_view keyword, std::string_view rest) {
        switch (Section_) {
            case TSection::Start:
                if (keyword != "STARTFONT") return Fail(Line_, "not a BDF font: it does not start with STARTFONT");
                Section_ = TSection::Header;
                return true;
            case TSection::Header: return HeaderStatement(keyword, rest);
            case TSection::Properties:
                // The section ends at this keyword; the count stated after STARTPROPERTIES is not
                // used.
                if (keyword == "ENDPROPERTIES") {
                    Section_ = TSection::Header;
                    return true;
                }
                return AddProperty(keyword, rest);
            case TSection::Glyph: return GlyphStatement(keyword, rest);
            case TSection::Bitmap:
                if (keyword == "ENDCHAR") return EndGlyph();
                // Handed on so that the error says the glyph was not closed. As a bitmap row, the
                // keyword would be reported as bad hex digits.
                if (keyword == "STARTCHAR" || keyword == "ENDFONT") return GlyphStatement(keyword, rest);
                return BitmapRow(keyword, rest);
            case TSection::End: return true;
        }
        return true;
    }

    bool HeaderStatement(std::string_view keyword, std::string_view rest) {
        if (keyword == "STARTPROPERTIES") {
            Section_ = TSection::Properties;
        } else if (keyword == "STARTCHAR") {
            // Replaces the whole pending glyph, so nothing carries over from an earlier one. The
            // name is the rest of the line and may hold spaces.
            Glyph_ = TPendingGlyph{std::string(rest), Line_, {}, {}, {}, {}};
            Section_ = TSection::Glyph;
        } else if (keyword == "ENDFONT") {
            Section_ = TSection::End;
        } else if (keyword == "FONT") {
            FontName_ = rest;
        } else if (keyword == "DWIDTH") {
            // A font-wide DWIDTH stands for glyphs that have none of their own.
            return Numbers(rest, 1, "DWIDTH", [this](const long* v) { FontAdvance_ = v[0]; });
        } else if (keyword == "SIZE" || keyword == "FONTBOUNDINGBOX" || keyword == "CHARS" || keyword == "METRICSSET" ||
                   keyword == "CONTENTVERSION" || keyword == "SWIDTH" || keyword == "SWIDTH1" || keyword == "DWIDTH1" ||
                   keyword == "VVECTOR") {
            // Derived from the glyphs, or of no use to a bitmap font drawn left to right.
        } else {
            // A property outside STARTPROPERTIES, as some writers leave them.
            return AddProperty(keyword, rest);
        }
        return true;
    }

    bool AddProperty(std::string_view name, std::string_view rest) {
        TProperty property;
        property.Line = Line_;
        if (!rest.empty() && rest.front() == '"') {
            property.IsString = true;
            // A doubled quote stands for one; an unclosed string runs to the end of the line.
            for (std::size_t at = 1; at < rest.size(); ++at) {
                if (rest[at] == '"') {
                    // Undoes the doubling done by BdfString: the value "a""b" is read as a"b,
                    // while a single quote ends the string and the rest of the line is dropped.
                    if (at + 1 < rest.size() && rest[at + 1] == '"') {
                        ++at;
                    } else {
                        break;
                    }
                }
                property.Value += rest[at];
            }
        } else {
            property.Value = rest;
        }
        // A repeated name replaces the earlier value together with its line, so a later error
        // points at the statement that counted.
        Properties_.insert_or_assign(std::string(name), std::move(property));
        return true;
    }

    // Parses count whole numbers, at most the four that the array holds, and passes them to use
    // once all are good. A bad third number in BBX thus leaves the box unset. Further words are
    // ignored, which is how the y of DWIDTH is dropped.
    template <typename TUse>
    bool Numbers(std::string_view rest, std::size_t count, std::string_view what, TUse use) {
        std::array<long, 4> values{};
        for (std::size_t n = 0; n < count; ++n) {
            const std::string_view word = FirstWord(rest);
            const std::optional<long> value = text::ParseInteger(word, false);
            if (!value) {
                return Fail(Line_, std::string(what) + " needs " + Number(static_cast<long>(count)) + " whole number" +
                                       (count > 1 ? "s" : "") + ", not " + (word.empty() ? "nothing" : Quoted(word)));
            }
            values[n] = *value;
        }
        use(values.data());
        return true;
    }

    bool GlyphStatement(std::string_view keyword, std::string_view rest) {
        if (keyword == "ENCODING") {
            // Takes the first number alone. A value of -1 is accepted here, and Build then counts
            // the glyph as one without a code.
            return Numbers(rest, 1, "ENCODING", [this](const long* v) { Glyph_.Encoding = v[0]; });
        }
        if (keyword == "DWIDTH") return Numbers(rest, 1, "DWIDTH", [this](const long* v) { Glyph_.Advance = v[0]; });
        if (keyword == "BBX") {
            return Numbers(rest, 4, "BBX", [this](const long* v) { Glyph_.Box = TBdfBox{v[0], v[1], v[2], v[3]}; });
        }
        if (keyword == "BITMAP") {
            Section_ = TSection::Bitmap;
            return true;
        }
        if (keyword == "ENDCHAR") return EndGlyph();
        if (keyword == "STARTCHAR" || keyword == "ENDFONT") {
            return Fail(Line_, std::string(keyword) + " inside glyph " + Quoted(Glyph_.Name) + " (line " +
                                   Number(static_cast<long>(Glyph_.Line)) + "), before its ENDCHAR");
        }
        return true;  // SWIDTH, SWIDTH1, DWIDTH1, VVECTOR, ATTRIBUTES: nothing BMF keeps
    }

    // A row of hex digits, any number of them: bits past the box's width are ignored,
    // missing ones are background.
    bool BitmapRow(std::string_view keyword, std::string_view rest) {
        // The keyword is the row itself, since a bitmap line has no name in front. A second word
        // on the line is an error too, and the message quotes the whole line.
        const auto bad = std::find_if(keyword.begin(), keyword.end(), [](char c) { return text::HexDigit(c) < 0; });
        if (bad != keyword.end() || !rest.empty()) {
            return Fail(Line_, "glyph " + Quoted(Glyph_.Name) + ": a BITMAP row is hex digits, not " +
                                   Quoted(Lines_[Line_ - 1]));
        }
        Glyph_.Rows.push_back(keyword);
        return true;
    }

    bool EndGlyph() {
        const std::string name = Quoted(Glyph_.Name);
        if (!Glyph_.Box) return Fail(Glyph_.Line, "glyph " + name + " has no BBX");
        // The font-wide value is looked up when the glyph ends, so a font-wide DWIDTH further down
        // the file does not reach this glyph.
        if (!Glyph_.Advance) Glyph_.Advance = FontAdvance_;
        if (!Glyph_.Advance) return Fail(Glyph_.Line, "glyph " + name + " has no DWIDTH");
        const long height = Glyph_.Box->Height;
        // Pixels indexes Rows by the box's height, so the two have to agree. A negative height
        // passes here and is left to FitProblem, where the Force option can drop the glyph instead
        // of failing the read.
        if (height >= 0 && static_cast<std::size_t>(height) != Glyph_.Rows.size()) {
            const std::size_t rows = Glyph_.Rows.size();
            return Fail(Glyph_.Line, "glyph " + name + " is " + Number(height) + " high in its BBX, but has " +
                                         Number(static_cast<long>(rows)) + (rows == 1 ? " BITMAP row" : " BITMAP rows"));
        }
        Glyphs_.push_back(std::move(Glyph_));
        // The move leaves the old glyph in an unspecified state, so it is reset before the next
        // one.
        Glyph_ = {};
        Section_ = TSection::Header;
        return true;
    }

    // ---- The font

    const TProperty* Property(std::string_view name) const {
        const auto found = Properties_.find(name);
        return found == Properties_.end() ? nullptr : &found->second;
    }

    bool PropertyNumber(std::string_view name, long min, long max, long& value) {
        const TProperty* property = Property(name);
        // A missing property is no error: value keeps what the caller put there, which is zero for
        // the header fields in Restore.
        if (property == nullptr) return true;
        const std::optional<long> number = text::ParseInteger(property->Value, false);
        if (!number || *number < min || *number > max) {
            return Fail(property->Line, std::string(name) + " must be a number from " + Number(min) + " to " +
                                            Number(max) + ", not " + Quoted(property->Value));
        }
        value = *number;
        return true;
    }

    // The registry from CHARSET_REGISTRY, or else from the XLFD name's thirteenth field.
    std::optional<std::string> Registry() const {
        if (const TProperty* registry = Property("CHARSET_REGISTRY")) return registry->Value;
        std::vector<std::string_view> fields;
        std::string_view name = Trim(FontName_);
        // A quoted name loses its first and last characters; a lone quote becomes empty.
        if (!name.empty() && name.front() == '"') name = name.substr(1, name.size() >= 2 ? name.size() - 2 : 0);
        if (name.empty() || name.front() != '-') return std::nullopt;
        for (std::size_t start = 0;;) {
            const std::size_t dash = name.find('-', start);
            fields.push_back(name.substr(start, dash == std::string_view::npos ? std::string_view::npos : dash - start));
            if (dash == std::string_view::npos) break;
            start = dash + 1;
        }
        // The name starts with a dash, so field 0 is empty and the registry, thirteenth in the
        // name, has index 13. A full name splits into 15 fields counting that empty one; a shorter
        // one has no position to trust.
        if (fields.size() < 15) return std::nullopt;
        return std::string(fields[13]);
    }

    // The palette and header bytes from the BMF_ properties; without them, one ink colour.
    bool Restore(TBmfFont& font) {
        bool ours = false;
        std::array<long, kHeaderFieldCountInBdf> header{};
        for (std::size_t field = 0; field < kHeaderFieldCountInBdf; ++field) {
            const std::string_view name = kBdfHeaderProperties[field];
            // One header property is enough to take the file as carrying BMF data. Header fields
            // that are absent then become zero.
            ours = ours || Property(name) != nullptr;
            const long min = field == kExtraAdvanceField ? -128 : 0;
            if (!PropertyNumber(name, min, min + 255, header[field])) return false;
        }
        for (const auto& [name, property] : Properties_) {
            // rfind from position 0 can match only at the start, which makes this a prefix test.
            if (name.rfind(kBdfColorProperty, 0) != 0) continue;
            ours = true;
            const std::optional<long> index = text::ParseInteger(std::string_view(name).substr(kBdfColorProperty.size()), false);
            const std::string_view value = property.Value;
            const auto red = value.size() == 6 ? text::HexByte(value[0], value[1]) : std::nullopt;
            const auto green = value.size() == 6 ? text::HexByte(value[2], value[3]) : std::nullopt;
            const auto blue = value.size() == 6 ? text::HexByte(value[4], value[5]) : std::nullopt;
            if (!index || *index < 1 || *index >= kPaletteSize || !red || !green || !blue) {
                return Fail(property.Line, name + " must be BMF_PALETTE_1 to BMF_PALETTE_255 with a colour \"RRGGBB\", not " +
                                               Quoted(value));
            }
            font.Palette[*index] = {*red, *green, *blue};
            // The map is sorted as text, so index 10 comes before 2 and the last one seen need not
            // be the highest. With entries 1 and 7 the count becomes 7.
            font.PaletteCount = std::max(font.PaletteCount, static_cast<unsigned>(*index));
        }
        if (ours) {
            font.HeaderByte5 = static_cast<std::uint8_t>(header[0]);
            font.HeaderByte6 = static_cast<std::uint8_t>(header[1]);
            font.HeaderByte7 = static_cast<std::uint8_t>(header[2]);
            font.ExtraAdvance = static_cast<std::int8_t>(header[3]);
            font.HeaderByte9 = static_cast<std::uint8_t>(header[4]);
            font.ColorCount = static_cast<std::uint8_t>(header[5]);
            font.HeaderByte11 = static_cast<std::uint8_t>(header[6]);
        } else {
            font.ColorCount = 2;  // the background and the ink: a save writes one triple
            font.Palette[1] = {255, 255, 255};
        }
        // Comes after both branches, so the requested ink also replaces a colour restored from the
        // file. Entry 1 is the one to set because Pixels draws every set bit with index 1.
        if (Options_.Ink) font.Palette[1] = *Options_.Ink;
        return true;
    }

    bool RestoreInfo() {
        std::string& info = Result_.Font.InfoText;
        if (const TProperty* bytes = Property(kBdfInfoProperty)) {
            const std::string_view hex = bytes->Value;
            for (std::size_t at = 0; at < hex.size(); at += 2) {
                // An odd digit at the end has no partner and fails like a bad one: "414" yields
                // the byte 41 and then an error.
                const auto byte = at + 1 < hex.size() ? text::HexByte(hex[at], hex[at + 1]) : std::nullopt;
                if (!byte) return Fail(bytes->Line, std::string(kBdfInfoProperty) + " must be pairs of hex digits");
                info += static_cast<char>(*byte);
            }
        } else if (const TProperty* copyright = Property("COPYRIGHT")) {
            std::size_t missing = 0;
            info = ToCodePage(copyright->Value, missing);
            if (missing > 0) {
                Result_.Warnings.push_back("the COPYRIGHT text has " + Number(static_cast<long>(missing)) +
                                           " characters that the code page has no byte for; they became '?'");
            }
        }
        if (info.size() > kMaxInfoLength) {
            Result_.Warnings.push_back("the info text is cut to its first 255 bytes (it had " +
                                       Number(static_cast<long>(info.size())) + ")");
            info.resize(kMaxInfoLength);
        }
        return true;
    }

    // Why the glyph does not fit a BMF record, or nothing when it does.
    static std::optional<std::string> FitProblem(const TBdfBox& box, long offsetY, long advance) {
        // Offsets and the advance are stored as signed bytes. Pixels narrows all five figures
        // without a test of its own, so a glyph has to pass here first.
        const auto outside = [](long v) { return v < -128 || v > 127; };
        if (box.Width < 0 || box.Width > 255) return "width " + Number(box.Width) + " is outside 0..255";
        if (box.Height < 0 || box.Height > 255) return "height " + Number(box.Height) + " is outside 0..255";
        if (outside(box.X)) return "x offset " + Number(box.X) + " is outside -128..127";
        if (outside(offsetY)) return "the top's offset " + Number(offsetY) + " below the base line is outside -128..127";
        if (outside(advance)) return "advance " + Number(advance) + " is outside -128..127";
        return std::nullopt;
    }

    static TBmfGlyph Pixels(const TPendingGlyph& pending, long offsetY, long advance) {
        const TBdfBox& box = *pending.Box;
        TBmfGlyph glyph{static_cast<std::uint8_t>(box.Width), static_cast<std::uint8_t>(box.Height),
                        static_cast<std::int8_t>(box.X), static_cast<std::int8_t>(offsetY),
                        static_cast<std::int8_t>(advance), {}};
        if (glyph.IsEmpty()) return glyph;
        glyph.Pixels.assign(std::size_t{glyph.Width} * glyph.Height, 0);
        for (std::size_t row = 0; row < glyph.Height; ++row) {
            const std::string_view hex = pending.Rows[row];
            // Stops at the end of a short row, and the pixels not reached keep the zero they were
            // assigned.
            for (std::size_t column = 0; column < glyph.Width && column / 4 < hex.size(); ++column) {
                const int digit = text::HexDigit(hex[column / 4]);
                // A hex digit covers four pixels with the leftmost in its top bit. Column 5 is in
                // digit 1 at position 1, so the digit is shifted right by 2.
                if ((digit >> (3 - column % 4)) & 1) glyph.Pixels[row * glyph.Width + column] = 1;
            }
        }
        return glyph;
    }

    bool Build() {
        TBmfFont& font = Result_.Font;
        // Restore has to run before the glyphs, because their advances are reckoned from
        // ExtraAdvance.
        if (!Restore(font) || !RestoreInfo()) return false;
        const std::optional<std::string> registry = Registry();
        // Without a registry the codes are taken as Unicode, which agrees with ASCII fonts too.
        const bool unicode = !registry || EqualsIgnoringCase(*registry, "ISO10646");
        std::array<bool, kCodeCount> taken{};
        std::size_t unplaced = 0;
        std::size_t repeated = 0;
        std::vector<std::string> dropped;
        for (const TPendingGlyph& pending : Glyphs_) {
            std::optional<std::uint8_t> code;
            const long encoding = pending.Encoding.value_or(-1);
            if (unicode && encoding >= 0 && encoding <= 0x10FFFF) code = EncodeCodePageChar(static_cast<char32_t>(encoding));
            // Under another registry the encoding is used directly as the byte, with no code-page
            // lookup, so it has to lie in 0..255.
            if (!unicode && encoding >= 0 && encoding < kCodeCount) code = static_cast<std::uint8_t>(encoding);
            if (!code) {
                ++unplaced;
                continue;
            }
            // The first glyph placed at a code wins. Two Unicode values may also meet here if the
            // code page gives them the same byte.
            if (taken[*code]) {
                ++repeated;
                continue;
            }
            // The reverse of BoxOf: Y -3 and Height 13 give -10.
            const long offsetY = -(pending.Box->Y + pending.Box->Height);
            // WriteBdf adds ExtraAdvance to each advance, so it is taken off again: DWIDTH 9 with
            // an extra of 1 is stored as 8.
            const long advance = *pending.Advance - font.ExtraAdvance;
            if (const auto problem = FitProblem(*pending.Box, offsetY, advance)) {
                const std::string what = "glyph " + Quoted(pending.Name) + " does not fit BMF: " + *problem;
                if (!Options_.Force) {
                    Fail(pending.Line, what);
                    // Fail replaces the whole error, so the flag can be set only after it.
                    Result_.Error->GlyphDoesNotFit = true;
                    return false;
                }
                dropped.push_back("dropped " + what + " (line " + Number(static_cast<long>(pending.Line)) + ")");
                continue;
            }
            // Set only once the glyph has passed, so a dropped one leaves its code free for a
            // later glyph with the same encoding.
            taken[*code] = true;
            font.Glyphs[*code] = Pixels(pending, offsetY, advance);
        }
        std::vector<std::string>& warnings = Result_.Warnings;
        // Goes in front of what RestoreInfo has already added, so the dropped glyphs are listed
        // first.
        warnings.insert(warnings.begin(), dropped.begin(), dropped.end());
        // One warning for every glyph that found no code, whatever the reason.
        const std::string noCode = unicode ? "no byte in the code page" : "no code from 0 to 255";
        const auto glyphs = [](std::size_t count) { return Number(static_cast<long>(count)) + (count == 1 ? " glyph" : " glyphs"); };
        if (repeated == 0 && unplaced > 0) {
            warnings.push_back("left out " + glyphs(unplaced) + (unplaced == 1 ? " that has " : " that have ") + noCode);
        } else if (repeated > 0) {
            warnings.push_back("left out " + glyphs(unplaced + repeated) + ": " + Number(static_cast<long>(unplaced)) +
                               " with " + noCode + ", " + Number(static_cast<long>(repeated)) +
                               " with the code of an earlier glyph");
        }
        return true;
    }

    static constexpr std::size_t kHeaderFieldCountInBdf = std::size(kBdfHeaderProperties);

    std::vector<std::string_view> Lines_;
    const TBdfReadOptions& Options_;
    std::size_t Line_ = 0;
    TSection Section_ = TSection::Start;
    // The transparent comparison lets Property look up a string_view without building a string.
    std::map<std::string, TProperty, std::less<>> Properties_;
    std::string_view FontName_;
    std::optional<long> FontAdvance_;
    TPendingGlyph Glyph_;
    std::vector<TPendingGlyph> Glyphs_;
    TBdfRead Result_;
};

}  // namespace

TBdfWrite WriteBdf(const TBmfFont& font) {
    const std::string_view info = std::string_view(font.InfoText).substr(0, kMaxInfoLength);  // as a save cuts it
    std::vector<int> codes;
    TFontExtent extent;
    long widthSum = 0;
    bool sameWidth = true;
    for (int code = 0; code < kCodeCount; ++code) {
        const TBmfGlyph& glyph = font.Glyphs[code];
        if (!IsWrittenGlyph(glyph)) continue;
        const long width = long{glyph.Advance} + font.ExtraAdvance;
        // Compares with the first written glyph, by the advance including ExtraAdvance. The test
        // for an empty list comes first because codes[0] does not exist yet for that glyph.
        sameWidth = sameWidth && (codes.empty() || width == long{font.Glyphs[codes[0]].Advance} + font.ExtraAdvance);
        codes.push_back(code);
        extent.Add(BoxOf(glyph));
        widthSum += width;
    }
    // At least 1, because SWIDTH is divided by it and a font of blank glyphs has neither ascent
    // nor descent.
    const long pixelSize = std::max(1L, extent.Ascent() + extent.Descent());
    // In tenths of a pixel: advances 8 and 9 give 10 * 17 / 2 = 85. An empty font gets 0 instead
    // of a division by zero.
    const long averageWidth = codes.empty() ? 0 : std::lround(10.0 * static_cast<double>(widthSum) / static_cast<double>(codes.size()));
    const std::string family = FamilyName(info);
    const char* spacing = sameWidth && !codes.empty() ? "M" : "P";
    const TBdfBox bounds = extent.Any ? TBdfBox{extent.Right - extent.Left, extent.Top - extent.Bottom, extent.Left,
                                                extent.Bottom}
                                      : TBdfBox{};

    // Collected in full before any text is written, since STARTPROPERTIES states how many there
    // are.
    std::vector<std::pair<std::string, std::string>> properties = {
        {"FOUNDRY", BdfString("BMF")},
        {"FAMILY_NAME", BdfString(family)},
        {"WEIGHT_NAME", BdfString("Medium")},
        {"SLANT", BdfString("R")},
        {"SETWIDTH_NAME", BdfString("Normal")},
        {"ADD_STYLE_NAME", BdfString("")},
        {"PIXEL_SIZE", Number(pixelSize)},
        {"POINT_SIZE", Number(pixelSize * 10)},
        {"RESOLUTION_X", Number(kResolution)},
        {"RESOLUTION_Y", Number(kResolution)},
        {"SPACING", BdfString(spacing)},
        {"AVERAGE_WIDTH", Number(averageWidth)},
        {"CHARSET_REGISTRY", BdfString("ISO10646")},
        {"CHARSET_ENCODING", BdfString("1")},
        {"FONT_ASCENT", Number(extent.Ascent())},
        {"FONT_DESCENT", Number(extent.Descent())},
        {"COPYRIGHT", BdfString(InfoLine(info))},
    };
    // The order has to match kBdfHeaderProperties, as values and names are paired by index here
    // and Restore assigns them back by the same index.
    const std::array<long, std::size(kBdfHeaderProperties)> header = {
        font.HeaderByte5, font.HeaderByte6, font.HeaderByte7, font.ExtraAdvance,
        font.HeaderByte9, font.ColorCount,  font.HeaderByte11};
    for (std::size_t field = 0; field < header.size(); ++field) {
        properties.emplace_back(std::string(kBdfHeaderProperties[field]), Number(header[field]));
    }
    for (unsigned index = 1; index <= PaletteCountToWrite(font); ++index) {
        properties.emplace_back(std::string(kBdfColorProperty) + Number(index), BdfString(ColorHex(font.Palette[index])));
    }
    if (HasControls(info)) {
        std::string hex;
        for (char c : info) text::AppendHexByte(hex, static_cast<std::uint8_t>(c), text::kUpperHexDigits);
        properties.emplace_back(std::string(kBdfInfoProperty), BdfString(hex));
    }

    TBdfWrite result;
    std::string& out = result.Text;
    out += "STARTFONT 2.1\n";
    if (!info.empty()) out += "COMMENT " + InfoLine(info) + "\n";
    // Repeats the properties in XLFD order. The double dash is the empty style field, which has to
    // stay for the registry to keep its position.
    out += "FONT -BMF-" + family + "-Medium-R-Normal--" + Number(pixelSize) + "-" + Number(pixelSize * 10) + "-72-72-" +
           spacing + "-" + Number(averageWidth) + "-ISO10646-1\n";
    out += "SIZE " + Number(pixelSize) + " 72 72\n";
    out += "FONTBOUNDINGBOX " + Number(bounds.Width) + " " + Number(bounds.Height) + " " + Number(bounds.X) + " " +
           Number(bounds.Y) + "\n";
    out += "STARTPROPERTIES " + Number(static_cast<long>(properties.size())) + "\n";
    for (const auto& [name, value] : properties) out += name + " " + value + "\n";
    out += "ENDPROPERTIES\n";
    out += "CHARS " + Number(static_cast<long>(codes.size())) + "\n";
    for (int code : codes) {
        const TBmfGlyph& glyph = font.Glyphs[code];
        const char32_t ch = DecodeCodePageByte(static_cast<std::uint8_t>(code));
        const long width = long{glyph.Advance} + font.ExtraAdvance;
        const TBdfBox box = BoxOf(glyph);
        out += "STARTCHAR " + GlyphName(ch) + "\n";
        out += "ENCODING " + Number(static_cast<long>(ch)) + "\n";
        // The advance in thousandths of the font size: 8 pixels at size 16 give 500. The reader
        // skips this and takes DWIDTH.
        out += "SWIDTH " + Number(std::lround(1000.0 * static_cast<double>(width) / static_cast<double>(pixelSize))) + " 0\n";
        out += "DWIDTH " + Number(width) + " 0\n";
        out += "BBX " + Number(box.Width) + " " + Number(box.Height) + " " + Number(box.X) + " " + Number(box.Y) + "\n";
        out += "BITMAP\n";
        WriteBitmap(out, glyph);
        out += "ENDCHAR\n";
    }
    out += "ENDFONT\n";

    // A single ink colour needs no warning, although its shade is not in the bitmap: the palette
    // properties carry it.
    const std::size_t inks = InkColorCount(font);
    if (inks > 1) {
        result.Warnings.push_back("BDF has no colours: the glyphs' " + Number(static_cast<long>(inks)) +
                                  " ink colours all become ink (the palette is kept in BMF_PALETTE_ properties)");
    }
    return result;
}

std::string TBdfRead::Message() const {
    if (!Error) return "read";
    return std::to_string(Error->Line) + ": " + Error->Reason;
}

// The parser is a temporary that lasts for this call alone, so its views of the text and its
// reference to the options stay valid while it runs.
TBdfRead ReadBdf(std::string_view text, const TBdfReadOptions& options) { return TBdfParser(text, options).Run(); }

}  // namespace bmf
