#include "bmf/bmf_reader.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>

#include "bmf_layout.h"
#include "file_bytes.h"
#include "file_type.h"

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

    // Appends up to `size` bytes to `out`, zeros for the missing ones; returns the bytes present.
    std::size_t Append(std::vector<std::uint8_t>& out, std::size_t size) {
        const std::size_t present = std::min(size, Remaining());
        out.assign(Bytes_.data() + Pos_, Bytes_.data() + Pos_ + present);
        out.resize(size, 0);
        Pos_ += present;
        return present;
    }

    std::size_t Remaining() const { return Bytes_.size() - Pos_; }
    bool AtEnd() const { return Pos_ == Bytes_.size(); }
    std::size_t Size() const { return Bytes_.size(); }
    std::span<const std::uint8_t> Rest() const { return Bytes_.subspan(Pos_); }
    void Skip(std::size_t size) { Pos_ += std::min(size, Remaining()); }

private:
    std::span<const std::uint8_t> Bytes_;
    std::size_t Pos_ = 0;
};

// A 6-bit file intensity to the 8-bit value kept in the palette: 0 -> 3, 63 -> 255
// (docs/format.md, section 2).
std::uint8_t WidenIntensity(std::uint8_t value) {
    return static_cast<std::uint8_t>(value * 4 + 3);
}

void SetHeader(TBmfFont& font, const std::array<std::uint8_t, kHeaderSize>& header) {
    font.HeaderByte5 = header[1];
    font.HeaderByte6 = header[2];
    font.HeaderByte7 = header[3];
    font.ExtraAdvance = static_cast<std::int8_t>(header[4]);
    font.HeaderByte9 = header[5];
    font.ColorCount = header[6];
    font.HeaderByte11 = header[7];
}

// The decode after the signature matched, item by item as docs/format.md, section 1, lays
// them out. Each step returns false when the file ended; what an item cut short becomes is
// section 5.2.
class TFontDecoder {
public:
    TFontDecoder(TBmfFont& font, TByteReader& reader, TDecodeReport& report)
        : Font_(font), Reader_(reader), Report_(report) {}

    void Run() {
        if (Header() && PaletteBlock() && InfoText() && GlyphCount() && GlyphRecords()) {
            Report_.TrailingBytes = Reader_.Remaining();
        }
        FindIndicesBeyondPalette();
    }

private:
    bool EndedEarly(TFontItem item, unsigned index = 0, unsigned count = 0) {
        Report_.EndedEarly = TTruncation{Reader_.Size(), item, index, count};
        return false;
    }

    bool Header() {
        std::array<std::uint8_t, kHeaderSize> header{};
        const std::size_t present = Reader_.Read(header.data(), header.size());
        SetHeader(Font_, header);
        Report_.Version = header[layout::kVersionAt];
        Report_.PaletteCount = header[layout::kPaletteCountAt];
        return present == header.size() || EndedEarly(TFontItem::Header);
    }

    bool PaletteBlock() {
        const unsigned count = Report_.PaletteCount;
        for (unsigned n = 1; n <= count; ++n) {
            if (Reader_.AtEnd()) return EndedEarly(TFontItem::PaletteTriple, n, count);
            std::array<std::uint8_t, layout::kTripleSize> triple{};
            const std::size_t present = Reader_.Read(triple.data(), triple.size());
            Font_.Palette[n] = {WidenIntensity(triple[0]), WidenIntensity(triple[1]), WidenIntensity(triple[2])};
            Supplied_ = n;
            if (present < triple.size()) return EndedEarly(TFontItem::PaletteTriple, n, count);
        }
        return true;
    }

    bool InfoText() {
        std::uint8_t length = 0;
        if (Reader_.Read(&length, 1) == 0) return EndedEarly(TFontItem::InfoText);
        const std::span<const std::uint8_t> rest = Reader_.Rest();
        const std::size_t present = std::min<std::size_t>(length, rest.size());
        Report_.Text.assign(reinterpret_cast<const char*>(rest.data()), present);
        Reader_.Skip(present);
        return present == length || EndedEarly(TFontItem::InfoText);
    }

