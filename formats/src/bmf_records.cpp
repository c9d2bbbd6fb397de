/*
 * Decodes the bytes of a BMF font into TBmfRecords and encodes such records back to bytes.
 * DecodeRecords checks the signature, then a TRecordsDecoder pulls the items in file order through
 * one TByteReader, whose position is the state its steps share. The first incomplete item stops
 * the decode, and what was read up to there is kept and the stop noted in EndedEarly.
 * EncodeRecords works the other way: it checks the limits and the total size before it writes
 * anything. RecordsFromFont supplies records from a TBmfFont, and RecordsAreTheFile tells whether
 * a decode accounts for the whole file.
 */
#include "bmf/bmf_records.h"

#include <algorithm>
#include <cstring>

#include "bmf/bmf_writer.h"
#include "bmf_layout.h"

namespace bmf {
namespace {

using layout::kHeaderSize;
using layout::kRecordHeadSize;

// Sequential reads over the file's bytes. A read past the end copies what is there and
// completes the rest with zeros, so an item cut short is still whole; it never reads
// outside the buffer.
class TByteReader {
public:
    explicit TByteReader(std::span<const std::uint8_t> bytes) : Bytes_(bytes) {}

    // Returns how many of the `size` bytes were present.
    std::size_t Read(std::uint8_t* out, std::size_t size) {
        const std::size_t present = std::min(size, Remaining());
        // An empty span may have no data pointer at all, and memcpy must never see a null one.
        if (present > 0) std::memcpy(out, Bytes_.data() + Pos_, present);
        std::memset(out + present, 0, size - present);
        Pos_ += present;
        return present;
    }

    // Sets `out` to up to `size` bytes, zeros for the missing ones; returns the bytes present.
    // With an owner of the bytes, whole pixel blocks are views of them instead of copies.
    std::size_t Assign(TGlyphPixels& out, std::size_t size, const std::shared_ptr<const void>& owner) {
        const std::size_t present = std::min(size, Remaining());
        // A view can only show bytes that exist, so a block cut short is copied even when there is
        // an owner. With 12 bytes wanted and 5 left, the 5 are copied and 7 zeros follow.
        if (owner && present == size) {
            out = TGlyphPixels::View(owner, Bytes_.data() + Pos_, size);
        } else {
            out.assign(Bytes_.data() + Pos_, Bytes_.data() + Pos_ + present);
            out.resize(size, 0);
        }
        Pos_ += present;
        return present;
    }

    // Cannot wrap below zero, because Read, Assign and Skip move Pos_ by at most what remains.
    std::size_t Remaining() const { return Bytes_.size() - Pos_; }
    bool AtEnd() const { return Pos_ == Bytes_.size(); }
    std::size_t Size() const { return Bytes_.size(); }
    std::span<const std::uint8_t> Rest() const { return Bytes_.subspan(Pos_); }
    void Skip(std::size_t size) { Pos_ += std::min(size, Remaining()); }

private:
    std::span<const std::uint8_t> Bytes_;
    std::size_t Pos_ = 0;
};

// The decode after the signature matched, item by item as docs/format.md, section 1, lays
// them out. Each step returns false when the file ended; what an item cut short becomes is
// section 5.2.
class TRecordsDecoder {
public:
    TRecordsDecoder(TByteReader& reader, TRecordsDecode& decoded, std::shared_ptr<const void> owner)
        : Reader_(reader), Decoded_(decoded), Owner_(std::move(owner)) {}

    // The order is that of the file, and later steps need earlier results: PaletteBlock uses the
    // count that Header stored, GlyphRecords the one from GlyphCount. The first false ends the
    // chain, so TrailingBytes is set only after a complete decode.
    void Run() {
        if (Header() && PaletteBlock() && InfoText() && GlyphCount() && GlyphRecords()) {
            Decoded_.TrailingBytes = Reader_.Remaining();
        }
    }

private:
    // Returns false so that a step can end with `complete || EndedEarly(...)`. The offset is the
    // size of the whole input, which is where the bytes ran out. Index and count stay 0 for items
    // that are not part of a series.
    bool EndedEarly(TFontItem item, unsigned index = 0, unsigned count = 0) {
        Decoded_.EndedEarly = TTruncation{Reader_.Size(), item, index, count};
        return false;
    }

    // The fields are stored even when the header is cut short; the missing ones are then 0 through
    // the reader's zero fill. The layout offsets count from the end of the signature, which the
    // reader has already passed.
    bool Header() {
        std::array<std::uint8_t, kHeaderSize> header{};
        const std::size_t present = Reader_.Read(header.data(), header.size());
        TBmfRecords& records = Decoded_.Records;
        records.Version = header[layout::kVersionAt];
        std::copy_n(header.begin() + layout::kHeaderBytesAt, kHeaderFieldCount, records.HeaderBytes.begin());
        std::copy_n(header.begin() + layout::kReservedAt, layout::kReservedSize, records.Reserved.begin());
        Decoded_.PaletteCount = header[layout::kPaletteCountAt];
        return present == header.size() || EndedEarly(TFontItem::Header);
    }

