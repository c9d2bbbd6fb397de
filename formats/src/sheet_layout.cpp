/*
 * Turns a sheet layout into JSON text and reads such text back. Writing appends the members to one
 * string in a fixed order. Reading has two stages: a recursive parser first builds a tree of the
 * whole text, and then a checker takes the members out by name, testing kind and range before a
 * value is accepted. Both stages keep the first problem they meet, and a layout is returned only
 * if neither has one. Strings carry raw bytes, one code point up to U+00FF for each, so that text
 * in any encoding comes back byte for byte.
 */
#include "bmf/sheet_layout.h"

#include <optional>
#include <utility>

#include "bmf/import_read.h"
#include "text_scan.h"

namespace bmf {
namespace {

constexpr std::string_view kFormatName = "bmf_zarn sheet layout";
// ReadSheetLayout accepts exactly this number, so raising it makes it refuse the layouts written
// before.
constexpr long kVersion = 1;

// By position in the layout's Header: the writer and the reader both use one index for the name
// and the byte, so the order here must follow THeaderField.
constexpr const char* kHeaderNames[kHeaderFieldCount] = {"byte5", "byte6",      "byte7", "extraAdvance",
                                                         "byte9", "colorCount", "byte11"};

// ---- Writing

// The bytes as a JSON string: printable ASCII as it is, every other byte as the code point
// of the same number (\u0000..\u00FF), which ReadSheetLayout turns back into that byte.
std::string JsonString(std::string_view bytes) {
    std::string out = "\"";
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (text::IsPrintableAscii(byte)) {
            out += c;
        } else {
            // Two fixed zeros and the two digits of the byte make the four that Escape asks for;
            // byte 0xE9 becomes the escape for U+00E9.
            out += "\\u00";
            text::AppendHexByte(out, byte);
        }
    }
    return out + "\"";
}

// The name goes out without escaping, so it must hold no quote, backslash or control character.
std::string Field(std::string_view name, long value) {
    return "\"" + std::string(name) + "\": " + std::to_string(value);
}

// ---- Reading: JSON, as much of it as a layout uses (no fractions), with a depth limit
// so that no file can exhaust the stack.

struct TJson {
    // Of a Bool only the kind is kept, not whether it was true or false.
    enum class TKind { Null, Bool, Number, String, Array, Object };
    TKind Kind = TKind::Null;
    long Number = 0;
    std::string String;          // each code point U+0000..U+00FF as the byte of its number
    // A vector of the type still being defined, which std::vector allows since C++17.
    std::vector<TJson> Items;    // an array's
    std::vector<TJson> Members;  // an object's, each with its Name
    std::string Name;

    // The first member of that name wins if the text repeats it. The pointer leads into Members,
    // so it holds only while this object lives unchanged; null means there is no such member.
    const TJson* Find(std::string_view name) const {
        for (const TJson& member : Members) {
            if (member.Name == name) return &member;
        }
        return nullptr;
    }
};

// A recursive descent over the text with one cursor, At_. Each reading method starts at the cursor
// and leaves it just past what it took; a false result means that a problem is recorded, and the
// callers return at once without trying anything else.
class TJsonParser {
public:
    explicit TJsonParser(std::string_view text) : Text_(text) {}

    std::optional<TJson> Document() {
        TJson value;
        if (!Value(value, 0)) return std::nullopt;
        Space();
        // Only white space may follow the value, so a second value or a stray bracket is refused.
        if (At_ != Text_.size()) return Failed("text after the layout's end");
        return value;
    }

    // Counted from 1: a problem at the very first character is at byte 1. It has a meaning only
    // after Document has failed.
    std::string Problem() const { return Problem_ + " at byte " + std::to_string(ProblemAt_ + 1); }

private:
    // The outermost value is at depth 0, and a layout needs depth 3: the document 0, its glyph
    // array 1, a glyph 2, the glyph's numbers 3. A value at depth 8 is still read, one at 9 is
    // refused.
    static constexpr int kMaxDepth = 8;

    // Notes the cursor together with the first problem, so the place is where reading stopped. The
    // returned nullopt lets Document fail in one statement, as the false of Fail does for the
    // other methods.
    std::nullopt_t Failed(std::string problem) {
        if (Problem_.empty()) {
            Problem_ = std::move(problem);
            ProblemAt_ = At_;
        }
        return std::nullopt;
    }
    bool Fail(std::string problem) {
        Failed(std::move(problem));
        return false;
    }

