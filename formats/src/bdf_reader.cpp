#include "bmf/bdf_reader.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <iterator>

#include "bdf_box.h"
#include "bmf/code_page.h"
#include "text_scan.h"
#include "bmf/utf8.h"

namespace bmf {
namespace {

using text::Quoted;

constexpr std::size_t kExtraAdvanceField = 3;  // in kBdfHeaderProperties
constexpr std::size_t kHeaderFieldCountInBdf = std::size(kBdfHeaderProperties);

std::string Number(long value) { return std::to_string(value); }
std::string Number(std::size_t value) { return std::to_string(value); }

// A property the reader uses, as the file gives it: what follows its name, and where.
// Its value is worked out only once the whole file has been seen, from the last one given.
struct TProperty {
    std::string_view Rest;
    std::size_t Line = 0;
};

// A string's text without its quotes (a doubled quote stands for one; an unclosed string
// runs to the end of the line), or the word as written.
std::string PropertyValue(std::string_view rest) {
    if (rest.empty() || rest.front() != '"') return std::string(rest);
    std::string value;
    for (std::size_t at = 1; at < rest.size(); ++at) {
        if (rest[at] == '"') {
            if (at + 1 < rest.size() && rest[at + 1] == '"') {
                ++at;
            } else {
                break;
            }
        }
        value += rest[at];
    }
    return value;
}

// A palette property, kept by the index its name gives.
struct TPaletteProperty {
    TProperty Last;
    std::size_t FirstLine = 0;  // 0 while the index has none
};

// A glyph between STARTCHAR and ENDCHAR. Its rows are not kept: the first pass counts them,
// the second puts them straight into the font.
struct TPendingGlyph {
    std::string_view Name;
    std::size_t Line = 0;  // of its STARTCHAR
    std::optional<long> Encoding;
    std::size_t EncodingLine = 0;  // of its first ENCODING
    std::optional<long> Advance;   // DWIDTH's x
    std::optional<TBdfBox> Box;
    std::size_t Rows = 0;
    bool Placed = false;               // the second pass has decided where it goes
    TBmfGlyph* Target = nullptr;       // the font's glyph it fills, if any
};

enum class TSection { Start, Header, Properties, Glyph, Bitmap, End };

// The first pass checks every statement and gathers the properties; the second, once the
// registry and the extra advance are known, places each glyph as it comes.
enum class TPass { Check, Place };

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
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
        if (length == 0) ch = static_cast<unsigned char>(value[pos]);
        pos += std::max<std::size_t>(length, 1);
        const std::optional<std::uint8_t> byte = EncodeCodePageChar(ch);
        if (!byte) ++missing;
        bytes += byte ? static_cast<char>(*byte) : '?';
    }
    return bytes;
}

// " again on line 14 (first on line 12); the last one is used": the end of the warning
// for a statement that a glyph or the font should give once.
std::string Again(std::size_t line, std::size_t first) {
    return " again on line " + Number(line) + " (first on line " + Number(first) + "); the last one is used";
}

// Why the glyph does not fit a BMF record, or nothing when it does.
std::optional<std::string> FitProblem(const TBdfBox& box, long offsetY, long advance) {
    const auto outside = [](long v) { return v < -128 || v > 127; };
    if (box.Width < 0 || box.Width > 255) return "width " + Number(box.Width) + " is outside 0..255";
    if (box.Height < 0 || box.Height > 255) return "height " + Number(box.Height) + " is outside 0..255";
    if (outside(box.X)) return "x offset " + Number(box.X) + " is outside -128..127";
    if (outside(offsetY)) return "the top's offset " + Number(offsetY) + " below the base line is outside -128..127";
    if (outside(advance)) return "advance " + Number(advance) + " is outside -128..127";
    return std::nullopt;
}

// One BITMAP row into the glyph's pixels: bits past its width are ignored, missing ones
// stay background.
void FillRow(TBmfGlyph& glyph, std::size_t row, std::string_view hex) {
    for (std::size_t column = 0; column < glyph.Width && column / 4 < hex.size(); ++column) {
        const int digit = text::HexDigit(hex[column / 4]);
        if ((digit >> (3 - column % 4)) & 1) glyph.SetPixel(static_cast<int>(column), static_cast<int>(row), 1);
    }
}

