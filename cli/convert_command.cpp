#include "bmf/cli/convert_command.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCommandLineParser>
#include <QImage>
#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <span>
#include <vector>

#include "bmf/angelcode_writer.h"
#include "bmf/bdf_reader.h"
#include "bmf/bdf_writer.h"
#include "bmf/bmf_reader.h"
#include "bmf/bmf_records.h"
#include "bmf/bmf_text_form.h"
#include "bmf/cli/command.h"
#include "bmf/cli/commands.h"
#include "bmf/cli/convert_import.h"
#include "bmf/cli/png_bytes.h"
#include "bmf/cli/tool_output.h"
#include "bmf/file_name.h"
#include "bmf/safe_replace.h"

namespace bmf {
namespace {

enum class TFormat { Bmf, Text, Bdf, Fnt, Png, Outline, Unknown };

TFormat FormatOf(const std::string& path) {
    const std::size_t dot = path.rfind('.');
    if (dot == std::string::npos || path.find('/', dot) != std::string::npos) return TFormat::Unknown;
    std::string extension = path.substr(dot + 1);
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (extension == "bmf") return TFormat::Bmf;
    if (extension == "txt") return TFormat::Text;
    if (extension == "bdf") return TFormat::Bdf;
    if (extension == "fnt") return TFormat::Fnt;
    if (extension == "png") return TFormat::Png;
    if (extension == "ttf" || extension == "otf" || extension == "ttc") return TFormat::Outline;
    return TFormat::Unknown;
}

// Text inputs may be larger than any BMF file: the text form of the largest font, written
// in hex, is about 50 MB. This still refuses an endless input.
constexpr std::size_t kMaxTextFileSize = 256 * 1024 * 1024;

// The whole file, at most `limit` bytes; otherwise the reason, worded as a load words it.
std::optional<std::string> ReadInput(const std::string& path, std::size_t limit, std::string& error) {
    const bool font = limit == kMaxFontFileSize;
    TLoadResult failure;
    const auto fail = [&](TLoadStep step, int reason) {
        failure.Step = step;
        failure.Errno = reason;
        error = failure.Message();
        return std::nullopt;
    };
    int fd = -1;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return fail(TLoadStep::Open, errno);
    struct stat info {};
    if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        const int reason = S_ISDIR(info.st_mode) ? EISDIR : errno;
        ::close(fd);
        return fail(TLoadStep::Read, reason);
    }
    std::string bytes;
    std::vector<char> chunk(64 * 1024);
    for (;;) {
        const ssize_t got = ::read(fd, chunk.data(), chunk.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            const int reason = errno;
            ::close(fd);
            return fail(TLoadStep::Read, reason);
        }
        if (got == 0) break;
        bytes.append(chunk.data(), static_cast<std::size_t>(got));
        if (bytes.size() > limit) {
            ::close(fd);
            if (font) return fail(TLoadStep::TooLarge, 0);
            error = "too large for a font in text (more than " + std::to_string(limit) + " bytes)";
            return std::nullopt;
        }
    }
    ::close(fd);
    return bytes;
}

std::span<const std::uint8_t> AsBytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// "bmf-tool: FILE:LINE:COLUMN: reason", as compilers point at a place in a file.
int ReportPlace(const TMessages& messages, const std::string& path, const std::string& place) {
    const std::string shown = PrintableFileName(path) + ":" + place;
    const std::size_t colon = shown.find(": ", PrintableFileName(path).size());
    return messages.FileError(shown.substr(0, colon), shown.substr(colon + 2));
}

// The font read from IN as the records of a BMF file, whatever the format it came in.
struct TInput {
    TBmfRecords Records;
    std::vector<std::string> Notes;  // for a text form written from it
};

// The file's bytes, or nothing when it cannot be read, which is reported.
std::optional<std::string> ReadOrReport(const std::string& path, std::size_t limit, const TMessages& messages) {
    std::string error;
    std::optional<std::string> bytes = ReadInput(path, limit, error);
    if (!bytes) messages.FileError(ShownInputName(path), error);
    return bytes;
}

std::optional<TInput> ReadBmf(const std::string& path, const TMessages& messages) {
    const std::optional<std::string> bytes = ReadOrReport(path, kMaxFontFileSize, messages);
    if (!bytes) return std::nullopt;
    TBmfFont font;
    const TDecodeReport report = DecodeFont(font, AsBytes(*bytes));
    if (!report.IsFont) {
        messages.FileError(ShownInputName(path), "not a BMF font");
        return std::nullopt;
    }
    TInput input{DecodeRecords(AsBytes(*bytes)).Records, {}};
    for (const std::string& problem : DescribeProblems(report)) {
        messages.Warning(ShownInputName(path), problem);
        input.Notes.push_back("in the BMF file this was read from: " + problem);
    }
    return input;
}

std::optional<TInput> ReadText(const std::string& path, const TMessages& messages) {
    const std::optional<std::string> text = ReadOrReport(path, kMaxTextFileSize, messages);
    if (!text) return std::nullopt;
    TTextFormRead read = ReadTextForm(*text);
    if (!read.Ok()) {
        ReportPlace(messages, path, read.Message());
        return std::nullopt;
    }
    return TInput{std::move(read.Records), {}};
}

std::optional<TInput> ReadBdfInput(const TConvertOptions& options, const TMessages& messages) {
    const std::optional<std::string> text = ReadOrReport(options.InputPath, kMaxTextFileSize, messages);
    if (!text) return std::nullopt;
    const TBdfRead read = ReadBdf(*text, {options.Color, options.Force});
    if (!read.Ok()) {
        const bool hint = read.Error->GlyphDoesNotFit;
        ReportPlace(messages, options.InputPath, read.Message() + (hint ? " (--force drops such glyphs)" : ""));
        return std::nullopt;
    }
    for (const std::string& warning : read.Warnings) messages.Warning(ShownInputName(options.InputPath), warning);
    return TInput{RecordsFromFont(read.Font), {}};
}

bool WriteOutput(const std::string& path, std::span<const std::uint8_t> bytes, const TMessages& messages) {
    const TReplaceResult result = ReplaceFile(path, bytes);
    if (!result.Ok()) messages.FileError(ShownOutputName(path), result.Message());
    messages.SeparatedLinks(ShownOutputName(path), result);
    return result.Ok();
}

// The page's file name for OUT.fnt, without the folder, which the .fnt leaves out;
// `nameStart` is where OUT's own name starts.
std::string PageNameOf(const std::string& path, std::size_t& nameStart) {
    const std::size_t slash = path.rfind('/');
    nameStart = slash == std::string::npos ? 0 : slash + 1;
    return AngelCodePageName(path.substr(nameStart, path.rfind('.') - nameStart));
}

// NAME.fnt and NAME_0.png beside it; the page first, so that a .fnt is never left
// naming a page that is not there.
int WriteAngelCode(const TBmfFont& font, const std::string& info, const TConvertOptions& options,
                   const TMessages& messages) {
    const std::string& path = options.OutputPath;
    std::size_t nameStart = 0;
    const std::string pageName = PageNameOf(path, nameStart);
    const std::string pagePath = path.substr(0, nameStart) + pageName;
    const TAngelCodeExport exported = ExportAngelCode(font, info, pageName, options.Opaque);
    const QImage page(exported.PageRgba.data(), exported.PageWidth, exported.PageHeight,
                      static_cast<qsizetype>(exported.PageWidth) * 4, QImage::Format_RGBA8888);
    std::string error;
    const std::optional<QByteArray> png = EncodePng(page, error);
    if (!png) return messages.FileError(ShownOutputName(pagePath), error);
    if (!WriteOutput(pagePath, AsBytes(std::string_view(png->constData(), static_cast<std::size_t>(png->size()))),
                     messages) ||
        !WriteOutput(path, AsBytes(exported.Fnt), messages)) {
        return kExitFailure;
    }
    return kExitOk;
}

int WriteFont(const TInput& input, TFormat format, TFormat inputFormat, const TConvertOptions& options,
              std::ostream& out, const TMessages& messages) {
    const TRecordsEncode encoded = EncodeRecords(input.Records);
    if (!encoded.Ok()) return messages.FileError(ShownInputName(options.InputPath), encoded.Message());
    if (format == TFormat::Bmf) {
        return WriteOutput(options.OutputPath, encoded.Bytes, messages) ? kExitOk : kExitFailure;
    }
    if (format == TFormat::Text) {
        const std::string text = WriteTextForm(input.Records, input.Notes);
        return WriteOutput(options.OutputPath, AsBytes(text), messages) ? kExitOk : kExitFailure;
    }
    // BDF and AngelCode see the font a load of those records gives.
    TBmfFont font;
    const TDecodeReport report = DecodeFont(font, encoded.Bytes);
    if (inputFormat == TFormat::Text) {
        for (const std::string& problem : DescribeProblems(report)) {
            messages.Warning(ShownInputName(options.InputPath), problem);
        }
    }
    if (format == TFormat::Fnt) return WriteAngelCode(font, font.InfoText, options, messages);
    if (format == TFormat::Png) return WriteSheetPng(font, options.OutputPath, out, messages);
    const TBdfWrite bdf = WriteBdf(font, FileStem(options.OutputPath));
    for (const std::string& warning : bdf.Warnings) messages.Warning(ShownOutputName(options.OutputPath), warning);
    return WriteOutput(options.OutputPath, AsBytes(bdf.Text), messages) ? kExitOk : kExitFailure;
}

TImportKind ImportKindOf(TFormat format) {
    return format == TFormat::Png ? TImportKind::Sheet
           : format == TFormat::Outline ? TImportKind::Outline
                                        : TImportKind::AngelCode;
}

bool IsImport(TFormat format) { return format == TFormat::Png || format == TFormat::Outline || format == TFormat::Fnt; }

// The options given that this input does not read, as one warning.
void WarnUnusedOptions(TFormat from, const TConvertOptions& options, const TMessages& messages) {
    std::vector<std::string> unused;
    for (const std::string& option : options.Import.Given) {
        if (!IsImport(from) || !ImportOptionApplies(ImportKindOf(from), option)) unused.push_back(option);
    }
    if (options.Force && from != TFormat::Bdf) unused.push_back("--force");
    if (options.Color && from != TFormat::Bdf && from != TFormat::Outline) unused.push_back("--color");
    if (unused.empty()) return;
    std::string list;
    for (const std::string& option : unused) list += (list.empty() ? "" : ", ") + option;
    messages.Warning(list + (unused.size() == 1 ? " does" : " do") + " not apply to this input; ignored");
}

std::optional<TInput> ReadImportInput(TFormat from, const TConvertOptions& options, const TMessages& messages) {
    TImportOptions import = options.Import;
    if (options.Color) import.Outline.Color = *options.Color;
    std::optional<TImportRead> read = ReadImport(ImportKindOf(from), options.InputPath, import, messages);
    if (!read) return std::nullopt;
    return TInput{RecordsFromFont(read->Font), {}};
}

}  // namespace