    void Space() {
        while (At_ < Text_.size() &&
               (Text_[At_] == ' ' || Text_[At_] == '\t' || Text_[At_] == '\n' || Text_[At_] == '\r'))
            ++At_;
    }
    // The white space is skipped even if c does not follow, which is harmless between tokens, but
    // this must not be used inside a string.
    bool Take(char c) {
        Space();
        if (At_ < Text_.size() && Text_[At_] == c) {
            ++At_;
            return true;
        }
        return false;
    }
    // At_ must not be past the end, or substr throws; Value has made sure of that. What follows
    // the word is not looked at: in "nullx" the x is left for the caller, which finds no comma,
    // bracket or end there and fails.
    bool Word(std::string_view word) {
        if (Text_.substr(At_, word.size()) != word) return false;
        At_ += word.size();
        return true;
    }

    // Expects a fresh `out`, as null leaves its Kind untouched. The depth is tested before
    // anything is read, so it bounds the recursion through Array and Object.
    bool Value(TJson& out, int depth) {
        if (depth > kMaxDepth) return Fail("the layout nests deeper than " + std::to_string(kMaxDepth));
        Space();
        if (At_ >= Text_.size()) return Fail("the layout ends early");
        const char c = Text_[At_];
        if (c == '{') return Object(out, depth);
        if (c == '[') return Array(out, depth);
        if (c == '"') {
            out.Kind = TJson::TKind::String;
            return String(out.String);
        }
        if (c == '-' || (c >= '0' && c <= '9')) return Number(out);
        if (Word("true") || Word("false")) {
            out.Kind = TJson::TKind::Bool;
            return true;
        }
        if (Word("null")) return true;
        return Fail("not a JSON value");
    }

    bool Number(TJson& out) {
        const std::size_t start = At_;
        if (Text_[At_] == '-') ++At_;
        while (At_ < Text_.size() && Text_[At_] >= '0' && Text_[At_] <= '9') ++At_;
        // Tested before the digits are converted, so that 1.5 is called not whole instead of being
        // read as 1 with odd text after it.
        if (At_ < Text_.size() && (Text_[At_] == '.' || Text_[At_] == 'e' || Text_[At_] == 'E')) {
            return Fail("not a whole number");
        }
        const std::optional<long> value = text::ParseInteger(Text_.substr(start, At_ - start), false);
        if (!value) return Fail("not a whole number within +-999999999");
        out.Kind = TJson::TKind::Number;
        out.Number = *value;
        return true;
    }

    // The cursor must be on the opening quote, which is stepped over unseen. The bytes are
    // appended to `out`, and the cursor ends past the closing quote.
    bool String(std::string& out) {
        ++At_;  // the opening quote
        while (At_ < Text_.size() && Text_[At_] != '"') {
            const auto c = static_cast<unsigned char>(Text_[At_]);
            if (c < 0x20) return Fail("a control character in a string");
            if (c == '\\') {
                if (!Escape(out)) return false;
                // Escape has already moved the cursor past the whole escape.
                continue;
            }
            if (c < 0x80) {
                out += static_cast<char>(c);
                ++At_;
                continue;
            }
            // UTF-8 of U+0080..U+00FF, as an editor may have written the escapes back.
            if ((c == 0xC2 || c == 0xC3) && At_ + 1 < Text_.size() &&
                (static_cast<unsigned char>(Text_[At_ + 1]) & 0xC0) == 0x80) {
                // The lead byte gives the top two bits and the next byte the low six: C3 A9 is 3
                // << 6 = 0xC0, with 0x29 makes 0xE9. Other lead bytes would give a number past
                // 0xFF.
                out += static_cast<char>(((c & 0x03) << 6) | (static_cast<unsigned char>(Text_[At_ + 1]) & 0x3F));
                At_ += 2;
                continue;
            }
            // A bare byte such as 0xE9, not part of a UTF-8 pair, ends here too.
            return Fail("a character past U+00FF in a string (each stands for one byte)");
        }
        if (At_ >= Text_.size()) return Fail("a string without its closing quote");
        ++At_;
        return true;
    }

