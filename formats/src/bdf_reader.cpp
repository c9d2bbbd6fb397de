#include "bmf/bdf_reader.h"

#include <algorithm>
#include <array>

#include "bdf_box.h"
#include "bdf_font_properties.h"
#include "bmf/code_page.h"
#include "text_scan.h"

namespace bmf {
namespace {

using text::Quoted;

std::string Number(long value) { return std::to_string(value); }
std::string Number(std::size_t value) { return std::to_string(value); }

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
    bool Placed = false;          // the second pass has decided where it goes
    TBmfGlyph* Target = nullptr;  // the font's glyph it fills, if any
};

enum class TSection { Start, Header, Properties, Glyph, Bitmap, End };

// The first pass checks every statement and gathers the properties; the second, once the
// registry and the extra advance are known, places each glyph as it comes.
enum class TPass { Check, Place };

// Splits off the first word of `s`.
std::string_view FirstWord(std::string_view& s) {
    s = text::Trim(s);
    std::size_t end = 0;
    while (end < s.size() && !text::IsSpace(s[end])) ++end;
    const std::string_view word = s.substr(0, end);
    s = text::Trim(s.substr(end));
    return word;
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
        if (Pass(TPass::Check) && Restore() && Pass(TPass::Place)) {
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
            if (Pass_ == TPass::Check) Properties_.SetFontName(rest);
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
        if (Pass_ == TPass::Check) Properties_.Add(name, rest, Line_, Warnings_);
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
            Warnings_.push_back("glyph " + Quoted(Glyph_.Name) + " has ENCODING again on line " + Number(Line_) +
                                " (first on line " + Number(Glyph_.EncodingLine) + "); the last one is used");
        }
        Glyph_.Encoding = encoding;
    }

    // A row of hex digits, any number of them: bits past the box's width are ignored,
    // missing ones are background.
    bool BitmapRow(std::string_view keyword, std::string_view rest) {
        if (Pass_ == TPass::Check) {
            const auto bad = std::find_if(keyword.begin(), keyword.end(), [](char c) { return text::HexDigit(c) < 0; });
            if (bad != keyword.end() || !rest.empty()) {
                return Fail(Line_,
                            "glyph " + Quoted(Glyph_.Name) + ": a BITMAP row is hex digits, not " + Quoted(LineText_));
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
        if (Unicode_ && encoding >= 0 && encoding <= 0x10FFFF)
            return EncodeCodePageChar(static_cast<char32_t>(encoding));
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
                          static_cast<std::int8_t>(box.X),      static_cast<std::int8_t>(offsetY),
                          static_cast<std::int8_t>(advance),    {}};
        glyph.Pixels.assign(glyph.PixelCount(), 0);
        Glyph_.Target = &glyph;
        return true;
    }

    // ---- The font

    // Between the passes: what the properties say, for the glyphs to be placed by.
    bool Restore() {
        if (auto problem = Properties_.Restore(Result_.Font, Options_.Ink, InfoWarnings_)) {
            return Fail(problem->Line, std::move(problem->Reason));
        }
        Unicode_ = Properties_.Unicode();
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
            warnings.push_back("left out " + glyphs(Unplaced_) + (Unplaced_ == 1 ? " that has " : " that have ") +
                               noCode);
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
    TBdfFontProperties Properties_;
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