int RunConvert(const TConvertOptions& options, std::ostream& out, std::ostream& err) {
    const TMessages messages(err, "convert");
    const TFormat from = FormatOf(options.InputPath);
    const TFormat to = FormatOf(options.OutputPath);
    if (from == TFormat::Unknown || to == TFormat::Unknown) {
        const std::string& path = from == TFormat::Unknown ? options.InputPath : options.OutputPath;
        return messages.UsageError("cannot tell the format of '" + PrintableFileName(path) +
                                   "' from its extension: .bmf, .txt, .bdf, .fnt, .png, .ttf, .otf or .ttc");
    }
    if (to == TFormat::Outline) {
        return messages.UsageError("outline fonts are read only; OUT must be .bmf, .txt, .bdf, .fnt or .png");
    }
    if (IsImport(from)) {
        if (const auto problem = ImportUsageProblem(ImportKindOf(from), options.Import)) {
            return messages.UsageError(*problem);
        }
    }
    WarnUnusedOptions(from, options, messages);
    if (to != TFormat::Fnt && options.Opaque) messages.Warning("--opaque applies to .fnt output only; ignored");
    if (to == TFormat::Fnt) {
        std::size_t nameStart = 0;
        if (const std::string page = PageNameOf(options.OutputPath, nameStart); !FitsFntQuotes(page)) {
            return messages.UsageError("a .fnt cannot name the page '" + PrintableFileName(page) +
                                       "': a double quote or a control character cannot be quoted in it");
        }
    }

    std::optional<TInput> input;
    switch (from) {
        case TFormat::Bmf: input = ReadBmf(options.InputPath, messages); break;
        case TFormat::Text: input = ReadText(options.InputPath, messages); break;
        case TFormat::Bdf: input = ReadBdfInput(options, messages); break;
        default: input = ReadImportInput(from, options, messages); break;
    }
    if (!input) return kExitFailure;
    return WriteFont(*input, to, from, options, out, messages);
}