    bool PaletteBlock() {
        const unsigned count = Decoded_.PaletteCount;
        std::vector<TPaletteEntry>& triples = Decoded_.Records.Triples;
        triples.reserve(count);
        for (unsigned n = 1; n <= count; ++n) {
            // Nothing left means no entry at all, while a partly present triple is kept. With a
            // count of 3 and 4 bytes left, triple 1 is whole, triple 2 gets its red with green and
            // blue 0, and the stop is reported at 2 of 3.
            if (Reader_.AtEnd()) return EndedEarly(TFontItem::PaletteTriple, n, count);
            std::array<std::uint8_t, layout::kTripleSize> triple{};
            const std::size_t present = Reader_.Read(triple.data(), triple.size());
            triples.push_back({triple[0], triple[1], triple[2]});
            if (present < triple.size()) return EndedEarly(TFontItem::PaletteTriple, n, count);
        }
        return true;
    }

    // A text cut short keeps only the bytes that were there.
    bool InfoText() {
        std::uint8_t length = 0;
        // Without a length byte the text stays empty. A length of 0 is a complete, empty text and
        // not an early end.
        if (Reader_.Read(&length, 1) == 0) return EndedEarly(TFontItem::InfoText);
        const std::span<const std::uint8_t> rest = Reader_.Rest();
        const std::size_t present = std::min<std::size_t>(length, rest.size());
        Decoded_.Records.Info.assign(reinterpret_cast<const char*>(rest.data()), present);
        Reader_.Skip(present);
        return present == length || EndedEarly(TFontItem::InfoText);
    }

    // A count cut short is still stored, with zero for the missing byte, but no records are read
    // from it because the false return ends Run.
    bool GlyphCount() {
        std::array<std::uint8_t, layout::kGlyphCountSize> count{};
        const std::size_t present = Reader_.Read(count.data(), count.size());
        Decoded_.GlyphCount = layout::GlyphCountOf(count);
        return present == count.size() || EndedEarly(TFontItem::GlyphCount);
    }

    bool GlyphRecords() {
        const unsigned count = Decoded_.GlyphCount;
        std::vector<TBmfRecord>& records = Decoded_.Records.Records;
        // A count may promise far more records than the bytes can hold.
        records.reserve(std::min<std::size_t>(count, Reader_.Remaining() / kRecordHeadSize + 1));
        for (unsigned n = 1; n <= count; ++n) {
            if (Reader_.AtEnd()) return EndedEarly(TFontItem::GlyphRecord, n, count);
            layout::TRecordHead head{};
            std::size_t present = Reader_.Read(head.data(), head.size());
            // Added before the completeness check, so a record cut short stays in the list as its
            // last entry. The reference holds only until the next emplace_back.
            TBmfRecord& record = records.emplace_back();
            record.Code = head[0];
            TBmfGlyph& glyph = record.Glyph;
            layout::SetRecordFields(glyph, head);
            const std::size_t pixelCount = glyph.PixelCount();
            // Pixels are read only after a whole head. A head cut short has used up the input, so
            // its glyph gets zeros for whatever size its fields give; a glyph without pixels gets
            // an empty block.
            if (present == head.size() && pixelCount > 0) {
                present += Reader_.Assign(glyph.Pixels, pixelCount, Owner_);
            } else {
                glyph.Pixels.assign(pixelCount, 0);
            }
            // Here `present` covers head and pixels together. A 4 by 3 glyph with 5 pixel bytes
            // left falls 7 short of the head plus 12.
            if (present < head.size() + pixelCount) return EndedEarly(TFontItem::GlyphRecord, n, count);
        }
        return true;
    }

