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
