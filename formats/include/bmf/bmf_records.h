// A BMF file's records as the file holds them (docs/format.md, section 1): the version,
// the header and reserved bytes, the palette triples in their 6-bit values, the info text
// and every glyph record in file order. TBmfFont is a view of them that keeps none of the
// version, the reserved bytes, the palette count or the record order; the text form keeps
// all of them, and the reader fills a TBmfFont from them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "bmf/bmf_reader.h"
#include "bmf/font.h"

namespace bmf {

struct TBmfRecord {
    std::uint8_t Code = 0;
    TBmfGlyph Glyph;  // Pixels holds exactly Width * Height indices
};

struct TBmfRecords {
    std::uint8_t Version = 0x11;
    std::array<std::uint8_t, kHeaderFieldCount> HeaderBytes{};
    std::array<std::uint8_t, 4> Reserved{};
    // Triple n (counting from 1) is palette index n; the values are the file's, 0..63 in a
    // well-formed file, though any byte is kept as it is.
    std::vector<TPaletteEntry> Triples;
    std::string Info;  // at most 255 bytes
    std::vector<TBmfRecord> Records;

    std::uint8_t& Header(THeaderField field) { return HeaderBytes[static_cast<std::size_t>(field)]; }
    std::uint8_t Header(THeaderField field) const { return HeaderBytes[static_cast<std::size_t>(field)]; }
};

// What DecodeRecords read. For a file that ended early the records hold what was read, each
// item cut short completed as a load completes it (docs/format.md, section 5.2), and encode
// to a well-formed file of those items.
struct TRecordsDecode {
    bool IsFont = false;  // the signature matched; otherwise nothing else is set
    std::size_t FileSize = 0;
    TBmfRecords Records;
    unsigned PaletteCount = 0;  // P as the file declares it
    unsigned GlyphCount = 0;    // G as the file declares it
    std::optional<TTruncation> EndedEarly;
    std::size_t TrailingBytes = 0;  // bytes after the last record
};

// Reads the records of a BMF file. Never reads outside `bytes`.
TRecordsDecode DecodeRecords(std::span<const std::uint8_t> bytes);

// As above, without copying pixels: each record whose pixels are all there views them in
// `bytes`, which `owner` keeps alive for as long as any glyph views them.
TRecordsDecode DecodeRecords(std::span<const std::uint8_t> bytes, std::shared_ptr<const void> owner);

// As DecodeFont, in one pass that also gives the records as read: the glyphs of both view
// `bytes`, which `owner` keeps alive, so that the file is in memory once.
TDecodeReport DecodeFontViewing(TBmfFont& font, TRecordsDecode& records, std::span<const std::uint8_t> bytes,
                                std::shared_ptr<const void> owner);

// Whether EncodeRecords gives back exactly the bytes these records were decoded from: the
// file was read to its end, each item whole, with nothing after the last record.
bool RecordsAreTheFile(const TRecordsDecode& decoded);

// Why the records cannot be written as a BMF file: the counts the layout has room for.
enum class TRecordsProblem {
    None,
    TooManyTriples,  // more than 255
    InfoTooLong,     // more than 255 bytes
    TooManyRecords,  // more than 65535
    TooLarge,        // a file larger than a load reads (kMaxFontFileSize)
};

struct TRecordsEncode {
    std::vector<std::uint8_t> Bytes;  // the file, empty unless Ok()
    TRecordsProblem Problem = TRecordsProblem::None;
    std::size_t Size = 0;  // TooLarge: the size the file would have

    bool Ok() const { return Problem == TRecordsProblem::None; }
    std::string Message() const;
};

// The file's bytes: signature, the records as they are, counts taken from them. Each
// record's pixel block is exactly Width * Height bytes, missing pixels index 0, as a save
// writes it. A file that no load would read back, more than kMaxFontFileSize bytes, is
// refused before anything is allocated.
TRecordsEncode EncodeRecords(const TBmfRecords& records);

// The records of the file a save of `font` writes (EncodeFont): its info text and the
// palette count the writer takes (PaletteCountToWrite), narrowed as a save narrows them.
TBmfRecords RecordsFromFont(const TBmfFont& font);

}  // namespace bmf
