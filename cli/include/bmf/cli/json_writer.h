// A small JSON writer that keeps keys in the order they are written and writes each
// top-level value on one line, as JSON Lines wants; strings are escaped so that the output
// is always valid JSON, whatever bytes they hold.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace bmf {

class TJsonWriter {
public:
    explicit TJsonWriter(std::ostream& out) : Out_(out) {}

    // A top-level value ends its line.
    void BeginObject();
    void EndObject();
    void BeginArray();
    void EndArray();
    void Key(std::string_view key);
    void String(std::string_view utf8);
    void Number(std::int64_t value);
    void Bool(bool value);

private:
    void BeforeValue();
    void End(char bracket);

    std::ostream& Out_;
    std::vector<bool> Empty_;  // per open object or array: nothing in it yet
    bool AfterKey_ = false;
};

// The UTF-8 text as a JSON string literal, quotes included: '"', '\\' and the control
// characters escaped, the rest as UTF-8, each byte of an invalid sequence as U+FFFD.
std::string JsonString(std::string_view utf8);

}  // namespace bmf
