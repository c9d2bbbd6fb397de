#include "bmf/cli/argument_parser.h"

#include <algorithm>

#include "bmf/cli/nearest_name.h"
#include "bmf/file_name.h"
#include "bmf/utf8.h"

namespace bmf {
namespace {

// U+FFFD, what a one-letter option that is half of a character outside the Basic
// Multilingual Plane is named in messages (see ParseShortOptions).
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// How many UTF-16 units the name's characters take, each byte of an invalid sequence one:
// a name of one unit is shown as a one-letter option in messages.
std::size_t Utf16Units(std::string_view name) {
    std::size_t units = 0;
    for (std::size_t pos = 0; pos < name.size();) {
        char32_t ch = 0;
        const std::size_t length = utf8::Next(name, pos, ch);
        units += length != 0 && ch >= 0x10000 ? 2 : 1;
        pos += length != 0 ? length : 1;
    }
    return units;
}

bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// One entry of the help: the name column `width` wide after two spaces, then the
// description, broken at spaces (or mid-word when a word is longer than a line) so that
// no line passes column 79, and at every newline; a name wider than its column continues
// on lines of its own below. Descriptions are ASCII.
std::string HelpEntry(const std::string& names, std::size_t width, const std::string& description) {
    std::string text;
    std::size_t nameAt = 0;
    const auto nameLine = [&] {
        std::string part = names.substr(std::min(nameAt, names.size()), width);
        nameAt += part.size();
        return part;
    };
    const auto line = [&](std::size_t from, std::size_t count) {
        std::string part = nameLine();
        part.resize(std::max(part.size(), width), ' ');
        text += "  " + part + " " + description.substr(from, count) + "\n";
    };
    const long max = 79 - static_cast<long>(2 + width + 1);
    std::size_t lineStart = 0;
    long lastSpace = -1;
    long column = 0;
    for (std::size_t i = 0; i < description.size(); ++i) {
        ++column;
        const char c = description[i];
        if (IsSpace(c)) lastSpace = static_cast<long>(i);
        std::size_t breakAt = 0;
        std::size_t nextLine = 0;
        bool breaks = true;
        if (column > max && lastSpace != -1) {
            breakAt = static_cast<std::size_t>(lastSpace);
            nextLine = breakAt + 1;
        } else if ((column > max - 1 && lastSpace == -1) || i + 1 == description.size()) {
            breakAt = i + 1;
            nextLine = breakAt;
        } else if (c == '\n') {
            breakAt = i;
            nextLine = i + 1;
        } else {
            breaks = false;
        }
        if (!breaks) continue;
        line(lineStart, breakAt - lineStart);
        column = 0;
        lastSpace = -1;
        lineStart = nextLine;
        if (lineStart < description.size() && IsSpace(description[lineStart])) ++lineStart;
        // The loop's step then moves past lineStart's character, which so counts for the
        // next line without being measured: the old parser's help did the same.
        i = lineStart;
    }
    while (nameAt < names.size()) text += "  " + nameLine() + "\n";
    return text;
}

// "-o, --output <OUT.png>": how the help names an option.
std::string OptionTag(const TOptionSpec& option) {
    std::string tag;
    for (const std::string& name : option.Names) {
        tag += (tag.empty() ? "" : ", ") + std::string(name.size() == 1 ? "-" : "--") + name;
    }
    if (!option.ValueName.empty()) tag += " <" + option.ValueName + ">";
    return tag;
}

}  // namespace

void TArgumentParser::AddOption(TOptionSpec option) { Options_.push_back(std::move(option)); }

void TArgumentParser::AddPositional(std::string name, std::string description) {
    PositionalSpecs_.emplace_back(std::move(name), std::move(description));
}

long TArgumentParser::Find(std::string_view name) const {
    for (std::size_t i = 0; i < Options_.size(); ++i) {
        const auto& names = Options_[i].Names;
        if (std::find(names.begin(), names.end(), name) != names.end()) return static_cast<long>(i);
    }
    return -1;
}

bool TArgumentParser::Register(const std::string& name) {
    const long option = Find(name);
    if (option < 0) {
        Unknown_.push_back(name);
        return false;
    }
    Given_[static_cast<std::size_t>(option)] = true;
    return true;
}

bool TArgumentParser::TakeValue(const std::string& name, const std::string& argument,
                                const std::vector<std::string>& arguments, std::size_t& index) {
    const long option = Find(name);
    if (option < 0) return true;
    const std::size_t assign = argument.find('=');
    if (Options_[static_cast<std::size_t>(option)].ValueName.empty()) {
        if (assign == std::string::npos) return true;
        ValueProblem_ = TValueProblem::Unexpected;
        ValueProblemArgument_ = argument.substr(0, assign);
        return false;
    }
    std::vector<std::string>& values = Values_[static_cast<std::size_t>(option)];
    if (assign != std::string::npos) {
        values.push_back(argument.substr(assign + 1));
        return true;
    }
    if (++index == arguments.size()) {
        ValueProblem_ = TValueProblem::Missing;
        ValueProblemArgument_ = argument;
        return false;
    }
    values.push_back(arguments[index]);
    return true;
}

// "-abc": one-letter options, each a character (or a byte of an invalid sequence); the
// first that takes a value ends them.
void TArgumentParser::ParseShortOptions(const std::string& argument, const std::vector<std::string>& arguments,
                                        std::size_t& index) {
    std::string name;
    for (std::size_t pos = 1; pos < argument.size();) {
        char32_t ch = 0;
        const std::size_t length = std::max<std::size_t>(utf8::Next(argument, pos, ch), 1);
        name = argument.substr(pos, length);
        pos += length;
        if (length == 4) {
            // The parser that bmf-tool had before took such a character as two halves (two
            // UTF-16 units), unknown each; its messages named the first as U+FFFD.
            Unknown_.emplace_back(kReplacement);
            Unknown_.emplace_back(kReplacement);
            continue;
        }
        if (!Register(name)) continue;
        const TOptionSpec& option = Options_[static_cast<std::size_t>(Find(name))];
        if (!option.ValueName.empty()) {
            if (pos < argument.size()) {
                if (argument[pos] == '=') ++pos;
                Values_[static_cast<std::size_t>(Find(name))].push_back(argument.substr(pos));
                return;
            }
            break;
        }
        if (pos < argument.size() && argument[pos] == '=') break;
    }
    TakeValue(name, argument, arguments, index);
}

bool TArgumentParser::Parse(const std::vector<std::string>& arguments) {
    Values_.assign(Options_.size(), {});
    Given_.assign(Options_.size(), false);
    Positional_.clear();
    Unknown_.clear();
    ValueProblem_ = TValueProblem::None;
    bool allPositional = false;
    for (std::size_t index = 1; index < arguments.size(); ++index) {
        const std::string& argument = arguments[index];
        if (allPositional) {
            Positional_.push_back(argument);
        } else if (argument.rfind("--", 0) == 0) {
            if (argument.size() == 2) {
                allPositional = true;
                continue;
            }
            const std::string name = argument.substr(2, argument.find('=', 2) - 2);
            if (Register(name)) TakeValue(name, argument, arguments, index);
        } else if (argument.size() > 1 && argument[0] == '-') {
            ParseShortOptions(argument, arguments, index);
        } else {
            Positional_.push_back(argument);
            if (StopAtFirstPositional_) allPositional = true;
        }
    }
    return Unknown_.empty() && ValueProblem_ == TValueProblem::None;
}

bool TArgumentParser::IsSet(std::string_view name) const {
    const long option = Find(name);
    return option >= 0 && static_cast<std::size_t>(option) < Given_.size() && Given_[static_cast<std::size_t>(option)];
}

std::string TArgumentParser::Value(std::string_view name) const {
    const long option = Find(name);
    if (option < 0 || static_cast<std::size_t>(option) >= Values_.size()) return {};
    const std::vector<std::string>& values = Values_[static_cast<std::size_t>(option)];
    return values.empty() ? std::string() : values.back();
}

std::string TArgumentParser::Problem() const {
    if (!Unknown_.empty()) {
        const std::string& typed = Unknown_.front();
        if (Utf16Units(typed) == 1) return "unknown option '-" + typed + "'";
        std::vector<std::string> longNames;
        for (const TOptionSpec& option : Options_) {
            for (const std::string& name : option.Names) {
                if (name.size() > 1) longNames.push_back(name);
            }
        }
        const std::optional<std::string> nearest = NearestName(typed, longNames);
        return "unknown option '--" + PrintableFileName(typed) + "'" +
               (nearest ? " (did you mean '--" + *nearest + "'?)" : std::string());
    }
    if (ValueProblem_ == TValueProblem::Missing) return "missing value after '" + ValueProblemArgument_ + "'";
    if (ValueProblem_ == TValueProblem::Unexpected) return "'" + ValueProblemArgument_ + "' takes no value";
    return {};
}

std::string TArgumentParser::Help() const {
    std::string text = Description_.empty() ? "\n" : Description_ + "\n\n";
    std::size_t width = 0;
    for (const TOptionSpec& option : Options_) width = std::max(width, OptionTag(option).size());
    width = std::min<std::size_t>(50, width + 1);
    if (!Options_.empty()) text += "Options:\n";
    for (const TOptionSpec& option : Options_) text += HelpEntry(OptionTag(option), width, option.Description);
    if (!PositionalSpecs_.empty()) {
        if (!Options_.empty()) text += "\n";
        text += "Arguments:\n";
        for (const auto& [name, description] : PositionalSpecs_) text += HelpEntry(name, width, description);
    }
    return text;
}

}  // namespace bmf
