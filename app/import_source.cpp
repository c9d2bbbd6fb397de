/*
 * Works from two tables, FontFormats() for the rows and FormatOptions() for the options, and keeps
 * no state of its own between calls. BMF is told apart by its extension alone, and both the list
 * of importable rows and the read leave it out. ImportTakes asks about one option and
 * ImportOptionsProblem about a whole set, while ReadImportFile hands its options straight to the
 * row's reader without running either.
 */
#include "import_source.h"

#include <algorithm>

#include "bmf/bmf_writer.h"
#include "bmf/decoder_services.h"
#include "bmf/file_read.h"

namespace bmf {
namespace {

// Null for a name the table does not hold; the callers then skip the option's own rules and go on.
const TFormatOption* OptionNamed(std::string_view name) {
    for (const TFormatOption& option : FormatOptions()) {
        if (option.Name == name) return &option;
    }
    return nullptr;
}

bool IsBmf(const TFontFormat& format) {
    // Extensions are stored without the dot, which ImportedExtensions adds for display.
    const auto& extensions = format.Extensions;
    return std::find(extensions.begin(), extensions.end(), "bmf") != extensions.end();
}

// ".png, .ttf and .fnt": the extensions of every row the import reads, in the table's order.
std::string ImportedExtensions() {
    std::vector<std::string_view> extensions;
    for (const TFontFormat* format : ImportedFormats()) {
        extensions.insert(extensions.end(), format->Extensions.begin(), format->Extensions.end());
    }
    std::string text;
    for (std::size_t i = 0; i < extensions.size(); ++i) {
        // With three extensions, i = 1 adds ", " and i = 2, the last, adds " and "; a single one
        // gets no separator.
        if (i > 0) text += i + 1 == extensions.size() ? " and " : ", ";
        text += "." + std::string(extensions[i]);
    }
    return text;
}

}  // namespace

std::vector<const TFontFormat*> ImportedFormats() {
    std::vector<const TFontFormat*> formats;
    for (const TFontFormat& format : FontFormats()) {
        // The result points at the table's own rows, so the caller does not own them.
        if (format.CanRead() && !IsBmf(format)) formats.push_back(&format);
    }
    return formats;
}

bool ImportTakes(const TFontFormat& format, std::string_view name, const TFormatOptions& mode) {
    const auto& names = format.Reading.Options;
    if (std::find(names.begin(), names.end(), name) == names.end()) return false;
    const TFormatOption* option = OptionNamed(name);
    if (option != nullptr && !option->Excludes.empty() && mode.Has(option->Excludes)) return false;
    if (format.Reading.CheckOptions == nullptr) return true;
    // A copy, so that the caller's `mode` stays as it was.
    TFormatOptions with = mode;
    with.Set(std::string(name));
    const std::optional<std::string> problem = format.Reading.CheckOptions(with);
    // A problem that `mode` already has without this option is not held against it: the same text
    // both times still means yes, while a text that appears or changes with the option means no.
    return !problem || problem == format.Reading.CheckOptions(mode);
}

std::optional<std::string> ImportOptionsProblem(const TFontFormat& format, const TFormatOptions& options) {
    // Values are checked for every option before any exclusion, so a bad value is reported ahead
    // of a conflict.
    for (const auto& [name, value] : options.All()) {
        const TFormatOption* option = OptionNamed(name);
        if (option == nullptr || option->Check == nullptr) continue;
        if (std::optional<std::string> refused = option->Check(value)) return refused;
    }
    for (const auto& [name, value] : options.All()) {
        const TFormatOption* option = OptionNamed(name);
        if (option != nullptr && !option->Excludes.empty() && options.Has(option->Excludes)) {
            return std::string(option->ExcludesReason);
        }
    }
    // The row's own check comes last and sees only options that passed both loops.
    if (format.Reading.CheckOptions != nullptr) return format.Reading.CheckOptions(options);
    return std::nullopt;
}

TFontRead ReadImportFile(const std::string& fileName, const TFormatOptions& options, bool keepPicture) {
    const TFontFormat* format = FormatOfFile(fileName);
    // Tested before CanRead(), so that a BMF file gets this advice and not the list of extensions.
    if (format != nullptr && IsBmf(*format))
        return FailedRead("a BMF font is opened (Open\u2026, Ctrl+O), not imported");
    if (format == nullptr || !format->CanRead()) {
        return FailedRead("cannot tell the format from the extension; the import reads " + ImportedExtensions());
    }
    const TFormatReading& reading = format->Reading;
    const TFileRead file = ReadFile(fileName, {reading.MaxBytes, TFileKinds::RegularOnly});
    if (!file.Ok()) return FailedRead(ReadFailureText(file, reading.TooLarge, reading.MaxBytes));
    const TDecoderServices services;
    // The reader gets a view of the bytes, so `file` must live until this call returns.
    TFontRead read = ReadWithRow(*format, {fileName, file.Bytes.Span(), options, services, nullptr, keepPicture});
    // Losses follow the reader's own warnings; the list of moved-from strings is then emptied.
    for (std::string& loss : read.FontLosses) read.Warnings.push_back(std::move(loss));
    read.FontLosses.clear();
    return read;
}

int DefinedGlyphCount(const TBmfFont& font) {
    int count = 0;
    for (const TBmfGlyph& glyph : font.Glyphs) count += IsWrittenGlyph(glyph) ? 1 : 0;
    return count;
}

}  // namespace bmf
