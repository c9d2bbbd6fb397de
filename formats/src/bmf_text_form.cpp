/*
 * Writes TBmfRecords as a readable text form and parses that form back. WriteTextForm puts out the
 * magic line, the notes as comments, the single statements, the colors and then the glyphs with
 * their pixel rows. ReadTextForm runs a TTextFormParser, which takes the text line by line and
 * gives each statement line to a TLineCursor that tracks columns. The parser's methods return
 * false once Fail has stored a line, a column and a reason, and that false travels up to Run,
 * which hands out either the records or the error.
 */
#include "bmf/bmf_text_form.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <vector>

#include "bmf/code_page.h"
#include "bmf/pixel_art.h"
#include "bmf/utf8.h"
#include "text_scan.h"

namespace bmf {
namespace {

using text::AppendHexByte;
using text::HexByte;
using text::IsPrintableAscii;
using text::Quoted;

// The statement names of the header bytes, in file order (docs/text-format.md).
constexpr std::array<std::string_view, kHeaderFieldCount> kHeaderNames = {
    "header_byte5", "header_byte6", "header_byte7", "extra_advance", "header_byte9", "color_count", "header_byte11"};
// The one header field whose byte is shown as a signed number: a byte of 255 is written as -1, and
// -1 is read back to 255.
constexpr std::size_t kExtraAdvanceField = static_cast<std::size_t>(THeaderField::ExtraAdvance);

// The cast matters where char is signed: a byte from 0x80 up would otherwise be negative.
std::string Hex(char c) {
    std::string out;
    AppendHexByte(out, static_cast<std::uint8_t>(c));
    return out;
}

// ---- Writing

// "text" with printable ASCII as it is, '"' and '\' escaped and every other byte as \xNN.
std::string InfoLiteral(std::string_view info) {
    std::string out = "\"";
    for (char c : info) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (IsPrintableAscii(byte)) {
            out += c;
        } else {
            out += "\\x";
            AppendHexByte(out, byte);
        }
    }
    return out + "\"";
}

// 'A' for printable ASCII (but the quote and the backslash), 0xNN for the rest.
std::string CodeLiteral(std::uint8_t code) {
    if (IsPrintableAscii(code) && code != '\'' && code != '\\') return std::string("'") + char(code) + "'";
    std::string out = "0x";
    AppendHexByte(out, code);
    return out;
}

// Appends each part in turn: words, numbers and single characters.
class TOut {
public:
    explicit TOut(std::string& text) : Text_(text) {}
    TOut& operator<<(std::string_view part) {
        Text_ += part;
        return *this;
    }
    TOut& operator<<(char c) {
        Text_ += c;
        return *this;
    }
    TOut& operator<<(int value) {
        // Twelve characters hold the longest int of 32 bits, -2147483648, which takes 11, so
        // to_chars does not run out of room.
        std::array<char, 12> digits{};
        const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
        Text_.append(digits.data(), end);
        return *this;
    }

private:
    std::string& Text_;
};

// `out` must append to this same `text`: the hex digits go straight into the string while the rest
// goes through `out`, and their order depends on both sharing one target.
void WriteGlyph(TOut out, std::string& text, const TBmfRecord& record) {
    const TBmfGlyph& glyph = record.Glyph;
    // A glyph with an index beyond the alphabet is written in hex, two digits per pixel.
    const bool hex = HighestPaletteIndex(glyph) >= kPixelAlphabetSize;
    out << "glyph " << CodeLiteral(record.Code) << " width " << int{glyph.Width} << " height " << int{glyph.Height}
        << " offset " << int{glyph.OffsetX} << ' ' << int{glyph.OffsetY} << " advance " << int{glyph.Advance}
        << (hex ? " hex\n" : "\n");
    // A glyph of width 0 gets no rows even if its height is not 0. The parser agrees, since it
    // expects no rows when width times height is 0.
    if (glyph.Width == 0) return;
    std::size_t at = 0;
    for (unsigned row = 0; row < glyph.Height; ++row) {
        for (unsigned column = 0; column < glyph.Width; ++column, ++at) {
            // A pixel block shorter than width times height is completed with index 0, so the rows
            // have the full size the parser insists on.
            const std::uint8_t index = at < glyph.Pixels.size() ? glyph.Pixels[at] : 0;
            if (hex) {
                if (column > 0) out << ' ';
                AppendHexByte(text, index);
            } else {
                // The alphabet has a character for this index, because one index beyond it would
                // have put the whole glyph in hex.
                out << kPixelAlphabet[index];
            }
        }
        out << '\n';
    }
}

// ---- Reading

// One line being read, with the 1-based column of each token.
class TLineCursor {
public:
    explicit TLineCursor(std::string_view line) : Line_(line) {}