    bool GlyphCount() {
        std::array<std::uint8_t, layout::kGlyphCountSize> count{};
        const std::size_t present = Reader_.Read(count.data(), count.size());
        Report_.GlyphCount = count[0] | (count[1] << 8);
        return present == count.size() || EndedEarly(TFontItem::GlyphCount);
    }

    // Section 4: records in any order, the last one for a code winning whole.
    bool GlyphRecords() {
        const unsigned count = Report_.GlyphCount;
        std::array<bool, kCodeCount> seen{};
        std::array<bool, kCodeCount> repeated{};
        for (unsigned n = 1; n <= count; ++n) {
            if (Reader_.AtEnd()) return Finish(repeated, EndedEarly(TFontItem::GlyphRecord, n, count));
            std::array<std::uint8_t, kRecordHeadSize> head{};
            std::size_t present = Reader_.Read(head.data(), head.size());
            const std::uint8_t code = head[0];
            repeated[code] = repeated[code] || seen[code];
            seen[code] = true;
            // The new record replaces the old one whole, buffer included.
            TBmfGlyph& glyph = Font_.Glyphs[code];
            glyph = TBmfGlyph{head[1], head[2], static_cast<std::int8_t>(head[3]),
                              static_cast<std::int8_t>(head[4]), static_cast<std::int8_t>(head[5]), {}};
            const std::size_t pixelCount = std::size_t{glyph.Width} * glyph.Height;
            if (present == head.size() && pixelCount > 0) {
                present += Reader_.Append(glyph.Pixels, pixelCount);
            } else {
                glyph.Pixels.assign(pixelCount, 0);
            }
            if (present < head.size() + pixelCount) {
                return Finish(repeated, EndedEarly(TFontItem::GlyphRecord, n, count));
            }
        }
        return Finish(repeated, true);
    }

    bool Finish(const std::array<bool, kCodeCount>& repeated, bool result) {
        for (int code = 0; code < kCodeCount; ++code) {
            if (repeated[code]) Report_.RepeatedCodes.push_back(static_cast<std::uint8_t>(code));
        }
        return result;
    }

    // Indices above the triples the file supplied draw whatever those entries held before
    // (section 5.3).
    void FindIndicesBeyondPalette() {
        // With all 255 triples present no index can be beyond them; skip the pixel scan.
        if (Supplied_ + 1 >= kPaletteSize) return;
        std::array<bool, kPaletteSize> used{};
        for (const TBmfGlyph& glyph : Font_.Glyphs) {
            if (HighestPaletteIndex(glyph) <= Supplied_) continue;
            for (std::uint8_t index : glyph.Pixels) used[index] = true;
        }
        for (unsigned index = Supplied_ + 1; index < kPaletteSize; ++index) {
            if (used[index]) Report_.IndicesBeyondPalette.push_back(static_cast<std::uint8_t>(index));
        }
    }

    TBmfFont& Font_;
    TByteReader& Reader_;
    TDecodeReport& Report_;
    unsigned Supplied_ = 0;  // palette triples actually present
};

}  // namespace

const char* FontItemName(TFontItem item) {
    switch (item) {
        case TFontItem::Header: return "header";
        case TFontItem::PaletteTriple: return "palette triple";
        case TFontItem::InfoText: return "info text";
        case TFontItem::GlyphCount: return "glyph count";
        case TFontItem::GlyphRecord: return "glyph record";
    }
    return "?";
}

bool TDecodeReport::Clean() const {
    return IsFont && !EndedEarly && TrailingBytes == 0 && RepeatedCodes.empty() && IndicesBeyondPalette.empty();
}

namespace {

std::string JoinNumbers(const std::vector<std::uint8_t>& values) {
    std::string text;
    for (std::uint8_t value : values) {
        if (!text.empty()) text += ", ";
        text += std::to_string(value);
    }
    return text;
}

}  // namespace

std::string_view SignatureFound(const TDecodeReport& report) {
    return std::string_view(report.Text).substr(0, std::min(report.FileSize, layout::kSignatureSize));
}

