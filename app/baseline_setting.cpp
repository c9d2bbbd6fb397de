/*
 * Keeps one baseline row per file name in the editor's settings; reads and writes build the same
 * key, so "a.bmf" and "./a.bmf" have separate rows.
 */
#include "baseline_setting.h"

#include <QFile>
#include <QSettings>

#include "bmf/font_guides.h"
#include "canvas_tool.h"

namespace bmf {
namespace {

// Under the file name's bytes in hex: a name holds characters a settings key cannot.
QString BaselineKey(const QString& fileName) {
    return QStringLiteral("baselines/") + QString::fromLatin1(QFile::encodeName(fileName).toHex());
}

}  // namespace

std::optional<int> SavedBaseline(const QString& fileName) {
    if (fileName.isEmpty()) return std::nullopt;
    bool ok = false;
    // A missing or non-numeric value leaves ok false, so a saved row 0 stays distinct from none.
    const int row = EditorSettings().value(BaselineKey(fileName)).toInt(&ok);
    return ok ? std::optional<int>(row) : std::nullopt;
}

void SaveBaselineSetting(const QString& fileName, std::optional<int> row) {
    // Fonts without a name would otherwise all share one key.
    if (fileName.isEmpty()) return;
    QSettings settings = EditorSettings();
    if (row) {
        settings.setValue(BaselineKey(fileName), *row);
    } else {
        settings.remove(BaselineKey(fileName));
    }
}

int ChosenBaseline(const TBmfFont& font, const QString& fileName) {
    // DefaultBaseline runs even when a row is saved, as value_or evaluates its argument first.
    return SavedBaseline(fileName).value_or(DefaultBaseline(font));
}

}  // namespace bmf
