/*
 * Turns a command line into presence flags, option values and positionals, and words the help text
 * and the message for a mistake. Options are declared first, each handle being an index into
 * Options_; Parse then sizes Values_ and Given_ to match, so IsSet and Value look up by that same
 * index. Long options are split in Parse and one-letter ones in ParseShortOptions; both call
 * Register before a value is looked for, and TakeValue may step the shared argument index past a
 * value it consumes. A mistake does not stop the scan: it is stored, Parse returns false, and
 * Problem describes it.
 */
#include "bmf/cli/argument_parser.h"

#include <algorithm>

#include "bmf/cli/nearest_name.h"
#include "bmf/file_name.h"
#include "bmf/utf8.h"

namespace bmf {
namespace {

// How many characters the name has, each byte of an invalid sequence one: a name of one
// is shown as a one-letter option in messages.
std::size_t Characters(std::string_view name) {
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < name.size(); ++count) {
        char32_t ch = 0;
        // At least one byte is consumed, so the loop ends even if Next reports no length for an
        // invalid sequence.
        pos += std::max<std::size_t>(utf8::Next(name, pos, ch), 1);
    }
    return count;
}

// The range from tab to carriage return also covers newline, vertical tab and form feed, whatever
// the locale.
bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The description's lines, the first at most `room` characters and the others one more:
// broken at every newline and otherwise at the last space that fits, inside a word only
// when it is longer than a line; a line does not start with the space after a break.
std::vector<std::string_view> WrappedLines(std::string_view text, std::size_t room) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        // Without a newline, end is npos and this wraps to 0; that is harmless, because npos
        // exceeds any room and both branches below set next again.
        std::size_t next = end + 1;
        if (end > room && text.size() <= room) {
            end = next = text.size();
        } else if (end > room) {
            // The search includes index room itself, since a space there still leaves a line of
            // exactly room characters: with room 5, "abcde fgh" breaks into "abcde" and "fgh".
            const std::size_t space = text.find_last_of(" \t\v\f\r", room);
            end = space != std::string_view::npos ? space : room;
            next = space != std::string_view::npos ? space + 1 : room;
        }
        lines.push_back(text.substr(0, end));
        // Only the first line widens the room, by one, which gives the later lines their extra
        // column.
        room += lines.size() == 1 ? 1 : 0;
        text.remove_prefix(std::min(next, text.size()));
        if (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    }
    return lines;
}

