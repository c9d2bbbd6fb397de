// Keeps the text box to characters the font's code page has a byte for, so that what the
// box shows is exactly what is drawn and saved. A zero byte ends the info text, so U+0000
// is refused as well.
#pragma once

#include <QValidator>

namespace bmf {

class TCodePageValidator final : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& input, int& pos) const override;
};

// True when every character of `text` has a code-page byte other than zero.
bool FitsCodePage(const QString& text);

}  // namespace bmf
