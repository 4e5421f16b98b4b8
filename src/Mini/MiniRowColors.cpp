/*
 * Looks up the row colours by name, each kept in a function-local static so that the returned
 * reference stays valid between calls.
 */
#include "Mini/MiniRowColors.h"

namespace {

// A colour the rows cannot be drawn without; a missing one is a build defect.
VxColor required(QStringView name) { return VxColor::named(name).value(); }

}  // namespace

const VxColor& miniTitleColor() {
    static const VxColor color = required(u"MiniWin-TitleColor");
    return color;
}

const VxColor& miniDetailColor() {
    static const VxColor color = required(u"FG_2");
    return color;
}

const VxColor& miniMainTextColor() {
    static const VxColor color = required(u"MiniWin-TitleColor");
    return color;
}

// Also passed as a function pointer to the prefix cell, so its signature must match Side::color.
const VxColor& miniPrefixTextColor() {
    static const VxColor color = required(u"FG_2");
    return color;
}

const VxColor& miniPostfixTextColor() {
    static const VxColor color = required(u"FG_2");
    return color;
}

const VxColor& miniBadgeTextColor() {
    static const VxColor color = required(u"FG_2");
    return color;
}

const VxColor& miniBadgeBackgroundColor() {
    static const VxColor color = required(u"MiniWin-BadgeBgColor");
    return color;
}

const VxColor& miniHighlightColor() {
    static const VxColor color = VxColor::named(u"FG_5").value_or(VxColor(QColor(Qt::red)));
    return color;
}
