// The table of formats (font_format.h): each row's reader and writer wrap that format's
// codec in the shapes the table shares.
#include <array>
#include <cctype>

#include "bmf/angelcode_writer.h"
#include "bmf/bdf_codec.h"
#include "bmf/bmf_reader.h"
#include "bmf/bmf_text_form.h"
#include "bmf/file_name.h"
#include "bmf/font_format.h"
#include "bmf/png_encoder.h"

namespace bmf {
namespace {

std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

std::string_view Text(std::span<const std::uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

TFontWrite OneFile(std::vector<std::uint8_t> bytes, std::vector<std::string> warnings = {}) {
    TFontWrite write;
    write.Files.push_back({{}, std::move(bytes)});
    write.Warnings = std::move(warnings);
    return write;
}

// Text inputs may be larger than any BMF file: the text form of the largest font, written
// in hex, is about 50 MB. This still refuses an endless input.
constexpr std::size_t kMaxTextFileSize = 256 * 1024 * 1024;

std::string TextTooLarge(const TFileRead&, std::size_t maxBytes) {
    return "too large for a font in text (more than " + std::to_string(maxBytes) + " bytes)";
}

// ---- BMF

std::string BmfTooLarge(const TFileRead& read, std::size_t) {
    TLoadResult failure;
    failure.Step = TLoadStep::TooLarge;
    failure.Size = read.Size;
    return failure.Message();
}

TFontRead ReadBmfFile(const TReadRequest& request) {
    TFontRead read;
    const TDecodeReport report = DecodeFont(read.Font, request.Bytes);
    if (!report.IsFont) return FailedRead("not a BMF font");
    read.Records = DecodeRecords(request.Bytes).Records;
    read.Warnings = DescribeProblems(report);
    for (const std::string& problem : read.Warnings) read.Notes.push_back("in the BMF file this was read from: " + problem);
    return read;
}

TFontWrite WriteBmfFile(const TFontWriteRequest& request) { return OneFile(request.Source.Bytes); }

// ---- The text form

TFontRead ReadTextFile(const TReadRequest& request) {
    TTextFormRead text = ReadTextForm(Text(request.Bytes));
    if (!text.Ok()) return FailedRead(text.Error->Reason, {text.Error->Line, text.Error->Column});
    const TRecordsEncode encoded = EncodeRecords(text.Records);
    if (!encoded.Ok()) return FailedRead(encoded.Message());
    TFontRead read;
    const TDecodeReport report = DecodeFont(read.Font, encoded.Bytes);
    read.Records = std::move(text.Records);
    read.FontLosses = DescribeProblems(report);
    return read;
}

TFontWrite WriteTextFile(const TFontWriteRequest& request) {
    return OneFile(Bytes(WriteTextForm(request.Source.Records, request.Source.Notes)));
}

// ---- BDF

std::optional<TPaletteEntry> ParseColor(std::string_view text) {
    if (!text.empty() && text[0] == '#') text.remove_prefix(1);
    if (text.size() != 6) return std::nullopt;
    std::array<std::uint8_t, 3> values{};
    for (std::size_t n = 0; n < 3; ++n) {
        const std::string part(text.substr(2 * n, 2));
        if (!std::isxdigit(static_cast<unsigned char>(part[0])) || !std::isxdigit(static_cast<unsigned char>(part[1]))) {
            return std::nullopt;
        }
        values[n] = static_cast<std::uint8_t>(std::stoi(part, nullptr, 16));
    }
    return TPaletteEntry{values[0], values[1], values[2]};
}

std::optional<std::string> CheckColor(std::string_view value) {
    if (ParseColor(value)) return std::nullopt;
    return "--color takes RRGGBB, six hex digits, not '" + PrintableFileName(value) + "'";
}

constexpr TFormatOption kBdfReadOptions[] = {
    {"force", "", "BDF in: drop glyphs too large for BMF, with a warning each, instead of failing."},
    {"color", "RRGGBB", "BDF in: the ink's colour (default: white, or the palette the file's BMF_ properties keep).",
     CheckColor},
};

TFontRead ReadBdfFile(const TReadRequest& request) {
    TBdfReadOptions options;
    options.Force = request.Options.Has("force");
    if (const auto color = request.Options.Value("color")) options.Ink = ParseColor(*color);
    TBdfRead bdf = ReadBdf(Text(request.Bytes), options);
    if (!bdf.Ok()) {
        const bool hint = bdf.Error->GlyphDoesNotFit;
        return FailedRead(bdf.Error->Reason + (hint ? " (--force drops such glyphs)" : ""), {bdf.Error->Line, 0});
    }
    TFontRead read;
    read.Font = std::move(bdf.Font);
    read.Warnings = std::move(bdf.Warnings);
    return read;
}

TFontWrite WriteBdfFile(const TFontWriteRequest& request) {
    TBdfWrite bdf = WriteBdf(request.Source.Font);
    return OneFile(Bytes(bdf.Text), std::move(bdf.Warnings));
}

// ---- The AngelCode export

// The resolution every atlas page has said it has: 100 dpi.
constexpr std::uint32_t kPagePixelsPerMetre = 3937;

constexpr TFormatOption kFntWriteOptions[] = {
    {"opaque", "", ".fnt out: index 0 is opaque black in the atlas (default: transparent)."},
};

// NAME.fnt and NAME_0.png beside it; the page first, so that a .fnt is never left naming a
// page that is not there.
TFontWrite WriteFntFile(const TFontWriteRequest& request) {
    const std::string_view name = request.OutputName;
    const std::string pageName = AngelCodePageName(name.substr(0, name.rfind('.')));
    TAngelCodeExport exported =
        ExportAngelCode(request.Source.Font, request.Source.Font.InfoText, pageName, request.Options.Has("opaque"));
    TPngEncode page = EncodePng(TRgbaImage{exported.PageWidth, exported.PageHeight, std::move(exported.PageRgba)},
                                kPagePixelsPerMetre);
    TFontWrite write;
    if (!page.Ok()) {
        write.Error = TFormatError{TPngEncode::kProblem, {}};
        write.ErrorFile = pageName;
        return write;
    }
    write.Files.push_back({pageName, std::move(page.Bytes)});
    write.Files.push_back({{}, Bytes(exported.Fnt)});
    return write;
}

// ---- The table

constexpr std::string_view kBmfExtensions[] = {"bmf"};
constexpr std::string_view kTextExtensions[] = {"txt"};
constexpr std::string_view kBdfExtensions[] = {"bdf"};
constexpr std::string_view kFntExtensions[] = {"fnt"};

constexpr TFontFormat kFormats[] = {
    {"BMF",
     kBmfExtensions,
     {ReadBmfFile, kMaxFontFileSize, BmfTooLarge, ".bmf", {}, {}},
     {WriteBmfFile, ".bmf", {}, {}, true}},
    {"text form",
     kTextExtensions,
     {ReadTextFile, kMaxTextFileSize, TextTooLarge, ".txt (the text form)", {}, {}},
     {WriteTextFile, ".txt", {}, {}, true}},
    {"BDF",
     kBdfExtensions,
     {ReadBdfFile, kMaxTextFileSize, TextTooLarge, ".bdf", kBdfReadOptions, "BDF input"},
     {WriteBdfFile, ".bdf", {}, {}, false}},
    {"AngelCode BMFont",
     kFntExtensions,
     {},
     {WriteFntFile, ".fnt with NAME_0.png beside it", kFntWriteOptions, ".fnt output", false}},
};

}  // namespace

std::span<const TFontFormat> FontFormats() { return kFormats; }

}  // namespace bmf
