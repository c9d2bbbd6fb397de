// The table of font formats: one row per format, with its name, its extensions and what it
// can do. Every reader returns one shape (TFontRead: the font, its warnings, or an error
// with its place), every writer the files it makes (TFontWrite). bmf-tool's convert, and
// whatever else reads or writes fonts by format, go through the rows and know no format
// by name; a new format is a reader or a writer and one row (docs/architecture.md).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bmf/bitmap_face.h"
#include "bmf/bmf_records.h"
#include "bmf/file_read.h"
#include "bmf/font.h"
#include "bmf/font_read.h"
#include "bmf/format_guess.h"
#include "bmf/outline_font.h"

namespace bmf {

// ---- Options

// The options a reader or a writer takes, as the user gave them: --NAME with its value
// (empty for a switch). Every row sees all of them and looks only at its own, so a new
// row's options need no new field anywhere.
class TFormatOptions {
public:
    void Set(std::string name, std::string value = {}) { Values_.emplace_back(std::move(name), std::move(value)); }
    bool Has(std::string_view name) const { return Find(name) != nullptr; }
    // The last value given, or nothing when the option was not given.
    std::optional<std::string_view> Value(std::string_view name) const;
    const std::vector<std::pair<std::string, std::string>>& All() const { return Values_; }

private:
    const std::pair<std::string, std::string>* Find(std::string_view name) const;

    std::vector<std::pair<std::string, std::string>> Values_;
};

// An option of one or more rows (FormatOptions); the command line offers it as --Name.
struct TFormatOption {
    std::string_view Name = {};
    std::string_view ValueName = {};  // "RRGGBB"; empty for a switch
    std::string_view Help = {};       // --help's text for it, whole
    // Why a value is refused, as a usage error says it ("--color takes RRGGBB, ..."), or
    // nothing when it is good. Checked before anything is read. Null: any value will do.
    std::optional<std::string> (*Check)(std::string_view value) = nullptr;
    // An option this one may not be given with, and the usage error that says so.
    std::string_view Excludes = {};
    std::string_view ExcludesReason = {};
    // A synopsis shows the options of a group as one "[GROUP]", and others by name.
    std::string_view Group = {};
};

// Every option any row takes, each once, in the order --help lists them.
std::span<const TFormatOption> FormatOptions();

// ---- What a reader is given

// What a reader may need from the edge, where the libraries that render fonts live. PNG
// files are decoded by images/ (png_codec.h), which every reader may use.
class TReadServices {
public:
    virtual ~TReadServices() = default;
    // The outline font's glyphs as FreeType renders them, as a font. Without a rasteriser:
    // "outline fonts cannot be read here".
    virtual TFontRead ReadOutlineFont(std::span<const std::uint8_t> bytes, const TOutlineOptions& options) const;
    // A bitmap font's strike as it is (PCF, OpenType bitmap, Windows FON/FNT). Without a
    // reader: "bitmap fonts cannot be read here".
    virtual TFontRead ReadBitmapFont(std::span<const std::uint8_t> bytes, const TBitmapOptions& options) const;
};

struct TReadRequest {
    std::string_view Path;                // the file's name, for ReadBeside
    std::span<const std::uint8_t> Bytes;  // the whole file, at most the row's MaxBytes
    const TFormatOptions& Options;        // checked (TFormatOption::Check, TFormatReading::CheckOptions)
    const TReadServices& Services;
    // Keeps Bytes alive for as long as a font or records may view them; null when the
    // caller keeps them only for the read.
    std::shared_ptr<const void> BytesOwner = nullptr;
    // Hands the decoded picture back with the font (TFontRead::Picture); readers of other
    // kinds ignore it.
    bool KeepPicture = false;
};

// A file the input names (a page of an atlas), relative to the input's folder: only a
// regular file, opened without waiting, and, unless --pages-anywhere is given, only one
// inside that folder ("is outside the folder of F.fnt"). Read whole under `maxBytes`; the
// file is added to `opened` when it could be opened.
TFileRead ReadBeside(const TReadRequest& request, std::string_view name, std::size_t maxBytes,
                     std::vector<TOpenedFile>& opened);

// ---- What a write gives

// What a writer is given: a BMF file both as its records and as the font a load of them
// gives, so that each writer takes what it writes exactly.
struct TFontSource {
    TBmfRecords Records;                     // the input's own for BMF and its text form
    std::span<const std::uint8_t> Bytes;     // Records encoded: the BMF file
    std::shared_ptr<const void> BytesOwner;  // keeps Bytes alive
    TBmfFont Font;                           // what a load of Bytes gives, its info text too
    std::vector<std::string> Notes;          // TFontRead::Notes
};

struct TFontWriteRequest {
    const TFontSource& Source;
    // The output's file name without its folder: a writer that makes more than one file
    // names the others after it (NAME.fnt and NAME_0.png).
    std::string_view OutputName;
    const TFormatOptions& Options;
    // The output as the user named it, folder and all, for what the writer prints (the
    // options that read a sheet back name its layout file by it).
    std::string_view OutputPath = {};
};

// One file a writer makes.
struct TWrittenFile {
    std::string Name;  // empty for the output itself; otherwise a file name in its folder
    std::vector<std::uint8_t> Bytes;
    // Bytes that another owner holds, written in place of Bytes when set: the input passed
    // through unchanged.
    std::span<const std::uint8_t> Shared = {};
    std::shared_ptr<const void> SharedOwner = nullptr;

