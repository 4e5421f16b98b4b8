#pragma once
// How a mini-window row is drawn: which cell class shows it and the texts or
// switch state of a plugin item's accessory.
#include <QString>

#include "Plugin/SurfaceData/MiniWinData.h"

struct MiniWinDisplayStyle {
    // `default_` and `switch_` carry a trailing underscore because their names are C++ keywords.
    enum class Kind {
        mainText,
        prefixText,
        postfixText,
        badgeText,
        switch_,
        default_,
        searchResult,
        singleLineSearchResult
    };

    Kind kind = Kind::default_;
    QString title;      // mainText, prefixText, postfixText, badgeText
    QString prefix;     // prefixText
    QString detail;     // postfixText
    bool isOn = false;  // switch_

    static MiniWinDisplayStyle mainText(QString title);
    static MiniWinDisplayStyle prefixText(QString title, QString prefix);
    static MiniWinDisplayStyle postfixText(QString title, QString detail);
    static MiniWinDisplayStyle badgeText(QString title);
    static MiniWinDisplayStyle switchStyle(bool isOn);
    static MiniWinDisplayStyle of(Kind kind);  // the cases without values

    // The style of a plugin item, read from its accessory's `style` (matched exactly);
    // default_ when the accessory, its style or a value the style needs is missing.
    static MiniWinDisplayStyle fromData(const SurfaceData::MiniWinData& data);

    // The cell class that draws the style, by name ("MiniPluginSwitchCell"...).
    QString cellIdentifier() const;

    bool operator==(const MiniWinDisplayStyle&) const = default;
};
