/*
 * Reports what each given font file holds, either as readable text or as one JSON object per font.
 * RunInfoCommand turns the arguments into TInfoOptions, RunInfo hands InfoOfOne to RunEachFont,
 * and InfoOfOne reads one file and picks the writer that fits its content and the options. Results
 * go to the output stream, while failures go through TMessages and set the exit status. Both forms
 * take the header from the same HeaderFields table and leave out the glyphs that IsWrittenGlyph
 * rejects.
 */
#include <algorithm>
#include <iomanip>
#include <span>

#include "bmf/bmf_writer.h"
#include "bmf/cli/batch.h"
#include "bmf/cli/command.h"
#include "bmf/cli/commands.h"
#include "bmf/cli/font_input.h"
#include "bmf/cli/json_writer.h"
#include "bmf/cli/tool_output.h"
#include "bmf/code_page.h"
#include "bmf/pixel_art.h"

namespace bmf {
namespace {

// Two lower-case digits a byte, high half first and without separators: 0x1F gives "1f", and an
// empty span gives an empty string.
std::string Hex(std::span<const std::uint8_t> bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (std::uint8_t byte : bytes) {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0xF];
    }
    return text;
}

// Views the same characters as unsigned bytes, the form Hex takes. Nothing is copied, so the span
// must not outlive the storage behind SignatureFound's result.
std::span<const std::uint8_t> SignatureBytes(const TFontInput& input) {
    const std::string_view found = SignatureFound(input.Report());
    return std::span(reinterpret_cast<const std::uint8_t*>(found.data()), found.size());
}

// The value is an int so that a byte-sized field prints as a number and not as a character; the
// name points at a string literal and is not owned.
struct THeaderField {
    const char* Name;
    int Value;
};

// The order here is the order in both outputs, and the names are the JSON keys as well as the text
// labels. The text pads names to 14 columns, and the longest now has 13 characters, so a longer
// one would touch its value.
std::vector<THeaderField> HeaderFields(const TBmfFont& font) {
    return {{"header_byte5", font.HeaderByte5},  {"header_byte6", font.HeaderByte6},
            {"header_byte7", font.HeaderByte7},  {"extra_advance", font.ExtraAdvance},
            {"header_byte9", font.HeaderByte9},  {"color_count", font.ColorCount},
            {"header_byte11", font.HeaderByte11}};
}

// The palette entries the file actually set: P, or fewer when the file ended inside them.
unsigned PaletteEntriesSet(const TDecodeReport& report) {
    if (!report.EndedEarly) return report.PaletteCount;
    switch (report.EndedEarly->Item) {
        case TFontItem::Header: return 0;
        // The index of the triple the file ended in serves as the number of entries set before it:
        // with index 3 the text lists entries 1 to 3.
        case TFontItem::PaletteTriple: return report.EndedEarly->Index;
        // An end in any later item leaves the palette complete.
        default: return report.PaletteCount;
    }
}

// Begins with the same "file" and "is_font" keys as WriteFontJson, so a reader can branch on
// "is_font" before it looks for the rest.
void WriteNotFontJson(const std::string& path, const TFontInput& input, std::ostream& out) {
    TJsonWriter json(out);
    json.BeginObject();
    json.Key("file");
    json.String(path);
    json.Key("is_font");
    json.Bool(false);
    json.Key("signature");
    json.String(Hex(SignatureBytes(input)));
    json.EndObject();
}

// The character a code stands for in the font's code page, as UTF-8.
std::string CodeCharacter(int code) { return DecodeTextToUtf8(std::string(1, static_cast<char>(code))); }

// Writes one element of the caller's open array. The pixels become a single string, row after row
// and two digits a pixel, so a 3 x 2 glyph has 12 digits; the reader needs the width to split it
// into rows.
void WriteGlyphJson(TJsonWriter& json, int code, const TBmfGlyph& glyph) {
    json.BeginObject();
    json.Key("code");
    json.Number(code);
    json.Key("char");
    json.String(CodeCharacter(code));
    const std::pair<const char*, int> fields[] = {{"width", glyph.Width},
                                                  {"height", glyph.Height},
                                                  {"offset_x", glyph.OffsetX},
                                                  {"offset_y", glyph.OffsetY},
                                                  {"advance", glyph.Advance}};
    for (const auto& [name, value] : fields) {
        json.Key(name);
        json.Number(value);
    }
    json.Key("pixels");
    json.String(Hex(glyph.Pixels));
    json.EndObject();
}

// Writes a value only, so the caller must have written its key just before; the same holds for
// WritePaletteJson.
void WriteHeaderJson(TJsonWriter& json, const TBmfFont& font) {
    json.BeginObject();
    for (const THeaderField& field : HeaderFields(font)) {
        json.Key(field.Name);
        json.Number(field.Value);
    }
    json.EndObject();
}

// All 256 entries, as a load into a new font leaves them: the ones the file did not set are black.
void WritePaletteJson(TJsonWriter& json, const TBmfFont& font) {
    // An entry's position in the outer array is its palette index, so entry 0 is included, unlike
    // in the text form.
    json.BeginArray();
    for (const TPaletteEntry& entry : font.Palette) {
        json.BeginArray();
        json.Number(entry.Red);
        json.Number(entry.Green);
        json.Number(entry.Blue);
        json.EndArray();
    }
    json.EndArray();
}

void WriteFontJson(const std::string& path, const TFontInput& input, std::ostream& out) {
    const TBmfFont& font = input.Font;
    TJsonWriter json(out);
    json.BeginObject();
    json.Key("file");
    json.String(path);
    json.Key("is_font");
    json.Bool(true);
    json.Key("version");
    json.Number(input.Report().Version);
    json.Key("header");
    WriteHeaderJson(json, font);
    // This is the report's count, which can be more than the entries set when the file ended
    // inside the palette; the text form lists only those that were set.
    json.Key("palette_count");
    json.Number(input.Report().PaletteCount);
    json.Key("palette");
    WritePaletteJson(json, font);
    json.Key("info_text");
    json.String(DecodeTextToUtf8(font.InfoText));
    json.Key("glyphs");
    json.BeginArray();
    // Skipped codes leave no gap, so an element's position is not its code; readers must go by the
    // "code" key.
    for (int code = 0; code < kCodeCount; ++code) {
        if (IsWrittenGlyph(font.Glyphs[code])) WriteGlyphJson(json, code, font.Glyphs[code]);
    }
    json.EndArray();
    json.Key("problems");
    json.BeginArray();
    for (const std::string& problem : DescribeProblems(input.Report())) json.String(problem);
    json.EndArray();
    json.EndObject();
}

// Takes the decoded character, not the font's byte, since a byte from 0x80 to 0x9F may stand for a
// printable character in a code page. The ranges are those below 0x20, and 0x7F to 0x9F.
bool IsControl(char32_t ch) { return ch < 0x20 || (ch >= 0x7F && ch < 0xA0); }

// The info text for a terminal: control characters as \xNN, so that a zero byte or an
// escape sequence in a font cannot garble the output.
std::string PrintableText(std::string_view bytes) {
    std::string text;
    for (char c : bytes) {
        const auto byte = static_cast<std::uint8_t>(c);
        // The backslash is doubled so that an escape can be told from the same characters in the
        // font: byte 0x1B prints as \x1b, while a font's own \x1b prints as \\x1b.
        if (IsControl(DecodeCodePageByte(byte)) || c == '\\') {
            text += c == '\\' ? std::string("\\\\") : "\\x" + Hex(std::span(&byte, 1));
        } else {
            text += DecodeTextToUtf8(std::string_view(&c, 1));
        }
    }
    return text;
}

// The character of a code in one column: blank for controls and the space.
std::string ShownCharacter(int code) {
    const char32_t ch = DecodeCodePageByte(static_cast<std::uint8_t>(code));
    return IsControl(ch) || ch == ' ' ? " " : CodeCharacter(code);
}

void WriteGlyphTable(const TBmfFont& font, std::ostream& out) {
    out << "  code  char  width  height  offset_x  offset_y  advance\n";
    for (int code = 0; code < kCodeCount; ++code) {
        const TBmfGlyph& glyph = font.Glyphs[code];
        if (!IsWrittenGlyph(glyph)) continue;
        // The int{} conversions make byte-sized fields print as numbers, and the width is set anew
        // for each column because a stream forgets it after one output.
        out << std::setw(6) << code << "  " << ShownCharacter(code) << "   " << std::setw(6) << int{glyph.Width}
            << std::setw(8) << int{glyph.Height} << std::setw(10) << int{glyph.OffsetX} << std::setw(10)
            << int{glyph.OffsetY} << std::setw(9) << int{glyph.Advance} << '\n';
    }
}

// Each glyph's pixels as text art under a line with its code, character and size: one
// character per palette index ('.' for 0), as the text form draws glyphs; a glyph with an
// index beyond that alphabet in hex, two digits a pixel, as the text form writes it too.
void WriteGlyphPixels(const TBmfFont& font, std::ostream& out) {
    out << "glyph pixels:\n";
    for (int code = 0; code < kCodeCount; ++code) {
        const TBmfGlyph& glyph = font.Glyphs[code];
        if (!IsWrittenGlyph(glyph)) continue;
        // One index outside the alphabet switches the whole glyph to hex, so a glyph never mixes
        // the two notations.
        const bool hex = HighestPaletteIndex(glyph) >= kPixelAlphabetSize;
        out << std::setw(6) << code << "  " << ShownCharacter(code) << "  " << int{glyph.Width} << 'x'
            << int{glyph.Height} << (hex ? " hex" : "") << '\n';
        for (std::size_t row = 0; row < glyph.Height; ++row) {
            out << "        ";
            for (std::size_t column = 0; column < glyph.Width; ++column) {
                // Rows lie end to end without padding: in a glyph 5 wide, row 2, column 1 is pixel
                // 11. Pixels must hold at least width times height entries.
                const std::uint8_t index = glyph.Pixels[row * glyph.Width + column];
                if (hex) {
                    if (column > 0) out << ' ';
                    out << Hex(std::span(&index, 1));
                } else {
                    // The dereference relies on the test above: without hex, every index of the
                    // glyph is below kPixelAlphabetSize.
                    out << *PixelChar(index);
                }
            }
            out << '\n';
        }
    }
}

void WriteFontText(const std::string& path, const TFontInput& input, bool glyphPixels, std::ostream& out) {
    const TBmfFont& font = input.Font;
    const TDecodeReport& report = input.Report();
    out << "file: " << ShownInputName(path) << '\n';
    // Shown in hex here but as a plain number in the JSON: 0x11 against 17.
    out << "version: 0x" << Hex(std::span(&report.Version, 1)) << '\n';
    out << "header:\n";
    for (const THeaderField& field : HeaderFields(font)) {
        // std::left stays in force on the stream, so std::right is set again before the value; the
        // number columns further down count on it.
        out << "  " << std::left << std::setw(14) << field.Name << std::right << field.Value << '\n';
    }
    out << "palette count: " << report.PaletteCount << '\n';
    // Counted entries start at index 1, so the last index equals the count and a count of 0 lists
    // nothing.
    for (unsigned index = 1; index <= PaletteEntriesSet(report); ++index) {
        const TPaletteEntry& entry = font.Palette[index];
        out << "  " << std::setw(3) << index << ": " << int{entry.Red} << ' ' << int{entry.Green} << ' '
            << int{entry.Blue} << '\n';
    }
    out << "info text: \"" << PrintableText(font.InfoText) << "\"\n";
    const auto written = std::count_if(font.Glyphs.begin(), font.Glyphs.end(), IsWrittenGlyph);
    out << "glyphs: " << written << '\n';
    if (written > 0) WriteGlyphTable(font, out);
    if (written > 0 && glyphPixels) WriteGlyphPixels(font, out);
    const std::vector<std::string> problems = DescribeProblems(report);
    out << "problems:" << (problems.empty() ? " none" : "") << '\n';
    for (const std::string& problem : problems) out << "  " << problem << '\n';
}

// Handles one font and returns its exit status. The index is the font's place in the list and
// serves only to separate text blocks.
int InfoOfOne(const TInfoOptions& options, std::size_t index, const std::string& path, std::ostream& out,
              const TMessages& messages) {
    const auto input = ReadFontInput(path);
    // Tested before anything is written, so a file that cannot be opened gets a message but no
    // separator and no record.
    if (!input->Opened()) return messages.FileError(ShownInputName(path), input->Load.Message());
    // Text blocks of several fonts are apart by a blank line.
    if (!options.Json && index > 0) out << '\n';
    // Such a file still gets its record with the signature on the output, and then the message and
    // the failure status as well.
    if (!input->Report().IsFont) {
        if (options.Json) {
            WriteNotFontJson(path, *input, out);
        } else {
            out << "file: " << ShownInputName(path) << "\nsignature: " << Hex(SignatureBytes(*input)) << '\n';
        }
        return messages.FileError(ShownInputName(path), NotAFontReason(path, input->Report()));
    }
    if (options.Json) {
        WriteFontJson(path, *input, out);
    } else {
        WriteFontText(path, *input, options.Glyphs, out);
    }
    return kExitOk;
}

}  // namespace

