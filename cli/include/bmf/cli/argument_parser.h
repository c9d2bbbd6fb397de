// bmf-tool's command-line parser. Arguments are bytes, as argv holds them, so a file name
// that is not valid UTF-8 names its file; only option names and '=' are looked at.
//
// The rules:
// - "--NAME" is a long option and "--NAME=VALUE" gives it a value; "--" alone makes every
//   argument after it positional; "-" alone is positional (standard input or output).
// - "-abc" is the one-letter options a, b and c; the first that takes a value takes the
//   rest of the argument ("-j4", "-j=4", "-oOUT"), or the next argument when nothing is
//   left ("-j 4", even "-o -x").
// - An option that takes a value given last without one, an unknown option and a value
//   given to an option that takes none are problems; parsing goes on past them, so that
//   Problem() can name the first unknown option, else the last value problem.
// - Options may follow positional arguments, unless StopAtFirstPositional() says that
//   everything from the first positional argument on belongs to a command's own parser.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace bmf {

struct TOptionSpec {
    std::vector<std::string> Names;  // "o", "output": -o and --output
    std::string Description;
    std::string ValueName = {};  // "OUT.png"; empty for an option without a value
};

// What a command reads an option through, given by the parser that declared it.
class TOption {
private:
    friend class TArgumentParser;
    explicit TOption(std::size_t index) : Index_(index) {}
    std::size_t Index_;
};

// A whole-number option: the help says its range and default, from these, where its
// description has "{range}" ("1 to 255 (default 2)").
struct TNumberSpec {
    std::vector<std::string> Names;
    std::string Description;
    std::string ValueName;
    unsigned Least = 0;
    unsigned Most = 0;
    unsigned Default = 0;
    // What the help says in place of Default when that is worked out at run time.
    std::string DefaultText = {};
};

struct TNumberOption {
    TOption Option;
    unsigned Least = 0;
    unsigned Most = 0;
    unsigned Default = 0;  // when the option is not given
};

class TArgumentParser {
public:
    void SetDescription(std::string description) { Description_ = std::move(description); }
    void StopAtFirstPositional() { StopAtFirstPositional_ = true; }
    TOption AddOption(TOptionSpec option);
    TNumberOption AddNumberOption(TNumberSpec option);
    // A positional argument, for the help only: Parse takes any number.
    void AddPositional(std::string name, std::string description);

    // Parses `arguments`, the program's name first (which is skipped). False when there is
    // a problem (Problem()).
    bool Parse(const std::vector<std::string>& arguments);

    // Whether the option was given.
    bool IsSet(TOption option) const;
    // The option's value given last; empty when it was not given.
    std::string Value(TOption option) const;
    // How messages name the option: "--output", its first long name, or "-o".
    std::string ShownName(TOption option) const;
    const std::vector<std::string>& Positional() const { return Positional_; }

    // What was wrong, in lower case without a full stop: "unknown option '--jsn'",
    // "missing value after '-o'", "'--json' takes no value". Unknown long options get a
    // suggestion: " (did you mean '--json'?)".
    std::string Problem() const;

    // The help after its usage line, which the caller writes: the description, then
    // "Options:" and "Arguments:", each name with its description wrapped beside it.
    std::string Help() const;

private:
    enum class TValueProblem { None, Missing, Unexpected };

    // The index of the option with the name, or -1.
    long Find(std::string_view name) const;
    // Records the option named `name` as given; false (and the name as unknown) when there
    // is none.
    bool Register(const std::string& name);
    // The value for the option just registered under `name`, from `argument` after its '='
    // or from the next argument; false on a value problem.
    bool TakeValue(const std::string& name, const std::string& argument, const std::vector<std::string>& arguments,
                   std::size_t& index);
    void ParseShortOptions(const std::string& argument, const std::vector<std::string>& arguments, std::size_t& index);

    std::string Description_;
    bool StopAtFirstPositional_ = false;
    std::vector<TOptionSpec> Options_;
    std::vector<std::pair<std::string, std::string>> PositionalSpecs_;  // name, description

    // What Parse found, by option: whether it was given and the values it was given, in
    // order; then the positional arguments and the unknown option names.
    std::vector<std::vector<std::string>> Values_;
    std::vector<bool> Given_;
    std::vector<std::string> Positional_;
    std::vector<std::string> Unknown_;
    TValueProblem ValueProblem_ = TValueProblem::None;
    std::string ValueProblemArgument_;
};

}  // namespace bmf