class TBdfParser {
public:
    TBdfParser(std::string_view text, const TBdfReadOptions& options) : Text_(text), Options_(options) {}

    TBdfRead Run() {
        if (Pass(TPass::Check) && Restore(Result_.Font) && RestoreInfo() && Pass(TPass::Place)) {
            CollectWarnings();
        } else {
            Result_.Font = TBmfFont{};
            Result_.Warnings.clear();
        }
        return std::move(Result_);
    }

private:
    bool Fail(std::size_t line, std::string reason) {
        Result_.Error = TBdfError{line, std::move(reason)};
        return false;
    }

    // ---- The statements, section by section

    bool Pass(TPass pass) {
        Pass_ = pass;
        Section_ = TSection::Start;
        FontAdvance_.reset();
        text::TLineScanner lines(Text_);
        for (std::string_view line; Section_ != TSection::End && lines.Next(line);) {
            Line_ = lines.Count();
            LineText_ = line;
            std::string_view rest = line;
            const std::string_view keyword = FirstWord(rest);
            if (keyword.empty() || keyword == "COMMENT") continue;
            if (!Statement(keyword, rest)) return false;
        }
        switch (Section_) {
            case TSection::End: return true;
            case TSection::Start: return Fail(1, "not a BDF font: it does not start with STARTFONT");
            case TSection::Glyph:
            case TSection::Bitmap:
                return Fail(lines.Count(), "the file ends inside glyph " + Quoted(Glyph_.Name) + " (line " +
                                               Number(Glyph_.Line) + ")");
            default: return Fail(lines.Count(), "the file ends before ENDFONT");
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
                if (keyword == "ENDPROPERTIES") {
                    Section_ = TSection::Header;
                    return true;
                }
                return AddProperty(keyword, rest);
            case TSection::Glyph: return GlyphStatement(keyword, rest);
            case TSection::Bitmap:
                if (keyword == "ENDCHAR") return EndGlyph();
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
            Glyph_ = TPendingGlyph{};
            Glyph_.Name = rest;
            Glyph_.Line = Line_;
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

    // Keeps the properties the font is made from; all others are of no use to BMF.
    bool AddProperty(std::string_view name, std::string_view rest) {
        if (Pass_ != TPass::Check) return true;
        const TProperty property{rest, Line_};
        if (name.rfind(kBdfColorProperty, 0) == 0) return AddColor(name, property);
        for (std::size_t field = 0; field < kHeaderFieldCountInBdf; ++field) {
            if (name == kBdfHeaderProperties[field]) Header_[field] = property;
        }
        if (name == kBdfInfoProperty) InfoBytes_ = property;
        if (name == "COPYRIGHT") Copyright_ = property;
        if (name == "CHARSET_REGISTRY") Registry_ = property;
        return true;
    }

    // A BMF_PALETTE_ property goes to its index; one whose name gives none is kept, the
    // first of them, to be refused once the file has been read.
    bool AddColor(std::string_view name, const TProperty& property) {
        const std::optional<long> index = text::ParseInteger(name.substr(kBdfColorProperty.size()), false);
        if (!index || *index < 1 || *index >= kPaletteSize) {
            if (!BadColorName_.empty()) return true;
            BadColorName_ = name;
            BadColor_ = property;
            return true;
        }
        TPaletteProperty& slot = Colors_[static_cast<std::size_t>(*index)];
        if (slot.FirstLine == 0) {
            slot.FirstLine = property.Line;
        } else {
            Warnings_.push_back("palette index " + Number(*index) + " is given" + Again(property.Line, slot.FirstLine));
        }
        slot.Last = property;
        return true;
    }

    template <typename TUse>
    bool Numbers(std::string_view rest, std::size_t count, std::string_view what, TUse use) {
        std::array<long, 4> values{};
        for (std::size_t n = 0; n < count; ++n) {
            const std::string_view word = FirstWord(rest);
            const std::optional<long> value = text::ParseInteger(word, false);
            if (!value) {
                return Fail(Line_, std::string(what) + " needs " + Number(count) + " whole number" +
                                       (count > 1 ? "s" : "") + ", not " + (word.empty() ? "nothing" : Quoted(word)));
            }
            values[n] = *value;
        }
        use(values.data());
        return true;
    }

    bool GlyphStatement(std::string_view keyword, std::string_view rest) {
        if (keyword == "ENCODING") return Numbers(rest, 1, "ENCODING", [this](const long* v) { SetEncoding(v[0]); });
        if (keyword == "DWIDTH") return Numbers(rest, 1, "DWIDTH", [this](const long* v) { Glyph_.Advance = v[0]; });
        if (keyword == "BBX") {
            return Numbers(rest, 4, "BBX", [this](const long* v) { Glyph_.Box = TBdfBox{v[0], v[1], v[2], v[3]}; });
        }
        if (keyword == "BITMAP") {
            Section_ = TSection::Bitmap;
            return Pass_ == TPass::Check || Place();
        }
        if (keyword == "ENDCHAR") return EndGlyph();
        if (keyword == "STARTCHAR" || keyword == "ENDFONT") {
            return Fail(Line_, std::string(keyword) + " inside glyph " + Quoted(Glyph_.Name) + " (line " +
                                   Number(Glyph_.Line) + "), before its ENDCHAR");
        }
        return true;  // SWIDTH, SWIDTH1, DWIDTH1, VVECTOR, ATTRIBUTES: nothing BMF keeps
    }

    void SetEncoding(long encoding) {
        if (!Glyph_.Encoding) {
            Glyph_.EncodingLine = Line_;
        } else if (Pass_ == TPass::Check) {
            Warnings_.push_back("glyph " + Quoted(Glyph_.Name) + " has ENCODING" + Again(Line_, Glyph_.EncodingLine));
        }
        Glyph_.Encoding = encoding;
    }

    // A row of hex digits, any number of them: bits past the box's width are ignored,
    // missing ones are background.
    bool BitmapRow(std::string_view keyword, std::string_view rest) {
        if (Pass_ == TPass::Check) {
            const auto bad = std::find_if(keyword.begin(), keyword.end(), [](char c) { return text::HexDigit(c) < 0; });
            if (bad != keyword.end() || !rest.empty()) {
                return Fail(Line_, "glyph " + Quoted(Glyph_.Name) + ": a BITMAP row is hex digits, not " +
                                       Quoted(LineText_));
            }
        } else if (Glyph_.Target != nullptr) {
            FillRow(*Glyph_.Target, Glyph_.Rows, keyword);
        }
        ++Glyph_.Rows;
        return true;
    }

    bool EndGlyph() {
        Section_ = TSection::Header;
        if (Pass_ == TPass::Place) return Glyph_.Placed || Place();
        const std::string name = Quoted(Glyph_.Name);
        if (!Glyph_.Box) return Fail(Glyph_.Line, "glyph " + name + " has no BBX");
        if (!Glyph_.Advance && !FontAdvance_) return Fail(Glyph_.Line, "glyph " + name + " has no DWIDTH");
        const long height = Glyph_.Box->Height;
        if (height >= 0 && static_cast<std::size_t>(height) != Glyph_.Rows) {
            const std::size_t rows = Glyph_.Rows;
            return Fail(Glyph_.Line, "glyph " + name + " is " + Number(height) + " high in its BBX, but has " +
                                         Number(rows) + (rows == 1 ? " BITMAP row" : " BITMAP rows"));
        }
        return true;
    }

    // ---- Placing the glyphs

    std::optional<std::uint8_t> CodeOf(long encoding) const {
        if (Unicode_ && encoding >= 0 && encoding <= 0x10FFFF) return EncodeCodePageChar(static_cast<char32_t>(encoding));
        if (!Unicode_ && encoding >= 0 && encoding < kCodeCount) return static_cast<std::uint8_t>(encoding);
        return std::nullopt;
    }

    // Where the glyph goes, once its BBX, DWIDTH and ENCODING are known: the first check
    // has made sure that they are. A glyph without a code, or whose code an earlier one
    // took, is counted; one that does not fit fails the read or, forced, is dropped.
    bool Place() {
        Glyph_.Placed = true;
        const std::optional<std::uint8_t> code = CodeOf(Glyph_.Encoding.value_or(-1));
        if (!code) {
            ++Unplaced_;
            return true;
        }
        if (Taken_[*code]) {
            ++Repeated_;
            return true;
        }
        const TBdfBox& box = *Glyph_.Box;
        const long offsetY = -(box.Y + box.Height);
        const long advance = Glyph_.Advance.value_or(FontAdvance_.value_or(0)) - Result_.Font.ExtraAdvance;
        if (const auto problem = FitProblem(box, offsetY, advance)) {
            const std::string what = "glyph " + Quoted(Glyph_.Name) + " does not fit BMF: " + *problem;
            if (!Options_.Force) {
                Fail(Glyph_.Line, what);
                Result_.Error->GlyphDoesNotFit = true;
                return false;
            }
            Dropped_.push_back("dropped " + what + " (line " + Number(Glyph_.Line) + ")");
            return true;
        }
        Taken_[*code] = true;
        TBmfGlyph& glyph = Result_.Font.Glyphs[*code];
        glyph = TBmfGlyph{static_cast<std::uint8_t>(box.Width), static_cast<std::uint8_t>(box.Height),
                          static_cast<std::int8_t>(box.X), static_cast<std::int8_t>(offsetY),
                          static_cast<std::int8_t>(advance), {}};
        glyph.Pixels.assign(glyph.PixelCount(), 0);
        Glyph_.Target = &glyph;
        return true;
    }

    // ---- The font

    bool PropertyNumber(const std::optional<TProperty>& property, std::string_view name, long min, long max,
                        long& value) {
        if (!property) return true;
        const std::string text = PropertyValue(property->Rest);
        const std::optional<long> number = text::ParseInteger(text, false);
        if (!number || *number < min || *number > max) {
            return Fail(property->Line, std::string(name) + " must be a number from " + Number(min) + " to " +
                                            Number(max) + ", not " + Quoted(text));
        }
        value = *number;
        return true;
    }

    // The registry from CHARSET_REGISTRY, or else from the XLFD name's thirteenth field.
    std::optional<std::string> Registry() const {
        if (Registry_) return PropertyValue(Registry_->Rest);
        std::vector<std::string_view> fields;
        std::string_view name = Trim(FontName_);
        if (!name.empty() && name.front() == '"') name = name.substr(1, name.size() >= 2 ? name.size() - 2 : 0);
        if (name.empty() || name.front() != '-') return std::nullopt;
        for (std::size_t start = 0;;) {
            const std::size_t dash = name.find('-', start);
            fields.push_back(name.substr(start, dash == std::string_view::npos ? std::string_view::npos : dash - start));
            if (dash == std::string_view::npos) break;
            start = dash + 1;
        }
        if (fields.size() < 15) return std::nullopt;
        return std::string(fields[13]);
    }

    std::optional<TPaletteEntry> Color(std::string_view value) {
        if (value.size() != 6) return std::nullopt;
        const auto red = text::HexByte(value[0], value[1]);
        const auto green = text::HexByte(value[2], value[3]);
        const auto blue = text::HexByte(value[4], value[5]);
        if (!red || !green || !blue) return std::nullopt;
        return TPaletteEntry{*red, *green, *blue};
    }

    bool BadColor(std::string_view name, const TProperty& property) {
        return Fail(property.Line, std::string(name) + " must be BMF_PALETTE_1 to BMF_PALETTE_255 with a colour " +
                                       "\"RRGGBB\", not " + Quoted(PropertyValue(property.Rest)));
    }

    // The palette and header bytes from the BMF_ properties; without them, one ink colour.
    bool Restore(TBmfFont& font) {
        bool ours = !BadColorName_.empty();
        std::array<long, kHeaderFieldCountInBdf> header{};
        for (std::size_t field = 0; field < kHeaderFieldCountInBdf; ++field) {
            ours = ours || Header_[field].has_value();
            const long min = field == kExtraAdvanceField ? -128 : 0;
            if (!PropertyNumber(Header_[field], kBdfHeaderProperties[field], min, min + 255, header[field])) return false;
        }
        if (!BadColorName_.empty()) return BadColor(BadColorName_, BadColor_);
        for (std::size_t index = 1; index < kPaletteSize; ++index) {
            const TPaletteProperty& slot = Colors_[index];
            if (slot.FirstLine == 0) continue;
            ours = true;
            const std::optional<TPaletteEntry> color = Color(PropertyValue(slot.Last.Rest));
            if (!color) return BadColor(std::string(kBdfColorProperty) + Number(index), slot.Last);
            font.Palette[index] = *color;
            font.PaletteCount = static_cast<unsigned>(index);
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
        if (Options_.Ink) font.Palette[1] = *Options_.Ink;
        const std::optional<std::string> registry = Registry();
        // Without a registry the codes are taken as Unicode, which agrees with ASCII fonts too.
        Unicode_ = !registry || EqualsIgnoringCase(*registry, "ISO10646");
        return true;
    }

    bool RestoreInfo() {
        std::string& info = Result_.Font.InfoText;
        if (InfoBytes_) {
            const std::string hex = PropertyValue(InfoBytes_->Rest);
            for (std::size_t at = 0; at < hex.size(); at += 2) {
                const auto byte = at + 1 < hex.size() ? text::HexByte(hex[at], hex[at + 1]) : std::nullopt;
                if (!byte) return Fail(InfoBytes_->Line, std::string(kBdfInfoProperty) + " must be pairs of hex digits");
                info += static_cast<char>(*byte);
            }
        } else if (Copyright_) {
            std::size_t missing = 0;
            info = ToCodePage(PropertyValue(Copyright_->Rest), missing);
            if (missing > 0) {
                InfoWarnings_.push_back("the COPYRIGHT text has " + Number(missing) +
                                        " characters that the code page has no byte for; they became '?'");
            }
        }
        if (info.size() > kMaxInfoLength) {
            InfoWarnings_.push_back("the info text is cut to its first 255 bytes (it had " + Number(info.size()) + ")");
            info.resize(kMaxInfoLength);
        }
        return true;
    }

    // The warnings in the order of the steps that found them, and one for every glyph that
    // found no code, whatever the reason.
    void CollectWarnings() {
        std::vector<std::string>& warnings = Result_.Warnings;
        warnings = std::move(Warnings_);
        warnings.insert(warnings.end(), Dropped_.begin(), Dropped_.end());
        warnings.insert(warnings.end(), InfoWarnings_.begin(), InfoWarnings_.end());
        const std::string noCode = Unicode_ ? "no byte in the code page" : "no code from 0 to 255";
        const auto glyphs = [](std::size_t count) { return Number(count) + (count == 1 ? " glyph" : " glyphs"); };
        if (Repeated_ == 0 && Unplaced_ > 0) {
            warnings.push_back("left out " + glyphs(Unplaced_) + (Unplaced_ == 1 ? " that has " : " that have ") + noCode);
        } else if (Repeated_ > 0) {
            warnings.push_back("left out " + glyphs(Unplaced_ + Repeated_) + ": " + Number(Unplaced_) + " with " +
                               noCode + ", " + Number(Repeated_) + " with the code of an earlier glyph");
        }
    }

    std::string_view Text_;
    const TBdfReadOptions& Options_;
    TPass Pass_ = TPass::Check;
    std::size_t Line_ = 0;
    std::string_view LineText_;
    TSection Section_ = TSection::Start;
    std::optional<long> FontAdvance_;
    TPendingGlyph Glyph_;

    // What the first pass gathers.
    std::string_view FontName_;
    std::array<std::optional<TProperty>, kHeaderFieldCountInBdf> Header_;
    std::array<TPaletteProperty, kPaletteSize> Colors_{};
    std::string_view BadColorName_;
    TProperty BadColor_;
    std::optional<TProperty> InfoBytes_;
    std::optional<TProperty> Copyright_;
    std::optional<TProperty> Registry_;
    std::vector<std::string> Warnings_;
    std::vector<std::string> InfoWarnings_;

    // What the second pass finds.
    bool Unicode_ = true;
    std::array<bool, kCodeCount> Taken_{};
    std::size_t Unplaced_ = 0;
    std::size_t Repeated_ = 0;
    std::vector<std::string> Dropped_;

    TBdfRead Result_;
};

}  // namespace

std::string TBdfRead::Message() const {
    if (!Error) return "read";
    return std::to_string(Error->Line) + ": " + Error->Reason;
}

TBdfRead ReadBdf(std::string_view text, const TBdfReadOptions& options) { return TBdfParser(text, options).Run(); }

}  // namespace bmf
