/*
 * Connects the options and files of an import to the readers of sheets, outline fonts, bitmap
 * fonts and AngelCode text, and writes a font as a sheet. An option's text is parsed twice by the
 * same helpers: the Check functions turn a bad value into a message, and the Read functions later
 * take the value or quietly fall back to a default. The checks must therefore come first, or a
 * mistyped option goes unnoticed. Layouts and pages that an import needs besides its input are
 * opened here and listed in the result's Opened.
 */
#include "import_formats.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <memory>
#include <tuple>

#include "bmf/angelcode_reader.h"
#include "bmf/file_name.h"
#include "bmf/import_read.h"
#include "bmf/png_codec.h"
#include "bmf/sheet_layout.h"
#include "bmf/sheet_reader.h"
#include "bmf/sheet_writer.h"

namespace bmf {
namespace {

// The whole text must be the number: "12px" stops short of the end and gives nothing, as do a
// leading space or '+'. A number too big for int comes back as an error, not as a wrapped value.
std::optional<int> WholeNumber(std::string_view text, int least, int most) {
    int value = 0;
    const auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || problem != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    if (value < least || value > most) return std::nullopt;
    return value;
}

// "X,Y" of whole numbers 0..16384.
std::optional<std::pair<int, int>> Pair(std::string_view text) {
    // Only the first comma splits, so "1,2,3" fails because "2,3" is not a whole number.
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    const auto x = WholeNumber(text.substr(0, comma), 0, kMaxDecodedSide);
    const auto y = WholeNumber(text.substr(comma + 1), 0, kMaxDecodedSide);
    if (!x || !y) return std::nullopt;
    return std::pair{*x, *y};
}

// A side of "WxH": decimal digits only, nine at most, so that two multiply in 64 bits.
std::optional<std::int64_t> Side(std::string_view text) {
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string_view::npos) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    // The result needs no check: the text is one to nine digits by now, which cannot fail or
    // overflow.
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// "WxH" (or "WXH"), each side 1..16384, at most 2^27 pixels in all: a cell as big as a
// picture bmf-tool draws may be.
std::optional<std::pair<int, int>> Cell(std::string_view text) {
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos) return std::nullopt;
    const auto width = Side(text.substr(0, x));
    const auto height = Side(text.substr(x + 1));
    // The sides are tested for presence before they are read, and in 64 bits the product cannot
    // overflow. 16384x8192 is exactly 2^27 and passes; 16384x16384 is 2^28 and does not.
    if (!width || !height || *width < 1 || *height < 1 || *width > kMaxDecodedSide || *height > kMaxDecodedSide ||
        *width * *height > (std::int64_t{1} << 27)) {
        return std::nullopt;
    }
    return std::pair{static_cast<int>(*width), static_cast<int>(*height)};
}

std::optional<THinting> Hinting(std::string_view text) {
    if (text == "native") return THinting::Native;
    if (text == "auto") return THinting::Auto;
    if (text == "none") return THinting::None;
    return std::nullopt;
}

// The sentence shared by the checks, for example "--face takes a whole number 0..65535, not '-1'".
// It returns an optional, never empty, so that a check can return it directly.
std::optional<std::string> Refused(std::string_view name, std::string_view takes, std::string_view value) {
    return "--" + std::string(name) + " takes " + std::string(takes) + ", not '" + PrintableFileName(value) + "'";
}

std::optional<std::string> CheckNumber(std::string_view name, std::string_view value, int least, int most) {
    if (WholeNumber(value, least, most)) return std::nullopt;
    return Refused(name, "a whole number " + std::to_string(least) + ".." + std::to_string(most), value);
}

// An option that is absent and one that does not parse both give `fallback`. The bounds here are
// only wide limits; an option's real range is kept by its Check function.
int Number(const TFormatOptions& options, std::string_view name, int fallback) {
    const auto value = options.Value(name);
    return value ? WholeNumber(*value, -(1 << 30), 1 << 30).value_or(fallback) : fallback;
}

// A list that does not parse becomes an empty one, which callers must expect.
std::vector<std::uint8_t> Codes(std::string_view text) {
    return ParseCodeList(text).Value.value_or(std::vector<std::uint8_t>{});
}

// Nothing means the option was not given, which the reader can tell from every threshold.
std::optional<int> AlphaThreshold(const TFormatOptions& options) {
    if (!options.Has("alpha-threshold")) return std::nullopt;
    return Number(options, "alpha-threshold", 255);
}

// Fills in grid or detect mode only; ReadSheetFile sets layout mode itself, once it has read the
// layout.
TSheetOptions SheetOptions(const TFormatOptions& options) {
    TSheetOptions sheet;
    if (const auto cell = options.Value("cell")) {
        // The fallback is 1x1 and not 0x0, so a cell given here always has a size.
        const auto size = Cell(*cell).value_or(std::pair{1, 1});
        sheet.CellWidth = size.first;
        sheet.CellHeight = size.second;
    }
    if (options.Has("detect")) sheet.Mode = TSheetMode::Detect;
    if (const auto margin = options.Value("margin")) {
        std::tie(sheet.MarginX, sheet.MarginY) = Pair(*margin).value_or(std::pair{0, 0});
    }
    if (const auto gutter = options.Value("gutter")) {
        std::tie(sheet.GutterX, sheet.GutterY) = Pair(*gutter).value_or(std::pair{0, 0});
    }
    if (const auto first = options.Value("first")) {
        // The list may be empty after a failed parse, and front() of an empty vector is undefined.
        if (const std::vector<std::uint8_t> codes = Codes(*first); !codes.empty()) sheet.First = codes.front();
    }
    if (const auto codes = options.Value("codes")) sheet.Codes = Codes(*codes);
    // Set only when given, because 0 is a valid row and must stay distinct from no baseline at
    // all. The pen column below has no such case: there 0 is the default.
    if (options.Has("baseline")) sheet.Baseline = Number(options, "baseline", 0);
    sheet.PenX = Number(options, "pen-x", 0);
    sheet.Fixed = options.Has("fixed");
    if (const auto key = options.Value("key")) sheet.Key = ParseRgb(*key);
    sheet.AlphaThreshold = AlphaThreshold(options);
    return sheet;
}

TOutlineOptions OutlineOptions(const TFormatOptions& options) {
    TOutlineOptions outline;
    // 0 lies below the least size that CheckSize accepts, so it can only mean that no usable size
    // was given.
    outline.Size = Number(options, "size", 0);
    // The fallback is the value the structure starts with, so the default is kept in one place.
    outline.Levels = Number(options, "levels", outline.Levels);
    outline.Face = Number(options, "face", 0);
    if (const auto hinting = options.Value("hinting")) outline.Hinting = Hinting(*hinting).value_or(THinting::Native);
    if (const auto codes = options.Value("codes")) outline.Codes = Codes(*codes);
    if (const auto color = options.Value("color")) outline.Color = ParseRgb(*color).value_or(outline.Color);
    return outline;
}

TBitmapOptions BitmapOptions(const TFormatOptions& options) {
    TBitmapOptions bitmap;
    // Left unset when not given, where OutlineOptions would store 0.
    if (options.Has("size")) bitmap.Size = Number(options, "size", 0);
    bitmap.Face = Number(options, "face", 0);
    if (const auto codes = options.Value("codes")) bitmap.Codes = Codes(*codes);
    return bitmap;
}

}  // namespace

