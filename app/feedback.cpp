/*
 * Turns file names, codes, colours and the results of loads, saves and edits into the text the
 * window shows. The functions share no state, and the longer sentences are built from the shorter
 * ones: LoadFeedback uses NotAFont or ProblemsFeedback, and MagnificationFeedback adds what
 * CutFeedback says. Where there may be nothing to report, an empty string says so. Names inside
 * messages go through ShownPath, which escapes them, while the two conversion functions carry
 * names that are used to reach files.
 */
#include "feedback.h"

#include <QStringList>

#include "bmf/code_page.h"
#include "bmf/file_name.h"

namespace bmf {

QString FileNameToQString(const std::string& fileName) { return QString::fromStdU16String(FileNameToUtf16(fileName)); }

std::string FileNameFromQString(const QString& fileName) { return FileNameFromUtf16(fileName.toStdU16String()); }

QString ShownFileName(const std::string& fileName) {
    const std::size_t slash = fileName.find_last_of('/');
    // The folder is cut off before the escaping, so the slash is searched for in the real bytes of
    // the name.
    return ShownPath(slash == std::string::npos ? fileName : fileName.substr(slash + 1));
}

QString ShownPath(const std::string& fileName) { return QString::fromStdString(PrintableFileName(fileName)); }

QString CharacterName(std::uint8_t code) {
    const auto character = static_cast<char16_t>(DecodeCodePageByte(code));
    const QChar shown(character);
    // Format characters such as the soft hyphen are invisible, so that one is named "U+00AD"
    // instead of being put in quotes.
    if (shown.isPrint() && shown.category() != QChar::Other_Format) return QStringLiteral("'%1'").arg(shown);
    // At least four hexadecimal digits, padded with zeros: 0x1F gives "U+001F".
    return QStringLiteral("U+%1").arg(static_cast<unsigned>(character), 4, 16, QChar('0')).toUpper();
}

QString GlyphName(std::uint8_t code) {
    const QString name = CharacterName(code);
    // The leading quote is the sign that CharacterName found something printable; its other form
    // begins with "U+".
    if (name.startsWith(QChar('\''))) return name;
    // Only the digits are put in upper case, so that the "x" of "0x" stays small.
    return QStringLiteral("code 0x") + QStringLiteral("%1").arg(code, 2, 16, QChar('0')).toUpper();
}

QString ColorName(const TPaletteEntry& entry) {
    // Each part is padded to two digits, without which the colour could not be read back: 10, 0
    // and 255 give "#0A00FF".
    return QStringLiteral("#%1%2%3")
        .arg(entry.Red, 2, 16, QChar('0'))
        .arg(entry.Green, 2, 16, QChar('0'))
        .arg(entry.Blue, 2, 16, QChar('0'))
        .toUpper();
}

namespace {

QString NotAFont(const TDecodeReport& report) {
    const std::string_view found = SignatureFound(report);
    if (found.empty()) return QStringLiteral("not a BMF font (the file is empty)");
    QStringList bytes;
    // The cast keeps bytes from 0x80 up from turning negative where char is signed: 0xFF is shown
    // as "FF".
    for (char byte : found)
        bytes << QStringLiteral("%1").arg(static_cast<unsigned char>(byte), 2, 16, QChar('0')).toUpper();
    return QStringLiteral("not a BMF font (it begins with %1)").arg(bytes.join(QChar(' ')));
}

}  // namespace

QString LoadFeedback(const std::string& fileName, const TLoadResult& result) {
    QString what;
    if (!result.Opened) {
        what = QString::fromStdString(result.Message());
    } else if (!result.Report.IsFont) {
        what = NotAFont(result.Report);
    } else {
        // Returns at once because ProblemsFeedback puts the file's name in front itself, and gives
        // an empty string when there are no problems.
        return ProblemsFeedback(fileName, DescribeProblems(result.Report));
    }
    return ShownFileName(fileName) + QStringLiteral(": ") + what;
}

QString ProblemsFeedback(const std::string& fileName, const std::vector<std::string>& problems) {
    if (problems.empty()) return {};
    QStringList joined;
    for (const std::string& problem : problems) joined << QString::fromStdString(problem);
    return ShownFileName(fileName) + QStringLiteral(": ") + joined.join(QStringLiteral("; "));
}

// To be called only after a save that succeeded: of `result` just the count of separated links is
// read, not whether it failed.
QString SaveFeedback(const std::string& fileName, std::size_t size, const TReplaceResult& result, bool infoCut) {
    QString message = QStringLiteral("Saved %1 (%2 %3)")
                          .arg(ShownFileName(fileName))
                          .arg(size)
                          .arg(size == 1 ? QStringLiteral("byte") : QStringLiteral("bytes"));
    if (result.SeparatedLinks == 1) {
        message += QStringLiteral("; its other hard link keeps the old contents");
    } else if (result.SeparatedLinks > 1) {
        message += QStringLiteral("; its %1 other hard links keep the old contents").arg(result.SeparatedLinks);
    }
    if (infoCut) message += QStringLiteral("; the info text was cut to its first %1 bytes").arg(kMaxInfoLength);
    return message;
}

namespace {

// "the top", "the left" or both, for the drawing's cut sides.
QString CutSidesName(TCutSides cut) {
    // At least one side must be cut, since with neither the answer would be "at the left";
    // CutFeedback checks Any() first.
    if (cut.Top && cut.Left) return QStringLiteral("at the top and the left");
    return cut.Top ? QStringLiteral("at the top") : QStringLiteral("at the left");
}

QString Characters(qsizetype count) {
    return QStringLiteral("%1 %2").arg(count).arg(count == 1 ? QStringLiteral("character")
                                                             : QStringLiteral("characters"));
}

// A character as the message line shows it: itself when it prints, else U+XXXX.
QString ShownCharacter(char32_t character) {
    // Spaces are given by number because the caller joins the characters with spaces, where one
    // would be lost: U+3000 is shown as "U+3000".
    if (QChar::isPrint(character) && QChar::category(character) != QChar::Other_Format && !QChar::isSpace(character)) {
        return QString::fromUcs4(&character, 1);
    }
    // Four digits are the least, not the most: U+E0001 keeps all five.
    return QStringLiteral("U+%1").arg(static_cast<unsigned>(character), 4, 16, QChar('0')).toUpper();
}

}  // namespace

QString CutFeedback(TCutSides cut) {
    if (!cut.Any()) return {};
    return QStringLiteral("The drawing is cut off %1: Ctrl+0 on the black area moves it into view")
        .arg(CutSidesName(cut));
}

QString MagnificationFeedback(std::uint8_t scale, TCutSides cut) {
    QString message = QStringLiteral("Magnification %1").arg(scale);
    if (cut.Any()) {
        QString hint = CutFeedback(cut);
        // The hint continues a sentence here, so its capital goes. Its first character exists
        // because CutFeedback makes the same Any() test.
        hint[0] = hint[0].toLower();
        message += QStringLiteral("; ") + hint;
    }
    return message;
}

QString LeftOutFeedback(const TFittedText& fitted) {
    QStringList parts;
    if (fitted.MissingCount > 0) {
        QStringList shown;
        // Missing may hold fewer characters than MissingCount tells; MoreMissing then ends the
        // list with an ellipsis while the count stays complete.
        for (char32_t character : fitted.Missing) shown << ShownCharacter(character);
        if (fitted.MoreMissing) shown << QStringLiteral("\u2026");
        parts << QStringLiteral("%1 with no byte in the font's code page (Windows-1252): %2")
                     .arg(Characters(fitted.MissingCount), shown.join(QChar(' ')));
    }
    if (fitted.ZeroCount > 0) {
        parts << QStringLiteral("%1 %2 (U+0000), which would end the info text")
                     .arg(fitted.ZeroCount)
                     .arg(fitted.ZeroCount == 1 ? QStringLiteral("zero character") : QStringLiteral("zero characters"));
    }
    if (fitted.BeyondCount > 0) {
        parts << QStringLiteral("%1 beyond the text box's limit of %2")
                     .arg(Characters(fitted.BeyondCount))
                     .arg(kTextBoxLength);
    }
    // Each kind of loss adds its own part, so no parts means that nothing was left out.
    if (parts.isEmpty()) return {};
    return QStringLiteral("Left out ") + parts.join(QStringLiteral("; "));
}

}  // namespace bmf
