// The one shape of every reader's result, whatever the format: the font, its warnings, or
// an error with its place in the file. The table of formats (font_format.h) and every
// reader behind it (BMF, the text form, BDF, sheets, outline fonts, .fnt) return it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "bmf/bmf_records.h"
#include "bmf/font.h"

namespace bmf {

struct TImage;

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

// A file a read opened, as the system knows it, so that a write can refuse to replace it.
struct TOpenedFile {
    std::string Name;  // as the input names it ("dv16_0.png"); empty for the input itself
    std::string Role;  // what it is to the input, for a message: "page"
    std::uint64_t Device = 0;
    std::uint64_t Inode = 0;
};

// Where a glyph lies in the picture it was cut from, in the picture's pixels.
struct TPictureBox {
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
    std::uint8_t Code = 0;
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
    // The input itself, when Records encode to exactly its bytes (a whole, clean BMF file):
    // a writer of the records passes it through, and Font and Records view it, so that the
    // file is in memory once. `FileOwner` keeps `File` alive.
    std::span<const std::uint8_t> File;
    std::shared_ptr<const void> FileOwner;
    // Every file the read opened: the input first, then the pages and side files its reader
    // read (ReadBeside), whether or not the read succeeded.
    std::vector<TOpenedFile> Opened;
    // Only from the sheet reader, when the request asks for it (TReadRequest::KeepPicture):
    // the decoded picture the glyphs are cut from, whether or not the read succeeded, so
    // that a preview can show it without decoding the file again.
    std::shared_ptr<const TImage> Picture;
    // Only from the sheet reader in box mode (--detect): each glyph's rectangle on the sheet,
    // in the order the codes were given to them.
    std::vector<TPictureBox> Boxes;

    bool Ok() const { return !Error.has_value(); }
    // "LINE:COLUMN: reason", "LINE: reason" or the reason alone, to follow the file's name;
    // empty when Ok().
    std::string Message() const;
};

// A read that failed, for readers to return.
TFontRead FailedRead(std::string reason, TFilePlace place = {});

}  // namespace bmf
