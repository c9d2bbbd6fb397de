// bmf-tool convert: a font from one format into another, each the row of the table of
// formats (font_format.h) that the file's extension names. Everything here goes through
// the rows: the lists in the help and the messages, the options and what they apply to.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "bmf/cli/command.h"
#include "bmf/cli/commands.h"
#include "bmf/cli/tool_output.h"
#include "bmf/decoder_services.h"
#include "bmf/file_name.h"
#include "bmf/safe_replace.h"

namespace bmf {

const char* const kConvertSummary =
    "Converts a font between .bmf, .txt (the text form), .bdf, .psf (Linux console) and .hex (GNU Unifont), exports "
    "it as .fnt with a PNG atlas, as a .png sheet, as .ttf outlines (or .woff2 for the web) or as an .otb bitmap "
    "font, and imports .png sheets, .ttf/.otf/.ttc outline fonts, .fnt files and the bitmap fonts .pcf, .otb and "
    ".fon. A gzip-compressed input (.pcf.gz, .psf.gz) is unpacked first.";

namespace {

// The imports' options are many; the help shows one example of each kind.
constexpr const char* kConvertExamples =
    "Imports, for example:\n"
    "  bmf-tool convert sheet.png sheet.bmf --cell 8x12 --baseline 10   a grid of 8x12 cells from code 32\n"
    "  bmf-tool convert sheet.png sheet.bmf --detect --first 33          one glyph per coloured rectangle\n"
    "  bmf-tool convert DejaVuSans.ttf dv.bmf --size 16 --levels 4       FreeType's glyphs at 16 pixels, 4 greys\n"
    "  bmf-tool convert engine.fnt engine.bmf --alpha-threshold 128      AngelCode text with its PNG pages\n"
    "  bmf-tool convert ter-u16n_iso-8859-1.pcf.gz ter.bmf               an X11 font's one strike, every code\n"
    "  bmf-tool convert terminus-normal.otb ter.bmf --size 16            one strike of several\n"
    "  bmf-tool convert font.bmf sheet.png                               a grid sheet and its layout sheet.json;\n"
    "                                                                    prints --layout sheet.json, which reads\n"
    "                                                                    it back to the same font";

// "a, b or c" (`conjunction` "or"); with `serialComma`, "a, b, or c".
std::string JoinList(const std::vector<std::string>& items, std::string_view conjunction = "or",
                     bool serialComma = false) {
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0 && i + 1 < items.size()) text += ", ";
        if (i > 0 && i + 1 == items.size()) text += (serialComma ? ", " : " ") + std::string(conjunction) + " ";
        text += items[i];
    }
    return text;
}

// Every extension of the formats for which `keep` holds, with its dot.
template <typename TKeep>
std::string Extensions(TKeep keep) {
    std::vector<std::string> items;
    for (const TFontFormat& format : FontFormats()) {
        if (!keep(format)) continue;
        for (const std::string_view extension : format.Extensions) items.push_back("." + std::string(extension));
    }
    return JoinList(items);
}

