// What every row shares: the shapes of results and options, finding a row by a file's
// name, and reading and writing through a row.
#include "bmf/font_format.h"

#include <algorithm>

#include "bmf/bmf_reader.h"
#include "bmf/format_guess.h"
#include "gzip_input.h"

namespace bmf {

std::string TFormatError::PlaceText() const {
    if (Place.Line == 0) return {};
    std::string text = std::to_string(Place.Line);
    if (Place.Column != 0) text += ":" + std::to_string(Place.Column);
    return text;
}

// Empty text means success. The place goes first when there is one, as in "12:5: reason".
std::string TFontRead::Message() const {
    if (!Error) return {};
    const std::string place = Error->PlaceText();
    return place.empty() ? Error->Reason : place + ": " + Error->Reason;
}

TFontRead FailedRead(std::string reason, TFilePlace place) {
    TFontRead read;
    read.Error = TFormatError{std::move(reason), place};
    return read;
}

const std::pair<std::string, std::string>* TFormatOptions::Find(std::string_view name) const {
    // The value given last counts.
    const auto it =
        std::find_if(Values_.rbegin(), Values_.rend(), [&](const auto& value) { return value.first == name; });
    return it == Values_.rend() ? nullptr : &*it;
}

std::optional<std::string_view> TFormatOptions::Value(std::string_view name) const {
    const auto* found = Find(name);
    if (found == nullptr) return std::nullopt;
    // The result is a view into the string the options hold, so it must not outlive them.
    return found->second;
}

TFontRead TReadServices::ReadOutlineFont(std::span<const std::uint8_t>, const TOutlineOptions&) const {
    return FailedRead("outline fonts cannot be read here");
}

TFontRead TReadServices::ReadBitmapFont(std::span<const std::uint8_t>, const TBitmapOptions&) const {
    return FailedRead("bitmap fonts cannot be read here");
}

TFileRead ReadBeside(const TReadRequest& request, std::string_view name, std::size_t maxBytes,
                     std::vector<TOpenedFile>& opened) {
    const std::size_t slash = request.Path.rfind('/');
    // The slash stays with the folder: "fonts/a.fnt" gives "fonts/", and a bare "a.fnt" gives an
    // empty folder.
    const std::string folder(slash == std::string_view::npos ? std::string_view{} : request.Path.substr(0, slash + 1));
    TFileRead read = ReadFileInFolder(folder, name, maxBytes, request.Options.Has("pages-anywhere"));
    // Recorded whenever the file has an identity, even if reading it failed afterwards, so the
    // caller learns of each file that was opened.
    if (read.Device != 0 || read.Inode != 0) opened.push_back({std::string(name), "page", read.Device, read.Inode});
    return read;
}

namespace {

std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        // Changes ASCII letters alone, so the result does not depend on the locale.
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

}  // namespace

std::string ReadFailureText(const TFileRead& read, std::string (*tooLarge)(const TFileRead&, std::size_t),
                            std::size_t maxBytes) {
    // The format's own wording is used when it has one. A null tooLarge falls back to a general
    // text with the limit.
    if (read.Step == TReadStep::TooLarge) {
        if (tooLarge != nullptr) return tooLarge(read, maxBytes);
        return "too large (more than " + std::to_string(maxBytes) + " bytes)";
    }
    // The other failures borrow TLoadResult's wording, so the fields its message may use are
    // copied over.
    TLoadResult failure;
    failure.Step = read.Step;
    failure.Errno = read.Errno;
    failure.Size = read.Size;
    failure.FileType = read.FileType;
    return failure.Message();
}

const TFontFormat* FormatOfFile(std::string_view path) {
    // A compressed file is named after what it holds: font.pcf.gz.
    path = WithoutGzipSuffix(path);
    const std::size_t dot = path.rfind('.');
    // The second test rejects a dot that belongs to a folder: in "fonts.d/readme" a slash follows
    // the last dot, so the file has no extension.
    if (dot == std::string_view::npos || path.find('/', dot) != std::string_view::npos) return nullptr;
    const std::string extension = Lower(path.substr(dot + 1));
    for (const TFontFormat& format : FontFormats()) {
        const auto& extensions = format.Extensions;
        // The first row that lists the extension wins. The pointer goes into the static table and
        // stays valid.
        if (std::find(extensions.begin(), extensions.end(), extension) != extensions.end()) return &format;
    }
    return nullptr;
}

TFontRead ReadWithRow(const TFontFormat& format, const TReadRequest& request) {
    // Compression is told from the bytes and not from the name, so a gzipped file with a plain
    // extension is unpacked too.
    if (!IsGzip(request.Bytes)) return format.Reading.Read(request);
    // Unpacked under the same limit, so that a small file of a huge content is refused as a
    // large file is.
    const TGunzip unpacked = Gunzip(request.Bytes, format.Reading.MaxBytes);
    if (unpacked.TooLarge) {
        // Gunzip gives no TFileRead, so one with just its step set is made to reach the same
        // message as a large plain file.
        TFileRead tooLarge;
        tooLarge.Step = TReadStep::TooLarge;
        return FailedRead(ReadFailureText(tooLarge, format.Reading.TooLarge, format.Reading.MaxBytes));
    }
    if (!unpacked.Ok()) return FailedRead(unpacked.Problem);
    TReadRequest inner = request;
    inner.Bytes = unpacked.Bytes;
    inner.BytesOwner = nullptr;  // the unpacked bytes live only for this read
    return format.Reading.Read(inner);
}

TFontRead ReadFontFile(const TFontFormat& format, const std::string& path, const TFormatOptions& options,
                       const TReadServices& services) {
    // Refused before the file is opened, since a row that is written only has no reader to call.
    if (!format.CanRead()) return FailedRead(std::string(format.Name) + " is written only");
    TFileRead file = ReadFile(path, {format.Reading.MaxBytes, TFileKinds::Any});
    if (!file.Ok()) return FailedRead(ReadFailureText(file, format.Reading.TooLarge, format.Reading.MaxBytes));
    // Shared, so that a reader may keep views of the file instead of copies.
    const auto bytes = std::make_shared<const TFileBytes>(std::move(file.Bytes));
    TReadRequest request{path, bytes->Span(), options, services};
    // The owner goes along with the span, which lets a reader share the bytes beyond this call.
    // ReadWithRow clears it for unpacked content.
    request.BytesOwner = bytes;
    TFontRead read = ReadWithRow(format, request);
    // The font file itself goes before the pages its reader opened, with an empty name and role.
    // This happens for a failed read as well.
    read.Opened.insert(read.Opened.begin(), TOpenedFile{{}, {}, file.Device, file.Inode});
    return read;
}

const TFontFormat* FormatOfBytes(std::span<const std::uint8_t> bytes) {
    const TFormatGuess guess = GuessFormat(bytes);
    if (guess == TFormatGuess::Unknown) return nullptr;
    for (const TFontFormat& format : FontFormats()) {
        // Rows that cannot read are passed over, so the caller can use the row found to read at
        // once.
        if (format.Guess == guess && format.CanRead()) return &format;
    }
    return nullptr;
}

// The largest limit of the rows: a file longer than this is too large for each of them.
std::size_t MaxReadBytes() {
    std::size_t most = 0;
    for (const TFontFormat& format : FontFormats()) most = std::max(most, format.Reading.MaxBytes);
    return most;
}

TSourceResult SourceForWrite(TFontRead read) {
    TSourceResult result;
    TFontSource& source = result.Source.emplace();
    source.Notes = std::move(read.Notes);
    // ReadBmfFile sets FileOwner only when the records encode to the file exactly, so the bytes
    // can be passed on without encoding them again.
    if (read.FileOwner && read.Records) {
        // A clean BMF file: its records encode to the file itself, and the font is its load.
        source.Records = std::move(*read.Records);
        source.Bytes = read.File;
        // Bytes is a view and owns nothing; this pointer keeps its memory alive and has to travel
        // with it.
        source.BytesOwner = std::move(read.FileOwner);
        source.Font = std::move(read.Font);
        return result;
    }
    // Records a reader kept are preferred to ones made from the font, since the font may have lost
    // something in decoding.
    source.Records = read.Records ? std::move(*read.Records) : RecordsFromFont(read.Font);
    read.Font.ClearGlyphs();  // the records hold the pixels now
    TRecordsEncode encoded = EncodeRecords(source.Records);
    // Returns a fresh result, so that a failure carries no half-filled source.
    if (!encoded.Ok()) return {std::nullopt, encoded.Message()};
    const auto bytes = std::make_shared<const std::vector<std::uint8_t>>(std::move(encoded.Bytes));
    source.Bytes = *bytes;
    source.BytesOwner = bytes;
    TRecordsDecode records;
    // The font is decoded again from the encoded bytes, so Font, Records and Bytes describe the
    // same file. The shared bytes back the decoded font's views.
    DecodeFontViewing(source.Font, records, source.Bytes, bytes);
    return result;
}

}  // namespace bmf
