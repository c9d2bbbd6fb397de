// What the commands' argument parsers share (command.h).
#include <algorithm>

#include "bmf/cli/batch.h"
#include "bmf/cli/command.h"
#include "bmf/file_name.h"

namespace bmf {

std::optional<std::vector<std::string>> Positional(const QCommandLineParser& parser,
                                                   const std::vector<const char*>& names, bool more,
                                                   const TMessages& messages) {
    const QStringList given = parser.positionalArguments();
    if (given.size() < static_cast<qsizetype>(names.size())) {
        messages.UsageError(std::string("missing ") + names[static_cast<std::size_t>(given.size())]);
        return std::nullopt;
    }
    if (!more && given.size() > static_cast<qsizetype>(names.size())) {
        messages.UsageError("too many arguments: '" + PrintableFileName(ArgumentBytes(given[names.size()])) + "'");
        return std::nullopt;
    }
    std::vector<std::string> bytes;
    for (const QString& argument : given) bytes.push_back(ArgumentBytes(argument));
    return bytes;
}

std::optional<unsigned> NumberOption(const QCommandLineParser& parser, const char* name, unsigned least,
                                     unsigned most, const TMessages& messages) {
    const QString value = parser.value(name);
    bool ok = false;
    const unsigned number = value.toUInt(&ok, 10);
    // toUInt takes a leading '+' and spaces; a whole number here is digits only.
    const bool digits = !value.isEmpty() && std::all_of(value.begin(), value.end(), [](QChar c) {
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    });
    if (!ok || !digits || number < least || number > most) {
        const std::string shownName = std::string(std::string_view(name).size() == 1 ? "-" : "--") + name;
        messages.UsageError(shownName + " takes a whole number from " + std::to_string(least) + " to " +
                            std::to_string(most) + ", not '" + PrintableFileName(ArgumentBytes(value)) + "'");
        return std::nullopt;
    }
    return number;
}

inline constexpr unsigned kMaxJobs = 1024;

void DeclareJobsOption(QCommandLineParser& parser) {
    parser.addOption({{"j", "jobs"},
                      QString("Works on N fonts at once, 1 to %1 (default: the number of cores); the output stays in "
                              "the order the fonts are given.")
                          .arg(kMaxJobs),
                      "N"});
}

std::optional<unsigned> JobsOption(const QCommandLineParser& parser, const TMessages& messages) {
    if (!parser.isSet("jobs")) return DefaultJobs();
    return NumberOption(parser, "jobs", 1, kMaxJobs, messages);
}

bool StandardInputOnce(const std::vector<std::string>& fonts, const TMessages& messages) {
    if (std::count(fonts.begin(), fonts.end(), std::string(kStandardStream)) <= 1) return true;
    messages.UsageError("- (standard input) may be given once");
    return false;
}

void DeclarePictureArguments(QCommandLineParser& parser, const char* picture) {
    parser.addPositionalArgument(
        "FONT", "The font files; - reads standard input. For several, -o names a folder: NAME.png each.", "FONT...");
    parser.addOption({{"o", "output"},
                      QString("The PNG file to write (with a palette); - writes standard output. A folder (created if "
                              "missing) for several fonts, or when it ends in / or is one: each font's %1 is NAME.png "
                              "there, NAME the font's file name without .bmf.")
                          .arg(picture),
                      "OUT.png"});
}

std::optional<TPictureArguments> PictureArguments(const QCommandLineParser& parser, const TMessages& messages) {
    auto fonts = Positional(parser, {"FONT"}, true, messages);
    if (!fonts || !StandardInputOnce(*fonts, messages)) return std::nullopt;
    if (!parser.isSet("output")) {
        messages.UsageError("missing -o OUT.png");
        return std::nullopt;
    }
    return TPictureArguments{std::move(*fonts), ArgumentBytes(parser.value("output"))};
}

}  // namespace bmf