    void SkipSpaces() {
        while (Pos_ < Line_.size() && text::IsSpace(Line_[Pos_])) ++Pos_;
    }
    // Skips spaces first, so after a false result Column() and Peek() refer to the next token and
    // not to the gap before it.
    bool AtEnd() {
        SkipSpaces();
        return Pos_ == Line_.size();
    }
    std::size_t Column() const { return Pos_ + 1; }
    // Gives '\0' at the end of the line, which lets callers compare the character without a length
    // check.
    char Peek() const { return Pos_ < Line_.size() ? Line_[Pos_] : '\0'; }
    std::string_view Rest() const { return Line_.substr(Pos_); }
    // Does not check the range. The count must not exceed what Rest() holds, or the next substr
    // would start past the end and throw.
    void Advance(std::size_t count) { Pos_ += count; }

    // The next run of characters up to a space; empty at the end of the line.
    std::string_view Word() {
        SkipSpaces();
        const std::size_t start = Pos_;
        while (Pos_ < Line_.size() && !text::IsSpace(Line_[Pos_])) ++Pos_;
        return Line_.substr(start, Pos_ - start);
    }

private:
    std::string_view Line_;
    std::size_t Pos_ = 0;
};

// The statements that may be given once each, before or between the glyphs.
enum TOnceStatement : std::size_t {
    kVersion,
    kFirstHeaderByte,
    kReserved = kFirstHeaderByte + kHeaderFieldCount,
    kInfo,
    kOnceCount,
};

class TTextFormParser {
public:
    explicit TTextFormParser(std::string_view text) : Lines_(text) {}

    // The records are handed out only after the whole text was read without an error; a failed
    // parse does not return the part it had collected.
    TTextFormRead Run() {
        TTextFormRead result;
        if (Parse()) {
            result.Records = std::move(Records_);
        } else {
            result.Error = std::move(Error_);
        }
        return result;
    }

private:
    // Takes the line from Line_, so the caller supplies only the column. Returning false lets a
    // caller report and stop in one statement.
    bool Fail(std::size_t column, std::string reason) {
        // An empty text has no line 1, but that is where the form should have begun.
        Error_ = TTextFormError{std::max<std::size_t>(Line_, 1), column, std::move(reason)};
        return false;
    }

    // AtEnd has already moved past leading spaces when Peek looks, so an indented '#' also begins
    // a comment.
    static bool IsBlankOrComment(std::string_view line) {
        TLineCursor cursor(line);
        return cursor.AtEnd() || cursor.Peek() == '#';
    }

    // The next statement line, skipping blank lines and comments; false at the end.
    bool NextStatement(std::string_view& line) {
        while (NextLine(line)) {
            if (!IsBlankOrComment(line)) return true;
        }
        return false;
    }

    // Keeps Line_ in step with the scanner for error positions. Glyph calls this directly for
    // pixel rows, because NextStatement would silently skip an empty row.
    bool NextLine(std::string_view& line) {
        if (!Lines_.Next(line)) return false;
        Line_ = Lines_.Count();
        return true;
    }

