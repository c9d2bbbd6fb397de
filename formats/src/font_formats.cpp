// The table of formats (font_format.h) and the options its rows take: each row's reader
// and writer wrap that format's codec in the shapes the table shares. The imports' rows
// are in import_formats.cpp.
#include "bmf/angelcode_writer.h"
#include "bmf/bdf_reader.h"
#include "bmf/bdf_writer.h"
#include "bmf/bmf_reader.h"
#include "bmf/bmf_text_form.h"
#include "bmf/file_name.h"
#include "bmf/font_format.h"
#include "bmf/hex_font.h"
#include "bmf/import_read.h"
#include "bmf/png_encoder.h"
#include "bmf/psf_font.h"
#include "import_formats.h"
#include "opentype_formats.h"
#include "woff2_writer.h"

namespace bmf {
namespace {

// Copies the text, since a written file owns its bytes.
std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

std::string_view Text(std::span<const std::uint8_t> bytes) {
    // A view without a copy, valid as long as the request's bytes are. The readers of text formats
    // use it to take bytes as characters.
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// The result of a writer that makes a single file. Both arguments are taken by value and moved on,
// so a caller that moves them in pays for no copy.
TFontWrite OneFile(std::vector<std::uint8_t> bytes, std::vector<std::string> warnings = {}) {
    TFontWrite write;
    // An empty name stands for the output the caller asked for. A file beside it, such as the page
    // of a .fnt, carries a name of its own.
    write.Files.push_back({{}, std::move(bytes)});
    write.Warnings = std::move(warnings);
    return write;
}

// Text inputs may be larger than any BMF file: the text form of the largest font, written
// in hex, is about 50 MB. This still refuses an endless input.
constexpr std::size_t kMaxTextFileSize = 256 * 1024 * 1024;

// Names the limit and not the file's size, so the read result goes unused; the parameter is there
// to fit the row's TooLarge. With kMaxTextFileSize the number shown is 268435456.
std::string TextTooLarge(const TFileRead&, std::size_t maxBytes) {
    return "too large for a font in text (more than " + std::to_string(maxBytes) + " bytes)";
}

// ---- BMF

std::string BmfTooLarge(const TFileRead& read, std::size_t) {
    // Goes through TLoadResult so that the message is the one a BMF load gives, which is worded
    // from the file's size and not from the limit passed in.
    TLoadResult failure;
    failure.Step = TLoadStep::TooLarge;
    failure.Size = read.Size;
    return failure.Message();
}

TFontRead ReadBmfFile(const TReadRequest& request) {
    TFontRead read;
    TRecordsDecode records;
    // Font and records come from one pass over the bytes. The owner is handed on so that the font
    // can view the file's memory instead of copying it.
    const TDecodeReport report = DecodeFontViewing(read.Font, records, request.Bytes, request.BytesOwner);
    // The one case that fails. A damaged file that is still recognised as a font is read, and its
    // problems become warnings.
    if (!report.IsFont) return FailedRead("not a BMF font");
    // Both conditions matter to SourceForWrite, which writes File out unchanged when FileOwner is
    // set. Gunzipped input has no owner, so it takes the other path and is encoded again from its
    // records.
    if (request.BytesOwner && RecordsAreTheFile(records)) {
        read.File = request.Bytes;
        read.FileOwner = request.BytesOwner;
    }
    // Must come after RecordsAreTheFile, which needs the records still in place.
    read.Records = std::move(records.Records);
    read.Warnings = DescribeProblems(report);
    for (const std::string& problem : read.Warnings) {
        // Each problem is kept twice: as a warning for this read, and as a note that
        // SourceForWrite carries to the text form, where WriteTextFile writes it down.
        read.Notes.push_back("in the BMF file this was read from: " + problem);
    }
    return read;
}

// The source's bytes as they are, shared rather than copied.
TFontWrite WriteBmfFile(const TFontWriteRequest& request) {
    TFontWrite write;
    // The second field, the file's own bytes, stays empty. The third is a view of the source's
    // bytes and the fourth the pointer that keeps them alive.
    write.Files.push_back({{}, {}, request.Source.Bytes, request.Source.BytesOwner});
    return write;
}

// ---- The text form

TFontRead ReadTextFile(const TReadRequest& request) {
    // The text gives records and not a font, so the font is made in two more steps: the records
    // are encoded as a BMF file, and that file is decoded.
    TTextFormRead text = ReadTextForm(Text(request.Bytes));
    // The parser knows line and column, so the message begins with a place such as "12:5".
    if (!text.Ok()) return FailedRead(text.Error->Reason, {text.Error->Line, text.Error->Column});
    const TRecordsEncode encoded = EncodeRecords(text.Records);
    // Text that parses can still hold records that do not fit a BMF file. That error has no place
    // in the text.
    if (!encoded.Ok()) return FailedRead(encoded.Message());
    TFontRead read;
    // The encoded bytes are local to this function, so the font is decoded with DecodeFont,
    // without an owner, and not with the viewing form ReadBmfFile uses.
    const TDecodeReport report = DecodeFont(read.Font, encoded.Bytes);
    read.Records = std::move(text.Records);
    // These problems concern the font made from the records, while the records themselves are kept
    // whole. They therefore go to FontLosses and not to Warnings, which ReadBmfFile fills.
    read.FontLosses = DescribeProblems(report);
    return read;
}

TFontWrite WriteTextFile(const TFontWriteRequest& request) {
    // Written from the records and notes, not from the font, so that what the font could not take
    // in is still in the text.
    return OneFile(Bytes(WriteTextForm(request.Source.Records, request.Source.Notes)));
}

// ---- BDF

std::optional<std::string> CheckColor(std::string_view value) {
    // As with the other option checks, no value means the text is accepted, and a string is the
    // complaint to show.
    if (ParseRgb(value)) return std::nullopt;
    // The value is whatever the user typed, so it is made printable before it is quoted back.
    return "--color takes RRGGBB, six hex digits, not '" + PrintableFileName(value) + "'";
}

TFontRead ReadBdfFile(const TReadRequest& request) {
    TBdfReadOptions options;
    options.Force = request.Options.Has("force");
    // Without the option Ink stays unset, which leaves the choice to the BDF reader: the palette
    // kept in the file's properties, or white.
    if (const auto color = request.Options.Value("color")) options.Ink = ParseRgb(*color);
    TBdfRead bdf = ReadBdf(Text(request.Bytes), options);
    if (!bdf.Ok()) {
        // The hint appears just for the error that --force can get past; for any other it would
        // mislead.
        const bool hint = bdf.Error->GlyphDoesNotFit;
        // A BDF error knows its line but no column. The 0 makes PlaceText print the line alone, as
        // in "12: reason".
        return FailedRead(bdf.Error->Reason + (hint ? " (--force drops such glyphs)" : ""), {bdf.Error->Line, 0});
    }
    TFontRead read;
    read.Font = std::move(bdf.Font);
    read.Warnings = std::move(bdf.Warnings);
    return read;
}

TFontWrite WriteBdfFile(const TFontWriteRequest& request) {
    // BDF needs a font name, which is taken from the output's file name without folder and
    // extension.
    TBdfWrite bdf = WriteBdf(request.Source.Font, FileStem(request.OutputName));
    return OneFile(Bytes(bdf.Text), std::move(bdf.Warnings));
}

// ---- The AngelCode export

// The resolution every atlas page has said it has: 100 dpi.
constexpr std::uint32_t kPagePixelsPerMetre = 3937;

std::string PageName(std::string_view outputName) {
    // The extension is cut off first: "arial.fnt" passes on "arial". With no dot rfind gives npos,
    // and substr then keeps the whole name.
    return AngelCodePageName(outputName.substr(0, outputName.rfind('.')));
}

// The page's name goes between double quotes in the .fnt, which has no escapes.
std::optional<std::string> CheckFntOutput(std::string_view outputName) {
    // Uses the same PageName as WriteFntFile, so the name checked here is the name that ends up in
    // the quotes.
    const std::string page = PageName(outputName);
    if (FitsFntQuotes(page)) return std::nullopt;
    return "a .fnt cannot name the page '" + PrintableFileName(page) +
           "': a double quote or a control character cannot be quoted in it";
}

// NAME.fnt and NAME_0.png beside it; the page first, so that a .fnt is never left naming a
// page that is not there.
TFontWrite WriteFntFile(const TFontWriteRequest& request) {
    const std::string pageName = PageName(request.OutputName);
    // One call gives both the atlas pixels and the text that refers to them, so the glyph
    // rectangles in the .fnt match the page. The info text is passed separately, here the font's
    // own.
    TAngelCodeExport exported =
        ExportAngelCode(request.Source.Font, request.Source.Font.InfoText, pageName, request.Options.Has("opaque"));
    TImage image;
    image.Width = exported.PageWidth;
    image.Height = exported.PageHeight;
    // Moves just the pixels out of the export; its Fnt text is still needed below.
    image.Pixels = std::move(exported.PageRgba);
    // 100 dots per inch is 100 / 0.0254, or about 3937 pixels per metre, the unit PNG stores.
    TPngEncode page = EncodePng(image, kPagePixelsPerMetre);
    TFontWrite write;
    if (!page.Ok()) {
        write.Error = TFormatError{page.Problem, {}};
        // The failure is the page's and not that of the output the caller named, so the page is
        // named with it. No file is returned, not even the .fnt.
        write.ErrorFile = pageName;
        return write;
    }
    write.Files.push_back({pageName, std::move(page.Bytes)});
    // Follows the page in the list, because the order of Files is the order they are to be written
    // in.
    write.Files.push_back({{}, Bytes(exported.Fnt)});
    return write;
}

// ---- Console fonts and Unifont

TFontRead ReadPsfFile(const TReadRequest& request) { return ReadPsf(request.Bytes); }

TFontWrite WritePsfFile(const TFontWriteRequest& request) {
    TOutcome<TPsfWrite> psf = WritePsf(request.Source.Font);
    // A font that does not fit PSF's single cell comes back as a problem without a value, so Value
    // is read just after this test.
    if (!psf.Ok()) {
        TFontWrite write;
        // The empty place makes the message the bare reason: a font being written has no line to
        // point at.
        write.Error = TFormatError{psf.Problem, {}};
        return write;
    }
    return OneFile(std::move(psf.Value->Bytes), std::move(psf.Value->Warnings));
}

// ReadHex returns the shared result type itself, errors included, so nothing needs converting,
// unlike in ReadBdfFile.
TFontRead ReadHexFile(const TReadRequest& request) { return ReadHex(Text(request.Bytes)); }

TFontWrite WriteHexFile(const TFontWriteRequest& request) {
    THexWrite hex = WriteHex(request.Source.Font);
    // Here an empty string means success. On failure the text and warnings are dropped and the
    // error alone is returned.
    if (!hex.Error.empty()) {
        TFontWrite write;
        write.Error = TFormatError{hex.Error, {}};
        return write;
    }
    return OneFile(Bytes(hex.Text), std::move(hex.Warnings));
}

// ---- The options

constexpr std::string_view kImportGroup = "import options";
// Options with the same group text belong together. Those without one, such as force, color and
// opaque, stand outside both groups.
constexpr std::string_view kOpenTypeGroup = "OpenType options";

// One entry per option name, even where formats give it different meanings, as gutter does for
// reading and writing a sheet. An entry without ValueName is a switch, which the readers test with
// Has; the others carry a value, and Check, where present, judges its text. Excludes is written on
// one side of a pair only: cell names detect, and first names codes. The lists below refer to
// these entries by name, and the compiler does not compare them, so a renamed option must be
// changed in both places and in the code that asks for it.
constexpr TFormatOption kOptions[] = {
    {.Name = "force", .Help = "BDF in: drop glyphs too large for BMF, with a warning each, instead of failing."},
    {.Name = "color",
     .ValueName = "RRGGBB",
     .Help = "BDF in: the ink's colour (default: white, or the palette the file's BMF_ properties keep); "
             ".ttf/.otf/.ttc in: the ink, the last grey level (default white).",
     .Check = CheckColor},
    {.Name = "cell",
     .ValueName = "WxH",
     .Help = ".png in, grid mode: each glyph's cell, in pixels.",
     .Check = CheckCell,
     .Excludes = "detect",
     .ExcludesReason = "--cell and --detect are two ways to read a sheet; give one",
     .Group = kImportGroup},
    {.Name = "margin",
     .ValueName = "X,Y",
     .Help = ".png in, grid mode: where the first cell starts (default 0,0).",
     .Check = CheckMargin,
     .Group = kImportGroup},
    {.Name = "gutter",
     .ValueName = "X,Y",
     .Help = ".png in, grid mode: the space between cells (default 0,0); .png out: the key colour's space "
             "between cells (default 1,1).",
     .Check = CheckGutter,
     .Group = kImportGroup},
    {.Name = "first",
     .ValueName = "CODE",
     .Help = ".png in: the first cell's or rectangle's code (default 32).",
     .Check = CheckFirst,
     .Excludes = "codes",
     .ExcludesReason = "--first and --codes both say which codes the cells take; give one",
     .Group = kImportGroup},
    {.Name = "codes",
     .ValueName = "LIST",
     .Help = ".png in: the cells' or rectangles' codes in order; outline fonts: the codes to render (default "
             "32-126); bitmap fonts (.pcf, .otb, .fon, a Windows .fnt, a .ttf/.otf of strikes only): the codes to "
             "read (default: every code 0-255 the font has). Ranges and codes, decimal or 0x: 32-126,0xA0-0xFF.",
     .Check = CheckCodes,
     .Group = kImportGroup},
    {.Name = "baseline",
     .ValueName = "ROW",
     .Help = ".png in: the pen line's row in a cell or rectangle (default: its height, the line below it).",
     .Check = CheckBaseline,
     .Group = kImportGroup},
    {.Name = "pen-x",
     .ValueName = "COLUMN",
     .Help = ".png in, grid mode: the pen's column in a cell (default 0).",
     .Check = CheckPenX,
     .Group = kImportGroup},
    {.Name = "fixed",
     .Help = ".png in, grid mode: the whole cell is the glyph, empty cells too.",
     .Group = kImportGroup},
    {.Name = "detect",
     .Help = ".png in, box mode: each glyph is a rectangle of its own colour on the key colour, numbered in "
             "reading order (rows of rectangles that overlap, then left to right).",
     .Group = kImportGroup},
    {.Name = "layout",
     .ValueName = "SHEET.json",
     .Help = ".png in: each glyph's box, advance and offsets, the palette, the header and the info text from "
             "the layout a .png export wrote beside the sheet, so the sheet reads back to the font it came from; "
             "it takes the place of the grid and box options.",
     .Group = kImportGroup},
    {.Name = "key",
     .ValueName = "RRGGBB",
     .Help = ".png in: the background colour (default: the pixel at 0,0).",
     .Check = CheckKey,
     .Group = kImportGroup},
    {.Name = "alpha-threshold",
     .ValueName = "N",
     .Help = ".png and .fnt in: alpha N and more is opaque, less is background (default: only 0 and 255 are "
             "allowed).",
     .Check = CheckAlphaThreshold,
     .Group = kImportGroup},
    {.Name = "pages-anywhere",
     .Help = ".fnt in: read a page whose name leads outside the .fnt's folder (an absolute name, or one "
             "whose .. parts or links leave it); by default such a page is refused.",
     .Group = kImportGroup},
    {.Name = "size",
     .ValueName = "PX",
     .Help = ".ttf/.otf/.ttc in: the pixel size to render; required for outlines. Bitmap fonts: the strike "
             "to read, needed only when the font has several.",
     .Check = CheckSize,
     .Group = kImportGroup},
    {.Name = "levels",
     .ValueName = "N",
     .Help = ".ttf/.otf/.ttc in: 2 for monochrome (default), up to 16 grey levels.",
     .Check = CheckLevels,
     .Group = kImportGroup},
    {.Name = "hinting",
     .ValueName = "MODE",
     .Help = ".ttf/.otf/.ttc in: native (default), auto or none.",
     .Check = CheckHinting,
     .Group = kImportGroup},
    {.Name = "face",
     .ValueName = "N",
     .Help = ".ttf/.otf/.ttc and .fon in: the face of a collection, from 0 (default 0).",
     .Check = CheckFace,
     .Group = kImportGroup},
    {.Name = "opaque", .Help = ".fnt out: index 0 is opaque black in the atlas (default: transparent)."},
    {.Name = "pixel-size",
     .ValueName = "P",
     .Help = ".ttf/.otb out: the em in font pixels, the size the font draws crisp at, with its multiples "
             "(default: the height of the union of the glyph boxes).",
     .Check = CheckPixelSize,
     .Group = kOpenTypeGroup},
    {.Name = "otf-baseline",
     .ValueName = "ROW",
     .Help = ".ttf/.otb out: the baseline, in font pixels below the pen line (default: the line where the ink "
             "of most of A-Z, a-z and 0-9 ends, or the pen line).",
     .Check = CheckOtfBaseline,
     .Group = kOpenTypeGroup},
    {.Name = "colr",
     .ValueName = "MODE",
     .Help = ".ttf out: auto (default) writes COLR/CPAL colour layers when the glyphs use more than one "
             "colour index, always writes them, never leaves them out.",
     .Check = CheckColr,
     .Group = kOpenTypeGroup},
    {.Name = "bitmap-strike",
     .Help = ".ttf out: add the .otb's bitmap strike at P (EBLC/EBDT), for programs that prefer bitmaps at "
             "that size.",
     .Group = kOpenTypeGroup},
    {.Name = "family",
     .ValueName = "NAME",
     .Help = ".ttf/.otb out: the family name (default: the info text's first words, or the file's name).",
     .Check = CheckFamily,
     .Group = kOpenTypeGroup},
};

// The two options ReadBdfFile looks up. An option a reader starts to use has to be added to its
// list as well as to kOptions.
constexpr std::string_view kBdfReadOptions[] = {"force", "color"};
// One extension covers two formats, so this joins their options: the first two are for AngelCode
// text and its pages, the last three for a Windows bitmap font.
constexpr std::string_view kFntReadOptions[] = {"alpha-threshold", "pages-anywhere", "size", "face", "codes"};
// Shared by the .otb, .pcf and .fon rows, which also share the reader ReadBitmapFile.
constexpr std::string_view kBitmapReadOptions[] = {"size", "face", "codes"};
// Looked up by WriteFntFile, which passes it to the export as a yes or no.
constexpr std::string_view kFntWriteOptions[] = {"opaque"};
// Holds the options of the grid, box and layout modes together. Which of them may be combined is
// left to the row's CheckOptions and to Excludes.
constexpr std::string_view kSheetReadOptions[] = {"cell",  "margin", "gutter", "first",  "codes", "baseline",
                                                  "pen-x", "fixed",  "detect", "layout", "key",   "alpha-threshold"};
// Gutter is in the reading list too, with another default: 0,0 when a sheet is read and 1,1 when
// it is written.
constexpr std::string_view kSheetWriteOptions[] = {"gutter"};
// Used by the .ttf and the .woff2 row alike, since the second is the first one's output
// compressed. A new .ttf option thus reaches both.
constexpr std::string_view kTtfWriteOptions[] = {"pixel-size", "otf-baseline", "colr", "bitmap-strike", "family"};
constexpr std::string_view kOtbWriteOptions[] = {"pixel-size", "otf-baseline", "family"};
// Includes the options of kBitmapReadOptions, because a .ttf or .otf may hold strikes only. Levels
// and hinting concern the rendering of outlines and are in no other list.
constexpr std::string_view kOutlineReadOptions[] = {"codes", "color", "size", "levels", "hinting", "face"};

// ---- The table

constexpr std::string_view kBmfExtensions[] = {"bmf"};
// Extensions are written in lower case and without the dot, because FormatOfFile lowers the file's
// extension, takes what follows the dot and compares for equality. "FONT.TXT" is found through
// "txt"; an entry ".txt" or "TXT" would not match.
constexpr std::string_view kTextExtensions[] = {"txt"};
constexpr std::string_view kBdfExtensions[] = {"bdf"};
// AngelCode text and Windows bitmap fonts both use this extension. One row has to serve both, so
// its reader tells them apart.
constexpr std::string_view kFntExtensions[] = {"fnt"};
constexpr std::string_view kSheetExtensions[] = {"png"};
// Three extensions for one row, so an output named .otf or .ttc goes to the same writer as .ttf.
constexpr std::string_view kOutlineExtensions[] = {"ttf", "otf", "ttc"};
// Kept apart from the outline extensions, since this row reads with another function and writes a
// strike instead of outlines.
constexpr std::string_view kOtbExtensions[] = {"otb"};
// Also finds "font.pcf.gz", because FormatOfFile takes the gzip suffix off before it looks for the
// extension.
constexpr std::string_view kPcfExtensions[] = {"pcf"};
constexpr std::string_view kFonExtensions[] = {"fon"};
// Both names lead to the same reader and writer, so the extension chosen does not change what is
// written.
constexpr std::string_view kPsfExtensions[] = {"psf", "psfu"};
constexpr std::string_view kHexExtensions[] = {"hex"};
// Has a row without a reader: the name is recognised, and ReadFontFile answers "WOFF2 is written
// only" instead of calling the format unknown.
constexpr std::string_view kWoff2Extensions[] = {"woff2"};

// Lookups take the first row that matches, by extension or by guess, so an extension or a readable
// Guess given to a second row would have no effect there. The extensions are distinct today. A row
// that leaves out Reading, as WOFF2 does, is written only, and one with an empty Writing, as PCF
// and the Windows font, is read only. KeepsRecords is set for the two rows whose writers use the
// source's records or bytes instead of its font. MaxBytes limits a gzipped file's unpacked content
// as well.
constexpr TFontFormat kFormats[] = {
    {.Name = "BMF",
     .Plural = "BMF fonts",
     .Extensions = kBmfExtensions,
     .Guess = TFormatGuess::Bmf,
     .Reading = {.Read = ReadBmfFile, .MaxBytes = kMaxFontFileSize, .TooLarge = BmfTooLarge, .Phrase = ".bmf"},
     .Writing = {.Write = WriteBmfFile, .Phrase = ".bmf", .KeepsRecords = true}},
    {.Name = "text form",
     .Plural = "text forms",
     .Extensions = kTextExtensions,
     .Guess = TFormatGuess::TextForm,
     .Reading = {.Read = ReadTextFile,
                 .MaxBytes = kMaxTextFileSize,
                 .TooLarge = TextTooLarge,
                 .Phrase = ".txt (the text form)"},
     .Writing = {.Write = WriteTextFile, .Phrase = ".txt", .KeepsRecords = true}},
    {.Name = "BDF",
     .Plural = "BDF fonts",
     .Extensions = kBdfExtensions,
     .Guess = TFormatGuess::Bdf,
     .Reading = {.Read = ReadBdfFile,
                 .MaxBytes = kMaxTextFileSize,
                 .TooLarge = TextTooLarge,
                 .Phrase = ".bdf",
                 .Options = kBdfReadOptions},
     .Writing = {.Write = WriteBdfFile, .Phrase = ".bdf"}},
    {.Name = "AngelCode BMFont",
     .Plural = "AngelCode fonts",
     .Extensions = kFntExtensions,
     .Guess = TFormatGuess::AngelCode,
     .Reading = {.Read = ReadFntOrWindowsFile,
                 .MaxBytes = kMaxImportFileSize,
                 .TooLarge = ImportTooLarge,
                 .Phrase = ".fnt (AngelCode text, or a Windows bitmap font)",
                 .Options = kFntReadOptions},
     .Writing = {.Write = WriteFntFile,
                 .Phrase = ".fnt with NAME_0.png beside it (a .fnt names its page in double quotes, so NAME may hold "
                           "no double quote or control character)",
                 .Options = kFntWriteOptions,
                 .OptionsScope = ".fnt output",
                 .CheckOutput = CheckFntOutput}},
    {.Name = "PNG sheet",
     .Plural = "PNG sheets",
     .Extensions = kSheetExtensions,
     .Guess = TFormatGuess::Png,
     .Reading = {.Read = ReadSheetFile,
                 .MaxBytes = kMaxImportFileSize,
                 .TooLarge = ImportTooLarge,
                 .Phrase = ".png (a sprite sheet)",
                 .Options = kSheetReadOptions,
                 .CheckOptions = CheckSheetOptions},
     .Writing = {.Write = WriteSheetFile,
                 .Phrase = ".png (a grid sheet, with NAME.json beside it, the layout that reads it back to the same "
                           "font; the option that reads it is printed)",
                 .Options = kSheetWriteOptions,
                 .OptionsScope = ".png output"}},
    {.Name = "outline font",
     .Plural = "outline fonts",
     .Extensions = kOutlineExtensions,
     .Guess = TFormatGuess::OutlineFont,
     .Reading = {.Read = ReadOutlineFile,
                 .MaxBytes = kMaxImportFileSize,
                 .TooLarge = ImportTooLarge,
                 .Phrase = ".ttf/.otf/.ttc (an outline font)",
                 .Options = kOutlineReadOptions},
     .Writing = {.Write = WriteTtfFile,
                 .Phrase = ".ttf (TrueType outlines of the pixels, in colour when the font has several)",
                 .Options = kTtfWriteOptions,
                 .OptionsScope = ".ttf output",
                 .CheckOutput = CheckTtfOutput}},
    // Written only: the .ttf row's output, compressed.
    {.Name = "WOFF2",
     .Plural = "WOFF2 fonts",
     .Extensions = kWoff2Extensions,
     .Writing = {.Write = WriteWoff2File,
                 .Phrase = ".woff2 (the .ttf compressed for the web)",
                 .Options = kTtfWriteOptions,
                 .OptionsScope = ".woff2 output"}},
    {.Name = "OpenType bitmap font",
     .Plural = "OpenType bitmap fonts",
     .Extensions = kOtbExtensions,
     .Reading = {.Read = ReadBitmapFile,
                 .MaxBytes = kMaxImportFileSize,
                 .TooLarge = ImportTooLarge,
                 .Phrase = ".otb (an OpenType bitmap font)",
                 .Options = kBitmapReadOptions},
     .Writing = {.Write = WriteOtbFile,
                 .Phrase = ".otb (an OpenType bitmap font, one strike)",
                 .Options = kOtbWriteOptions,
                 .OptionsScope = ".otb output"}},
    {.Name = "PCF",
     .Plural = "PCF fonts",
     .Extensions = kPcfExtensions,
     .Reading = {.Read = ReadBitmapFile,
                 .MaxBytes = kMaxImportFileSize,
                 .TooLarge = ImportTooLarge,
                 .Phrase = ".pcf (an X11 bitmap font)",
                 .Options = kBitmapReadOptions},
     .Writing = {}},
    {.Name = "Windows font",
     .Plural = "Windows fonts",
     .Extensions = kFonExtensions,
     .Reading = {.Read = ReadBitmapFile,
                 .MaxBytes = kMaxImportFileSize,
                 .TooLarge = ImportTooLarge,
                 .Phrase = ".fon (a Windows bitmap font)",
                 .Options = kBitmapReadOptions},
     .Writing = {}},
    {.Name = "PSF",
     .Plural = "PSF fonts",
     .Extensions = kPsfExtensions,
     .Reading = {.Read = ReadPsfFile,
                 .MaxBytes = kMaxImportFileSize,
                 .TooLarge = ImportTooLarge,
                 .Phrase = ".psf/.psfu (a Linux console font, PSF1 or PSF2)"},
     .Writing = {.Write = WritePsfFile,
                 .Phrase = ".psf/.psfu (PSF2: one cell of at most 32x32, 256 glyphs and a Unicode table of the code "
                           "page)"}},
    {.Name = "Unifont hex",
     .Plural = "hex fonts",
     .Extensions = kHexExtensions,
     .Reading =
         {.Read = ReadHexFile, .MaxBytes = kMaxTextFileSize, .TooLarge = TextTooLarge, .Phrase = ".hex (GNU Unifont)"},
     .Writing = {.Write = WriteHexFile, .Phrase = ".hex (16-row cells, 8 or 16 wide)"}},
};

}  // namespace

// A view of a constant table, so a pointer to a row, as FormatOfFile returns it, stays valid for
// the whole run.
std::span<const TFontFormat> FontFormats() { return kFormats; }

// The same kind of view for the options, in the order they are declared above.
std::span<const TFormatOption> FormatOptions() { return kOptions; }

}  // namespace bmf
