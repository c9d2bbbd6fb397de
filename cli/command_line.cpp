#include "bmf/cli/command_line.h"

#include <QCommandLineParser>
#include <QRegularExpression>
#include <new>

#include "bmf/cli/command.h"
#include "bmf/cli/commands.h"
#include "bmf/cli/nearest_name.h"
#include "bmf/cli/tool_output.h"
#include "bmf/file_name.h"

namespace bmf {
namespace {

const TCommand kCommands[] = {
    {"info", "FONT... [--json] [--glyphs] [-j N]",
     "Shows what font files hold: header, palette, info text, glyphs and oddities.", DeclareInfo, RunInfoCommand},
    {"render", "FONT... -o OUT.png [--text TEXT] [--scale N] [--margin N] [--size WxH] [--window] [-j N]",
     "Draws a line of text with each font, as the window does, into a PNG file.", DeclareRender, RunRenderCommand},
    {"chart", "FONT... -o OUT.png [--scale N] [--columns C] [--all] [-j N]",
     "Draws every glyph of each font in a grid, with its code beneath, into a PNG file.", DeclareChart,
     RunChartCommand},
    {"set-info", "FONT TEXT [-o OUT] [--force]", "Writes the font back with TEXT as its info text.", DeclareSetInfo,
     RunSetInfoCommand},
    {"check", "FONT... [-j N]", "Checks font files: one line each, 'ok' or the problems found.", DeclareCheck,
     RunCheckCommand},
    {"convert", ConvertSynopsis(), kConvertSummary, DeclareConvert, RunConvertCommand},
};

// Qt's help option would add --help-all, which lists options bmf-tool does not have.
QCommandLineOption AddHelpOption(QCommandLineParser& parser) {
    const QCommandLineOption help({"h", "help"}, "Shows this help.");
    parser.addOption(help);
    return help;
}

QCommandLineOption AddVersionOption(QCommandLineParser& parser) {
    const QCommandLineOption version({"v", "version"}, "Shows the version.");
    parser.addOption(version);
    return version;
}

// The long options the parser was given, without their dashes: QCommandLineParser lists
// them only in its help, one an indented line ("  -o, --output <OUT.png>  The PNG ...").
std::vector<std::string> LongOptionNames(const QCommandLineParser& parser) {
    std::vector<std::string> names;
    for (const QString& line : parser.helpText().split('\n')) {
        const QString tag = line.trimmed().section(QStringLiteral("  "), 0, 0);
        if (!line.startsWith(QStringLiteral("  -"))) continue;
        for (const QString& option : tag.split(QStringLiteral(", "))) {
            if (option.startsWith(QStringLiteral("--"))) names.push_back(option.mid(2).section(' ', 0, 0).toStdString());
        }
    }
    return names;
}

// " (did you mean 'NAME'?)" for the nearest of `names`, or nothing.
std::string Suggestion(std::string_view typed, const std::vector<std::string>& names, std::string_view prefix = {}) {
    const std::optional<std::string> nearest = NearestName(typed, names);
    return nearest ? " (did you mean '" + std::string(prefix) + *nearest + "'?)" : std::string();
}

// QCommandLineParser's own error texts ("Unknown option 'jsn'.") in bmf-tool's words.
std::string ParserProblem(const QCommandLineParser& parser) {
    const QStringList unknown = parser.unknownOptionNames();
    if (!unknown.isEmpty()) {
        const QString& name = unknown.first();
        const std::string typed = ArgumentBytes(name);
        if (name.size() == 1) return "unknown option '-" + typed + "'";
        return "unknown option '--" + PrintableFileName(typed) + "'" + Suggestion(typed, LongOptionNames(parser), "--");
    }
    const QString text = parser.errorText();
    static const QRegularExpression missing("^Missing value after '(.*)'\\.$");
    static const QRegularExpression unexpected("^Unexpected value after '(.*)'\\.$");
    if (const QRegularExpressionMatch match = missing.match(text); match.hasMatch()) {
        return "missing value after '" + ArgumentBytes(match.captured(1)) + "'";
    }
    if (const QRegularExpressionMatch match = unexpected.match(text); match.hasMatch()) {
        return std::string(1, '\'') + ArgumentBytes(match.captured(1)) + "' takes no value";
    }
    std::string reason = ArgumentBytes(text);
    if (!reason.empty() && reason.back() == '.') reason.pop_back();
    if (!reason.empty() && reason[0] >= 'A' && reason[0] <= 'Z') reason[0] = static_cast<char>(reason[0] - 'A' + 'a');
    return reason;
}

// Qt's help starts with the program's path; ours names the tool and the command instead.
std::string HelpText(const QCommandLineParser& parser, const std::string& usage) {
    const QString text = parser.helpText();
    const qsizetype lineEnd = text.indexOf('\n');
    return "Usage: " + usage + text.mid(lineEnd).toStdString();
}

void PrintVersion(std::ostream& out) { out << kToolName << ' ' << BMF_VERSION << '\n'; }

int ParseAndRun(const TCommand& command, const QStringList& arguments, std::ostream& out, std::ostream& err) {
    QCommandLineParser parser;
    parser.setApplicationDescription(command.Summary);
    const QCommandLineOption help = AddHelpOption(parser);
    const QCommandLineOption version = AddVersionOption(parser);
    command.Declare(parser);
    if (!parser.parse(arguments)) return TMessages(err, command.Name).UsageError(ParserProblem(parser));
    if (parser.isSet(help)) {
        out << HelpText(parser, std::string("bmf-tool ") + command.Name + " " + command.Synopsis);
        return kExitOk;
    }
    if (parser.isSet(version)) {
        PrintVersion(out);
        return kExitOk;
    }
    return command.Run(command, parser, out, err);
}

int RunCommand(const TCommand& command, const QStringList& arguments, std::ostream& out, std::ostream& err) {
    try {
        return ParseAndRun(command, arguments, out, err);
    } catch (const std::bad_alloc&) {
        // A picture or a font that does not fit in memory ends the command, not the program.
        return TMessages(err, command.Name).Error("not enough memory");
    }
}

std::string CommandNames() {
    std::string names;
    for (const TCommand& command : kCommands) names += std::string(names.empty() ? "" : ", ") + command.Name;
    return names;
}

std::string ToolHelp(const QCommandLineParser& parser) {
    std::string text = HelpText(parser, "bmf-tool COMMAND [options] ARGUMENTS") + "\nCommands:\n";
    for (const TCommand& command : kCommands) {
        text += std::string("  ") + command.Name + " " + command.Synopsis + "\n      " + command.Summary + "\n";
    }
    text += "\nRun 'bmf-tool COMMAND --help' for a command's options.\n"
            "A FONT of - reads standard input; -o - writes standard output. Commands that take\n"
            "several fonts work on them on all cores (-j N), their output in the order given.\n"
            "Exit status: 0 success, 1 a file cannot be read, is not a font or cannot be written, "
            "2 a usage error.\n";
    return text;
}

}  // namespace

std::string ArgumentBytes(const QString& argument) { return FileNameFromUtf16(argument.toStdU16String()); }

int RunTool(const std::vector<std::string>& argv, std::ostream& out, std::ostream& err) {
    // QCommandLineParser works on text; each argument goes through it in a form that gives
    // back its exact bytes, so that a file name that is not valid UTF-8 still names its file.
    QStringList arguments;
    for (const std::string& argument : argv) arguments << QString::fromStdU16String(FileNameToUtf16(argument));
    const TMessages messages(err, {});
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Looks at BMF bitmap fonts, draws them into PNG files, edits their info text and converts them.");
    // Everything after the command belongs to the command's own parser.
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    const QCommandLineOption help = AddHelpOption(parser);
    const QCommandLineOption version = AddVersionOption(parser);
    parser.addPositionalArgument("COMMAND", QString::fromStdString(CommandNames() + "."));
    if (!parser.parse(arguments)) return messages.UsageError(ParserProblem(parser));
    if (parser.isSet(help)) {
        out << ToolHelp(parser);
        return kExitOk;
    }
    if (parser.isSet(version)) {
        PrintVersion(out);
        return kExitOk;
    }
    const QStringList positional = parser.positionalArguments();
    if (positional.isEmpty()) return messages.UsageError("no command given");
    for (const TCommand& command : kCommands) {
        if (positional[0] != QLatin1String(command.Name)) continue;
        QStringList rest = positional;
        rest[0] = arguments.value(0, QString::fromLatin1(kToolName.data(), kToolName.size()));
        return RunCommand(command, rest, out, err);
    }
    std::vector<std::string> names;
    for (const TCommand& command : kCommands) names.emplace_back(command.Name);
    const std::string typed = ArgumentBytes(positional[0]);
    return messages.UsageError("unknown command '" + PrintableFileName(typed) + "'" + Suggestion(typed, names));
}

}  // namespace bmf
