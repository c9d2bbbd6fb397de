#include "code_page_validator.h"

#include "bmf/code_page.h"

namespace bmf {
namespace {

// The byte is the code itself for these, which are most of what is typed.
bool IsPlainByte(char16_t code) { return (code > 0 && code < 0x80) || (code >= 0xA0 && code <= 0xFF); }

// Every character of the code page is in the Basic Multilingual Plane, so a surrogate
// never has a byte.
bool HasByte(QChar unit) {
    if (IsPlainByte(unit.unicode())) return true;
    if (unit.isSurrogate()) return false;
    const auto byte = EncodeCodePageChar(unit.unicode());
    return byte && *byte != 0;
}

}  // namespace

// Walks the UTF-16 units in place: the box validates its whole text on every key, and a
// copy of a long text per key costs more than the check.
bool FitsCodePage(QStringView text) {
    for (const QChar unit : text) {
        if (!HasByte(unit)) return false;
    }
    return true;
}

TFittedText FitText(QStringView text, qsizetype room) {
    TFittedText fitted;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar unit = text[i];
        if (HasByte(unit)) {
            if (fitted.Kept.size() < room) {
                fitted.Kept += unit;
            } else {
                ++fitted.BeyondCount;
            }
            continue;
        }
        if (unit.unicode() == 0) {
            ++fitted.ZeroCount;
            continue;
        }
        char32_t character = unit.unicode();
        if (unit.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            character = QChar::surrogateToUcs4(unit, text[i + 1]);
            ++i;
        }
        ++fitted.MissingCount;
        if (fitted.Missing.contains(character)) continue;
        if (fitted.Missing.size() < TFittedText::kShownMissing) {
            fitted.Missing << character;
        } else {
            fitted.MoreMissing = true;
        }
    }
    return fitted;
}

QValidator::State TCodePageValidator::validate(QString& input, int& pos) const {
    if (input.size() <= MaxLength_ && FitsCodePage(input)) return Acceptable;
    if (OnRefused) OnRefused(input, pos);
    return Invalid;
}

}  // namespace bmf
