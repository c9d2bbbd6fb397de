/*
 * Writes JSON straight to a stream, without building a tree first. Empty_ is a stack with one flag
 * for each open bracket, true until something is written inside it, and BeforeValue uses it to
 * place commas. Callers must pair each Begin with its End and give a Key before each value in an
 * object, since neither is checked.
 */
#include "bmf/cli/json_writer.h"

#include "bmf/utf8.h"

namespace bmf {

std::string JsonString(std::string_view utf8) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text = "\"";
    text.reserve(utf8.size() + 2);
    for (std::size_t pos = 0; pos < utf8.size();) {
        // The unsigned type matters: as a signed char, bytes from 0x80 up would be negative and
        // miss the test below.
        const auto byte = static_cast<unsigned char>(utf8[pos]);
        if (byte >= 0x80) {
            char32_t ch = 0;
            const std::size_t length = utf8::Next(utf8, pos, ch);
            // Each byte that starts no valid sequence (a file name's, say) is one U+FFFD.
            text += length == 0 ? std::string_view("\xEF\xBF\xBD") : utf8.substr(pos, length);
            pos += length == 0 ? 1 : length;
            continue;
        }
        ++pos;
        switch (byte) {
            case '"': text += "\\\""; break;
            case '\\': text += "\\\\"; break;
            case '\b': text += "\\b"; break;
            case '\f': text += "\\f"; break;
            case '\n': text += "\\n"; break;
            case '\r': text += "\\r"; break;
            case '\t': text += "\\t"; break;
            default:
                if (byte < 0x20) {
                    text += "\\u00";
                    text += kDigits[byte >> 4];
                    text += kDigits[byte & 0xF];
                } else {
                    text += static_cast<char>(byte);
                }
        }
    }
    return text + '"';
}

// A value right after a key takes no comma, because Key has already placed it. For {"a":1,"b":2}
// the comma comes from the second Key call.
void TJsonWriter::BeforeValue() {
    if (AfterKey_) {
        AfterKey_ = false;
        return;
    }
    if (Empty_.empty()) return;
    if (!Empty_.back()) Out_ << ',';
    Empty_.back() = false;
}

void TJsonWriter::End(char bracket) {
    Empty_.pop_back();
    Out_ << bracket;
    // Closing the outermost bracket ends the line, so successive documents form JSON Lines.
    if (Empty_.empty()) Out_ << '\n';
}

void TJsonWriter::BeginObject() {
    BeforeValue();
    Out_ << '{';
    Empty_.push_back(true);
}

void TJsonWriter::EndObject() { End('}'); }

void TJsonWriter::BeginArray() {
    BeforeValue();
    Out_ << '[';
    Empty_.push_back(true);
}

void TJsonWriter::EndArray() { End(']'); }

void TJsonWriter::Key(std::string_view key) {
    BeforeValue();
    Out_ << JsonString(key) << ':';
    AfterKey_ = true;
}

void TJsonWriter::String(std::string_view utf8) {
    BeforeValue();
    Out_ << JsonString(utf8);
}

void TJsonWriter::Number(std::int64_t value) {
    BeforeValue();
    Out_ << value;
}

void TJsonWriter::Bool(bool value) {
    BeforeValue();
    Out_ << (value ? "true" : "false");
}

}  // namespace bmf