// ReadFntFile also hands this function to ReadFailureText, for a page that is too large. The limit
// is cut to whole MiB: 67108864 bytes read "64 MiB".
std::string ImportTooLarge(const TFileRead& read, std::size_t maxBytes) {
    const std::string limit = std::to_string(maxBytes / (1024 * 1024)) + " MiB";
    // A pipe's size is not known: it is refused after one byte past the limit.
    const std::string size =
        read.Size > 0 ? std::to_string(read.Size) + " bytes" : "more than " + limit + " read so far";
    return "too large to import (" + size + ", at most " + limit + ")";
}

std::optional<std::string> CheckCell(std::string_view value) {
    // The same parser as in SheetOptions, so a value that passes here never takes the 1x1 fallback
    // there. The other checks pair with their parsers in the same way.
    if (Cell(value)) return std::nullopt;
    return Refused("cell",
                   "WxH, each 1.." + std::to_string(kMaxDecodedSide) + " and at most " +
                       std::to_string(std::int64_t{1} << 27) + " pixels in all",
                   value);
}

std::optional<std::string> CheckMargin(std::string_view value) {
    if (Pair(value)) return std::nullopt;
    return Refused("margin", "X,Y, whole numbers 0.." + std::to_string(kMaxDecodedSide), value);
}

std::optional<std::string> CheckGutter(std::string_view value) {
    if (Pair(value)) return std::nullopt;
    return Refused("gutter", "X,Y, whole numbers 0.." + std::to_string(kMaxDecodedSide), value);
}

std::optional<std::string> CheckFirst(std::string_view value) {
    const TOutcome<std::vector<std::uint8_t>> codes = ParseCodeList(value);
    // The text goes through the parser for code lists, so a list that yields several codes is well
    // formed but still refused here.
    if (codes.Ok() && codes.Value->size() == 1) return std::nullopt;
    return Refused("first", "a code 0..255, decimal or 0x", value);
}

std::optional<std::string> CheckCodes(std::string_view value) {
    const TOutcome<std::vector<std::uint8_t>> codes = ParseCodeList(value);
    if (codes.Ok()) return std::nullopt;
    // The list parser's own problem is passed on, in place of the general sentence of Refused.
    return "--codes: " + codes.Problem;
}

