/*
 * Turns a plugin item's optional accessory into a tagged value and maps that value to a cell class
 * name. The factories fill only the fields their kind uses and leave the rest empty, which keeps
 * the defaulted comparison meaningful. Parsing picks a factory only when every value it needs is
 * present.
 */
#include "Mini/MiniWinDisplayStyle.h"

MiniWinDisplayStyle MiniWinDisplayStyle::mainText(QString title) {
    // The braces fill the fields in declaration order: kind, title, prefix, detail, isOn.
    // Reordering the struct's fields would break every factory here.
    return {Kind::mainText, std::move(title), {}, {}, false};
}

MiniWinDisplayStyle MiniWinDisplayStyle::prefixText(QString title, QString prefix) {
    return {Kind::prefixText, std::move(title), std::move(prefix), {}, false};
}

MiniWinDisplayStyle MiniWinDisplayStyle::postfixText(QString title, QString detail) {
    return {Kind::postfixText, std::move(title), {}, std::move(detail), false};
}

MiniWinDisplayStyle MiniWinDisplayStyle::badgeText(QString title) {
    return {Kind::badgeText, std::move(title), {}, {}, false};
}

MiniWinDisplayStyle MiniWinDisplayStyle::switchStyle(bool isOn) { return {Kind::switch_, {}, {}, {}, isOn}; }

MiniWinDisplayStyle MiniWinDisplayStyle::of(Kind kind) { return {kind, {}, {}, {}, false}; }

MiniWinDisplayStyle MiniWinDisplayStyle::fromData(const SurfaceData::MiniWinData& data) {
    if (!data.accessory || !data.accessory->style) return of(Kind::default_);
    const SurfaceData::Accessory& accessory = *data.accessory;
    const QString& style = *accessory.style;
    if (style == u"mainText" && accessory.title) return mainText(*accessory.title);
    // A missing prefix does not fall back to mainText: no later test matches this style, so the
    // result is default_.
    if (style == u"prefixText" && accessory.title && accessory.prefix) {
        return prefixText(*accessory.title, *accessory.prefix);
    }
    if (style == u"postfixText" && accessory.title && accessory.postfix) {
        return postfixText(*accessory.title, *accessory.postfix);
    }
    // The badge's text is stored in the title field.
    if (style == u"badge" && accessory.badge) return badgeText(*accessory.badge);
    // This tests whether a state is present, not whether it is on, so a stored false still gives a
    // switch, turned off.
    if (style == u"switch" && accessory.isOn) return switchStyle(*accessory.isOn);
    return of(Kind::default_);
}

QString MiniWinDisplayStyle::cellIdentifier() const {
    switch (kind) {
        case Kind::mainText: return QStringLiteral("MiniPluginMainTextCell");
        case Kind::prefixText: return QStringLiteral("MiniPluginPrefixCell");
        case Kind::postfixText: return QStringLiteral("MiniPluginPostfixCell");
        case Kind::badgeText: return QStringLiteral("MiniPluginBadgeCell");
        case Kind::switch_: return QStringLiteral("MiniPluginSwitchCell");
        case Kind::default_: return QStringLiteral("MiniMainViewCell");
        case Kind::searchResult: return QStringLiteral("MiniSearchResultCell");
        case Kind::singleLineSearchResult: return QStringLiteral("MiniSingleLineSearchResultCell");
    }
    // Reached only by a value outside the enum; the switch has no default case, so compilers can
    // warn when a new kind is not handled.
    return QStringLiteral("MiniMainViewCell");
}
