// One entry of bmf-tool's command table, and what the commands' argument parsers share.
// Each command's file declares its options, keeping their handles, and turns the parsed
// command line into the options of its Run function (commands.h).
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "bmf/cli/argument_parser.h"
#include "bmf/cli/tool_output.h"

namespace bmf {

struct TCommand {
    const char* Name;
    const char* Synopsis;  // the arguments after the command's name
    const char* Summary;
    // Declares the command's options on a TCommandLine, parses `arguments` (the command's
    // name first) and runs the command; usage errors return kExitUsage.
    int (*Run)(const TCommand& command, const std::vector<std::string>& arguments, std::ostream& out,
               std::ostream& err);
};

// A command's parser: the command's summary as its description, -h and -v declared first.
// The command declares its own options on Parser, then calls Parse.
class TCommandLine {
public:
    explicit TCommandLine(const TCommand& command);
    // The exit status when the command line ends the command (a usage problem reported, the
    // help or the version printed); nothing when the command goes on.
    std::optional<int> Parse(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

    TArgumentParser Parser;

private:
    const TCommand& Command_;
    TOption Help_;
    TOption Version_;
};

int RunInfoCommand(const TCommand& command, const std::vector<std::string>& arguments, std::ostream& out,
                   std::ostream& err);
int RunRenderCommand(const TCommand& command, const std::vector<std::string>& arguments, std::ostream& out,
                     std::ostream& err);
int RunChartCommand(const TCommand& command, const std::vector<std::string>& arguments, std::ostream& out,
                    std::ostream& err);
int RunSetInfoCommand(const TCommand& command, const std::vector<std::string>& arguments, std::ostream& out,
                      std::ostream& err);
int RunCheckCommand(const TCommand& command, const std::vector<std::string>& arguments, std::ostream& out,
                    std::ostream& err);
// convert's options are those of the rows of the table of formats, and so is its synopsis.
const char* ConvertSynopsis();
extern const char* const kConvertSummary;
int RunConvertCommand(const TCommand& command, const std::vector<std::string>& arguments, std::ostream& out,
                      std::ostream& err);

// The positional arguments as bytes; nothing, with a usage error reported, when there are
// fewer than `names` lists ("FONT", "TEXT") or more, unless `more` allows any number
// after them.
std::optional<std::vector<std::string>> Positional(const TArgumentParser& parser, const std::vector<const char*>& names,
                                                   bool more, const TMessages& messages);

// The number option's value, its default when it is not given; nothing, with a usage
// error reported, when it is not a whole number in its range.
std::optional<unsigned> NumberOption(const TArgumentParser& parser, const TNumberOption& option,
                                     const TMessages& messages);

// -j N, for the commands that work on several fonts at once: by default one font a core.
TNumberOption DeclareJobsOption(TArgumentParser& parser);

// render's and chart's FONT... and -o: `picture` names what each font gives ("picture").
// The handle is -o's.
TOption DeclarePictureArguments(TArgumentParser& parser, const char* picture);
struct TPictureArguments {
    std::vector<std::string> Fonts;
    std::string Output;
};
// Nothing, with a usage error reported, when FONT or -o is missing or "-" repeats.
std::optional<TPictureArguments> PictureArguments(const TArgumentParser& parser, TOption output,
                                                  const TMessages& messages);

// Standard input can be read once: "-" given twice is a usage error.
bool StandardInputOnce(const std::vector<std::string>& fonts, const TMessages& messages);

}  // namespace bmf