    bool Parse() {
        std::string_view line;
        if (!NextStatement(line) || !Magic(line)) {
            // Magic leaves Error_ unset when the first word is wrong, and the general message fits
            // then. For an unknown version or surplus words it has set a more precise error, which
            // must not be overwritten.
            if (!Error_)
                return Fail(1, "not a BMF text form: the first line must be '" + std::string(kTextFormMagic) + "'");
            return false;
        }
        while (NextStatement(line)) {
            if (!Statement(line)) return false;
        }
        // Reaching the end is success whatever statements were given. A field without a statement
        // keeps the value it had in a new TBmfRecords.
        return true;
    }

    bool Magic(std::string_view line) {
        TLineCursor cursor(line);
        if (cursor.Word() != "bmf-text") return false;
        cursor.SkipSpaces();
        const std::size_t column = cursor.Column();
        const std::string_view word = cursor.Word();
        // Compared as text and not as a number, so "01" is refused as well.
        if (word != "1") {
            return Fail(column, "this reads text form version 1, not " + (word.empty() ? "none" : Quoted(word)));
        }
        return End(cursor);
    }

    bool End(TLineCursor& cursor) {
        if (cursor.AtEnd()) return true;
        const std::size_t column = cursor.Column();
        return Fail(column, "unexpected " + Quoted(cursor.Word()) + " at the end of the statement");
    }

    // The column is taken after the spaces and before Word moves on, so an error points at the
    // start of the word, or just past the line when there is none. `value` is written only on
    // success, and both limits are included.
    bool Number(TLineCursor& cursor, long min, long max, const std::string& what, long& value) {
        cursor.SkipSpaces();
        const std::size_t column = cursor.Column();
        const std::string_view word = cursor.Word();
        if (word.empty()) return Fail(column, "expected " + what);
        const std::optional<long> number = text::ParseInteger(word, true);
        if (!number || *number < min || *number > max) {
            return Fail(column, what + " must be a number from " + std::to_string(min) + " to " + std::to_string(max) +
                                    ", not " + Quoted(word));
        }
        value = *number;
        return true;
    }

    bool Byte(TLineCursor& cursor, const std::string& what, std::uint8_t& value) {
        long number = 0;
        if (!Number(cursor, 0, 255, what, number)) return false;
        value = static_cast<std::uint8_t>(number);
        return true;
    }

    bool Signed(TLineCursor& cursor, const std::string& what, std::int8_t& value) {
        long number = 0;
        if (!Number(cursor, -128, 127, what, number)) return false;
        value = static_cast<std::int8_t>(number);
        return true;
    }

    // An error names the expected word and, if there was one, the word found in its place.
    bool Keyword(TLineCursor& cursor, std::string_view keyword) {
        cursor.SkipSpaces();
        const std::size_t column = cursor.Column();
        const std::string_view word = cursor.Word();
        if (word == keyword) return true;
        return Fail(column, "expected '" + std::string(keyword) + "'" + (word.empty() ? "" : ", not " + Quoted(word)));
    }

    // Zero in SeenOn_ means not seen yet, which works because line numbers start at 1. The stored
    // line goes into the message when the statement comes a second time.
    bool Once(TOnceStatement statement, std::string_view name, std::size_t column) {
        if (SeenOn_[statement] == 0) {
            SeenOn_[statement] = Line_;
            return true;
        }
        return Fail(column,
                    std::string(name) + " is given twice (first on line " + std::to_string(SeenOn_[statement]) + ")");
    }

