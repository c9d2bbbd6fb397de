#include "bmf/bmf_reader.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <new>

#include "bmf/bmf_records.h"
#include "bmf/error_text.h"
#include "bmf/file_read.h"
#include "bmf/file_type.h"
#include "bmf_layout.h"

namespace bmf {
namespace {

// Indices above the triples the file supplied draw whatever those entries held before
// (section 5.3).
void FindIndicesBeyondPalette(const TBmfFont& font, unsigned supplied, TDecodeReport& report) {
    // With all 255 triples present no index can be beyond them; skip the pixel scan.
    if (supplied + 1 >= kPaletteSize) return;
    std::array<bool, kPaletteSize> used{};
    for (const TBmfGlyph& glyph : font.Glyphs) {
        if (HighestPaletteIndex(glyph) <= supplied) continue;
        for (std::uint8_t index : glyph.Pixels) used[index] = true;
    }
    for (unsigned index = supplied + 1; index < kPaletteSize; ++index) {
        if (used[index]) report.IndicesBeyondPalette.push_back(static_cast<std::uint8_t>(index));
    }
}

// The font as the records leave it: header bytes, the triples widened into palette entries
// 1..n, and the glyphs, where the last record for a code wins whole, its buffer included
// (section 4). The pixel buffers move from the records into the font.
// With `keepRecords`, the records stay whole beside the font (glyphs that view the file
// share the view); otherwise the font takes their info text and pixels.
void FillFont(TBmfFont& font, TRecordsDecode& decoded, TDecodeReport& report, bool keepRecords) {
    TBmfRecords& records = decoded.Records;
    layout::SetHeaderBytes(font, records.HeaderBytes);
    report.Version = records.Version;
    report.PaletteCount = decoded.PaletteCount;
    report.GlyphCount = decoded.GlyphCount;
    report.EndedEarly = decoded.EndedEarly;
    report.TrailingBytes = decoded.TrailingBytes;
    font.InfoText = keepRecords ? records.Info : std::move(records.Info);
    const auto supplied = static_cast<unsigned>(records.Triples.size());
    font.PaletteCount = supplied;
    for (unsigned n = 1; n <= supplied; ++n) font.Palette[n] = layout::WidenTriple(records.Triples[n - 1]);
    std::array<bool, kCodeCount> seen{};
    std::array<bool, kCodeCount> repeated{};
    for (TBmfRecord& record : records.Records) {
        repeated[record.Code] = repeated[record.Code] || seen[record.Code];
        seen[record.Code] = true;
        if (keepRecords) {
            font.Glyphs[record.Code] = record.Glyph;
        } else {
            font.Glyphs[record.Code] = std::move(record.Glyph);
        }
    }
    for (int code = 0; code < kCodeCount; ++code) {
        if (repeated[code]) report.RepeatedCodes.push_back(static_cast<std::uint8_t>(code));
    }
    FindIndicesBeyondPalette(font, supplied, report);
}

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
    return std::string_view(report.Signature).substr(0, std::min(report.FileSize, layout::kSignatureSize));
}

std::string_view ShownText(std::string_view text) { return text.substr(0, text.find('\0')); }

std::vector<std::string> DescribeProblems(const TDecodeReport& report) {
    std::vector<std::string> problems;
    if (!report.IsFont) {
        problems.emplace_back("not a BMF font");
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
        problems.push_back("pixel indices beyond the palette of " + std::to_string(report.PaletteCount) + ": " +
                           JoinNumbers(report.IndicesBeyondPalette));
    }
    return problems;
}

namespace {

TDecodeReport DecodeInto(TBmfFont& font, std::span<const std::uint8_t> bytes, std::shared_ptr<const void> owner,
                         TRecordsDecode* records = nullptr) {
    TDecodeReport report;
    report.FileSize = bytes.size();
    font.ClearGlyphs();
    TRecordsDecode own;
    TRecordsDecode& decoded = records ? *records : own;
    decoded = DecodeRecords(bytes, std::move(owner));
    if (!decoded.IsFont) {
        // Section 5.1: missing signature bytes read as spaces, which is what the text box then shows.
        report.Signature.assign(layout::kSignatureSize, ' ');
        std::copy_n(bytes.begin(), std::min(bytes.size(), layout::kSignatureSize), report.Signature.begin());
        font.InfoText = report.Signature;
        report.LooksLike = GuessFormat(bytes);
        return report;
    }
    report.IsFont = true;
    FillFont(font, decoded, report, records != nullptr);
    return report;
}

// The glyphs of a load view the file's bytes. When they use less than half of them (the
// rest trailing bytes or replaced records), they take copies instead, so that the font
// does not keep the whole file alive for a small part of it.
void KeepOnlyWhatIsUsed(TBmfFont& font, std::size_t fileSize) {
    std::size_t viewed = 0;
    for (const TBmfGlyph& glyph : font.Glyphs) {
        if (glyph.Pixels.IsView()) viewed += glyph.Pixels.size();
    }
    if (viewed >= fileSize / 2) return;
    for (TBmfGlyph& glyph : font.Glyphs) glyph.Pixels.OwnBytes();
}

}  // namespace

TDecodeReport DecodeFont(TBmfFont& font, std::span<const std::uint8_t> bytes) {
    return DecodeInto(font, bytes, nullptr);
}

TDecodeReport DecodeFontViewing(TBmfFont& font, TRecordsDecode& records, std::span<const std::uint8_t> bytes,
                                std::shared_ptr<const void> owner) {
    TDecodeReport report = DecodeInto(font, bytes, std::move(owner), &records);
    if (report.IsFont) KeepOnlyWhatIsUsed(font, bytes.size());
    return report;
}

namespace {

// Decodes what was read. Should a glyph buffer not fit in memory, the glyph table is left
// empty (the header and palette may be the new font's) and the load reports not opened.
TLoadResult Decode(TBmfFont& font, TFileRead read) {
    TLoadResult result;
    if (!read.Ok()) {
        result.Step = read.Step;
        result.Errno = read.Errno;
        result.Size = read.Size;
        result.FileType = read.FileType;
        return result;
    }
    try {
        // One copy of the file: the glyphs view the bytes the read put in memory.
        const auto bytes = std::make_shared<const TFileBytes>(std::move(read.Bytes));
        result.Report = DecodeInto(font, bytes->Span(), bytes);
        KeepOnlyWhatIsUsed(font, bytes->size());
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
        return Errno != 0 ? std::string(what) + ": " + ErrnoText(Errno) : std::string(what);
    };
    switch (Step) {
        case TLoadStep::None: return "loaded";
        case TLoadStep::Name: return "no file name";
        case TLoadStep::Open: return reason("cannot open");
        case TLoadStep::NotRegular: return std::string("not a regular file (") + FileTypeName(FileType) + ")";
        case TLoadStep::Outside: return "outside the folder of the file that names it";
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
    return Decode(font, ReadFile(fileName, {kMaxFontFileSize, kinds}));
}

TLoadResult LoadFontFromDescriptor(TBmfFont& font, int fd) {
    return Decode(font, ReadDescriptor(fd, kMaxFontFileSize));
}

}  // namespace bmf