// One entry of the help: the name column `width` wide after two spaces, then the
// description wrapped so that its first line ends by column 79 and the others by column
// 80, the layout bmf-tool's help has always had; a name wider than its column continues on
// lines of its own below. Descriptions are ASCII.
std::string HelpEntry(const std::string& names, std::size_t width, const std::string& description) {
    std::string text;
    std::size_t nameAt = 0;
    const auto nameLine = [&] {
        // Each call hands out the next width bytes of the names and an empty string once they are
        // used up, so description lines past the end of the names get a blank column.
        std::string part = names.substr(std::min(nameAt, names.size()), width);
        nameAt += part.size();
        return part;
    };
    // Help caps width at 50, so room is at least 26 and each wrapped line makes progress. With
    // width 23 the room is 53, and the first line ends at column 2 + 23 + 1 + 53 = 79.
    for (const std::string_view line : WrappedLines(description, 79 - (2 + width + 1))) {
        std::string part = nameLine();
        part.resize(std::max(part.size(), width), ' ');
        text += "  " + part + " " + std::string(line) + "\n";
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

TOption TArgumentParser::AddOption(TOptionSpec option) {
    // The handle is the position in Options_, so options are only ever appended. Parse sizes its
    // tables from this list, so every option has to be added before it runs.
    Options_.push_back(std::move(option));
    return TOption(Options_.size() - 1);
}

TNumberOption TArgumentParser::AddNumberOption(TNumberSpec option) {
    // Least 1, Most 255 and Default 8 give "1 to 255 (default 8)"; a DefaultText replaces the
    // number after a colon. The limits are only described here and carried in the returned handle,
    // not checked.
    const std::string range = std::to_string(option.Least) + " to " + std::to_string(option.Most) +
                              (option.DefaultText.empty() ? " (default " + std::to_string(option.Default) + ")"
                                                          : " (default: " + option.DefaultText + ")");
    std::string description = std::move(option.Description);
    if (const std::size_t at = description.find("{range}"); at != std::string::npos) description.replace(at, 7, range);
    const TOption handle = AddOption({std::move(option.Names), std::move(description), std::move(option.ValueName)});
    return {handle, option.Least, option.Most, option.Default};
}

void TArgumentParser::AddPositional(std::string name, std::string description) {
    // Used by Help alone: Parse collects positionals without comparing their number to these
    // entries.
    PositionalSpecs_.emplace_back(std::move(name), std::move(description));
}

long TArgumentParser::Find(std::string_view name) const {
    for (std::size_t i = 0; i < Options_.size(); ++i) {
        const auto& names = Options_[i].Names;
        // Names are stored without dashes, and if two options share one, the option declared first
        // wins.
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
    // Presence is recorded before any value is read, so IsSet can be true while Value is empty.
    Given_[static_cast<std::size_t>(option)] = true;
    return true;
}

bool TArgumentParser::TakeValue(const std::string& name, const std::string& argument,
                                const std::vector<std::string>& arguments, std::size_t& index) {
    const long option = Find(name);
    // Reached when the last letter of a one-letter group is unknown; Register has already noted
    // it, and there is no value to take.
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
        // "--output=" stores an empty value, which does not count as missing.
        values.push_back(argument.substr(assign + 1));
        return true;
    }
    // Moving the caller's index keeps Parse from reading the value again as an argument. The next
    // argument is taken as it stands, even if it begins with a dash.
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
        if (!Register(name)) continue;
        const TOptionSpec& option = Options_[static_cast<std::size_t>(Find(name))];
        if (!option.ValueName.empty()) {
            // The rest of the argument is the value, with one leading '=' dropped: "-oout.png" and
            // "-o=out.png" both store "out.png".
            if (pos < argument.size()) {
                if (argument[pos] == '=') ++pos;
                Values_[static_cast<std::size_t>(Find(name))].push_back(argument.substr(pos));
                return;
            }
            break;
        }
        // A flag followed by '=' stops here so that TakeValue reports it: "-ab=1", with both
        // letters flags, yields "'-ab' takes no value".
        if (pos < argument.size() && argument[pos] == '=') break;
    }
    TakeValue(name, argument, arguments, index);
}

bool TArgumentParser::Parse(const std::vector<std::string>& arguments) {
    // All results of an earlier run are cleared, so one parser can parse again.
    Values_.assign(Options_.size(), {});
    Given_.assign(Options_.size(), false);
    Positional_.clear();
    Unknown_.clear();
    ValueProblem_ = TValueProblem::None;
    bool allPositional = false;
    // Element 0 is skipped, as the program name's place.
    for (std::size_t index = 1; index < arguments.size(); ++index) {
        const std::string& argument = arguments[index];
        if (allPositional) {
            Positional_.push_back(argument);
        } else if (argument.rfind("--", 0) == 0) {
            if (argument.size() == 2) {
                allPositional = true;
                continue;
            }
            // For "--scale=3" the '=' is at 7, giving 5 characters, "scale". Without '=' the count
            // is huge and substr stops at the end.
            const std::string name = argument.substr(2, argument.find('=', 2) - 2);
            // An argument of "-" alone fails the size test below and becomes a positional.
            if (Register(name)) TakeValue(name, argument, arguments, index);
        } else if (argument.size() > 1 && argument[0] == '-') {
            ParseShortOptions(argument, arguments, index);
        } else {
            Positional_.push_back(argument);
            // From here on even arguments that start with a dash are positionals, as after "--".
            if (StopAtFirstPositional_) allPositional = true;
        }
    }
    return Unknown_.empty() && ValueProblem_ == TValueProblem::None;
}

bool TArgumentParser::IsSet(TOption option) const { return option.Index_ < Given_.size() && Given_[option.Index_]; }

std::string TArgumentParser::Value(TOption option) const {
    if (option.Index_ >= Values_.size() || Values_[option.Index_].empty()) return {};
    // The last occurrence wins: "--scale 2 --scale=3" yields "3".
    return Values_[option.Index_].back();
}

std::string TArgumentParser::ShownName(TOption option) const {
    const std::vector<std::string>& names = Options_[option.Index_].Names;
    const auto longName =
        std::find_if(names.begin(), names.end(), [](const std::string& name) { return name.size() > 1; });
    // Prefers the first name longer than one byte. The handle must come from this parser, and the
    // option needs at least one name, since front() is read otherwise.
    return longName != names.end() ? "--" + *longName : "-" + names.front();
}

std::string TArgumentParser::Problem() const {
    // Unknown options take precedence over value problems, and only the first one typed is
    // reported.
    if (!Unknown_.empty()) {
        const std::string& typed = Unknown_.front();
        if (Characters(typed) == 1) return "unknown option '-" + typed + "'";
        std::vector<std::string> longNames;
        for (const TOptionSpec& option : Options_) {
            for (const std::string& name : option.Names) {
                // One-letter names are left out of the suggestions, which are shown with two
                // dashes.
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
    // One column wider than the longest option tag, up to 50. Positional names do not count, so a
    // longer one continues on lines below.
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