    TByteReader& Reader_;
    TRecordsDecode& Decoded_;
    std::shared_ptr<const void> Owner_;  // of the bytes, when pixels may view them
};

}  // namespace

// Without an owner the pixels are copied, so the result does not depend on how long `bytes` lives.
TRecordsDecode DecodeRecords(std::span<const std::uint8_t> bytes) { return DecodeRecords(bytes, nullptr); }

// With an owner, whole pixel blocks may point into `bytes`, so the owner must be what keeps that
// memory alive and unchanged. FileSize is set even when the input turns out not to be a font.
TRecordsDecode DecodeRecords(std::span<const std::uint8_t> bytes, std::shared_ptr<const void> owner) {
    TRecordsDecode decoded;
    decoded.FileSize = bytes.size();
    // The length test comes first because std::equal reads a full signature's worth from `bytes`.
    if (bytes.size() < layout::kSignatureSize ||
        !std::equal(layout::kSignature.begin(), layout::kSignature.end(), bytes.begin())) {
        return decoded;
    }
    decoded.IsFont = true;
    TByteReader reader(bytes);
    // The reader gets the whole input and skips the signature, instead of getting a shorter span,
    // so that Size() remains the file's size for EndedEarly.
    reader.Skip(layout::kSignatureSize);
    TRecordsDecoder(reader, decoded, std::move(owner)).Run();
    return decoded;
}

std::string TRecordsEncode::Message() const {
    switch (Problem) {
        case TRecordsProblem::None: return "encoded";
        case TRecordsProblem::TooManyTriples: return "more than 255 palette triples";
        case TRecordsProblem::InfoTooLong: return "an info text of more than 255 bytes";
        case TRecordsProblem::TooManyRecords: return "more than 65535 glyph records";
        case TRecordsProblem::TooLarge:
            return "would be too large for a BMF font (" + std::to_string(Size) + " bytes, at most " +
                   std::to_string(kMaxFontFileSize) + ")";
    }
    return "?";
}

// The count checks run first, and the first one that fails is the one reported. On any problem the
// function returns before the writer is created, so Bytes gets no partial file.
TRecordsEncode EncodeRecords(const TBmfRecords& records) {
    TRecordsEncode result;
    if (records.Triples.size() > kPaletteSize - 1)
        result.Problem = TRecordsProblem::TooManyTriples;
    else if (records.Info.size() > kMaxInfoLength)
        result.Problem = TRecordsProblem::InfoTooLong;
    else if (records.Records.size() > 0xFFFF)
        result.Problem = TRecordsProblem::TooManyRecords;
    if (!result.Ok()) return result;

    std::size_t size = layout::SizeBeforeRecords(records.Triples.size(), records.Info.size());
    for (const TBmfRecord& record : records.Records)
        size += layout::RecordSize(record.Glyph.Width, record.Glyph.Height);
    // Unlike a TBmfFont's 256 glyphs, 65535 records can make a file no load reads back.
    if (size > kMaxFontFileSize) {
        result.Problem = TRecordsProblem::TooLarge;
        result.Size = size;
        return result;
    }
    // The calls must follow the file order, the same in which TRecordsDecoder::Run reads the items
    // back.
    layout::TLayoutWriter out(result.Bytes, size);
    out.Header(records.Version, records.HeaderBytes, records.Reserved, records.Triples.size());
    for (const TPaletteEntry& triple : records.Triples) out.Triple(triple);
    out.Info(records.Info);
    out.GlyphCount(records.Records.size());
    for (const TBmfRecord& record : records.Records) out.Record(record.Code, record.Glyph);
    return result;
}

// An early end would make the encoding longer than the file, since missing bytes became zeros, and
// trailing bytes would be lost from it. The final test compares lengths, not contents, so it
// notices records whose number or dimensions changed after the decode.
bool RecordsAreTheFile(const TRecordsDecode& decoded) {
    if (!decoded.IsFont || decoded.EndedEarly || decoded.TrailingBytes > 0) return false;
    const TBmfRecords& records = decoded.Records;
    if (records.Triples.size() > kPaletteSize - 1 || records.Info.size() > kMaxInfoLength ||
        records.Records.size() > 0xFFFF) {
        return false;
    }
    std::size_t size = layout::SizeBeforeRecords(records.Triples.size(), records.Info.size());
    for (const TBmfRecord& record : records.Records)
        size += layout::RecordSize(record.Glyph.Width, record.Glyph.Height);
    return size == decoded.FileSize;
}

TBmfRecords RecordsFromFont(const TBmfFont& font) {
    TBmfRecords records;
    records.Version = kWrittenVersion;
    records.HeaderBytes = layout::HeaderBytesOf(font);
    const unsigned paletteCount = PaletteCountToWrite(font);
    records.Triples.reserve(paletteCount);
    // Starts at 1 because palette index 0 has no triple in the file; triple n of the records
    // belongs to palette index n.
    for (unsigned index = 1; index <= paletteCount; ++index) {
        records.Triples.push_back(layout::NarrowTriple(font.Palette[index]));
    }
    // Cutting the text here keeps EncodeRecords from refusing it as too long: of 300 bytes the
    // first 255 are kept.
    records.Info = std::string_view(font.InfoText).substr(0, kMaxInfoLength);
    for (int code = 0; code < kCodeCount; ++code) {
        const TBmfGlyph& glyph = font.Glyphs[code];
        if (IsWrittenGlyph(glyph)) records.Records.push_back({static_cast<std::uint8_t>(code), glyph});
    }
    return records;
}

}  // namespace bmf
