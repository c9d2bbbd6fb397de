// The table of font formats: one row per format, with its name, its extensions and what it
// can do. Every reader returns one shape (TFontRead: the font, its warnings, or an error
// with its place), every writer the files it makes (TFontWrite). bmf-tool's convert, and
// whatever else reads or writes fonts by format, go through the rows and know no format
// by name; a new format is a reader or a writer and one row (docs/architecture.md).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bmf/bmf_records.h"
#include "bmf/file_read.h"
#include "bmf/font.h"
#include "bmf/picture.h"

namespace bmf {

// ---- What a read gives

// Where in a file a problem is. Formats made of lines count lines and columns from 1, the
// column in bytes; 0 means there is none (a binary format, or a problem of the whole file).
struct TFilePlace {
    std::size_t Line = 0;
    std::size_t Column = 0;
};

struct TFormatError {
    std::string Reason;  // lower case, no full stop: "the file ends before ENDFONT"
    TFilePlace Place;

    // "LINE:COLUMN", "LINE" or "" as it follows a file's name ("font.txt:4:2").
    std::string PlaceText() const;
};

// The one shape of every reader's result.
struct TFontRead {
    // Complete only when Ok(), with the info text and the palette count it came with (a
    // save keeps a palette larger than the glyphs use).
    TBmfFont Font;
    // What the reader left out or changed; the font is good all the same. Shown as
    // "bmf-tool: FILE: warning: ..." by convert.
    std::vector<std::string> Warnings;
    std::optional<TFormatError> Error;  // why there is no font

    // Only from the readers of the formats that hold a BMF file record for record (the file
    // itself and its text form): the records exactly as read, which the writers of those
    // formats write back unchanged, so that a conversion between them keeps every byte.
    // Font is then what a load of those records gives.
    std::optional<TBmfRecords> Records;
    // What Font lost against Records (a repeated code, pixels beyond the palette) that
    // Warnings do not already say: only a writer of the font, not of the records, loses it.
    std::vector<std::string> FontLosses;
    // What a text written from this font should tell its reader (the damage of the file it
    // came from); the text form writes them as comments.
    std::vector<std::string> Notes;

    bool Ok() const { return !Error.has_value(); }
};

// A read that failed, for readers to return.
TFontRead FailedRead(std::string reason, TFilePlace place = {});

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

// An option a row declares; the command line offers it as --Name.
struct TFormatOption {
    std::string_view Name;
    std::string_view ValueName;  // "RRGGBB"; empty for a switch
    std::string_view Help;       // --help's text for it, whole
    // Why a value is refused, as a usage error says it ("--color takes RRGGBB, ..."), or
    // nothing when it is good. Checked before anything is read. Null: any value will do.
    std::optional<std::string> (*Check)(std::string_view value) = nullptr;
};

// ---- What a reader is given

// Images are decoded at the edge (the window and bmf-tool have Qt's decoders); the core
// sees pixels. A reader of a format that holds or names images asks for them here.
class TReadServices {
public:
    virtual ~TReadServices() = default;
    // The image file's pixels, or why not. Without a decoder: "no image decoder here".
    virtual TImageDecode DecodeImage(std::span<const std::uint8_t> bytes) const;
};

struct TReadRequest {
    std::string_view Path;                // the file's name, for ReadBeside
    std::span<const std::uint8_t> Bytes;  // the whole file, at most the row's MaxBytes
    const TFormatOptions& Options;
    const TReadServices& Services;
};

// A file the input names (a page of an atlas), relative to the input's folder, read whole
// under the limits.
TFileRead ReadBeside(const TReadRequest& request, std::string_view name, TReadLimits limits);

// ---- What a write gives

// What a writer is given: a BMF file both as its records and as the font a load of them
// gives, so that each writer takes what it writes exactly.
struct TFontSource {
    TBmfRecords Records;                // the input's own for BMF and its text form
    std::vector<std::uint8_t> Bytes;    // Records encoded: the BMF file
    TBmfFont Font;                      // what a load of Bytes gives, its info text too
    std::vector<std::string> Notes;     // TFontRead::Notes
};

struct TFontWriteRequest {
    const TFontSource& Source;
    // The output's file name without its folder: a writer that makes more than one file
    // names the others after it (NAME.fnt and NAME_0.png).
    std::string_view OutputName;
    const TFormatOptions& Options;
};

// One file a writer makes.
struct TWrittenFile {
    std::string Name;  // empty for the output itself; otherwise a file name in its folder
    std::vector<std::uint8_t> Bytes;
};

struct TFontWrite {
    // In the order they are to be written: a file that names another comes after it, so
    // that it never names one that is not there.
    std::vector<TWrittenFile> Files;
    std::vector<std::string> Warnings;  // what the format could not hold
    std::optional<TFormatError> Error;  // nothing was written
    std::string ErrorFile;              // the file Error concerns, as in Files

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
    std::string_view Phrase;     // how lists of what can be read show it: ".txt (the text form)"
    std::span<const TFormatOption> Options;
    std::string_view OptionsScope;  // where Options apply, for a warning: "BDF input"
};

struct TFormatWriting {
    TFontWriter Write = nullptr;  // null: the format is read only
    std::string_view Phrase;      // how lists of what can be written show it: ".fnt with NAME_0.png beside it"
    std::span<const TFormatOption> Options;
    std::string_view OptionsScope;  // ".fnt output"
    // The writer writes Source.Records exactly, not the font: nothing that a load of the
    // records loses is lost (BMF and its text form).
    bool KeepsRecords = false;
};

struct TFontFormat {
    std::string_view Name;                         // "BDF"
    std::span<const std::string_view> Extensions;  // lower case, without the dot; the first is shown
    TFormatReading Reading;
    TFormatWriting Writing;

    bool CanRead() const { return Reading.Read != nullptr; }
    bool CanWrite() const { return Writing.Write != nullptr; }
};

// Every format, in the order lists show them.
std::span<const TFontFormat> FontFormats();

// The format a file's name says by its extension (any case), or null for none.
const TFontFormat* FormatOfFile(std::string_view path);

// ---- Reading and writing through a row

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
