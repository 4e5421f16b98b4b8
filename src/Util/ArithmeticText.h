#pragma once
#include <QStringView>

// The characters the calculator accepts: brackets, its six operator symbols and
// the digits with the decimal point. A text made only of these is arithmetic,
// which is also why such a text is never offered as a link.
inline bool isArithmeticCharacter(QChar c) {
    static const QStringView characters = u"[]{}()+-*/^\u221A1234567890.";
    return characters.contains(c);
}

inline bool isArithmeticText(QStringView text) {
    for (QChar c : text) {
        if (!isArithmeticCharacter(c)) return false;
    }
    return true;
}
