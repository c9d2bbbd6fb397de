#include "code_page_validator.h"

#include "bmf/code_page.h"

namespace bmf {

bool FitsCodePage(const QString& text) {
    for (char32_t ch : text.toStdU32String()) {
        const auto byte = EncodeCodePageChar(ch);
        if (!byte || *byte == 0) return false;
    }
    return true;
}

QValidator::State TCodePageValidator::validate(QString& input, int& /*pos*/) const {
    return FitsCodePage(input) ? Acceptable : Invalid;
}

}  // namespace bmf
