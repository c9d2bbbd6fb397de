#include "bmf/cli/json_writer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QString>

namespace bmf {

std::string JsonString(std::string_view utf8) {
    const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    // ["..."] without its brackets.
    return array.mid(1, array.size() - 2).toStdString();
}

void TJsonWriter::NewLine() {
    Out_ << '\n' << std::string(2 * Levels_.size(), ' ');
}

void TJsonWriter::BeforeValue() {
    if (AfterKey_) {
        AfterKey_ = false;
        return;
    }
    if (Levels_.empty()) return;
    TLevel& level = Levels_.back();
    if (!level.Empty) Out_ << (level.Inline ? ", " : ",");
    if (!level.Inline) NewLine();
    level.Empty = false;
}

void TJsonWriter::BeginObject() {
    BeforeValue();
    Out_ << '{';
    Levels_.push_back({true, false, true});
}

void TJsonWriter::EndObject() {
    const bool empty = Levels_.back().Empty;
    Levels_.pop_back();
    if (!empty) NewLine();
    Out_ << '}';
    if (Levels_.empty()) Out_ << '\n';
}

void TJsonWriter::BeginArray(bool oneLine) {
    BeforeValue();
    Out_ << '[';
    Levels_.push_back({false, oneLine, true});
}

void TJsonWriter::EndArray() {
    const TLevel level = Levels_.back();
    Levels_.pop_back();
    if (!level.Empty && !level.Inline) NewLine();
    Out_ << ']';
    if (Levels_.empty()) Out_ << '\n';
}

void TJsonWriter::Key(std::string_view key) {
    BeforeValue();
    Out_ << JsonString(key) << ": ";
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
