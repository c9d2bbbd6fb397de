// What the commands' argument parsers share (command.h).
#include <algorithm>

#include "bmf/cli/batch.h"
#include "bmf/cli/command.h"
#include "bmf/file_name.h"

namespace bmf {

// Checks the count of positionals against `names` and returns a copy of them all. With names IN
// and OUT and one argument given, names[1] is the first one lacking, so the message is "missing
// OUT". With `more` set, the last name may stand for several arguments and there is no upper
// limit.
std::optional<std::vector<std::string>> Positional(const TArgumentParser& parser, const std::vector<const char*>& names,
                                                   bool more, const TMessages& messages) {
    const std::vector<std::string>& given = parser.Positional();
    if (given.size() < names.size()) {
        messages.UsageError(std::string("missing ") + names[given.size()]);
        return std::nullopt;
    }
    if (!more && given.size() > names.size()) {
        messages.UsageError("too many arguments: '" + PrintableFileName(given[names.size()]) + "'");
        return std::nullopt;
    }
    return given;
}

std::optional<unsigned> NumberOption(const TArgumentParser& parser, const TNumberOption& option,
                                     const TMessages& messages) {
    // The default is returned as it is, without the range check below.
    if (!parser.IsSet(option.Option)) return option.Default;
    const std::string value = parser.Value(option.Option);
    // Digits only, no sign or space; past 32 bits a number is out of range as well.
    const bool digits =
        !value.empty() && std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; });
    // The value is capped at 4294967296 after every digit, so a long run of digits cannot wrap
    // round into the valid range: the largest product before a cap is about 43 thousand million,
    // well within 64 bits. Leading zeros do no harm; "007" gives 7.
    unsigned long long number = 0;
    for (const char c : digits ? value : std::string()) {
        number = std::min<unsigned long long>(number * 10 + static_cast<unsigned>(c - '0'), 1ULL << 32);
    }
    // `digits` needs its own test, because text such as "x" leaves number at 0, which a range
    // starting at 0 would accept.
    if (!digits || number < option.Least || number > option.Most) {
        messages.UsageError(parser.ShownName(option.Option) + " takes a whole number from " +
                            std::to_string(option.Least) + " to " + std::to_string(option.Most) + ", not '" +
                            PrintableFileName(value) + "'");
        return std::nullopt;
    }
    return static_cast<unsigned>(number);
}

inline constexpr unsigned kMaxJobs = 1024;

// The handle carries its own range and default, which NumberOption applies later: -j 0 and -j 1025
// are usage errors, and no -j at all gives DefaultJobs().
TNumberOption DeclareJobsOption(TArgumentParser& parser) {
    return parser.AddNumberOption(
        {{"j", "jobs"},
         "Works on N fonts at once, {range}; the output stays in the order the fonts are given.",
         "N",
         1,
         kMaxJobs,
         DefaultJobs(),
         "the number of cores"});
}

// Standard input is consumed by the first read, so a second "-" would have nothing left. Other
// paths may be repeated, and a list without "-" passes.
bool StandardInputOnce(const std::vector<std::string>& fonts, const TMessages& messages) {
    if (std::count(fonts.begin(), fonts.end(), std::string(kStandardStream)) <= 1) return true;
    messages.UsageError("- (standard input) may be given once");
    return false;
}

// `picture` is the noun put into the help text of -o. The caller keeps the returned handle and
// passes it to PictureArguments after parsing.
TOption DeclarePictureArguments(TArgumentParser& parser, const char* picture) {
    parser.AddPositional("FONT",
                         "The font files; - reads standard input. For several, -o names a folder: NAME.png each.");
    return parser.AddOption({{"o", "output"},
                             std::string("The PNG file to write (with a palette); - writes standard output. A folder "
                                         "(created if missing) for several fonts, or when it ends in / or is one: each "
                                         "font's ") +
                                 picture + " is NAME.png there, NAME the font's file name without .bmf.",
                             "OUT.png"});
}

// `output` must be the handle that DeclarePictureArguments gave for this same parser. The fonts
// are checked before -o, so a bare command line reports the missing FONT first, and just one error
// is shown at a time.
std::optional<TPictureArguments> PictureArguments(const TArgumentParser& parser, TOption output,
                                                  const TMessages& messages) {
    auto fonts = Positional(parser, {"FONT"}, true, messages);
    if (!fonts || !StandardInputOnce(*fonts, messages)) return std::nullopt;
    if (!parser.IsSet(output)) {
        messages.UsageError("missing -o OUT.png");
        return std::nullopt;
    }
    return TPictureArguments{std::move(*fonts), parser.Value(output)};
}

}  // namespace bmf