    // The name's column is kept for errors about the statement as a whole, such as a repeated or
    // unknown one. Statements may come in any order after the magic line, and each branch but the
    // glyph's ends with End so that leftover words are refused.
    bool Statement(std::string_view line) {
        TLineCursor cursor(line);
        cursor.SkipSpaces();
        const std::size_t column = cursor.Column();
        const std::string_view name = cursor.Word();
        if (name == "glyph") return Glyph(cursor, column);
        if (name == "color") return Color(cursor) && End(cursor);
        if (name == "version") {
            return Once(kVersion, name, column) && Byte(cursor, "the version", Records_.Version) && End(cursor);
        }
        for (std::size_t field = 0; field < kHeaderFieldCount; ++field) {
            if (name != kHeaderNames[field]) continue;
            // The field's position in kHeaderNames is also its index in HeaderBytes and its offset
            // from kFirstHeaderByte, so the three must keep the same order.
            if (!Once(static_cast<TOnceStatement>(kFirstHeaderByte + field), name, column)) return false;
            std::uint8_t& byte = Records_.HeaderBytes[field];
            if (field == kExtraAdvanceField) {
                std::int8_t value = 0;
                if (!Signed(cursor, std::string(name), value)) return false;
                byte = static_cast<std::uint8_t>(value);
            } else if (!Byte(cursor, std::string(name), byte)) {
                return false;
            }
            return End(cursor);
        }
        if (name == "reserved") {
            if (!Once(kReserved, name, column)) return false;
            for (std::uint8_t& byte : Records_.Reserved) {
                if (!Byte(cursor, "four reserved bytes", byte)) return false;
            }
            return End(cursor);
        }
        if (name == "info") return Once(kInfo, name, column) && Info(cursor) && End(cursor);
        return Fail(column, "unknown statement " + Quoted(name));
    }

    // color INDEX RED GREEN BLUE, the indices in order from 1.
    bool Color(TLineCursor& cursor) {
        cursor.SkipSpaces();
        const std::size_t column = cursor.Column();
        long index = 0;
        if (!Number(cursor, 1, kPaletteSize - 1, "the palette index", index)) return false;
        // After two colors only index 3 is accepted. Since the index also has an upper limit, this
        // keeps the palette within what EncodeRecords allows.
        const std::size_t expected = Records_.Triples.size() + 1;
        if (static_cast<std::size_t>(index) != expected) {
            return Fail(column, "colors come in order: expected color " + std::to_string(expected) + ", not " +
                                    std::to_string(index));
        }
        TPaletteEntry triple;
        if (!Byte(cursor, "red", triple.Red) || !Byte(cursor, "green", triple.Green) ||
            !Byte(cursor, "blue", triple.Blue)) {
            return false;
        }
        Records_.Triples.push_back(triple);
        return true;
    }

    // info "TEXT": printable ASCII, \" \\ and \xNN, or UTF-8 for characters of the code page.
    bool Info(TLineCursor& cursor) {
        cursor.SkipSpaces();
        if (cursor.Peek() != '"') return Fail(cursor.Column(), "expected the info text in double quotes");
        cursor.Advance(1);
        std::string& info = Records_.Info;
        for (;;) {
            const std::string_view rest = cursor.Rest();
            const std::size_t column = cursor.Column();
            if (rest.empty()) return Fail(column, "the info text has no closing '\"'");
            const char c = rest[0];
            if (c == '"') {
                cursor.Advance(1);
                return true;
            }
            std::size_t length = 1;
            if (c == '\\') {
                if (rest.size() >= 2 && (rest[1] == '"' || rest[1] == '\\')) {
                    info += rest[1];
                    // The length is that of the source text, for the Advance at the end of the
                    // pass, and not the number of bytes added to the info.
                    length = 2;
                } else if (const auto byte =
                               rest.size() >= 4 && rest[1] == 'x' ? HexByte(rest[2], rest[3]) : std::nullopt) {
                    info += static_cast<char>(*byte);
                    length = 4;
                } else {
                    return Fail(column, R"(unknown escape: write \", \\ or \xNN)");
                }
            } else if (IsPrintableAscii(static_cast<unsigned char>(c))) {
                info += c;
            } else {
                char32_t ch = 0;
                length = utf8::Next(rest, 0, ch);
                // Values below 0x80 that get here are not printable, so they are refused and must
                // be written as \xNN. The same message covers malformed UTF-8 and characters
                // outside the code page.
                const auto byte = length > 0 && ch >= 0x80 ? EncodeCodePageChar(ch) : std::nullopt;
                if (!byte) {
                    return Fail(column, "write this byte of the info text as \\x" + Hex(c));
                }
                info += static_cast<char>(*byte);
            }
            // Checked after the byte was added, so exactly 255 bytes pass and the 256th fails at
            // its own column.
            if (info.size() > kMaxInfoLength) return Fail(column, "the info text is longer than 255 bytes");
            cursor.Advance(length);
        }
    }

