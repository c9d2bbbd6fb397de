// The command-line parser on its own: how arguments split into options, values and
// positional arguments, the problem it names, and the help's columns.
#include "bmf/cli/argument_parser.h"

#include <gtest/gtest.h>

#include "support/case_name.h"

namespace bmf::test {
namespace {

// A command's options as bmf-tool declares them, with their handles: two flags with
// one-letter names, two options with a value and a long-only flag.
struct TCommandParser {
    // The body runs after the member initialisers below, so the five options are already declared
    // when the parser is told to stop at the first positional argument.
    explicit TCommandParser(bool stopAtFirstPositional = false) {
        if (stopAtFirstPositional) Parser.StopAtFirstPositional();
    }

    // Must stay the first member: members are initialised in declaration order, and each handle
    // below comes from a call on this parser.
    TArgumentParser Parser;
    TOption Help = Parser.AddOption({{"h", "help"}, "Shows this help."});
    TOption Version = Parser.AddOption({{"v", "version"}, "Shows the version."});
    // The third string names the value in the help and makes this an option that takes one. The
    // entries without it are flags, for which "-h=1" is a problem.
    TOption Jobs = Parser.AddOption({{"j", "jobs"}, "Works on N fonts at once.", "N"});
    TOption Output = Parser.AddOption({{"o", "output"}, "The file to write.", "OUT"});
    TOption Json = Parser.AddOption({{"json"}, "Writes JSON."});
};

// One command line and what parsing it must give. An empty Jobs or Output stands both for an
// option not given and for one given an empty value, since the expected text is the same.
struct TParseCase {
    const char* Name;
    std::vector<std::string> Arguments;  // after the program's name
    std::string Jobs;                    // -j's value
    std::string Output;                  // -o's value
    // Long names without dashes, spelled as in the test's loop over help, version and json. A name
    // outside those three is never looked up.
    std::vector<std::string> Set;        // the flags given
    std::vector<std::string> Positional;
    // Last and defaulted, so that rows for the ordinary mode can leave it out.
    bool StopAtFirstPositional = false;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TParseCase. Failures then show the case's name.
void PrintTo(const TParseCase& c, std::ostream* out) { *out << c.Name; }

class ParseArguments : public testing::TestWithParam<TParseCase> {};

TEST_P(ParseArguments, SplitsOptionsValuesAndPositionalArguments) {
    TCommandParser command(GetParam().StopAtFirstPositional);
    TArgumentParser& parser = command.Parser;
    // Parse expects the program's name first, as in argv. It must not come back among the
    // positional arguments.
    std::vector<std::string> arguments{"bmf-tool"};
    arguments.insert(arguments.end(), GetParam().Arguments.begin(), GetParam().Arguments.end());
    // Stops the case here on failure, since the values of a failed parse would only add misleading
    // messages.
    ASSERT_TRUE(parser.Parse(arguments)) << parser.Problem();
    EXPECT_EQ(parser.Value(command.Jobs), GetParam().Jobs);
    EXPECT_EQ(parser.Value(command.Output), GetParam().Output);
    // Goes through all three flags, not just those listed in the case, so a flag set by mistake
    // fails too. In "-o --json", for example, --json is the value of -o and must leave the json
    // flag unset.
    for (const auto& [flag, option] :
         {std::pair{"help", command.Help}, std::pair{"version", command.Version}, std::pair{"json", command.Json}}) {
        // The elements of Set are std::string, so comparing them with the literal in flag compares
        // text, not pointers.
        const bool wanted = std::find(GetParam().Set.begin(), GetParam().Set.end(), flag) != GetParam().Set.end();
        EXPECT_EQ(parser.IsSet(option), wanted) << flag;
    }
    EXPECT_EQ(parser.Positional(), GetParam().Positional);
}

// In "-hj8", h is a flag, so reading goes on to j, which takes the rest, 8, and leaves "a"
// positional. "--output=a=b.png" splits at the first equals sign only. "-j=" already has its
// value, an empty one, so the "x" after it is not taken. The last two rows stop at the first
// positional argument: in "-v info -h" the -v is still an option, while -h is passed on untouched
// after info.
INSTANTIATE_TEST_SUITE_P(
    Cli, ParseArguments,
    testing::Values(
        TParseCase{"ValueApart", {"-j", "4", "--output", "a.png"}, "4", "a.png", {}, {}},
        TParseCase{"ValueJoined", {"-j4", "-oa.png"}, "4", "a.png", {}, {}},
        TParseCase{"ValueAfterEquals", {"-j=4", "--output=a=b.png"}, "4", "a=b.png", {}, {}},
        TParseCase{"EmptyValueAfterEquals", {"--output=", "-j=", "x"}, "", "", {}, {"x"}},
        TParseCase{"ValueThatLooksLikeAnOption", {"-o", "--json", "-j", "-"}, "-", "--json", {}, {}},
        TParseCase{"LastValueCounts", {"-j", "2", "--jobs", "3"}, "3", "", {}, {}},
        TParseCase{"FlagsTogether", {"-hv"}, "", "", {"help", "version"}, {}},
        TParseCase{"FlagsThenAValue", {"-hj8", "a"}, "8", "", {"help"}, {"a"}},
        TParseCase{
            "OptionsAfterPositionalArguments", {"a.bmf", "--json", "b.bmf"}, "", "", {"json"}, {"a.bmf", "b.bmf"}},
        TParseCase{"DoubleDashEndsOptions", {"--", "--json", "-"}, "", "", {}, {"--json", "-"}},
        TParseCase{"DashAloneIsPositional", {"-", "-o", "-"}, "", "-", {}, {"-"}},
        TParseCase{
            "BytesAsTheyAre", {"\xff\xfe.bmf", "-o", "\xef\xbb\xbf\xc3"}, "", "\xef\xbb\xbf\xc3", {}, {"\xff\xfe.bmf"}},
        TParseCase{"CommandTakesTheRest", {"info", "--json", "-x"}, "", "", {}, {"info", "--json", "-x"}, true},
        TParseCase{"OptionsBeforeTheCommand", {"-v", "info", "-h"}, "", "", {"version"}, {"info", "-h"}, true}),
    TCaseName());

// Problem is the whole message, compared exactly and without the program's name in front.
struct TProblemCase {
    const char* Name;
    std::vector<std::string> Arguments;
    std::string Problem;
};

void PrintTo(const TProblemCase& c, std::ostream* out) { *out << c.Name; }

class ParseProblem : public testing::TestWithParam<TProblemCase> {};

// The first unknown option is named before any value problem, of which the last counts.
TEST_P(ParseProblem, NamesTheOneThatCounts) {
    // Options are read after positional arguments here, which MissingValue needs: stopping at "a"
    // would make "-o" positional and leave no problem to name.
    TCommandParser command;
    TArgumentParser& parser = command.Parser;
    std::vector<std::string> arguments{"bmf-tool"};
    arguments.insert(arguments.end(), GetParam().Arguments.begin(), GetParam().Arguments.end());
    // Not an ASSERT, so the message is still compared when Parse wrongly succeeds.
    EXPECT_FALSE(parser.Parse(arguments));
    EXPECT_EQ(parser.Problem(), GetParam().Problem);
}

// In "-hxy" h is known, so x is the first unknown and y goes unmentioned. "--json=1 -x" names -x
// although the value problem comes earlier. "-ho" is quoted whole, because h is a flag and o finds
// nothing after it. "--vers" is no abbreviation of --version; it only earns the suggestion.
INSTANTIATE_TEST_SUITE_P(
    Cli, ParseProblem,
    testing::Values(
        TProblemCase{"UnknownShort", {"-x"}, "unknown option '-x'"},
        TProblemCase{"UnknownAmongShort", {"-hxy"}, "unknown option '-x'"},
        TProblemCase{"UnknownLong", {"--colour"}, "unknown option '--colour'"},
        TProblemCase{"UnknownLongMistyped", {"--jsn"}, "unknown option '--jsn' (did you mean '--json'?)"},
        TProblemCase{"UnknownLongBegun", {"--vers"}, "unknown option '--vers' (did you mean '--version'?)"},
        // A long option of one character reads as a short one; a character counts as one
        // whatever its length, so does each byte of an invalid sequence, and both are shown
        // as given.
        TProblemCase{"UnknownLongOfOneLetter", {"--x"}, "unknown option '-x'"},
        TProblemCase{"UnknownShortCharacter", {"-\xc3\xa9"}, "unknown option '-\xc3\xa9'"},
        TProblemCase{"UnknownShortByte", {"-\xff"}, "unknown option '-\xff'"},
        TProblemCase{"UnknownShortOutsideTheBasicPlane", {"-\xf0\x9f\x98\x80"}, "unknown option '-\xf0\x9f\x98\x80'"},
        TProblemCase{"UnknownLongBytesEscaped", {"--\xff\xfe"}, "unknown option '--\\xff\\xfe'"},
        TProblemCase{"UnknownLongWithValue", {"--size=3"}, "unknown option '--size'"},
        TProblemCase{"UnknownBeforeValueProblem", {"--json=1", "-x"}, "unknown option '-x'"},
        TProblemCase{"MissingValue", {"a", "-o"}, "missing value after '-o'"},
        TProblemCase{"MissingValueOfLong", {"--jobs"}, "missing value after '--jobs'"},
        TProblemCase{"MissingValueAfterFlags", {"-ho"}, "missing value after '-ho'"},
        TProblemCase{"FlagWithValue", {"--json=yes"}, "'--json' takes no value"},
        TProblemCase{"ShortFlagWithValue", {"-h=1"}, "'-h' takes no value"},
        TProblemCase{"LastValueProblem", {"--json=1", "--help=2"}, "'--help' takes no value"}),
    TCaseName());

// The help's columns: names padded to the widest (at most 50), descriptions broken at
// spaces before column 79 and at each newline, a word longer than a line broken inside,
// a name wider than its column continued below.
TEST(ArgumentParserHelp, WrapsDescriptionsBesideTheNames) {
    TArgumentParser parser;
    // The description keeps its own line breaks and double spaces; only the options' texts are
    // wrapped.
    parser.SetDescription("Does a thing.\n\nWith an example:\n  two  spaces");
    parser.AddOption({{"o", "output"},
                      "The file to write; - writes standard output. A folder for several fonts, each NAME.png there.",
                      "OUT.png"});
    parser.AddOption(
        {{"flag"},
         "Breaks here:\nand goes on after the forced break with text long enough to wrap once more at the end."});
    // The last piece of the broken word shares its line with the words that follow: "anyspace then
    // more."
    parser.AddOption(
        {{"word"},
         "Averyveryveryveryveryveryveryveryveryveryveryveryveryveryveryverylongwordwithoutanyspace then more."});
    // The name fills its 50 characters at "fifty-", so "columns <VALUE>" goes on the next line,
    // indented by two, while "Short." stays on the first.
    parser.AddOption({{"a-really-long-option-name-that-passes-the-fifty-columns"}, "Short.", "VALUE"});
    // Without a description the line ends right after the name, with no padding.
    parser.AddOption({{"empty"}, ""});
    parser.AddPositional("FONT", "The font files.");
    // Where descriptions start: 2 spaces of indent, 50 characters of name and 1 space make 53.
    const std::string column(53, ' ');
    EXPECT_EQ(parser.Help(),
              "Does a thing.\n\nWith an example:\n  two  spaces\n\n"
              "Options:\n"
              "  -o, --output <OUT.png>                             The file to write; -\n" +
                  column + "writes standard output. A\n" + column + "folder for several fonts,\n" + column +
                  "each NAME.png there.\n"
                  "  --flag                                             Breaks here:\n" +
                  column + "and goes on after the\n" + column + "forced break with text long\n" + column +
                  "enough to wrap once more at\n" + column +
                  "the end.\n"
                  "  --word                                             Averyveryveryveryveryveryv\n" +
                  column + "eryveryveryveryveryveryvery\n" + column + "veryveryverylongwordwithout\n" + column +
                  "anyspace then more.\n"
                  "  --a-really-long-option-name-that-passes-the-fifty- Short.\n"
                  "  columns <VALUE>\n"
                  "  --empty\n"
                  "\n"
                  "Arguments:\n"
                  "  FONT                                               The font files.\n");
}

// A number option's help says the range and default it was declared with.
TEST(ArgumentParserHelp, SaysANumberOptionsRangeAndDefault) {
    TArgumentParser parser;
    // The numbers are the minimum, maximum and default, in that order; {range} in the text becomes
    // "1 to 255 (default 2)".
    const TNumberOption scale = parser.AddNumberOption({{"scale"}, "Pixels per pixel, {range}.", "N", 1, 255, 2});
    // The last string is shown in place of the default's number, so the 8 does not appear in the
    // help.
    parser.AddNumberOption({{"j", "jobs"}, "At once, {range}; in order.", "N", 1, 64, 8, "the number of cores"});
    // With no description set, the help opens with the empty line. The widest name, "-j, --jobs
    // <N>", has 14 characters, so descriptions start after 2 + 14 + 2 = 18.
    EXPECT_EQ(parser.Help(),
              "\nOptions:\n"
              "  --scale <N>     Pixels per pixel, 1 to 255 (default 2).\n"
              "  -j, --jobs <N>  At once, 1 to 64 (default: the number of cores); in order.\n");
    EXPECT_EQ(scale.Default, 2u);
    EXPECT_EQ(parser.ShownName(scale.Option), "--scale");
}

}  // namespace
}  // namespace bmf::test