    bool Escape(std::string& out) {
        if (At_ + 1 >= Text_.size()) return Fail("a string without its closing quote");
        const char c = Text_[At_ + 1];
        At_ += 2;
        switch (c) {
            case '"': out += '"'; return true;
            case '\\': out += '\\'; return true;
            case '/': out += '/'; return true;
            case 'b': out += '\b'; return true;
            case 'f': out += '\f'; return true;
            case 'n': out += '\n'; return true;
            case 'r': out += '\r'; return true;
            case 't': out += '\t'; return true;
            case 'u': break;
            default: return Fail("an unknown escape in a string");
        }
        int value = 0;
        for (int n = 0; n < 4; ++n) {
            // The end of the text counts as a bad digit, so a cut-off escape fails without a read
            // past the end.
            const int digit = At_ < Text_.size() ? text::HexDigit(Text_[At_]) : -1;
            if (digit < 0) return Fail("\\u without four hex digits");
            value = value * 16 + digit;
            ++At_;
        }
        // U+0100 is 256 and the first one refused; the halves of surrogate pairs are far above it
        // and fail as well.
        if (value > 0xFF) return Fail("a character past U+00FF in a string (each stands for one byte)");
        out += static_cast<char>(value);
        return true;
    }

    bool Array(TJson& out, int depth) {
        ++At_;
        out.Kind = TJson::TKind::Array;
        if (Take(']')) return true;
        do {
            out.Items.emplace_back();
            // The reference to the new item stays good during the recursion, since that adds only
            // to the item's own vectors. After a comma a value is required, so "[1,]" fails at the
            // bracket.
            if (!Value(out.Items.back(), depth + 1)) return false;
        } while (Take(','));
        return Take(']') || Fail("expected ',' or ']'");
    }

    bool Object(TJson& out, int depth) {
        ++At_;
        out.Kind = TJson::TKind::Object;
        if (Take('}')) return true;
        do {
            Space();
            // String does not check the character it steps over, so the quote has to be seen here
            // first.
            if (At_ >= Text_.size() || Text_[At_] != '"') return Fail("expected a member's name in quotes");
            std::string name;
            if (!String(name)) return false;
            if (!Take(':')) return Fail("expected ':'");
            out.Members.emplace_back();
            // Value leaves Name alone, so it can be set before the member's value is read.
            // Repeated names are all kept.
            out.Members.back().Name = std::move(name);
            if (!Value(out.Members.back(), depth + 1)) return false;
        } while (Take(','));
        return Take('}') || Fail("expected ',' or '}'");
    }

    // A view, so the text must outlive the parser; the strings in the tree are copies and do not
    // depend on it.
    std::string_view Text_;
    std::size_t At_ = 0;
    std::string Problem_;
    std::size_t ProblemAt_ = 0;
};

// The members of the layout, each checked; the first problem names the member.
class TLayoutReader {
public:
    // Once set it stays. The methods may go on being called after a failure, so the caller need
    // test it only before it relies on the values.
    std::optional<std::string> Problem;

    // On failure `out` keeps what it held. The bounds must fit an int for the cast to keep the
    // value. The path is only for the message: "cell." and "width" give "cell.width".
    bool Integer(const TJson& object, std::string_view name, const std::string& path, long least, long most, int& out) {
        const TJson* value = object.Find(name);
        const std::string where = path + std::string(name);
        if (value == nullptr) return Fail(where + " is missing");
        if (value->Kind != TJson::TKind::Number) return Fail(where + " is not a whole number");
        if (value->Number < least || value->Number > most) {
            return Fail(where + " is " + std::to_string(value->Number) + ", outside " + std::to_string(least) + ".." +
                        std::to_string(most));
        }
        out = static_cast<int>(value->Number);
        return true;
    }

    // Takes a pointer that may be null, so the result of Find can be passed on unchecked.
    bool Colour(const TJson* value, const std::string& where, TPaletteEntry& out) {
        if (value == nullptr) return Fail(where + " is missing");
        const std::optional<TPaletteEntry> colour =
            value->Kind == TJson::TKind::String ? ParseRgb(value->String) : std::nullopt;
        if (!colour) return Fail(where + " is not a colour \"RRGGBB\"");
        out = *colour;
        return true;
    }

    // Null means the problem is recorded and the caller just skips what it would have read inside.
    const TJson* Member(const TJson& object, std::string_view name, TJson::TKind kind, std::string_view kindName) {
        const TJson* value = object.Find(name);
        if (value == nullptr) {
            Fail(std::string(name) + " is missing");
            return nullptr;
        }
        if (value->Kind != kind) {
            Fail(std::string(name) + " is not " + std::string(kindName));
            return nullptr;
        }
        return value;
    }

private:
    bool Fail(std::string problem) {
        if (!Problem) Problem = std::move(problem);
        return false;
    }
};

}  // namespace

