// One entry of bmf-tool's command table, and what the commands' argument parsers share.
// Each command's file declares its options and turns the parsed command line into the
// options of its Run function (commands.h).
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
    void (*Declare)(TArgumentParser& parser);
    // Turns the parsed command line into options and runs the command; usage errors return kExitUsage.
    int (*Run)(const TCommand& command, const TArgumentParser& parser, std::ostream& out, std::ostream& err);
};

void DeclareInfo(TArgumentParser& parser);
int RunInfoCommand(const TCommand& command, const TArgumentParser& parser, std::ostream& out, std::ostream& err);
void DeclareRender(TArgumentParser& parser);
int RunRenderCommand(const TCommand& command, const TArgumentParser& parser, std::ostream& out, std::ostream& err);
void DeclareChart(TArgumentParser& parser);
int RunChartCommand(const TCommand& command, const TArgumentParser& parser, std::ostream& out, std::ostream& err);
void DeclareSetInfo(TArgumentParser& parser);
int RunSetInfoCommand(const TCommand& command, const TArgumentParser& parser, std::ostream& out, std::ostream& err);
void DeclareCheck(TArgumentParser& parser);
int RunCheckCommand(const TCommand& command, const TArgumentParser& parser, std::ostream& out, std::ostream& err);
// convert's options are those of the rows of the table of formats, and so is its synopsis.
const char* ConvertSynopsis();
extern const char* const kConvertSummary;
void DeclareConvert(TArgumentParser& parser);
int RunConvertCommand(const TCommand& command, const TArgumentParser& parser, std::ostream& out, std::ostream& err);

// The positional arguments as bytes; nothing, with a usage error reported, when there are
// fewer than `names` lists ("FONT", "TEXT") or more, unless `more` allows any number
// after them.
std::optional<std::vector<std::string>> Positional(const TArgumentParser& parser, const std::vector<const char*>& names,
                                                   bool more, const TMessages& messages);

// --NAME's value as a whole number from `least` to `most`; nothing, with a usage error
// reported, when it is something else.
std::optional<unsigned> NumberOption(const TArgumentParser& parser, const char* name, unsigned least, unsigned most,
                                     const TMessages& messages);

// -j N, for the commands that work on several fonts at once.
void DeclareJobsOption(TArgumentParser& parser);
std::optional<unsigned> JobsOption(const TArgumentParser& parser, const TMessages& messages);

// render's and chart's FONT... and -o: `picture` names what each font gives ("picture").
void DeclarePictureArguments(TArgumentParser& parser, const char* picture);
struct TPictureArguments {
    std::vector<std::string> Fonts;
    std::string Output;
};
// Nothing, with a usage error reported, when FONT or -o is missing or "-" repeats.
std::optional<TPictureArguments> PictureArguments(const TArgumentParser& parser, const TMessages& messages);

// Standard input can be read once: "-" given twice is a usage error.
bool StandardInputOnce(const std::vector<std::string>& fonts, const TMessages& messages);

}  // namespace bmf
