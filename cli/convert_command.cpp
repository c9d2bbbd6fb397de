// bmf-tool convert: a font from one format into another, each the row of the table of
// formats (font_format.h) that the file's extension names. Everything here goes through
// the rows: the lists in the help and the messages, the options and what they apply to.
#include <QCommandLineParser>

#include "bmf/cli/command.h"
#include "bmf/cli/commands.h"
#include "bmf/cli/image_decoder.h"
#include "bmf/cli/tool_output.h"
#include "bmf/file_name.h"
#include "bmf/safe_replace.h"

namespace bmf {
namespace {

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

QString ToQString(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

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

std::string ShownExtension(const TFontFormat& format) { return "." + std::string(format.Extensions.front()); }

// Each option of every row once, in the table's order: what convert declares.
std::vector<const TFormatOption*> AllFormatOptions() {
    std::vector<const TFormatOption*> options;
    const auto add = [&options](std::span<const TFormatOption> declared) {
        for (const TFormatOption& option : declared) {
            const bool known = std::any_of(options.begin(), options.end(),
                                           [&](const TFormatOption* seen) { return seen->Name == option.Name; });
            if (!known) options.push_back(&option);
        }
    };
    for (const TFontFormat& format : FontFormats()) {
        add(format.Reading.Options);
        add(format.Writing.Options);
    }
    return options;
}

bool Declares(std::span<const TFormatOption> options, std::string_view name) {
    return std::any_of(options.begin(), options.end(), [&](const TFormatOption& option) { return option.Name == name; });
}

struct TFormatPair {
    const TFontFormat* From = nullptr;
    const TFontFormat* To = nullptr;
};

// The formats the two names say; nothing, with a usage error reported, when a name says
// none or one the format cannot do.
std::optional<TFormatPair> ChooseFormats(const TConvertOptions& options, const TMessages& messages) {
    const TFormatPair pair{FormatOfFile(options.InputPath), FormatOfFile(options.OutputPath)};
    if (pair.From != nullptr && !pair.From->CanRead()) {
        messages.UsageError(ShownExtension(*pair.From) + " is written only; IN must be " +
                            Extensions([](const TFontFormat& format) { return format.CanRead(); }));
        return std::nullopt;
    }
    if (pair.From == nullptr || pair.To == nullptr) {
        const std::string& path = pair.From == nullptr ? options.InputPath : options.OutputPath;
        messages.UsageError("cannot tell the format of '" + PrintableFileName(path) + "' from its extension: " +
                            Extensions([](const TFontFormat&) { return true; }));
        return std::nullopt;
    }
    if (!pair.To->CanWrite()) {
        messages.UsageError(ShownExtension(*pair.To) + " is read only; OUT must be " +
                            Extensions([](const TFontFormat& format) { return format.CanWrite(); }));
        return std::nullopt;
    }
    return pair;
}

// "--force and --color apply to BDF input only; ignored": for each row's options that were
// given but that the chosen row of that side does not take.
void WarnOfIgnoredOptions(const TFormatOptions& given, const TFormatPair& pair, const TMessages& messages) {
    const auto check = [&](std::span<const TFormatOption> declared, std::span<const TFormatOption> taken,
                           std::string_view scope) {
        bool ignored = false;
        std::vector<std::string> names;
        for (const TFormatOption& option : declared) {
            names.push_back("--" + std::string(option.Name));
            ignored = ignored || (given.Has(option.Name) && !Declares(taken, option.Name));
        }
        if (!ignored) return;
        messages.Warning(JoinList(names, "and") + (names.size() == 1 ? " applies to " : " apply to ") + std::string(scope) +
                         " only; ignored");
    };
    for (const TFontFormat& format : FontFormats()) {
        check(format.Reading.Options, pair.From->Reading.Options, format.Reading.OptionsScope);
        check(format.Writing.Options, pair.To->Writing.Options, format.Writing.OptionsScope);
    }
}

// "bmf-tool: FILE:LINE:COLUMN: reason" for a place in the file, as compilers point at one.
int ReportReadError(const TFormatError& error, const std::string& path, const TMessages& messages) {
    const std::string place = error.PlaceText();
    if (place.empty()) return messages.FileError(ShownInputName(path), error.Reason);
    return messages.FileError(PrintableFileName(path) + ":" + place, error.Reason);
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string NameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Each file the writer made, in its order; the first that cannot be written ends it.
int WriteFiles(const TFontWrite& write, const std::string& outputPath, const TMessages& messages) {
    for (const TWrittenFile& file : write.Files) {
        const std::string path = file.Name.empty() ? outputPath : FolderOf(outputPath) + file.Name;
        const TReplaceResult result = ReplaceFile(path, file.Bytes);
        if (!result.Ok()) return messages.FileError(ShownOutputName(path), result.Message());
    }
    return kExitOk;
}

int Convert(const TConvertOptions& options, const TFormatPair& pair, const TMessages& messages) {
    const std::string shownInput = ShownInputName(options.InputPath);
    const std::string shownOutput = ShownOutputName(options.OutputPath);
    TFontRead read = ReadFontFile(*pair.From, options.InputPath, options.Formats, TQtReadServices());
    if (!read.Ok()) return ReportReadError(*read.Error, options.InputPath, messages);
    for (const std::string& warning : read.Warnings) messages.Warning(shownInput, warning);
    if (!pair.To->Writing.KeepsRecords) {
        for (const std::string& loss : read.FontLosses) messages.Warning(shownInput, loss);
    }
    const TSourceResult source = SourceForWrite(std::move(read));
    if (!source.Source) return messages.FileError(shownInput, source.Problem);
    const TFontWrite write = pair.To->Writing.Write({*source.Source, NameOf(options.OutputPath), options.Formats});
    for (const std::string& warning : write.Warnings) messages.Warning(shownOutput, warning);
    if (!write.Ok()) {
        const std::string path = write.ErrorFile.empty() ? options.OutputPath : FolderOf(options.OutputPath) + write.ErrorFile;
        return messages.FileError(ShownOutputName(path), write.Error->Reason);
    }
    return WriteFiles(write, options.OutputPath, messages);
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
        for (const TFormatOption* option : AllFormatOptions()) {
            text += " [--" + std::string(option->Name) +
                    (option->ValueName.empty() ? "" : " " + std::string(option->ValueName)) + "]";
        }
        return text;
    }();
    return synopsis.c_str();
}

int RunConvert(const TConvertOptions& options, std::ostream&, std::ostream& err) {
    const TMessages messages(err, "convert");
    const auto pair = ChooseFormats(options, messages);
    if (!pair) return kExitUsage;
    WarnOfIgnoredOptions(options.Formats, *pair, messages);
    return Convert(options, *pair, messages);
}

void DeclareConvert(QCommandLineParser& parser) {
    parser.addPositionalArgument("IN", QString::fromStdString("The font to read: " + ReadPhrases() + "."));
    parser.addPositionalArgument("OUT", QString::fromStdString("The file to write: " + WritePhrases() + "."));
    for (const TFormatOption* option : AllFormatOptions()) {
        if (option->ValueName.empty()) {
            parser.addOption({ToQString(option->Name), ToQString(option->Help)});
        } else {
            parser.addOption({ToQString(option->Name), ToQString(option->Help), ToQString(option->ValueName)});
        }
    }
}

int RunConvertCommand(const TCommand& command, const QCommandLineParser& parser, std::ostream& out,
                      std::ostream& err) {
    const TMessages messages(err, command.Name);
    const auto arguments = Positional(parser, {"IN", "OUT"}, false, messages);
    if (!arguments) return kExitUsage;
    TConvertOptions options;
    options.InputPath = (*arguments)[0];
    options.OutputPath = (*arguments)[1];
    for (const TFormatOption* option : AllFormatOptions()) {
        const QString name = ToQString(option->Name);
        if (!parser.isSet(name)) continue;
        const std::string value = option->ValueName.empty() ? std::string() : ArgumentBytes(parser.value(name));
        if (option->Check != nullptr) {
            if (const std::optional<std::string> problem = option->Check(value)) return messages.UsageError(*problem);
        }
        options.Formats.Set(std::string(option->Name), value);
    }
    return RunConvert(options, out, err);
}

}  // namespace bmf