std::string_view ShownText(std::string_view text) { return text.substr(0, text.find('\0')); }

std::vector<std::string> DescribeProblems(const TDecodeReport& report) {
    std::vector<std::string> problems;
    if (!report.IsFont) {
        problems.push_back("not a BMF font");
        return problems;
    }
    if (report.EndedEarly) {
        const TTruncation& cut = *report.EndedEarly;
        std::string where = FontItemName(cut.Item);
        if (cut.Count > 0) where += " " + std::to_string(cut.Index) + " of " + std::to_string(cut.Count);
        problems.push_back("ends early at offset " + std::to_string(cut.Offset) + ", inside " + where);
    }
    if (report.TrailingBytes > 0) {
        const char* unit = report.TrailingBytes == 1 ? " byte" : " bytes";
        problems.push_back(std::to_string(report.TrailingBytes) + unit + " after the last record");
    }
    if (!report.RepeatedCodes.empty()) {
        problems.push_back("codes repeated: " + JoinNumbers(report.RepeatedCodes));
    }
    if (!report.IndicesBeyondPalette.empty()) {
        problems.push_back("pixel indices beyond the palette of " + std::to_string(report.PaletteCount) +
                           ": " + JoinNumbers(report.IndicesBeyondPalette));
    }
    return problems;
}

TDecodeReport DecodeFont(TBmfFont& font, std::span<const std::uint8_t> bytes) {
    TDecodeReport report;
    report.FileSize = bytes.size();
    font.ClearGlyphs();
    TByteReader reader(bytes);
    // Section 5.1: missing signature bytes read as spaces, which is what the text box then shows.
    std::array<std::uint8_t, layout::kSignatureSize> signature = {' ', ' ', ' ', ' '};
    reader.Read(signature.data(), std::min(bytes.size(), signature.size()));
    if (signature != layout::kSignature) {
        report.Text.assign(signature.begin(), signature.end());
        return report;
    }
    report.IsFont = true;
    TFontDecoder(font, reader, report).Run();
    return report;
}

namespace {

// Decodes what was read. Should a glyph buffer not fit in memory, the glyph table is left
// empty (the header and palette may be the new font's) and the load reports not opened.
TLoadResult Decode(TBmfFont& font, TFileRead read) {
    if (!read.Ok()) return read.Failure;
    TLoadResult result;
    try {
        result.Report = DecodeFont(font, read.Bytes.Span());
    } catch (const std::bad_alloc&) {
        font.ClearGlyphs();
        result.Step = TLoadStep::Memory;
        result.Errno = ENOMEM;
        return result;
    }
    result.Opened = true;
    return result;
}

}  // namespace

std::string TLoadResult::Message() const {
    const auto reason = [this](const char* what) {
        return Errno != 0 ? std::string(what) + ": " + std::strerror(Errno) : std::string(what);
    };
    switch (Step) {
        case TLoadStep::None: return "loaded";
        case TLoadStep::Name: return "no file name";
        case TLoadStep::Open: return reason("cannot open");
        case TLoadStep::NotRegular: return std::string("not a regular file (") + FileTypeName(FileType) + ")";
        case TLoadStep::Read: return reason("cannot read");
        case TLoadStep::TooLarge: {
            const std::string limit = std::to_string(kMaxFontFileSize);
            const std::string size = Size > 0 ? std::to_string(Size) : "more than " + limit;
            return "too large for a BMF font (" + size + " bytes, at most " + limit + ")";
        }
        case TLoadStep::Memory: return "not enough memory";
    }
    return "?";
}

TLoadResult LoadFont(TBmfFont& font, const std::string& fileName, TFileKinds kinds) {
    if (fileName.empty()) {
        TLoadResult result;
        result.Step = TLoadStep::Name;
        return result;
    }
    return Decode(font, ReadFontFile(fileName, kinds));
}

TLoadResult LoadFontFromDescriptor(TBmfFont& font, int fd) { return Decode(font, ReadFontDescriptor(fd)); }

}  // namespace bmf
