#include "code_page_validator.h"

#include "bmf/code_page.h"

namespace bmf {

// Walks the UTF-16 units in place: the box validates its whole text on every key, and a
// copy of a long text per key costs more than the check. Every character of the code page
// is in the Basic Multilingual Plane, so a surrogate never has a byte.
bool FitsCodePage(const QString& text) {
    for (const QChar unit : text) {
        const char16_t code = unit.unicode();
        if ((code > 0 && code < 0x80) || (code >= 0xA0 && code <= 0xFF)) continue;  // the byte is the code
        if (unit.isSurrogate()) return false;
        const auto byte = EncodeCodePageChar(unit.unicode());
        if (!byte || *byte == 0) return false;
    }
    return true;
}

QValidator::State TCodePageValidator::validate(QString& input, int& /*pos*/) const {
    return FitsCodePage(input) ? Acceptable : Invalid;
}

}  // namespace bmf