// The values go out as they stand, as the ranges are tested on reading. The order is for people
// who open the file; the reader looks members up by name.
std::string WriteSheetLayout(const TSheetLayout& layout) {
    std::string json = "{\n";
    json += "  \"format\": " + JsonString(kFormatName) + ",\n";
    json += "  " + Field("version", kVersion) + ",\n";
    json += "  \"key\": " + JsonString(RgbText(layout.Key)) + ",\n";
    json += "  \"cell\": {" + Field("width", layout.CellWidth) + ", " + Field("height", layout.CellHeight) + "},\n";
    json += "  \"gutter\": {" + Field("x", layout.GutterX) + ", " + Field("y", layout.GutterY) + "},\n";
    json += "  " + Field("columns", layout.Columns) + ",\n";
    json += "  \"header\": {";
    for (std::size_t n = 0; n < kHeaderFieldCount; ++n) {
        // This one byte is a signed number: a stored 254 is written as -2, while in any other
        // header field it stays 254.
        const long value = n == static_cast<std::size_t>(THeaderField::ExtraAdvance)
                               ? static_cast<long>(static_cast<std::int8_t>(layout.Header[n]))
                               : static_cast<long>(layout.Header[n]);
        json += (n == 0 ? "" : ", ") + Field(kHeaderNames[n], value);
    }
    json += "},\n";
    json += "  " + Field("paletteCount", static_cast<long>(layout.PaletteCount)) + ",\n";
    json += "  \"palette\": [";
    for (std::size_t n = 0; n < layout.Palette.size(); ++n) {
        json += (n == 0 ? "" : ", ") + JsonString(RgbText(layout.Palette[n]));
    }
    json += "],\n";
    json += "  \"infoText\": " + JsonString(layout.InfoText) + ",\n";
    json += "  \"glyphs\": [";
    for (std::size_t n = 0; n < layout.Glyphs.size(); ++n) {
        const TSheetLayoutGlyph& g = layout.Glyphs[n];
        // The comma goes before each glyph but the first, so none trails after the last, which the
        // parser would refuse. The std::string is needed because two literals cannot be joined
        // with +.
        json += std::string(n == 0 ? "" : ",") + "\n    {" + Field("code", g.Code) + ", " + Field("x", g.X) + ", " +
                Field("y", g.Y) + ", " + Field("width", g.Width) + ", " + Field("height", g.Height) + ", " +
                Field("offsetX", g.OffsetX) + ", " + Field("offsetY", g.OffsetY) + ", " + Field("advance", g.Advance) +
                "}";
    }
    // Without glyphs the array closes on its own line as "[]"; otherwise the bracket goes on a new
    // line below the last glyph.
    json += layout.Glyphs.empty() ? "]\n}\n" : "\n  ]\n}\n";
    return json;
}

