/*
 * Loads a font from a path or standard input for a command, and words the reason when what was
 * read is not a font. ReadFontOrReport builds on ReadFontInput and checks that the input opened
 * before it looks at the decoder's report, which means something only then. A null result has
 * already been reported, so the caller adds no message.
 */
#include "bmf/cli/font_input.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <string_view>

#include "bmf/file_name.h"

namespace bmf {
namespace {

bool EndsWithBmf(std::string_view name) {
    if (name.size() < 4) return false;
    std::string extension(name.substr(name.size() - 4));
    // tolower is undefined for negative values, which bytes above 127 become where char is signed.
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension == ".bmf";
}

// The file name without its folder and its last extension: "fonts/term.bdf" -> "term".
std::string Stem(std::string_view path) {
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, which keeps the whole path.
    std::string_view name = path.substr(path.rfind('/') + 1);
    const std::size_t dot = name.rfind('.');
    // A leading dot starts no extension: ".bdf" stays whole, while "a.b.bdf" gives "a.b".
    return std::string(dot == 0 || dot == std::string_view::npos ? name : name.substr(0, dot));
}

}  // namespace

std::string NotAFontReason(const std::string& path, const TDecodeReport& report) {
    const bool otherFont = report.LooksLike != TFormatGuess::Unknown && report.LooksLike != TFormatGuess::Bmf;
    if (!otherFont || path == kStandardStream || EndsWithBmf(path)) return "not a BMF font";
    // font.pcf.gz becomes font.bmf, as a name without .gz says what the file holds.
    const bool gzip = path.size() > 3 && path.compare(path.size() - 3, 3, ".gz") == 0;
    const std::string stem = Stem(gzip ? path.substr(0, path.size() - 3) : path);
    // The suggested output name has no folder, so "fonts/term.bdf" is converted to "term.bmf" in
    // the current directory.
    return "not a BMF font; convert it first: " + std::string(kToolName) + " convert " +
           ShellWord(PrintableFileName(path)) + " " + ShellWord(PrintableFileName(stem) + ".bmf");
}

std::unique_ptr<TFontInput> ReadFontInput(const std::string& path) {
    auto input = std::make_unique<TFontInput>();
    input->Load =
        path == kStandardStream ? LoadFontFromDescriptor(input->Font, STDIN_FILENO) : LoadFont(input->Font, path);
    return input;
}

std::unique_ptr<TFontInput> ReadFontOrReport(const std::string& path, const TMessages& messages) {
    auto input = ReadFontInput(path);
    if (!input->Opened()) {
        messages.FileError(ShownInputName(path), input->Load.Message());
        return nullptr;
    }
    if (!input->Report().IsFont) {
        messages.FileError(ShownInputName(path), NotAFontReason(path, input->Report()));
        return nullptr;
    }
    return input;
}

}  // namespace bmf