void DeclareConvert(QCommandLineParser& parser) {
    // The command's own help adds an example of each import to the summary.
    parser.setApplicationDescription(QString(kConvertSummary) + "\n\n" + kConvertExamples);
    parser.addPositionalArgument("IN",
                                 "The font to read: .bmf, .txt (the text form), .bdf, .fnt (AngelCode text), .png "
                                 "(a sprite sheet) or .ttf/.otf/.ttc (an outline font).");
    parser.addPositionalArgument("OUT",
                                 "The file to write: .bmf, .txt, .bdf, .fnt with NAME_0.png beside it (a .fnt names "
                                 "its page in double quotes, so NAME may hold no double quote or control character), "
                                 "or .png (a grid sheet; the options that read it back are printed).");
    parser.addOption({"force", "BDF in: drop glyphs too large for BMF, with a warning each, instead of failing."});
    parser.addOption({"color",
                      "BDF in: the ink's colour (default: white, or the palette the file's BMF_ properties keep); "
                      ".ttf/.otf/.ttc in: the ink, the last grey level (default white).",
                      "RRGGBB"});
    DeclareImportOptions(parser);
    parser.addOption({"opaque", ".fnt out: index 0 is opaque black in the atlas (default: transparent)."});
}

int RunConvertArguments(const QCommandLineParser& parser, std::ostream& out, std::ostream& err) {
    const TMessages messages(err, "convert");
    const auto arguments = Positional(parser, {"IN", "OUT"}, false, messages);
    if (!arguments) return kExitUsage;
    TConvertOptions options;
    options.InputPath = (*arguments)[0];
    options.OutputPath = (*arguments)[1];
    options.Force = parser.isSet("force");
    options.Opaque = parser.isSet("opaque");
    std::optional<TImportOptions> import = ImportOptionsFrom(parser, messages);
    if (!import) return kExitUsage;
    options.Import = std::move(*import);
    if (parser.isSet("color")) {
        options.Color = ParseRgb(parser.value("color").toStdString());
        if (!options.Color) {
            return messages.UsageError("--color takes RRGGBB, six hex digits, not '" +
                                       PrintableFileName(ArgumentBytes(parser.value("color"))) + "'");
        }
    }
    return RunConvert(options, out, err);
}

}  // namespace bmf
