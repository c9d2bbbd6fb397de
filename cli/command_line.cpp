/*
 * Runs the tool from its argument list: picks a command from one table and hands it the rest of
 * the line. RunTool parses only what stands before the command's name, then RunCommand calls the
 * table's function, which parses its own arguments through a TCommandLine. The same table feeds
 * the help text, the list of names and the suggestion for a mistyped command, so a new row shows
 * up in all of them. Each step returns the exit status of the process, and help or version ends
 * the run with success.
 */
#include "bmf/cli/command_line.h"

#include <new>

#include "bmf/cli/command.h"
#include "bmf/cli/commands.h"
#include "bmf/cli/nearest_name.h"
#include "bmf/cli/tool_output.h"
#include "bmf/file_name.h"

namespace bmf {
namespace {

// The order of the rows is the order shown in the help. The convert row calls ConvertSynopsis()
// during static initialisation and keeps the pointer, which stays valid because that function
// holds its text in a static string.
const TCommand kCommands[] = {
    {"info", "FONT... [--json] [--glyphs] [-j N]",
     "Shows what font files hold: header, palette, info text, glyphs and oddities.", RunInfoCommand},
    {"render", "FONT... -o OUT.png [--text TEXT] [--scale N] [--margin N] [--size WxH] [--window] [-j N]",
     "Draws a line of text with each font, as the window does, into a PNG file.", RunRenderCommand},
    {"chart", "FONT... -o OUT.png [--scale N] [--columns C] [--all] [-j N]",
     "Draws every glyph of each font in a grid, with its code beneath, into a PNG file.", RunChartCommand},
    {"set-info", "FONT TEXT [-o OUT] [--force]", "Writes the font back with TEXT as its info text.", RunSetInfoCommand},
    {"check", "FONT... [-j N]", "Checks font files: one line each, 'ok' or the problems found.", RunCheckCommand},
    {"convert", ConvertSynopsis(), kConvertSummary, RunConvertCommand},
};

// -h and -v: every parser has them, the tool's and each command's.
TOption AddHelp(TArgumentParser& parser) { return parser.AddOption({{"h", "help"}, "Shows this help."}); }
TOption AddVersion(TArgumentParser& parser) { return parser.AddOption({{"v", "version"}, "Shows the version."}); }

std::string HelpText(const TArgumentParser& parser, const std::string& usage) {
    return "Usage: " + usage + "\n" + parser.Help();
}

void PrintVersion(std::ostream& out) { out << kToolName << ' ' << BMF_VERSION << '\n'; }

// Only a failed allocation is turned into an exit status here; any other exception passes through
// to the caller. What the command wrote to `out` before the failure stays written.
int RunCommand(const TCommand& command, const std::vector<std::string>& arguments, std::ostream& out,
               std::ostream& err) {
    try {
        return command.Run(command, arguments, out, err);
    } catch (const std::bad_alloc&) {
        // A picture or a font that does not fit in memory ends the command, not the program.
        return TMessages(err, command.Name).Error("not enough memory");
    }
}

std::string CommandNames() {
    std::string names;
    // The separator is wrapped in a std::string because two character pointers cannot be added.
    // The result reads "info, render, chart" and so on.
    for (const TCommand& command : kCommands) names += std::string(names.empty() ? "" : ", ") + command.Name;
    return names;
}

std::string ToolHelp(const TArgumentParser& parser) {
    std::string text = HelpText(parser, "bmf-tool COMMAND [options] ARGUMENTS") + "\nCommands:\n";
    for (const TCommand& command : kCommands) {
        text += std::string("  ") + command.Name + " " + command.Synopsis + "\n      " + command.Summary + "\n";
    }
    text +=
        "\nRun 'bmf-tool COMMAND --help' for a command's options.\n"
        "A FONT of - reads standard input; -o - writes standard output. Commands that take\n"
        "several fonts work on them on all cores (-j N), their output in the order given.\n"
        "Exit status: 0 success, 1 a file cannot be read, is not a font or cannot be written, "
        "2 a usage error.\n";
    return text;
}

}  // namespace

// Both handles are made from Parser, so the class must declare Parser before them: members are
// initialised in the order of declaration, not in the order of this list.
TCommandLine::TCommandLine(const TCommand& command)
    : Command_(command), Help_(AddHelp(Parser)), Version_(AddVersion(Parser)) {
    Parser.SetDescription(command.Summary);
}

// Gives an exit status when the command is finished already, and nothing when it should go on. A
// command declares its options and positionals before this call, so that they are parsed and
// appear in the help. Missing positionals are the caller's to check afterwards, which lets --help
// work without any.
std::optional<int> TCommandLine::Parse(const std::vector<std::string>& arguments, std::ostream& out,
                                       std::ostream& err) {
    // A rejected argument is reported even if --help was given as well, since the help is looked
    // at only after a successful parse.
    if (!Parser.Parse(arguments)) return TMessages(err, Command_.Name).UsageError(Parser.Problem());
    if (Parser.IsSet(Help_)) {
        out << HelpText(Parser, std::string("bmf-tool ") + Command_.Name + " " + Command_.Synopsis);
        return kExitOk;
    }
    if (Parser.IsSet(Version_)) {
        PrintVersion(out);
        return kExitOk;
    }
    return std::nullopt;
}

int RunTool(const std::vector<std::string>& argv, std::ostream& out, std::ostream& err) {
    const TMessages messages(err, {});
    TArgumentParser parser;
    parser.SetDescription(
        "Looks at BMF bitmap fonts, draws them into PNG files, edits their info text and converts them.");
    // Everything after the command belongs to the command's own parser.
    parser.StopAtFirstPositional();
    // These two see only what precedes the command: "bmf-tool -h check" shows the tool's help,
    // "bmf-tool check -h" that of check.
    const TOption help = AddHelp(parser);
    const TOption version = AddVersion(parser);
    parser.AddPositional("COMMAND", CommandNames() + ".");
    if (!parser.Parse(argv)) return messages.UsageError(parser.Problem());
    if (parser.IsSet(help)) {
        out << ToolHelp(parser);
        return kExitOk;
    }
    if (parser.IsSet(version)) {
        PrintVersion(out);
        return kExitOk;
    }
    // The first element is the command's name and the rest are its arguments, options included.
    // The list is passed on whole.
    const std::vector<std::string>& positional = parser.Positional();
    if (positional.empty()) return messages.UsageError("no command given");
    for (const TCommand& command : kCommands) {
        if (positional[0] != command.Name) continue;
        // The command's parser skips its first argument as the program's name.
        return RunCommand(command, positional, out, err);
    }
    // Reached only when no row matched exactly. If NearestName picks "check" for "chek", the
    // message ends in "(did you mean 'check'?)"; without a near name that part is left out.
    std::vector<std::string> names;
    for (const TCommand& command : kCommands) names.emplace_back(command.Name);
    const std::optional<std::string> nearest = NearestName(positional[0], names);
    return messages.UsageError("unknown command '" + PrintableFileName(positional[0]) + "'" +
                               (nearest ? " (did you mean '" + *nearest + "'?)" : std::string()));
}

}  // namespace bmf
