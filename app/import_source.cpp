#include "import_source.h"

#include <cctype>

#include "bmf/bmf_reader.h"
#include "bmf/bmf_records.h"
#include "bmf/bmf_text_form.h"
#include "bmf/bmf_writer.h"
#include "bmf/file_read.h"
#include "bmf/import_files.h"

namespace bmf {
namespace {

std::string LowerExtension(std::string_view fileName) {
    const std::size_t dot = fileName.rfind('.');
    if (dot == std::string_view::npos || fileName.find('/', dot) != std::string_view::npos) return {};
    std::string extension(fileName.substr(dot + 1));
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension;
}

// The text inputs, read as the other imports read their files.
std::optional<std::string> ReadText(const std::string& fileName, std::string& error) {
    const TFileRead file = ReadFile(fileName, {kMaxImportFileSize, TFileKinds::RegularOnly});
    if (!file.Ok()) {
        error = FileReadProblem(file);
        return std::nullopt;
    }
    const std::span<const std::uint8_t> bytes = file.Bytes.Span();
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

TImportRead ReadBdfFile(const std::string& fileName, const TBdfReadOptions& options) {
    std::string error;
    const std::optional<std::string> text = ReadText(fileName, error);
    if (!text) return ImportFailure(error);
    TBdfRead bdf = ReadBdf(*text, options);
    if (!bdf.Ok()) {
        const char* hint = bdf.Error->GlyphDoesNotFit ? " (--force drops such glyphs)" : "";
        return ImportFailure(bdf.Error->Reason + hint, bdf.Error->Line);
    }
    TImportRead read;
    read.Font = std::move(bdf.Font);
    read.Warnings = std::move(bdf.Warnings);
    return read;
}

// The records the text spells out, as a load of the file they make would give them; what
// such a load finds odd (a code given twice, say) is a warning.
TImportRead ReadTextFormFile(const std::string& fileName) {
    std::string error;
    const std::optional<std::string> text = ReadText(fileName, error);
    if (!text) return ImportFailure(error);
    const TTextFormRead form = ReadTextForm(*text);
    if (!form.Ok()) {
        return ImportFailure(std::to_string(form.Error->Column) + ": " + form.Error->Reason, form.Error->Line);
    }
    const TRecordsEncode encoded = EncodeRecords(form.Records);
    if (!encoded.Ok()) return ImportFailure(encoded.Message());
    TImportRead read;
    const TDecodeReport report = DecodeFont(read.Font, encoded.Bytes);
    read.Warnings = DescribeProblems(report);
    return read;
}

}  // namespace

TImportFormat ImportFormatOf(std::string_view fileName) {
    const std::string extension = LowerExtension(fileName);
    if (extension == "png") return TImportFormat::Sheet;
    if (extension == "ttf" || extension == "otf" || extension == "ttc") return TImportFormat::Outline;
    if (extension == "fnt") return TImportFormat::AngelCode;
    if (extension == "bdf") return TImportFormat::Bdf;
    if (extension == "txt") return TImportFormat::TextForm;
    if (extension == "bmf") return TImportFormat::Bmf;
    return TImportFormat::Unknown;
}

const char* ImportFormatName(TImportFormat format) {
    switch (format) {
        case TImportFormat::Unknown: return "unknown";
        case TImportFormat::Bmf: return "BMF font";
        case TImportFormat::Sheet: return "PNG sprite sheet";
        case TImportFormat::Outline: return "outline font (TrueType, OpenType)";
        case TImportFormat::AngelCode: return "AngelCode BMFont text";
        case TImportFormat::Bdf: return "BDF font";
        case TImportFormat::TextForm: return "text form of a BMF font";
    }
    return "unknown";
}

TImportSettings DefaultImportSettings() {
    TImportSettings settings;
    settings.Sheet.CellWidth = 8;
    settings.Sheet.CellHeight = 8;
    settings.Outline.Size = 16;
    return settings;
}

TImportRead ReadImportFile(const std::string& fileName, TImportFormat format, const TImportSettings& settings) {
    constexpr TFileKinds regular = TFileKinds::RegularOnly;
    switch (format) {
        case TImportFormat::Sheet: return ImportSheetFile(fileName, settings.Sheet, regular);
        case TImportFormat::Outline: return ImportOutlineFile(fileName, settings.Outline, regular);
        case TImportFormat::AngelCode: return ImportAngelCodeFile(fileName, settings.AngelCode, regular);
        case TImportFormat::Bdf: return ReadBdfFile(fileName, settings.Bdf);
        case TImportFormat::TextForm: return ReadTextFormFile(fileName);
        case TImportFormat::Bmf: return ImportFailure("a BMF font is opened (Open\u2026, Ctrl+O), not imported");
        case TImportFormat::Unknown: break;
    }
    return ImportFailure("cannot tell the format from the extension; the import reads .png, .ttf, .otf, .ttc, "
                         ".fnt, .bdf and .txt");
}

int DefinedGlyphCount(const TBmfFont& font) {
    int count = 0;
    for (const TBmfGlyph& glyph : font.Glyphs) count += IsWrittenGlyph(glyph) ? 1 : 0;
    return count;
}

}  // namespace bmf