std::optional<std::string> CheckBaseline(std::string_view value) {
    // Negative rows are accepted. CheckNumber is not used because the message tells what the
    // number means and not its range.
    if (WholeNumber(value, -kMaxDecodedSide, kMaxDecodedSide)) return std::nullopt;
    return Refused("baseline", "a whole number, the row of the pen line", value);
}

std::optional<std::string> CheckPenX(std::string_view value) {
    return CheckNumber("pen-x", value, -kMaxDecodedSide, kMaxDecodedSide);
}

std::optional<std::string> CheckKey(std::string_view value) {
    if (ParseRgb(value)) return std::nullopt;
    return Refused("key", "RRGGBB, six hex digits", value);
}

std::optional<std::string> CheckAlphaThreshold(std::string_view value) {
    return CheckNumber("alpha-threshold", value, 1, 255);
}

std::optional<std::string> CheckSize(std::string_view value) { return CheckNumber("size", value, 1, kMaxOutlineSize); }

std::optional<std::string> CheckLevels(std::string_view value) {
    return CheckNumber("levels", value, 2, kMaxOutlineLevels);
}

std::optional<std::string> CheckHinting(std::string_view value) {
    if (Hinting(value)) return std::nullopt;
    return Refused("hinting", "native, auto or none", value);
}

std::optional<std::string> CheckFace(std::string_view value) { return CheckNumber("face", value, 0, 65535); }

// Judges which options go together, not their values, which have checks of their own. The alpha
// threshold is in none of the lists, so it is accepted in every mode.
std::optional<std::string> CheckSheetOptions(const TFormatOptions& options) {
    if (options.Has("layout")) {
        for (const char* other :
             {"cell", "detect", "margin", "gutter", "pen-x", "fixed", "first", "codes", "baseline", "key"}) {
            if (options.Has(other)) {
                return "--" + std::string(other) + " does not go with --layout, which gives each glyph's box";
            }
        }
        // With a layout nothing more is asked, so the tests below see only grid and detect mode.
        return std::nullopt;
    }
    if (!options.Has("cell") && !options.Has("detect")) {
        return "a .png input needs --cell WxH, --detect or --layout SHEET.json";
    }
    // --cell may stand beside --detect, and so may the first code, the code list, the baseline and
    // the key; only the options that describe a grid are refused.
    if (options.Has("detect")) {
        for (const char* grid : {"margin", "gutter", "pen-x", "fixed"}) {
            if (options.Has(grid)) return "--" + std::string(grid) + " is for grid mode (--cell), not --detect";
        }
    }
    return std::nullopt;
}

