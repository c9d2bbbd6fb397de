// A small JSON writer that keeps keys in the order they are written (QJsonObject would
// sort them); strings are escaped by QJsonDocument so the output is always valid JSON.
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

    // Objects and arrays put each element on its own line, an inline array keeps them on
    // one (for short rows such as a colour).
    void BeginObject();
    void EndObject();
    void BeginArray(bool oneLine = false);
    void EndArray();
    void Key(std::string_view key);
    void String(std::string_view utf8);
    void Number(std::int64_t value);
    void Bool(bool value);

private:
    struct TLevel {
        bool IsObject = false;
        bool Inline = false;
        bool Empty = true;
    };
    void BeforeValue();
    void NewLine();

    std::ostream& Out_;
    std::vector<TLevel> Levels_;
    bool AfterKey_ = false;
};

// The UTF-8 text as a JSON string literal, quotes included.
std::string JsonString(std::string_view utf8);

}  // namespace bmf