bool Takes(std::span<const std::string_view> names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Whether any row's reader takes the option (or only writers do).
bool IsReadOption(std::string_view name) {
    return std::any_of(FontFormats().begin(), FontFormats().end(),
                       [&](const TFontFormat& format) { return Takes(format.Reading.Options, name); });
}

struct TFormatPair {
    const TFontFormat* From = nullptr;  // null for standard input until its first bytes are read
    const TFontFormat* To = nullptr;
};

// The input's own check of the options together (a sheet without --cell), as a usage error.
bool CheckReadOptions(const TFontFormat& from, const TFormatOptions& given, const TMessages& messages) {
    if (from.Reading.CheckOptions == nullptr) return true;
    const auto problem = from.Reading.CheckOptions(given);
    if (problem) messages.UsageError(*problem);
    return !problem;
}

// The formats the two names say; nothing, with a usage error reported, when a name says
// none or one the format cannot do.
std::optional<TFormatPair> ChooseFormats(const TConvertOptions& options, const TMessages& messages) {
    const TFormatPair pair{FormatOfFile(options.InputPath), FormatOfFile(options.OutputPath)};
    const bool standardInput = options.InputPath == kStandardStream;
    if (pair.From != nullptr && !pair.From->CanRead()) {
        messages.UsageError(std::string(pair.From->Plural) + " are written only; IN must be " +
                            Extensions([](const TFontFormat& format) { return format.CanRead(); }));
        return std::nullopt;
    }
    if ((pair.From == nullptr && !standardInput) || pair.To == nullptr) {
        const std::string& path = pair.To == nullptr ? options.OutputPath : options.InputPath;
        messages.UsageError("cannot tell the format of '" + PrintableFileName(path) +
                            "' from its extension: " + Extensions([](const TFontFormat&) { return true; }));
        return std::nullopt;
    }
    if (!pair.To->CanWrite()) {
        messages.UsageError(std::string(pair.To->Plural) + " are read only; OUT must be " +
                            Extensions([](const TFontFormat& format) { return format.CanWrite(); }));
        return std::nullopt;
    }
    if (pair.From != nullptr && !CheckReadOptions(*pair.From, options.Formats, messages)) return std::nullopt;
    return pair;
}

// "--cell, --force do not apply to this input; ignored": the readers' options that the
// input's reader does not take, those of a group (the imports') first.
void WarnOfIgnoredReadOptions(const TFormatOptions& given, const TFontFormat& from, const TFontFormat& to,
                              const TMessages& messages) {
    std::vector<std::string> ignored;
    for (const bool grouped : {true, false}) {
        for (const TFormatOption& option : FormatOptions()) {
            if (option.Group.empty() == grouped || !given.Has(option.Name) || !IsReadOption(option.Name)) continue;
            // An option both sides know (--gutter) counts for the writer that takes it.
            if (Takes(to.Writing.Options, option.Name)) continue;
            if (!Takes(from.Reading.Options, option.Name)) ignored.push_back("--" + std::string(option.Name));
        }
    }
    if (ignored.empty()) return;
    std::string list;
    for (const std::string& name : ignored) list += (list.empty() ? "" : ", ") + name;
    messages.Warning(list + (ignored.size() == 1 ? " does" : " do") + " not apply to this input; ignored");
}

// "--opaque applies to .fnt output only; ignored": the writers' options given that the
// output's writer does not take, those that the same outputs take named together.
void WarnOfIgnoredWriteOptions(const TFormatOptions& given, const TFontFormat& to, const TMessages& messages) {
    std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>> warnings;  // scopes, names
    for (const TFormatOption& option : FormatOptions()) {
        // An option readers take too (--gutter) is the other warning's, or the reader's.
        if (!given.Has(option.Name) || Takes(to.Writing.Options, option.Name) || IsReadOption(option.Name)) continue;
        std::vector<std::string> scopes;
        for (const TFontFormat& format : FontFormats()) {
            if (Takes(format.Writing.Options, option.Name)) scopes.emplace_back(format.Writing.OptionsScope);
        }
        if (scopes.empty()) continue;
        const auto same =
            std::find_if(warnings.begin(), warnings.end(), [&](const auto& w) { return w.first == scopes; });
        if (same != warnings.end()) {
            same->second.push_back("--" + std::string(option.Name));
        } else {
            warnings.push_back({scopes, {"--" + std::string(option.Name)}});
        }
    }
    for (const auto& [scopes, names] : warnings) {
        messages.Warning(JoinList(names, "and") + (names.size() == 1 ? " applies to " : " apply to ") +
                         JoinList(scopes, "and") + " only; ignored");
    }
}

// "bmf-tool: FILE:LINE:COLUMN: reason" for a place in the file, as compilers point at one.
int ReportReadError(const TFormatError& error, const std::string& path, const TMessages& messages) {
    const std::string place = error.PlaceText();
    if (place.empty()) return messages.FileError(ShownInputName(path), error.Reason);
    return messages.FileError(ShownInputName(path) + ":" + place, error.Reason);
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string NameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Each file the writer made, in its order; the first that cannot be written ends it. Then
// what the writer has to tell, on standard output.
int WriteFiles(const TFontWrite& write, const std::string& outputPath, std::ostream& out, const TMessages& messages) {
    for (const TWrittenFile& file : write.Files) {
        const std::string path = file.Name.empty() ? outputPath : FolderOf(outputPath) + file.Name;
        const TReplaceResult result = ReplaceFile(path, file.Data());
        if (!result.Ok()) return messages.FileError(ShownOutputName(path), result.Message());
        messages.SeparatedLinks(ShownOutputName(path), result);
    }
    out << write.Printed;
    return kExitOk;
}

// What a write must not replace: "OUT is a page of IN ('dv16_0.png')" when a file it is
// about to write is, after links, one the read opened (the same device and inode).
std::optional<std::string> ReplacedInput(const TFontWrite& write, const std::string& outputPath,
                                         const std::vector<TOpenedFile>& opened) {
    // OUT itself first, as the message names it most plainly.
    std::vector<const TWrittenFile*> files;
    for (const TWrittenFile& file : write.Files) files.insert(file.Name.empty() ? files.begin() : files.end(), &file);
    for (const TWrittenFile* written : files) {
        const TWrittenFile& file = *written;
        const std::string path = file.Name.empty() ? outputPath : FolderOf(outputPath) + file.Name;
        struct stat target {};
        if (::stat(path.c_str(), &target) != 0) continue;
        for (const TOpenedFile& read : opened) {
            if (static_cast<std::uint64_t>(target.st_dev) != read.Device ||
                static_cast<std::uint64_t>(target.st_ino) != read.Inode) {
                continue;
            }
            const std::string what = file.Name.empty() ? "OUT" : "OUT's file '" + PrintableFileName(file.Name) + "'";
            const std::string which =
                read.Name.empty() ? "IN" : "a " + read.Role + " of IN ('" + PrintableFileName(read.Name) + "')";
            return what + " is " + which + "; nothing was written";
        }
    }
    return std::nullopt;
}

// Standard input read whole, its format told by its first bytes; nothing, with the error
// reported into `exit`, when it cannot be read or its format not told.
std::optional<TFontRead> ReadStandardInput(const TConvertOptions& options, const TFontFormat*& from,
                                           const TFontFormat* to, const TMessages& messages, int& exit) {
    const std::string shown = ShownInputName(options.InputPath);
    const std::size_t most = MaxReadBytes();
    const TFileRead file = ReadDescriptor(STDIN_FILENO, most);
    if (!file.Ok()) {
        exit = messages.FileError(shown, ReadFailureText(file, nullptr, most));
        return std::nullopt;
    }
    from = FormatOfBytes(file.Bytes.Span());
    if (from == nullptr) {
        exit = messages.FileError(shown, "cannot tell the format from its first bytes; convert reads " +
                                             Extensions([](const TFontFormat& format) { return format.CanRead(); }));
        return std::nullopt;
    }
    if (!CheckReadOptions(*from, options.Formats, messages)) {
        exit = kExitUsage;
        return std::nullopt;
    }
    WarnOfIgnoredReadOptions(options.Formats, *from, *to, messages);
    if (file.Bytes.size() > from->Reading.MaxBytes) {
        TFileRead tooLarge;
        tooLarge.Step = TReadStep::TooLarge;
        tooLarge.Size = file.Bytes.size();
        exit = messages.FileError(shown, from->Reading.TooLarge
                                             ? from->Reading.TooLarge(tooLarge, from->Reading.MaxBytes)
                                             : ReadFailureText(tooLarge, nullptr, from->Reading.MaxBytes));
        return std::nullopt;
    }
    TFontRead read = from->Reading.Read({options.InputPath, file.Bytes.Span(), options.Formats, TDecoderServices()});
    read.Opened.insert(read.Opened.begin(), TOpenedFile{{}, {}, file.Device, file.Inode});
    return read;
}

int Convert(const TConvertOptions& options, const TFormatPair& pair, std::ostream& out, const TMessages& messages) {
    const std::string shownInput = ShownInputName(options.InputPath);
    const std::string shownOutput = ShownOutputName(options.OutputPath);
    const TFontFormat* from = pair.From;
    TFontRead read;
    if (from == nullptr) {
        int exit = kExitOk;
        std::optional<TFontRead> input = ReadStandardInput(options, from, pair.To, messages, exit);
        if (!input) return exit;
        read = std::move(*input);
    } else {
        read = ReadFontFile(*from, options.InputPath, options.Formats, TDecoderServices());
    }
    if (!read.Ok()) return ReportReadError(*read.Error, options.InputPath, messages);
    for (const std::string& warning : read.Warnings) messages.Warning(shownInput, warning);
    if (!pair.To->Writing.KeepsRecords) {
        for (const std::string& loss : read.FontLosses) messages.Warning(shownInput, loss);
    }
    const std::vector<TOpenedFile> opened = std::move(read.Opened);
    const TSourceResult source = SourceForWrite(std::move(read));
    if (!source.Source) return messages.FileError(shownInput, source.Problem);
    const TFontWrite write =
        pair.To->Writing.Write({*source.Source, NameOf(options.OutputPath), options.Formats, options.OutputPath});
    for (const std::string& warning : write.Warnings) messages.Warning(shownOutput, warning);
    if (!write.Ok()) {
        if (write.ErrorOfInput) return messages.FileError(shownInput, write.Error->Reason);
        const std::string path =
            write.ErrorFile.empty() ? options.OutputPath : FolderOf(options.OutputPath) + write.ErrorFile;
        return messages.FileError(ShownOutputName(path), write.Error->Reason);
    }
    if (const auto replaced = ReplacedInput(write, options.OutputPath, opened)) return messages.Error(*replaced);
    return WriteFiles(write, options.OutputPath, out, messages);
}

// How --help lists what can be read, and what can be written.
std::string ReadPhrases() {
    std::vector<std::string> phrases;
    for (const TFontFormat& format : FontFormats()) {
        if (format.CanRead()) phrases.emplace_back(format.Reading.Phrase);
    }
    return JoinList(phrases);
}

std::string WritePhrases() {
    std::vector<std::string> phrases;
    for (const TFontFormat& format : FontFormats()) {
        if (format.CanWrite()) phrases.emplace_back(format.Writing.Phrase);
    }
    return JoinList(phrases, "or", true);
}

}  // namespace

const char* ConvertSynopsis() {
    static const std::string synopsis = [] {
        std::string text = "IN OUT";
        std::vector<std::string_view> groups;
        for (const TFormatOption& option : FormatOptions()) {
            if (option.Group.empty()) {
                text += " [--" + std::string(option.Name) +
                        (option.ValueName.empty() ? "" : " " + std::string(option.ValueName)) + "]";
            } else if (std::find(groups.begin(), groups.end(), option.Group) == groups.end()) {
                groups.push_back(option.Group);
            }
        }
        for (const std::string_view group : groups) text += " [" + std::string(group) + "]";
        return text;
    }();
    return synopsis.c_str();
}

int RunConvert(const TConvertOptions& options, std::ostream& out, std::ostream& err) {
    const TMessages messages(err, "convert");
    const auto pair = ChooseFormats(options, messages);
    if (!pair) return kExitUsage;
    if (pair->From != nullptr) WarnOfIgnoredReadOptions(options.Formats, *pair->From, *pair->To, messages);
    WarnOfIgnoredWriteOptions(options.Formats, *pair->To, messages);
    if (pair->To->Writing.CheckOutput != nullptr) {
        if (const auto problem = pair->To->Writing.CheckOutput(NameOf(options.OutputPath))) {
            return messages.UsageError(*problem);
        }
    }
    return Convert(options, *pair, out, messages);
}

int RunConvertCommand(const TCommand& command, const std::vector<std::string>& arguments, std::ostream& out,
                      std::ostream& err) {
    TCommandLine line(command);
    TArgumentParser& parser = line.Parser;
    // The command's own help adds an example of each import to the summary.
    parser.SetDescription(std::string(kConvertSummary) + "\n\n" + kConvertExamples);
    parser.AddPositional(
        "IN", "The font to read: " + ReadPhrases() + "; - reads standard input, its format told by its first bytes.");
    parser.AddPositional("OUT", "The file to write: " + WritePhrases() + ".");
    // One handle for each of the rows' options, in the table's order.
    const std::span<const TFormatOption> formatOptions = FormatOptions();
    std::vector<TOption> handles;
    for (const TFormatOption& option : formatOptions) {
        handles.push_back(
            parser.AddOption({{std::string(option.Name)}, std::string(option.Help), std::string(option.ValueName)}));
    }
    // Whether the option the table names (an option's Excludes) was given.
    const auto givenByName = [&](std::string_view name) {
        const auto found = std::find_if(formatOptions.begin(), formatOptions.end(),
                                        [&](const TFormatOption& option) { return option.Name == name; });
        return found != formatOptions.end() &&
               parser.IsSet(handles[static_cast<std::size_t>(found - formatOptions.begin())]);
    };
    if (const auto status = line.Parse(arguments, out, err)) return *status;

    const TMessages messages(err, command.Name);
    const auto positional = Positional(parser, {"IN", "OUT"}, false, messages);
    if (!positional) return kExitUsage;
    TConvertOptions options;
    options.InputPath = (*positional)[0];
    options.OutputPath = (*positional)[1];
    for (std::size_t i = 0; i < formatOptions.size(); ++i) {
        const TFormatOption& option = formatOptions[i];
        if (!parser.IsSet(handles[i])) continue;
        if (!option.Excludes.empty() && givenByName(option.Excludes)) {
            return messages.UsageError(option.ExcludesReason);
        }
        const std::string value = option.ValueName.empty() ? std::string() : parser.Value(handles[i]);
        if (option.Check != nullptr) {
            if (const std::optional<std::string> problem = option.Check(value)) return messages.UsageError(*problem);
        }
        options.Formats.Set(std::string(option.Name), value);
    }
    return RunConvert(options, out, err);
}

}  // namespace bmf
