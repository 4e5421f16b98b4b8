#include "UI/MonospaceFont.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QStringList>

#include "Util/Log.h"

namespace {

const QString kPreferredFamily = QStringLiteral("Roboto Mono");
const QString kLastResortFamily = QStringLiteral("DejaVu Sans Mono");
const QString kSample = QStringLiteral("0123456789%+-*/.iMW ");

QFont firstFixedPitchFamily() {
    for (const QString& family : QFontDatabase::families()) {
        if (!QFontDatabase::isFixedPitch(family)) continue;
        const QFont font(family);
        // A family name the database lists may still resolve to another face.
        if (QFontInfo(font).family() == family && hasFixedPitch(font)) return font;
    }
    return QFont(kLastResortFamily);
}

}  // namespace

bool hasFixedPitch(const QFont& font) {
    // Qt sets text with a face it reports as proportional as such (kerning, spacing).
    if (!QFontInfo(font).fixedPitch()) return false;
    const QFontMetricsF metrics(font);
    const qreal width = metrics.horizontalAdvance(kSample.front());
    for (const QChar character : kSample) {
        if (!qFuzzyCompare(metrics.horizontalAdvance(character), width)) return false;
    }
    return width > 0;
}

QFont fixedPitchSystemFont() {
    static const QFont chosen = [] {
        const QFont system = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        return hasFixedPitch(system) ? system : firstFixedPitchFamily();
    }();
    return chosen;
}

QFont monospaceFont(bool preferredInstalled) {
    if (preferredInstalled) return QFont(kPreferredFamily);
    // The fallback serves just as well: nothing the user need act on.
    logInfo(QStringLiteral("Failed to init Roboto Mono"));
    return fixedPitchSystemFont();
}

QFont monospaceFont() {
    static const QFont chosen = monospaceFont(QFontDatabase::hasFamily(kPreferredFamily));
    return chosen;
}