// The callback writes only to the stream and messages it is handed, not to the outer ones, so that
// the fonts' outputs stay apart when several jobs run.
int RunInfo(const TInfoOptions& options, std::ostream& out, std::ostream& err) {
    const TMessages messages(err, "info");
    return RunEachFont(
        options.FontPaths, options.Jobs,
        [&](std::size_t index, const std::string& path, std::ostream& fontOut, const TMessages& fontMessages) {
            return InfoOfOne(options, index, path, fontOut, fontMessages);
        },
        out, messages);
}

int RunInfoCommand(const TCommand& command, const std::vector<std::string>& arguments, std::ostream& out,
                   std::ostream& err) {
    TCommandLine line(command);
    TArgumentParser& parser = line.Parser;
    parser.AddPositional("FONT", "The font files; - reads standard input.");
    const TOption json = parser.AddOption(
        {{"json"},
         "Writes one JSON object per font, each on one line (JSON Lines), in the order given, instead of text."});
    const TOption glyphs =
        parser.AddOption({{"glyphs"},
                          "Adds each glyph's pixels to the text as text art, as the text form draws them: one "
                          "character per palette index, '.' for 0, '1'-'9', 'a'-'z', 'A'-'Z' for 1-61; a glyph that "
                          "uses a higher index in hex, two digits a pixel."});
    const TNumberOption jobs = DeclareJobsOption(parser);
    // A status here means the command ends at once with it; the option values are read only past
    // this point.
    if (const auto status = line.Parse(arguments, out, err)) return *status;

    const TMessages messages(err, command.Name);
    const auto fonts = Positional(parser, {"FONT"}, true, messages);
    if (!fonts) return kExitUsage;
    if (!StandardInputOnce(*fonts, messages)) return kExitUsage;
    // The initializers follow the member order of TInfoOptions. Jobs is filled in further down,
    // once its number has been checked.
    TInfoOptions options{*fonts, parser.IsSet(json), parser.IsSet(glyphs)};
    // The pair is refused as a usage error before any font is read, rather than letting one option
    // silently win.
    if (options.Json && options.Glyphs) {
        return messages.UsageError("--glyphs adds to the text output; the JSON has each glyph's pixels already");
    }
    const auto jobsValue = NumberOption(parser, jobs, messages);
    if (!jobsValue) return kExitUsage;
    options.Jobs = *jobsValue;
    return RunInfo(options, out, err);
}

}  // namespace bmf
