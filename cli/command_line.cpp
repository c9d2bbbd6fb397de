#include "bmf/cli/command_line.h"

#include <QCommandLineParser>
#include <new>

#include "bmf/cli/commands.h"
#include "bmf/cli/convert_command.h"
#include "bmf/cli/tool_output.h"
#include "bmf/file_name.h"

namespace bmf {
namespace {

// An argument as the exact bytes it had in argv (see ArgumentsToText).
std::string Bytes(const QString& argument) { return FileNameFromUtf16(argument.toStdU16String()); }
std::string Path(const QString& argument) { return Bytes(argument); }

struct TCommand {
    const char* Name;
    const char* Synopsis;  // the arguments after the command's name
    const char* Summary;
    void (*Declare)(QCommandLineParser& parser);
    // Turns the parsed command line into options and runs the command; usage errors return kExitUsage.
    int (*Run)(const TCommand& command, const QCommandLineParser& parser, std::ostream& out, std::ostream& err);
};

int WrongArguments(std::ostream& err, const TCommand& command, const std::string& reason) {
    return ReportUsageError(err, std::string(command.Name) + ": " + reason + "; usage: bmf-tool " + command.Name +
                                     " " + command.Synopsis);
}

// How many positional arguments a command got, against the number it takes.
std::string CountProblem(const QStringList& positional, qsizetype wanted) {
    return positional.size() < wanted ? "missing argument" : "too many arguments";
}

// Qt's own help option would add --help-all, which lists options bmf-tool does not have.
QCommandLineOption AddHelpOption(QCommandLineParser& parser) {
    const QCommandLineOption help({"h", "help"}, "Shows this help.");
    parser.addOption(help);
    return help;
}

int RunInfoCommand(const TCommand& command, const QCommandLineParser& parser, std::ostream& out,
                   std::ostream& err) {
    const QStringList positional = parser.positionalArguments();
    if (positional.size() != 1) return WrongArguments(err, command, CountProblem(positional, 1));
    return RunInfo({Path(positional[0]), parser.isSet("json")}, out, err);
}

int RunRenderCommand(const TCommand& command, const QCommandLineParser& parser, std::ostream& out,
                     std::ostream& err) {
    const QStringList positional = parser.positionalArguments();
    if (positional.size() != 1) return WrongArguments(err, command, CountProblem(positional, 1));
    if (!parser.isSet("output")) return WrongArguments(err, command, "missing -o OUT.png");
    TRenderOptions options;
    options.FontPath = Path(positional[0]);
    options.OutputPath = Path(parser.value("output"));
    if (parser.isSet("text")) options.TextUtf8 = Bytes(parser.value("text"));
    if (parser.isSet("scale")) {
        bool ok = false;
        const unsigned scale = parser.value("scale").toUInt(&ok, 10);
        if (!ok || scale > 255) {
            return ReportUsageError(err, "--scale takes a whole number from 0 to 255, not '" +
                                             parser.value("scale").toStdString() + "'");
        }
        options.Scale = static_cast<std::uint8_t>(scale);
    }
    if (parser.isSet("size")) {
        options.Size = ParseImageSize(parser.value("size").toStdString());
        if (!options.Size) {
            return ReportUsageError(err, "--size takes WxH, each side from 1 to " + std::to_string(kMaxImageSide) +
                                             " and at most " + std::to_string(kMaxImagePixels) +
                                             " pixels in all, not '" + parser.value("size").toStdString() + "'");
        }
    }
    return RunRender(options, out, err);
}

int RunSetInfoCommand(const TCommand& command, const QCommandLineParser& parser, std::ostream& out,
                      std::ostream& err) {
    const QStringList positional = parser.positionalArguments();
    if (positional.size() != 2) return WrongArguments(err, command, CountProblem(positional, 2));
    TSetInfoOptions options{Path(positional[0]), Bytes(positional[1]), std::nullopt};
    if (parser.isSet("output")) options.OutputPath = Path(parser.value("output"));
    options.Force = parser.isSet("force");
    return RunSetInfo(options, out, err);
}

int RunCheckCommand(const TCommand& command, const QCommandLineParser& parser, std::ostream& out,
                    std::ostream& err) {
    const QStringList positional = parser.positionalArguments();
    if (positional.isEmpty()) return WrongArguments(err, command, CountProblem(positional, 1));
    TCheckOptions options;
    for (const QString& argument : positional) options.FontPaths.push_back(Path(argument));
    return RunCheck(options, out, err);
}

void DeclareInfo(QCommandLineParser& parser) {
    parser.addPositionalArgument("FONT", "The font file.");
    parser.addOption({"json", "Writes one JSON object instead of text."});
}

void DeclareRender(QCommandLineParser& parser) {
    parser.addPositionalArgument("FONT", "The font file.");
    parser.addOption({{"o", "output"}, "The PNG file to write.", "OUT.png"});
    parser.addOption({"text", "The text to draw (default: the font's info text up to its first zero byte).", "TEXT"});
    parser.addOption({"scale", "Picture pixels per font pixel, 0 to 255 (default 1).", "N"});
    parser.addOption({"size", "The picture's size (default: what the drawing needs plus 32 pixels right and below).",
                      "WxH"});
}

void DeclareSetInfo(QCommandLineParser& parser) {
    parser.addPositionalArgument("FONT", "The font file.");
    parser.addPositionalArgument("TEXT", "The new info text (its first 255 bytes are kept).");
    parser.addOption({{"o", "output"}, "Writes OUT and leaves FONT as it is.", "OUT"});
    parser.addOption({"force",
                      "Rewrites a damaged FONT in place as it could be read (without it, a font that ends early, "
                      "has trailing bytes, repeated codes or pixels beyond its palette is left as it is)."});
}

void DeclareCheck(QCommandLineParser& parser) { parser.addPositionalArgument("FONT", "The font files.", "FONT..."); }

const TCommand kCommands[] = {
    {"info", "FONT [--json]", "Shows what a font file holds: header, palette, info text, glyphs and oddities.",
     DeclareInfo, RunInfoCommand},
    {"render", "FONT -o OUT.png [--text TEXT] [--scale N] [--size WxH]",
     "Draws a line of text with the font, as the window does, into a PNG file.", DeclareRender, RunRenderCommand},
    {"set-info", "FONT TEXT [-o OUT] [--force]", "Writes the font back with TEXT as its info text.", DeclareSetInfo,
     RunSetInfoCommand},
    {"check", "FONT...", "Checks font files: one line each, 'ok' or the problems found.", DeclareCheck,
     RunCheckCommand},
    {"convert", kConvertSynopsis, kConvertSummary, DeclareConvert,
     [](const TCommand&, const QCommandLineParser& parser, std::ostream& out, std::ostream& err) {
         return RunConvertArguments(parser, out, err);
     }},
};

// Qt's help starts with the program's path; ours names the tool and the command instead.
std::string HelpText(const QCommandLineParser& parser, const std::string& usage) {
    const QString text = parser.helpText();
    const qsizetype lineEnd = text.indexOf('\n');
    return "Usage: " + usage + text.mid(lineEnd).toStdString();
}

int ParseAndRun(const TCommand& command, QStringList arguments, std::ostream& out, std::ostream& err) {
    QCommandLineParser parser;
    parser.setApplicationDescription(command.Summary);
    const QCommandLineOption help = AddHelpOption(parser);
    command.Declare(parser);
    if (!parser.parse(arguments)) return ReportUsageError(err, parser.errorText().toStdString());
    if (parser.isSet(help)) {
        out << HelpText(parser, std::string("bmf-tool ") + command.Name + " " + command.Synopsis);
        return kExitOk;
    }
    return command.Run(command, parser, out, err);
}

int RunCommand(const TCommand& command, QStringList arguments, std::ostream& out, std::ostream& err) {
    try {
        return ParseAndRun(command, std::move(arguments), out, err);
    } catch (const std::bad_alloc&) {
        // A picture or a font that does not fit in memory ends the command, not the program.
        err << kToolName << ": " << command.Name << ": not enough memory\n";
        return kExitFailure;
    }
}

std::string ToolHelp(const QCommandLineParser& parser) {
    std::string text = HelpText(parser, "bmf-tool COMMAND [options] ARGUMENTS") + "\nCommands:\n";
    for (const TCommand& command : kCommands) {
        text += std::string("  ") + command.Name + " " + command.Synopsis + "\n      " + command.Summary + "\n";
    }
    text += "\nRun 'bmf-tool COMMAND --help' for a command's options.\n"
            "Exit status: 0 success, 1 a file cannot be read, is not a font or cannot be written, "
            "2 a usage error.\n";
    return text;
}

}  // namespace

int RunTool(const std::vector<std::string>& argv, std::ostream& out, std::ostream& err) {
    // QCommandLineParser works on text; each argument goes through it in a form that gives
    // back its exact bytes, so that a file name that is not valid UTF-8 still names its file.
    QStringList arguments;
    for (const std::string& argument : argv) arguments << QString::fromStdU16String(FileNameToUtf16(argument));
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Looks at BMF bitmap fonts, draws them into PNG files, edits their info text and converts them.");
    // Everything after the command belongs to the command's own parser.
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    const QCommandLineOption help = AddHelpOption(parser);
    const QCommandLineOption version({"v", "version"}, "Shows the version.");
    parser.addOption(version);
    parser.addPositionalArgument("COMMAND", "info, render, set-info, check or convert.");
    if (!parser.parse(arguments)) return ReportUsageError(err, parser.errorText().toStdString());
    if (parser.isSet(help)) {
        out << ToolHelp(parser);
        return kExitOk;
    }
    if (parser.isSet(version)) {
        out << kToolName << ' ' << BMF_VERSION << '\n';
        return kExitOk;
    }
    const QStringList positional = parser.positionalArguments();
    if (positional.isEmpty()) return ReportUsageError(err, "no command given; see 'bmf-tool --help'");
    for (const TCommand& command : kCommands) {
        if (positional[0] != QLatin1String(command.Name)) continue;
        QStringList rest = positional;
        rest[0] = arguments.value(0, QString::fromLatin1(kToolName.data(), kToolName.size()));
        return RunCommand(command, rest, out, err);
    }
    return ReportUsageError(err, "unknown command '" + positional[0].toStdString() + "'; see 'bmf-tool --help'");
}

}  // namespace bmf
