#include "Plugin/SurfaceData/ShownText.h"

#include <QTextBoundaryFinder>

#include "Plugin/JSONFields.h"

namespace SurfaceData {

namespace {

// Where to cut a text longer than the bound: the last grapheme boundary at or before it.
// Whether the bound is a boundary depends on what precedes it and on the one code point
// after it (two units for a surrogate pair); nothing further is looked at.
qsizetype cutPosition(QStringView text, qsizetype maxLength) {
    const QString around = text.left(maxLength + 2).toString();
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, around);
    finder.setPosition(maxLength);
    if (finder.isAtBoundary()) return maxLength;
    const qsizetype previous = finder.toPreviousBoundary();
    if (previous > 0) return previous;
    // One character over the whole bound: cut inside it, but not inside a surrogate pair.
    return text[maxLength].isLowSurrogate() ? maxLength - 1 : maxLength;
}

}  // namespace

QString shownText(const QString& text, qsizetype maxLength) {
    if (text.size() <= maxLength) return text;
    return text.left(cutPosition(text, maxLength)) + QChar(0x2026);
}

void readShownText(const nlohmann::json& object, const char* key, std::optional<QString>& field, qsizetype maxLength) {
    JSONFields::read(object, key, field);
    if (field) *field = shownText(*field, maxLength);
}

void readShownText(const nlohmann::json& object, const char* key, QString& field, qsizetype maxLength) {
    JSONFields::read(object, key, field);
    field = shownText(field, maxLength);
}

}  // namespace SurfaceData
