// Keeps the text box to characters the font's code page has a byte for, so that what the
// box shows is exactly what is drawn and saved, and to the box's length. A zero byte ends
// the info text, so U+0000 is refused as well. A change that brings anything else is
// refused whole, which Qt undoes; the validator then puts back what fits (FitText) and the
// window says what it left out.
#pragma once

#include <QList>
#include <QString>
#include <QStringView>
#include <QValidator>
#include <functional>

class QLineEdit;

namespace bmf {

struct TFittedText;

// The most characters the text box holds, as many as a Qt line edit holds by default.
inline constexpr qsizetype kTextBoxLength = 32767;

class TCodePageValidator final : public QValidator {
public:
    explicit TCodePageValidator(QObject* parent = nullptr, qsizetype maxLength = kTextBoxLength)
        : QValidator(parent), MaxLength_(maxLength) {}

    State validate(QString& input, int& pos) const override;

    // Sets itself on `box`, whose refused changes it then fits in afterwards
    // (KeepWhatFits), telling OnLeftOut what it had to leave out.
    void Guard(QLineEdit& box);
    std::function<void(const TFittedText&)> OnLeftOut;

private:
    void Refused(const QString& input, int pos) const;

    qsizetype MaxLength_;
    QLineEdit* Box_ = nullptr;
    // The last change refused, until what fits of it is put back.
    mutable QString RefusedText_;
    mutable int RefusedCursor_ = 0;
    mutable bool RefusalPending_ = false;
};

// True when every character of `text` has a code-page byte other than zero.
bool FitsCodePage(QStringView text);

// A text that was to go into the box, split into what the box takes and what it leaves
// out. Characters are counted as Unicode characters, a surrogate pair as one.
struct TFittedText {
    QString Kept;                // the characters with a byte, as many as there is room for
    QList<char32_t> Missing;     // characters without a byte, each once, in order, at most kShownMissing
    bool MoreMissing = false;    // there were other such characters besides
    qsizetype MissingCount = 0;  // characters without a byte, repeats counted
    qsizetype ZeroCount = 0;     // U+0000: its byte would end the info text
    qsizetype BeyondCount = 0;   // characters with a byte for which there was no room

    static constexpr qsizetype kShownMissing = 8;
    bool LeftOut() const { return MissingCount + ZeroCount + BeyondCount > 0; }
};

// Keeps the characters of `text` that have a byte other than zero, the first `room` of them.
TFittedText FitText(QStringView text, qsizetype room);

// Puts into `box` what fits of a change it refused, `input` being the text the change would
// have made with the cursor at `cursor`, as an edit of its own (one step of the box's
// undo), in place of what the change replaced; returns what was left out.
TFittedText KeepWhatFits(QLineEdit& box, const QString& input, int cursor, qsizetype length = kTextBoxLength);

}  // namespace bmf
