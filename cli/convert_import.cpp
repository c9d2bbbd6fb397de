/*
 * Reads the import options from the command line into a TImportOptions, runs the importer for a
 * sheet, outline font or AngelCode file with them, and writes a font out as a PNG sheet.
 * DeclareImportOptions has to run on the parser first, since Qt answers only for declared options.
 * ImportOptionsFrom checks the values without knowing the input's kind. What depends on the kind
 * is left to ImportOptionApplies and ImportUsageProblem, the latter working from Given,
 * SheetModeGiven and SizeGiven. A failed parse or import is reported through TMessages at once,
 * and the caller gets an empty optional.
 */
#include "bmf/cli/convert_import.h"

#include <QCommandLineParser>
#include <algorithm>
#include <charconv>

#include "bmf/cli/command.h"
#include "bmf/cli/commands.h"
#include "bmf/cli/image_size.h"
#include "bmf/cli/tool_output.h"
#include "bmf/file_name.h"
#include "bmf/import_files.h"
#include "bmf/png_codec.h"
#include "bmf/safe_replace.h"
#include "bmf/sheet_writer.h"

namespace bmf {
namespace {

// Each import option, and the inputs it is read for.
struct TImportOption {
    // Without the leading dashes, as the parser wants it; Given and ImportOptionApplies add them.
    const char* Name;
    bool Sheet;
    bool Outline;
    bool AngelCode;
};
// An option left out of this table never enters Given and applies to no kind, even if it is
// declared and parsed below.
constexpr TImportOption kImportOptions[] = {
    {"cell", true, false, false},       {"margin", true, false, false},   {"gutter", true, false, false},
    {"first", true, false, false},      {"codes", true, true, false},     {"baseline", true, false, false},
    {"pen-x", true, false, false},      {"fixed", true, false, false},    {"detect", true, false, false},
    {"key", true, false, false},        {"alpha-threshold", true, false, true},
    {"size", false, true, false},       {"levels", false, true, false},   {"hinting", false, true, false},
    {"face", false, true, false},
};

std::string Value(const QCommandLineParser& parser, const char* name) { return ArgumentBytes(parser.value(name)); }

std::optional<int> WholeNumber(std::string_view text, int least, int most) {
    int value = 0;
    const auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars skips no spaces and takes no plus sign, and `end` must reach the end of the text,
    // so "", "+5" and "12px" all give nothing. A number too large for an int arrives as a
    // `problem`.
    if (text.empty() || problem != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    if (value < least || value > most) return std::nullopt;
    return value;
}

// "X,Y" of whole numbers 0..16384.
std::optional<std::pair<int, int>> Pair(std::string_view text) {
    // Splits at the first comma: "1,2,3" leaves "2,3" for y, which WholeNumber refuses, as it does
    // the empty half of "4,".
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    const auto x = WholeNumber(text.substr(0, comma), 0, kMaxDecodedSide);
    const auto y = WholeNumber(text.substr(comma + 1), 0, kMaxDecodedSide);
    if (!x || !y) return std::nullopt;
    return std::pair{*x, *y};
}

// The import's font, or the failure reported: "FILE:LINE: reason" for a place in a .fnt.
std::optional<TImportRead> Reported(TImportRead read, const std::string& path, const TMessages& messages) {
    if (!read.Ok()) {
        const std::string shown = ShownInputName(path);
        if (read.Error->Line > 0) {
            messages.FileError(shown + ":" + std::to_string(read.Error->Line), read.Error->Reason);
        } else {
            messages.FileError(shown, read.Error->Reason);
        }
        return std::nullopt;
    }
    // Warnings are shown only for a font that was read; a failed import reports its error alone.
    for (const std::string& warning : read.Warnings) messages.Warning(ShownInputName(path), warning);
    return read;
}

}  // namespace

// The names must match kImportOptions and the lookups in ImportOptionsFrom. An option without a
// value name is a plain switch. The defaults in the help are only text: Qt is given none, so an
// option left out keeps the value TImportOptions was constructed with.
void DeclareImportOptions(QCommandLineParser& parser) {
    parser.addOption({"cell", ".png in, grid mode: each glyph's cell, in pixels.", "WxH"});
    parser.addOption({"margin", ".png in, grid mode: where the first cell starts (default 0,0).", "X,Y"});
    parser.addOption({"gutter", ".png in, grid mode: the space between cells (default 0,0).", "X,Y"});
    parser.addOption({"first", ".png in: the first cell's or rectangle's code (default 32).", "CODE"});
    parser.addOption({"codes",
                      ".png in: the cells' or rectangles' codes in order; outline fonts: the codes to render "
                      "(default 32-126). Ranges and codes, decimal or 0x: 32-126,0xA0-0xFF.",
                      "LIST"});
    parser.addOption({"baseline",
                      ".png in: the pen line's row in a cell or rectangle (default: its height, the line "
                      "below it).",
                      "ROW"});
    parser.addOption({"pen-x", ".png in, grid mode: the pen's column in a cell (default 0).", "COLUMN"});
    parser.addOption({"fixed", ".png in, grid mode: the whole cell is the glyph, empty cells too."});
    parser.addOption({"detect", ".png in, box mode: each glyph is a rectangle of its own colour on the key colour."});
    parser.addOption({"key", ".png in: the background colour (default: the pixel at 0,0).", "RRGGBB"});
    parser.addOption({"alpha-threshold",
                      ".png and .fnt in: alpha N and more is opaque, less is background (default: only 0 and "
                      "255 are allowed).",
                      "N"});
    parser.addOption({"size", ".ttf/.otf/.ttc in: the pixel size to render; required.", "PX"});
    parser.addOption({"levels", ".ttf/.otf/.ttc in: 2 for monochrome (default), up to 16 grey levels.", "N"});
    parser.addOption({"hinting", ".ttf/.otf/.ttc in: native (default), auto or none.", "MODE"});
    parser.addOption({"face", ".ttf/.otf/.ttc in: the face of a collection, from 0 (default 0).", "N"});
}

std::optional<TImportOptions> ImportOptionsFrom(const QCommandLineParser& parser, const TMessages& messages) {
    TImportOptions options;
    // Returns nullopt itself, so `return bad(...)` both reports the value and ends the parse. The
    // value is fetched again from the parser to be quoted in the message.
    const auto bad = [&](const char* name, const std::string& takes) {
        messages.UsageError(std::string("--") + name + " takes " + takes + ", not '" +
                            PrintableFileName(Value(parser, name)) + "'");
        return std::nullopt;
    };
    // Given follows the order of the table, not of the command line, and holds an option once even
    // if it was repeated.
    for (const TImportOption& option : kImportOptions) {
        if (parser.isSet(option.Name)) options.Given.push_back(std::string("--") + option.Name);
    }
    TSheetOptions& sheet = options.Sheet;
    if (parser.isSet("cell") && parser.isSet("detect")) {
        messages.UsageError("--cell and --detect are two ways to read a sheet; give one");
        return std::nullopt;
    }
    if (parser.isSet("cell")) {
        const std::optional<TImageSize> cell = ParseImageSize(Value(parser, "cell"));
        // ParseImageSize has already refused a zero side and applied its own limits, so only the
        // decoder's upper bound remains to be checked.
        if (!cell || cell->Width > kMaxDecodedSide || cell->Height > kMaxDecodedSide) {
            return bad("cell", "WxH, each 1.." + std::to_string(kMaxDecodedSide));
        }
        sheet.CellWidth = cell->Width;
        sheet.CellHeight = cell->Height;
        // The mode itself keeps its initial value here; only --detect changes it. The flag records
        // that a mode was chosen, which matters once the input proves to be a sheet.
        options.SheetModeGiven = true;
    }
    if (parser.isSet("detect")) {
        sheet.Mode = TSheetMode::Detect;
        options.SheetModeGiven = true;
    }
    // The first letter picks the fields: 'm' is the margin, anything else the gutter. "--margin
    // 2,3" sets MarginX to 2 and MarginY to 3. A third name in this list would land in the gutter
    // fields.
    for (const char* name : {"margin", "gutter"}) {
        if (!parser.isSet(name)) continue;
        const auto pair = Pair(Value(parser, name));
        if (!pair) return bad(name, "X,Y, whole numbers 0.." + std::to_string(kMaxDecodedSide));
        (name[0] == 'm' ? sheet.MarginX : sheet.GutterX) = pair->first;
        (name[0] == 'm' ? sheet.MarginY : sheet.GutterY) = pair->second;
    }
    if (parser.isSet("first") && parser.isSet("codes")) {
        messages.UsageError("--first and --codes both say which codes the cells take; give one");
        return std::nullopt;
    }
    if (parser.isSet("first")) {
        std::string error;
        const auto codes = ParseCodeList(Value(parser, "first"), error);
        // The list parser is reused for its decimal and 0x forms, so a range such as 32-33 parses
        // but is refused here for giving two codes.
        if (!codes || codes->size() != 1) return bad("first", "a code 0..255, decimal or 0x");
        sheet.First = codes->front();
    }
    if (parser.isSet("codes")) {
        std::string error;
        auto codes = ParseCodeList(Value(parser, "codes"), error);
        if (!codes) {
            messages.UsageError("--codes: " + error);
            return std::nullopt;
        }
        // Sheets and outline fonts both take --codes and the kind is not known yet, so both get
        // the list. The copy must come before the move, which leaves `codes` without its contents.
        sheet.Codes = *codes;
        options.Outline.Codes = std::move(*codes);
    }
    // `Into` points into the local `options`, so the table is of use only within this call.
    const struct {
        const char* Name;
        int Least;
        int Most;
        int* Into;
    } numbers[] = {
        {"pen-x", -kMaxDecodedSide, kMaxDecodedSide, &sheet.PenX},
        {"size", 1, kMaxOutlineSize, &options.Outline.Size},
        {"levels", 2, kMaxOutlineLevels, &options.Outline.Levels},
        {"face", 0, 65535, &options.Outline.Face},
    };
    for (const auto& number : numbers) {
        if (!parser.isSet(number.Name)) continue;
        // The bounds are inclusive: "--levels 1" is below 2, so the usage error is reported and
        // the field stays untouched.
        const auto value = WholeNumber(Value(parser, number.Name), number.Least, number.Most);
        if (!value) return bad(number.Name, "a whole number " + std::to_string(number.Least) + ".." + std::to_string(number.Most));
        *number.Into = *value;
    }
    // Kept apart from the number, so that ImportUsageProblem can ask for --size without relying on
    // what Size starts as.
    options.SizeGiven = parser.isSet("size");
    if (parser.isSet("baseline")) {
        // Negative rows and rows past the cell's height pass: the cell is not consulted here.
        const auto value = WholeNumber(Value(parser, "baseline"), -kMaxDecodedSide, kMaxDecodedSide);
        if (!value) return bad("baseline", "a whole number, the row of the pen line");
        sheet.Baseline = *value;
    }
    sheet.Fixed = parser.isSet("fixed");
    if (parser.isSet("key")) {
        // A failed parse leaves Key empty, but the whole of `options` is then dropped with the
        // return.
        sheet.Key = ParseRgb(Value(parser, "key"));
        if (!sheet.Key) return bad("key", "RRGGBB, six hex digits");
    }
    if (parser.isSet("alpha-threshold")) {
        // Zero is refused because alpha N and more is opaque: with 0 every pixel would be, and no
        // background would be left.
        const auto value = WholeNumber(Value(parser, "alpha-threshold"), 1, 255);
        if (!value) return bad("alpha-threshold", "a whole number 1..255");
        sheet.AlphaThreshold = *value;
        options.AngelCode.AlphaThreshold = *value;
    }
    if (parser.isSet("hinting")) {
        // Compared exactly, so "Auto" is refused.
        const std::string mode = Value(parser, "hinting");
        if (mode == "native") {
            options.Outline.Hinting = THinting::Native;
        } else if (mode == "auto") {
            options.Outline.Hinting = THinting::Auto;
        } else if (mode == "none") {
            options.Outline.Hinting = THinting::None;
        } else {
            return bad("hinting", "native, auto or none");
        }
    }
    return options;
}

// `option` carries its dashes, as the entries of Given do; a name that is not in the table applies
// to nothing.
bool ImportOptionApplies(TImportKind kind, const std::string& option) {
    for (const TImportOption& entry : kImportOptions) {
        if (option != std::string("--") + entry.Name) continue;
        return kind == TImportKind::Sheet ? entry.Sheet : kind == TImportKind::Outline ? entry.Outline : entry.AngelCode;
    }
    return false;
}

// Returns the first problem as text for the caller to report, or nothing when the options suffice
// for this kind.
std::optional<std::string> ImportUsageProblem(TImportKind kind, const TImportOptions& options) {
    if (kind == TImportKind::Sheet && !options.SheetModeGiven) return "a .png input needs --cell WxH or --detect";
    if (kind == TImportKind::Outline && !options.SizeGiven) return "an outline font needs --size PX";
    if (kind == TImportKind::Sheet && options.Sheet.Mode == TSheetMode::Detect) {
        // Given is searched, not the values, because a default cannot be told from the same value
        // typed in: "--detect --margin 0,0" is refused too.
        for (const char* grid : {"--margin", "--gutter", "--pen-x", "--fixed"}) {
            if (std::find(options.Given.begin(), options.Given.end(), grid) != options.Given.end()) {
                return std::string(grid) + " is for grid mode (--cell), not --detect";
            }
        }
    }
    return std::nullopt;
}

std::optional<TImportRead> ReadImport(TImportKind kind, const std::string& path, const TImportOptions& options,
                                      const TMessages& messages) {
    // Each importer sees only its own part of the options. With no default case, compilers can
    // warn when a kind is added but not handled.
    switch (kind) {
        case TImportKind::Sheet: return Reported(ImportSheetFile(path, options.Sheet), path, messages);
        case TImportKind::Outline: return Reported(ImportOutlineFile(path, options.Outline), path, messages);
        case TImportKind::AngelCode: return Reported(ImportAngelCodeFile(path, options.AngelCode), path, messages);
    }
    return std::nullopt;
}

// The sheet is built and encoded in memory before ReplaceFile runs, so a failure in either step
// leaves `path` untouched.
int WriteSheetPng(const TBmfFont& font, const std::string& path, std::ostream& out, const TMessages& messages) {
    std::string error;
    const std::optional<TSheetExport> sheet = ExportSheet(font, error);
    if (!sheet) return messages.FileError(ShownOutputName(path), error);
    const std::optional<std::vector<std::uint8_t>> png = EncodePng(sheet->Image, error);
    if (!png) return messages.FileError(ShownOutputName(path), error);
    const TReplaceResult result = ReplaceFile(path, *png);
    if (!result.Ok()) return messages.FileError(ShownOutputName(path), result.Message());
    // Printed last, so the options that read the sheet back appear only once the file is written.
    out << sheet->OptionsText() << '\n';
    return kExitOk;
}

}  // namespace bmf
