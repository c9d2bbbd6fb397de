// One entry of bmf-tool's command table, and what the commands' argument parsers share.
// Each command's file declares its options and turns the parsed command line into the
// options of its Run function (commands.h).
#pragma once

#include <QCommandLineParser>
#include <QString>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "bmf/cli/tool_output.h"

namespace bmf {

struct TCommand {
    const char* Name;
    const char* Synopsis;  // the arguments after the command's name
    const char* Summary;
    void (*Declare)(QCommandLineParser& parser);
    // Turns the parsed command line into options and runs the command; usage errors return kExitUsage.
    int (*Run)(const TCommand& command, const QCommandLineParser& parser, std::ostream& out, std::ostream& err);
};

void DeclareInfo(QCommandLineParser& parser);
int RunInfoCommand(const TCommand& command, const QCommandLineParser& parser, std::ostream& out, std::ostream& err);
void DeclareRender(QCommandLineParser& parser);
int RunRenderCommand(const TCommand& command, const QCommandLineParser& parser, std::ostream& out, std::ostream& err);
void DeclareChart(QCommandLineParser& parser);
int RunChartCommand(const TCommand& command, const QCommandLineParser& parser, std::ostream& out, std::ostream& err);
void DeclareSetInfo(QCommandLineParser& parser);
int RunSetInfoCommand(const TCommand& command, const QCommandLineParser& parser, std::ostream& out,
                      std::ostream& err);
void DeclareCheck(QCommandLineParser& parser);
int RunCheckCommand(const TCommand& command, const QCommandLineParser& parser, std::ostream& out, std::ostream& err);
// convert's options are those of the rows of the table of formats, and so is its synopsis.
const char* ConvertSynopsis();
extern const char* const kConvertSummary;
void DeclareConvert(QCommandLineParser& parser);
int RunConvertCommand(const TCommand& command, const QCommandLineParser& parser, std::ostream& out,
                      std::ostream& err);

// An argument as the exact bytes it had in argv (see RunTool).
std::string ArgumentBytes(const QString& argument);

// The positional arguments as bytes; nothing, with a usage error reported, when there are
// fewer than `names` lists ("FONT", "TEXT") or more, unless `more` allows any number
// after them.
std::optional<std::vector<std::string>> Positional(const QCommandLineParser& parser,
                                                   const std::vector<const char*>& names, bool more,
                                                   const TMessages& messages);

// --NAME's value as a whole number from `least` to `most`; nothing, with a usage error
// reported, when it is something else.
std::optional<unsigned> NumberOption(const QCommandLineParser& parser, const char* name, unsigned least,
                                     unsigned most, const TMessages& messages);

// -j N, for the commands that work on several fonts at once.
void DeclareJobsOption(QCommandLineParser& parser);
std::optional<unsigned> JobsOption(const QCommandLineParser& parser, const TMessages& messages);

// render's and chart's FONT... and -o: `picture` names what each font gives ("picture").
void DeclarePictureArguments(QCommandLineParser& parser, const char* picture);
struct TPictureArguments {
    std::vector<std::string> Fonts;
    std::string Output;
};
// Nothing, with a usage error reported, when FONT or -o is missing or "-" repeats.
std::optional<TPictureArguments> PictureArguments(const QCommandLineParser& parser, const TMessages& messages);

// Standard input can be read once: "-" given twice is a usage error.
bool StandardInputOnce(const std::vector<std::string>& fonts, const TMessages& messages);

}  // namespace bmf