TFontRead ReadSheetFile(const TReadRequest& request) {
    if (request.Bytes.empty()) return FailedRead("the file is empty");
    // The layout, if one is named, is read and checked before the picture is decoded, so a mistake
    // in it is reported without that work.
    TSheetOptions sheet = SheetOptions(request.Options);
    std::vector<TOpenedFile> opened;
    if (const auto layoutName = request.Options.Value("layout")) {
        // A name the user gave, as any argument: relative to the working folder.
        const std::string path(*layoutName);
        const TFileRead file = ReadFile(path, {kMaxSheetLayoutBytes, TFileKinds::RegularOnly});
        // With both numbers zero there is no identity to record, so the file is left out.
        if (file.Device != 0 || file.Inode != 0) opened.push_back({path, "layout", file.Device, file.Inode});
        const std::string shown = "the layout '" + PrintableFileName(path) + "'";
        if (!file.Ok()) return FailedRead(shown + ": " + ReadFailureText(file, nullptr, kMaxSheetLayoutBytes));
        const std::span<const std::uint8_t> bytes = file.Bytes.Span();
        TOutcome<TSheetLayout> layout = ReadSheetLayout({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
        if (!layout.Ok()) return FailedRead(shown + ": " + layout.Problem);
        // Replaces the mode that SheetOptions chose.
        sheet.Mode = TSheetMode::Layout;
        sheet.Layout = std::move(*layout.Value);
    }
    TPngDecode png = DecodePng(request.Bytes);
    if (!png.Image) return FailedRead(png.Error);
    TFontRead read = ReadSheet(*png.Image, sheet);
    read.Opened = std::move(opened);
    // The image is moved away here, so this must stay after ReadSheet, which still needs its
    // pixels.
    if (request.KeepPicture) read.Picture = std::make_shared<const TImage>(std::move(*png.Image));
    return read;
}

// FONT as a grid sheet with its layout beside it (OUT's name with .json for .png), and for
// standard output the option that reads it back to the same font.
TFontWrite WriteSheetFile(const TFontWriteRequest& request) {
    TFontWrite write;
    const auto gutter = request.Options.Value("gutter");
    // Without the option, or with one that does not parse, both gutters are kSheetGutter.
    const auto [gutterX, gutterY] =
        gutter ? Pair(*gutter).value_or(std::pair{kSheetGutter, kSheetGutter}) : std::pair{kSheetGutter, kSheetGutter};
    const TOutcome<TSheetExport> sheet = ExportSheet(request.Source.Font, gutterX, gutterY);
    TPngEncode png;
    // Encoded only when there is a sheet. The error below asks the sheet first, so its problem is
    // reported and not that of a picture never made.
    if (sheet.Ok()) png = EncodePng(sheet.Value->Image);
    if (!sheet.Ok() || !png.Ok()) {
        write.Error = TFormatError{sheet.Ok() ? png.Problem : sheet.Problem, {}};
        return write;
    }
    const std::string_view name = request.OutputName;
    // Only the last extension is replaced: "a.b.png" gives "a.b.json". A name without a dot is
    // kept whole, as rfind's npos takes all of it.
    const std::string layoutName = std::string(name.substr(0, name.rfind('.'))) + ".json";
    const std::string_view path = request.OutputPath.empty() ? name : request.OutputPath;
    // Keeps the folder part: for "dir/out.png" and the name "out.png" the first 4 characters,
    // "dir/", stay and "out.json" follows. The path must end with the name, or the subtraction
    // cuts in the wrong place.
    const std::string layoutPath = std::string(path.substr(0, path.size() - name.size())) + layoutName;
    const std::string json = WriteSheetLayout(sheet.Value->Layout);
    write.Files.push_back({layoutName, {json.begin(), json.end()}});
    write.Files.push_back({{}, std::move(png.Bytes)});
    write.Printed = "--layout " + ShellWord(PrintableFileName(layoutPath)) + "\n";
    return write;
}

TFontRead ReadOutlineFile(const TReadRequest& request) {
    if (request.Bytes.empty()) return FailedRead("the file is empty");
    // The reader comes with the request, so this code depends on no outline library itself.
    return request.Services.ReadOutlineFont(request.Bytes, OutlineOptions(request.Options));
}

// The .fnt and the pages its glyphs use, each read beside it and decoded once; the pages'
// pixels share one limit, so that many pages cannot multiply what one may take.
TFontRead ReadFntFile(const TReadRequest& request) {
    if (request.Bytes.empty()) return FailedRead("the file is empty");
    TAngelCodeOptions options;
    options.AlphaThreshold = AlphaThreshold(request.Options);
    std::vector<TOpenedFile> opened;
    std::size_t pixelsLeft = kMaxDecodedBytes;
    // The lambda holds `opened` and `pixelsLeft` by reference and changes both, so it may be
    // called only while this function runs.
    const TPageSource pages = [&](const std::string& name) {
        const TFileRead page = ReadBeside(request, name, kMaxImportFileSize, opened);
        // Asked before the general failure test, which would give it the wording of a failed read.
        // The `true` is set for this case alone.
        if (page.Step == TReadStep::Outside) {
            return TPageLoad{std::nullopt, "is outside the folder of " + PrintableFileName(request.Path), true};
        }
        if (!page.Ok()) return TPageLoad{std::nullopt, ReadFailureText(page, ImportTooLarge, kMaxImportFileSize)};
        // What is left is this page's limit: with 100 bytes left, a page of 60 leaves 40 for the
        // next. A page that fails to decode takes nothing from the budget.
        TPngDecode png = DecodePng(page.Bytes.Span(), pixelsLeft);
        if (png.Image) pixelsLeft -= png.Image->Pixels.size();
        return TPageLoad{std::move(png.Image), std::move(png.Error)};
    };
    const std::span<const std::uint8_t> bytes = request.Bytes;
    TFontRead read = ReadAngelCode({reinterpret_cast<const char*>(bytes.data()), bytes.size()}, pages, options);
    // Moved only now, because the pages are added to the list during the read above.
    read.Opened = std::move(opened);
    return read;
}

}  // namespace bmf

namespace bmf {

TFontRead ReadBitmapFile(const TReadRequest& request) {
    // An empty input is not tested here but handed on to the service's reader.
    return request.Services.ReadBitmapFont(request.Bytes, BitmapOptions(request.Options));
}

// A Windows font starts with its version word, 0x0200 or 0x0300 little-endian; AngelCode
// text starts with "info".
TFontRead ReadFntOrWindowsFile(const TReadRequest& request) {
    const std::span<const std::uint8_t> bytes = request.Bytes;
    // Text that starts with "info" has no zero byte first, so the two cannot be confused. Whatever
    // else comes, even an empty input, goes to ReadFntFile, which reports it.
    if (bytes.size() >= 2 && bytes[0] == 0x00 && (bytes[1] == 0x02 || bytes[1] == 0x03)) return ReadBitmapFile(request);
    return ReadFntFile(request);
}

}  // namespace bmf
