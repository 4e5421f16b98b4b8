#include "Plugin/SurfaceData/ShownText.h"

#include <QTextBoundaryFinder>

#include "Plugin/JSONFields.h"

namespace SurfaceData {

namespace {

// Where to cut a text longer than the bound: the last grapheme boundary at or before it.
// Whether the bound is a boundary depends on what precedes it and on the one code point
// after it (two units for a surrogate pair); nothing further is looked at.
qsizetype cutPosition(QStringView text) {
    const QString around = text.left(kMaxShownTextLength + 2).toString();
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, around);
    finder.setPosition(kMaxShownTextLength);
    if (finder.isAtBoundary()) return kMaxShownTextLength;
    const qsizetype previous = finder.toPreviousBoundary();
    if (previous > 0) return previous;
    // One character over the whole bound: cut inside it, but not inside a surrogate pair.
    return text[kMaxShownTextLength].isLowSurrogate() ? kMaxShownTextLength - 1 : kMaxShownTextLength;
}

}  // namespace

QString shownText(const QString& text) {
    if (text.size() <= kMaxShownTextLength) return text;
    return text.left(cutPosition(text)) + QChar(0x2026);
}

void readShownText(const nlohmann::json& object, const char* key, std::optional<QString>& field) {
    JSONFields::read(object, key, field);
    if (field) *field = shownText(*field);
}

void readShownText(const nlohmann::json& object, const char* key, QString& field) {
    JSONFields::read(object, key, field);
    field = shownText(field);
}

}  // namespace SurfaceData
