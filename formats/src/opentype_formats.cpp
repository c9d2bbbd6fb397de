/*
 * Turns the text options of a font write into TOpenTypeOptions, runs the TrueType or the bitmap
 * writer with them, and repacks the result as a TFontWrite. The checks and Options share
 * WholeNumber, Colr and the same bounds, so a number or mode that passes its check is one Options
 * can read. Options itself reports nothing: a bad number leaves its setting empty and an unknown
 * colour mode becomes auto. The checks therefore have to run first for a bad value to be refused.
 */
#include "opentype_formats.h"

#include <charconv>
#include <cstdlib>

#include "bmf/file_name.h"
#include "bmf/opentype_writer.h"
#include "bmf/utf8.h"

namespace bmf {
namespace {

// The baseline may lie anywhere a glyph's box can reach, and as far again.
constexpr int kMaxBaselineRow = 2 * 382;

// from_chars stops at the first character it can't use, so the end is compared too: "12px" parses
// as 12 but is refused. A leading space or plus sign, or a number too big for int, gives nullopt
// as well.
std::optional<int> WholeNumber(std::string_view text, int least, int most) {
    int value = 0;
    const auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || problem != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    if (value < least || value > most) return std::nullopt;
    return value;
}

std::optional<std::string> Refused(std::string_view name, std::string_view takes, std::string_view value) {
    return "--" + std::string(name) + " takes " + std::string(takes) + ", not '" + PrintableFileName(value) + "'";
}

std::optional<TColrMode> Colr(std::string_view text) {
    if (text == "auto") return TColrMode::Auto;
    if (text == "always") return TColrMode::Always;
    if (text == "never") return TColrMode::Never;
    return std::nullopt;
}

// SOURCE_DATE_EPOCH, the date reproducible builds agree on, when it is a plain number of
// seconds; otherwise 0, head's own zero.
std::int64_t BuildDate() {
    const char* value = std::getenv("SOURCE_DATE_EPOCH");
    if (value == nullptr) return 0;
    const std::string_view text(value);
    std::int64_t seconds = 0;
    const auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    if (text.empty() || problem != std::errc{} || end != text.data() + text.size() || seconds < 0) return 0;
    return seconds;
}

TOpenTypeOptions Options(const TFontWriteRequest& request) {
    const TFormatOptions& given = request.Options;
    TOpenTypeOptions options;
    if (const auto value = given.Value("pixel-size")) options.PixelSize = WholeNumber(*value, 1, kMaxOpenTypePixelSize);
    if (const auto value = given.Value("otf-baseline")) {
        options.Baseline = WholeNumber(*value, -kMaxBaselineRow, kMaxBaselineRow);
    }
    if (const auto value = given.Value("colr")) options.Colr = Colr(*value).value_or(TColrMode::Auto);
    if (const auto value = given.Value("family")) options.Family = *value;
    options.BitmapStrike = given.Has("bitmap-strike");
    options.FileStem = FileStem(request.OutputName);
    options.Date = BuildDate();
    return options;
}

// Warnings are moved before the error test, so a failed write keeps them. On failure there are no
// files, and the printed text is dropped.
TFontWrite AsFontWrite(TOpenTypeWrite written, std::string printed) {
    TFontWrite write;
    write.Warnings = std::move(written.Warnings);
    if (!written.Ok()) {
        write.Error = TFormatError{*written.Error, {}};
        write.ErrorOfInput = written.ErrorOfInput;
        return write;
    }
    write.Files.push_back({{}, std::move(written.Bytes)});
    write.Printed = std::move(printed);
    return write;
}

}  // namespace

// As in the other checks, nullopt means the value is accepted; otherwise the result is the refusal
// to show.
std::optional<std::string> CheckPixelSize(std::string_view value) {
    if (WholeNumber(value, 1, kMaxOpenTypePixelSize)) return std::nullopt;
    return Refused("pixel-size", "a whole number 1.." + std::to_string(kMaxOpenTypePixelSize), value);
}

// Tests whether a number was parsed, not its value, so 0 passes, as does anything in -764..764.
std::optional<std::string> CheckOtfBaseline(std::string_view value) {
    if (WholeNumber(value, -kMaxBaselineRow, kMaxBaselineRow)) return std::nullopt;
    return Refused("otf-baseline", "a whole number of rows below the pen line", value);
}

std::optional<std::string> CheckColr(std::string_view value) {
    if (Colr(value)) return std::nullopt;
    return Refused("colr", "auto, always or never", value);
}

std::optional<std::string> CheckFamily(std::string_view value) {
    bool printable = !value.empty();
    for (std::size_t at = 0; printable && at < value.size();) {
        char32_t ch = 0;
        // A length of 0 must end the loop, since the position would no longer advance.
        const std::size_t length = utf8::Next(value, at, ch);
        printable = length > 0 && ch >= 0x20 && ch != 0x7F;
        at += length;
    }
    if (printable) return std::nullopt;
    return Refused("family", "a name of printable characters", value);
}

std::optional<std::string> CheckTtfOutput(std::string_view outputName) {
    // Only the last dot counts: "a.b.TTF" passes and "a.ttf.bak" does not. A name without a dot
    // has an empty extension and is refused.
    const std::size_t dot = outputName.rfind('.');
    std::string extension(dot == std::string_view::npos ? std::string_view() : outputName.substr(dot + 1));
    for (char& c : extension) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (extension == "ttf") return std::nullopt;
    return "outline fonts are written as .ttf only (TrueType outlines), not as '" + PrintableFileName(outputName) + "'";
}

TFontWrite WriteTtfFile(const TFontWriteRequest& request) {
    TOpenTypeWrite written = WriteTrueType(request.Source.Font, Options(request));
    // Copied before the move below, because the order in which call arguments are evaluated is
    // unspecified.
    const int pixelSize = written.PixelSize;
    return AsFontWrite(std::move(written), CrispSizesText(pixelSize) + "\n");
}

TFontWrite WriteOtbFile(const TFontWriteRequest& request) {
    TOpenTypeWrite written = WriteOpenTypeBitmap(request.Source.Font, Options(request));
    // The size comes from the writer's result, as the option may be absent.
    const int pixelSize = written.PixelSize;
    return AsFontWrite(std::move(written), "one bitmap strike at " + std::to_string(pixelSize) + " px\n");
}

}  // namespace bmf