    // 'A' (any printable ASCII character between single quotes) or a number 0..255.
    bool Code(TLineCursor& cursor, std::uint8_t& code) {
        cursor.SkipSpaces();
        const std::string_view rest = cursor.Rest();
        if (!rest.empty() && rest[0] == '\'') {
            // Only the third character may close the quote, so 'AB' is refused. The quotes must
            // also be followed by a space or the end of the line, which refuses 'A'5.
            const bool closed =
                rest.size() >= 3 && rest[2] == '\'' && IsPrintableAscii(static_cast<unsigned char>(rest[1]));
            const bool ends = rest.size() == 3 || (rest.size() > 3 && text::IsSpace(rest[3]));
            if (!closed || !ends)
                return Fail(cursor.Column(), "a code in quotes is one printable ASCII character, as 'A'");
            code = static_cast<std::uint8_t>(rest[1]);
            cursor.Advance(3);
            return true;
        }
        return Byte(cursor, "the glyph's code ('A' or a number)", code);
    }

    bool Glyph(TLineCursor& cursor, std::size_t column) {
        // Tested before the glyph is parsed, so 65535 records are accepted and the next one fails
        // at its own statement.
        if (Records_.Records.size() == 0xFFFF) return Fail(column, "more than 65535 glyph records");
        TBmfRecord record;
        TBmfGlyph& glyph = record.Glyph;
        if (!Code(cursor, record.Code) || !Keyword(cursor, "width") || !Byte(cursor, "the width", glyph.Width) ||
            !Keyword(cursor, "height") || !Byte(cursor, "the height", glyph.Height) || !Keyword(cursor, "offset") ||
            !Signed(cursor, "the x offset", glyph.OffsetX) || !Signed(cursor, "the y offset", glyph.OffsetY) ||
            !Keyword(cursor, "advance") || !Signed(cursor, "the advance", glyph.Advance)) {
            return false;
        }
        bool hex = false;
        // The word "hex" is optional, but it decides how the rows below are read, so it has to be
        // known before the first of them.
        if (!cursor.AtEnd()) {
            const std::size_t hexColumn = cursor.Column();
            if (cursor.Word() != "hex") return Fail(hexColumn, "expected 'hex' or the end of the statement");
            hex = true;
        }
        if (!End(cursor)) return false;
        // At most 255 times 255, which is 65025, because both sides were read as bytes.
        const std::size_t pixelCount = std::size_t{glyph.Width} * glyph.Height;
        glyph.Pixels.reserve(pixelCount);
        for (unsigned row = 0; pixelCount > 0 && row < glyph.Height; ++row) {
            std::string_view line;
            if (!NextLine(line)) {
                Line_ = Lines_.Count() + 1;  // where the missing row should have been
                return Fail(1, "the text ends inside glyph " + CodeLiteral(record.Code) + ", after " +
                                   std::to_string(row) + " of its " + std::to_string(glyph.Height) + " rows");
            }
            // Both row readers append exactly `width` pixels or fail, so after the last row Pixels
            // holds pixelCount entries in row order.
            if (!(hex ? HexRow(line, glyph) : ArtRow(line, glyph))) return false;
        }
        Records_.Records.push_back(std::move(record));
        return true;
    }

    // Reports the count found at the column the caller chose: the first surplus pixel when a row
    // is too long, or just past its end when it is too short.
    bool RowLength(std::size_t found, std::size_t width, std::size_t column) {
        if (found == width) return true;
        return Fail(column, "this row has " + std::to_string(found) + " pixels; the glyph is " + std::to_string(width) +
                                " wide");
    }