    std::span<const std::uint8_t> Data() const { return SharedOwner ? Shared : std::span<const std::uint8_t>(Bytes); }
};

struct TFontWrite {
    // In the order they are to be written: a file that names another comes after it, so
    // that it never names one that is not there.
    std::vector<TWrittenFile> Files;
    std::vector<std::string> Warnings;  // what the format could not hold
    // What to tell the user once the files are written, on standard output (the options
    // that read a sheet back); empty for nothing.
    std::string Printed;
    std::optional<TFormatError> Error;  // nothing was written
    std::string ErrorFile;              // the file Error concerns, as in Files
    bool ErrorOfInput = false;          // Error concerns the font read, not a file written

    bool Ok() const { return !Error.has_value(); }
};

// ---- The rows

using TFontReader = TFontRead (*)(const TReadRequest& request);
using TFontWriter = TFontWrite (*)(const TFontWriteRequest& request);

struct TFormatReading {
    TFontReader Read = nullptr;  // null: the format is written only
    std::size_t MaxBytes = 0;    // the most a file may hold; larger ones are refused unread
    // The reason a file over MaxBytes is refused, for the read's result; null: the words
    // every other read uses ("too large (...)").
    std::string (*TooLarge)(const TFileRead& read, std::size_t maxBytes) = nullptr;
    std::string_view Phrase = {};                    // how lists of what can be read show it: ".txt (the text form)"
    std::span<const std::string_view> Options = {};  // the names of the options the reader takes
    // A usage problem of the options for this input (a sheet without --cell or --detect),
    // checked before anything is read; null: none.
    std::optional<std::string> (*CheckOptions)(const TFormatOptions& options) = nullptr;
};

struct TFormatWriting {
    TFontWriter Write = nullptr;   // null: the format is read only
    std::string_view Phrase = {};  // how lists of what can be written show it: ".fnt with NAME_0.png beside it"
    std::span<const std::string_view> Options = {};  // the names of the options the writer takes
    std::string_view OptionsScope = {};              // where they apply, for a warning: ".fnt output"
    // A usage problem of the output's file name (one a .fnt cannot name its page after),
    // checked before anything is read; null: none.
    std::optional<std::string> (*CheckOutput)(std::string_view outputName) = nullptr;
    // The writer writes Source.Records exactly, not the font: nothing that a load of the
    // records loses is lost (BMF and its text form).
    bool KeepsRecords = false;
};

struct TFontFormat {
    std::string_view Name = {};                         // "BDF"
    std::string_view Plural = {};                       // as messages name files of the kind: "outline fonts"
    std::span<const std::string_view> Extensions = {};  // lower case, without the dot; the first is shown
    // What its first bytes look like (format_guess.h), for an input without a name: standard input.
    TFormatGuess Guess = TFormatGuess::Unknown;
    TFormatReading Reading = {};
    TFormatWriting Writing = {};

    bool CanRead() const { return Reading.Read != nullptr; }
    bool CanWrite() const { return Writing.Write != nullptr; }
};

// Every format, in the order lists show them.
std::span<const TFontFormat> FontFormats();

// The format a file's name says by its extension (any case), or null for none.
const TFontFormat* FormatOfFile(std::string_view path);

// The readable format a file's first bytes say (TFontFormat::Guess), or null for none.
const TFontFormat* FormatOfBytes(std::span<const std::uint8_t> bytes);

// The largest MaxBytes of any row: what an input of a format not known yet may hold.
std::size_t MaxReadBytes();

// ---- Reading and writing through a row

// Why a file could not be read, in the words a load uses ("cannot open: ..."); a file over
// the limit in those of `tooLarge`, or "too large (more than N bytes)" without it.
std::string ReadFailureText(const TFileRead& read, std::string (*tooLarge)(const TFileRead&, std::size_t),
                            std::size_t maxBytes);

// Runs the row's reader; a gzip-compressed input is unpacked first, under the row's limit,
// so that no row knows of gzip.
TFontRead ReadWithRow(const TFontFormat& format, const TReadRequest& request);

// Reads the file whole under the row's limit and runs its reader; a file that cannot be
// read is an error without a place, in the words a load uses ("cannot open: ...").
TFontRead ReadFontFile(const TFontFormat& format, const std::string& path, const TFormatOptions& options,
                       const TReadServices& services);

// The font a read gave as a BMF file, its records and its load, for any writer; nothing,
// with the reason, when the records do not fit the layout (more than 255 colours, say).
struct TSourceResult {
    std::optional<TFontSource> Source;
    std::string Problem;
};
TSourceResult SourceForWrite(TFontRead read);

}  // namespace bmf
