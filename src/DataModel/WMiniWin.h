#pragma once
// A plugin's mini-window item as a table row. The table keeps only which plugin
// has an item (`pluginID`) and where it stands in its category tab
// (`miniIndex`); what the item shows travels in the same record while an update
// is decided but is never stored: the content lives in memory and is asked of
// the plugin's script again whenever the list is rebuilt.
#include <QString>
#include <memory>
#include <optional>

#include "DataModel/DBTable.h"

struct Output;
struct WPlugin;

struct WMiniWin : DBTable<WMiniWin> {
    std::optional<qint64> miniID;    // assigned by the database on insert, never reused
    QString jsID;                    // the script's "uniqueID" of the item
    std::optional<qint64> pluginID;  // the owning WPlugin's dbID
    QString title;
    QString detail;
    QString onClickID;
    std::optional<QString> popovers;  // never set; kept so that comparisons stay complete
    std::optional<QString> acUniqueID;
    std::optional<bool> acIsOn;
    std::optional<QString> acStyle;
    std::optional<QString> acBadge;
    std::optional<QString> acTitle;
    std::optional<QString> acDetail;
    std::optional<QString> acPrefix;
    std::optional<QString> acPostfix;
    qint64 miniIndex = -1;  // place in the category tab; -1 until one is chosen
    double lastUpdatedTime = 0;
    std::shared_ptr<const WPlugin> plugin;  // set by the mini-window service after reading

    static const DBColumnList<WMiniWin>& columns();

    // The content of a plugin's output's mini-window data; nothing without one.
    // The key, owner and place keep their defaults whatever the data carries:
    // the service chooses them.
    static std::optional<WMiniWin> fromOutput(const Output& output);

    // Whether both show the same thing: the content fields are compared, the
    // key, owner, place and time are not. An absent value never equals a
    // present one, not even the empty text or false.
    bool isSameContent(const WMiniWin& other) const;

    // "miniID: Optional(12) index: 3 plugin identifier: Optional("id")", nil for what is absent.
    QString description() const;
};