// Some problems return at once and others are gathered in `read` until the end, so a palette that
// is too long is reported even if an earlier member was already bad.
TOutcome<TSheetLayout> ReadSheetLayout(std::string_view json) {
    using TKind = TJson::TKind;
    TJsonParser parser(json);
    const std::optional<TJson> document = parser.Document();
    if (!document) return TOutcome<TSheetLayout>::Failed("not JSON: " + parser.Problem());
    if (document->Kind != TKind::Object) return TOutcome<TSheetLayout>::Failed("the layout is not a JSON object");
    const TJson* format = document->Find("format");
    if (format == nullptr || format->Kind != TKind::String || format->String != kFormatName) {
        return TOutcome<TSheetLayout>::Failed(R"(not a sheet layout (its "format" is not ")" +
                                              std::string(kFormatName) + "\")");
    }
    TLayoutReader read;
    TSheetLayout layout;
    int version = 0;
    // A wrong version returns before the other members are looked at, as their complaints would
    // mislead. A missing one makes Integer false and is reported at the end.
    if (read.Integer(*document, "version", "", 0, 999999999, version) && version != kVersion) {
        return TOutcome<TSheetLayout>::Failed("version " + std::to_string(version) + " of the layout; this reads " +
                                              std::to_string(kVersion));
    }
    read.Colour(document->Find("key"), "key", layout.Key);
    if (const TJson* cell = read.Member(*document, "cell", TKind::Object, "an object")) {
        read.Integer(*cell, "width", "cell.", 0, 999999999, layout.CellWidth);
        read.Integer(*cell, "height", "cell.", 0, 999999999, layout.CellHeight);
    }
    if (const TJson* gutter = read.Member(*document, "gutter", TKind::Object, "an object")) {
        read.Integer(*gutter, "x", "gutter.", 0, 999999999, layout.GutterX);
        read.Integer(*gutter, "y", "gutter.", 0, 999999999, layout.GutterY);
    }
    read.Integer(*document, "columns", "", 0, 999999999, layout.Columns);
    if (const TJson* header = read.Member(*document, "header", TKind::Object, "an object")) {
        for (std::size_t n = 0; n < kHeaderFieldCount; ++n) {
            const bool signedField = n == static_cast<std::size_t>(THeaderField::ExtraAdvance);
            int value = 0;
            read.Integer(*header, kHeaderNames[n], "header.", signedField ? -128 : 0, signedField ? 127 : 255, value);
            // A negative value wraps modulo 256, which undoes the writer's signed reading: -2 is
            // stored as 254.
            layout.Header[n] = static_cast<std::uint8_t>(value);
        }
    }
    int paletteCount = 0;
    read.Integer(*document, "paletteCount", "", 0, kPaletteSize - 1, paletteCount);
    // Integer fills an int; its lower bound of 0 keeps the value the same as an unsigned.
    layout.PaletteCount = static_cast<unsigned>(paletteCount);
    if (const TJson* palette = read.Member(*document, "palette", TKind::Array, "an array")) {
        if (palette->Items.size() > kPaletteSize - 1) {
            return TOutcome<TSheetLayout>::Failed("palette has " + std::to_string(palette->Items.size()) +
                                                  " entries, more than the 255 of a BMF palette");
        }
        for (std::size_t n = 0; n < palette->Items.size(); ++n) {
            TPaletteEntry entry;
            read.Colour(&palette->Items[n], "palette[" + std::to_string(n) + "]", entry);
            // Pushed even if the colour was bad; the recorded problem keeps such a layout from
            // being returned.
            layout.Palette.push_back(entry);
        }
    }
    if (const TJson* info = read.Member(*document, "infoText", TKind::String, "a string")) {
        // Counts the decoded bytes, so an escape of six characters is one.
        if (info->String.size() > kMaxInfoLength) {
            return TOutcome<TSheetLayout>::Failed("infoText is " + std::to_string(info->String.size()) +
                                                  " bytes, more than the 255 of a BMF info text");
        }
        layout.InfoText = info->String;
    }
    std::array<bool, kCodeCount> taken{};
    if (const TJson* glyphs = read.Member(*document, "glyphs", TKind::Array, "an array")) {
        // Any problem so far, even one from before the glyphs, ends the loop, as only the first is
        // reported.
        for (std::size_t n = 0; n < glyphs->Items.size() && !read.Problem; ++n) {
            const TJson& item = glyphs->Items[n];
            const std::string path = "glyphs[" + std::to_string(n) + "].";
            if (item.Kind != TKind::Object) {
                return TOutcome<TSheetLayout>::Failed("glyphs[" + std::to_string(n) + "] is not an object");
            }
            TSheetLayoutGlyph glyph;
            read.Integer(item, "code", path, 0, kCodeCount - 1, glyph.Code);
            read.Integer(item, "x", path, 0, 999999999, glyph.X);
            read.Integer(item, "y", path, 0, 999999999, glyph.Y);
            read.Integer(item, "width", path, 0, kMaxGlyphSide, glyph.Width);
            read.Integer(item, "height", path, 0, kMaxGlyphSide, glyph.Height);
            read.Integer(item, "offsetX", path, -128, 127, glyph.OffsetX);
            read.Integer(item, "offsetY", path, -128, 127, glyph.OffsetY);
            read.Integer(item, "advance", path, -128, 127, glyph.Advance);
            // Must come before the code is used as an index: only a code that passed its check is
            // known to lie within `taken`.
            if (read.Problem) break;
            if (taken[static_cast<std::size_t>(glyph.Code)]) {
                return TOutcome<TSheetLayout>::Failed(path + "code " + std::to_string(glyph.Code) + " is given twice");
            }
            taken[static_cast<std::size_t>(glyph.Code)] = true;
            layout.Glyphs.push_back(glyph);
        }
    }
    // The gate for everything `read` gathered; up to here the layout may hold defaults in place of
    // bad values.
    if (read.Problem) return TOutcome<TSheetLayout>::Failed(*read.Problem);
    return {std::move(layout), {}};
}

}  // namespace bmf
