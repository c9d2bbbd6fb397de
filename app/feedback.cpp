#include "feedback.h"

#include <QStringList>

#include "bmf/code_page.h"
#include "bmf/file_name.h"

namespace bmf {

QString FileNameToQString(const std::string& fileName) { return QString::fromStdU16String(FileNameToUtf16(fileName)); }

std::string FileNameFromQString(const QString& fileName) { return FileNameFromUtf16(fileName.toStdU16String()); }

QString ShownFileName(const std::string& fileName) {
    const std::size_t slash = fileName.find_last_of('/');
    return ShownPath(slash == std::string::npos ? fileName : fileName.substr(slash + 1));
}

QString ShownPath(const std::string& fileName) { return QString::fromStdString(PrintableFileName(fileName)); }

QString CharacterName(std::uint8_t code) {
    const auto character = static_cast<char16_t>(DecodeCodePageByte(code));
    const QChar shown(character);
    if (shown.isPrint() && shown.category() != QChar::Other_Format) return QStringLiteral("'%1'").arg(shown);
    return QStringLiteral("U+%1").arg(static_cast<unsigned>(character), 4, 16, QChar('0')).toUpper();
}

QString GlyphName(std::uint8_t code) {
    const QString name = CharacterName(code);
    if (name.startsWith(QChar('\''))) return name;
    return QStringLiteral("code 0x") + QStringLiteral("%1").arg(code, 2, 16, QChar('0')).toUpper();
}

QString ColorName(const TPaletteEntry& entry) {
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
    for (char byte : found) bytes << QStringLiteral("%1").arg(static_cast<unsigned char>(byte), 2, 16, QChar('0')).toUpper();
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
        QStringList problems;
        for (const std::string& problem : DescribeProblems(result.Report)) problems << QString::fromStdString(problem);
        if (problems.isEmpty()) return {};
        what = problems.join(QStringLiteral("; "));
    }
    return ShownFileName(fileName) + QStringLiteral(": ") + what;
}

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

}  // namespace bmf