    // One character per pixel from the alphabet; spaces at the end of the line are ignored.
    bool ArtRow(std::string_view line, TBmfGlyph& glyph) {
        while (!line.empty() && text::IsSpace(line.back())) line.remove_suffix(1);
        for (std::size_t at = 0; at < line.size(); ++at) {
            const std::optional<std::uint8_t> index = PixelIndex(line[at]);
            if (!index) {
                return Fail(at + 1, Quoted(line.substr(at, 1)) +
                                        " is not a pixel: use . for 0, 1-9, a-z for 10-35, A-Z for 36-61, "
                                        "or write the glyph with 'hex'");
            }
            // The line is longer than the glyph is wide here, so RowLength reports an error.
            // Stopping before the push keeps the surplus pixel out of the glyph.
            if (at == glyph.Width) return RowLength(line.size(), glyph.Width, at + 1);
            glyph.Pixels.push_back(*index);
        }
        return RowLength(line.size(), glyph.Width, line.size() + 1);
    }

    // Two hex digits per pixel, separated by spaces.
    bool HexRow(std::string_view line, TBmfGlyph& glyph) {
        TLineCursor cursor(line);
        std::size_t found = 0;
        while (!cursor.AtEnd()) {
            const std::size_t column = cursor.Column();
            const std::string_view word = cursor.Word();
            // The length test comes first because HexByte is given word[0] and word[1]; a single
            // digit such as "7" is refused and must be written "07".
            const auto index = word.size() == 2 ? HexByte(word[0], word[1]) : std::nullopt;
            if (!index) return Fail(column, "a pixel of a hex glyph is two hex digits, not " + Quoted(word));
            if (found == glyph.Width) return RowLength(found + 1, glyph.Width, column);
            glyph.Pixels.push_back(*index);
            ++found;
        }
        return RowLength(found, glyph.Width, line.size() + 1);
    }

    text::TLineScanner Lines_;
    std::size_t Line_ = 0;  // the 1-based number of the line being read
    TBmfRecords Records_;
    std::array<std::size_t, kOnceCount> SeenOn_{};
    std::optional<TTextFormError> Error_;
};

}  // namespace

// The version and header values come out as numbers that the parser's Byte and Signed read back. A
// note fills one comment line, so it must not contain a line break, or the rest of it would be
// read as a statement.
std::string WriteTextForm(const TBmfRecords& records, std::span<const std::string> notes) {
    std::string text;
    TOut out(text);
    out << kTextFormMagic << '\n';
    for (const std::string& note : notes) out << "# " << note << '\n';
    out << "version 0x";
    AppendHexByte(text, records.Version);
    out << '\n';
    for (std::size_t field = 0; field < kHeaderFieldCount; ++field) {
        const std::uint8_t byte = records.HeaderBytes[field];
        const int value = field == kExtraAdvanceField ? static_cast<std::int8_t>(byte) : byte;
        out << kHeaderNames[field] << ' ' << value << '\n';
    }
    out << "reserved";
    for (std::uint8_t byte : records.Reserved) out << ' ' << int{byte};
    out << '\n';
    for (std::size_t n = 0; n < records.Triples.size(); ++n) {
        const TPaletteEntry& triple = records.Triples[n];
        // Numbered from 1, in the order that TTextFormParser::Color demands.
        out << "color " << static_cast<int>(n + 1) << ' ' << int{triple.Red} << ' ' << int{triple.Green} << ' '
            << int{triple.Blue} << '\n';
    }
    out << "info " << InfoLiteral(records.Info) << '\n';
    for (const TBmfRecord& record : records.Records) {
        out << '\n';
        WriteGlyph(out, text, record);
    }
    return text;
}

// An error reads as line, column and reason, for example "3:9: expected the width"; without one
// the text is just "read".
std::string TTextFormRead::Message() const {
    if (!Error) return "read";
    return std::to_string(Error->Line) + ":" + std::to_string(Error->Column) + ": " + Error->Reason;
}

TTextFormRead ReadTextForm(std::string_view text) { return TTextFormParser(text).Run(); }

}  // namespace bmf
