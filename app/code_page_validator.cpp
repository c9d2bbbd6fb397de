#include "code_page_validator.h"

#include <QLineEdit>
#include <QMetaObject>
#include <algorithm>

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
    Refused(input, pos);
    return Invalid;
}

void TCodePageValidator::Guard(QLineEdit& box) {
    Box_ = &box;
    box.setValidator(this);
}

// Qt takes the box back to its text before a change the validator refused, once the
// validator returns: what fits of the change goes in afterwards, so that the box's undo
// history stays whole.
void TCodePageValidator::Refused(const QString& input, int pos) const {
    if (Box_ == nullptr) return;
    RefusedText_ = input;
    RefusedCursor_ = pos;
    if (RefusalPending_) return;
    RefusalPending_ = true;
    auto* self = const_cast<TCodePageValidator*>(this);
    QMetaObject::invokeMethod(
        self,
        [self] {
            self->RefusalPending_ = false;
            const TFittedText fitted =
                KeepWhatFits(*self->Box_, self->RefusedText_, self->RefusedCursor_, self->MaxLength_);
            if (fitted.LeftOut() && self->OnLeftOut) self->OnLeftOut(fitted);
        },
        Qt::QueuedConnection);
}

// The change is what the refused text holds between the part it shares with the box's
// text at the start and the part it shares at the end; it ended at the cursor. Of it the
// box takes what has a byte, as far as there is room, in place of what the change replaced.
TFittedText KeepWhatFits(QLineEdit& box, const QString& input, int cursor, qsizetype length) {
    const QString current = box.text();
    const qsizetype end = std::clamp<qsizetype>(cursor, 0, input.size());
    qsizetype prefix = 0;
    while (prefix < std::min(end, current.size()) && input[prefix] == current[prefix]) ++prefix;
    qsizetype suffix = 0;
    const qsizetype suffixRoom = std::min(input.size() - end, current.size() - prefix);
    while (suffix < suffixRoom && input[input.size() - 1 - suffix] == current[current.size() - 1 - suffix]) ++suffix;
    const qsizetype replaced = current.size() - prefix - suffix;
    const QStringView change = QStringView(input).mid(prefix, input.size() - suffix - prefix);
    TFittedText fitted = FitText(change, length - (current.size() - replaced));
    if (!fitted.Kept.isEmpty()) {
        box.setSelection(static_cast<int>(prefix), static_cast<int>(replaced));
        box.insert(fitted.Kept);
    }
    return fitted;
}

}  // namespace bmf
