/*
 * Builds mini window records from plugin output, compares them and describes them for reading.
 * Only the two ids and the index are columns; the title, detail, accessory and click fields live
 * in memory, so a record read back from its table lacks them until output fills them again.
 */
#include "DataModel/WMiniWin.h"

#include "DataModel/WPlugin.h"
#include "Plugin/Output.h"

const DBColumnList<WMiniWin>& WMiniWin::columns() {
    static const DBColumnList<WMiniWin> list{"WMiniWin",
                                             {
                                                 dbColumn("miniID", &WMiniWin::miniID, DBConstraint::primaryKey),
                                                 dbColumn("pluginID", &WMiniWin::pluginID),
                                                 dbColumn("miniIndex", &WMiniWin::miniIndex),
                                             }};
    return list;
}

std::optional<WMiniWin> WMiniWin::fromOutput(const Output& output) {
    if (!output.miniWinData) return std::nullopt;
    const SurfaceData::MiniWinData& data = *output.miniWinData;
    // The ids, index, plugin and popovers are not set here and keep their defaults; a caller that
    // needs them must fill them in.
    WMiniWin record;
    record.jsID = data.jsID;
    record.title = data.title;
    record.detail = data.detail;
    record.onClickID = data.onClickID;
    // The accessory's image and corner radius are the view's business, not the row's.
    if (const auto& accessory = data.accessory) {
        // Without an accessory these fields keep the defaults of a new record.
        record.acUniqueID = accessory->uniqueID;
        record.acStyle = accessory->style;
        record.acIsOn = accessory->isOn;
        record.acBadge = accessory->badge;
        record.acTitle = accessory->title;
        record.acDetail = accessory->detail;
        record.acPrefix = accessory->prefix;
        record.acPostfix = accessory->postfix;
    }
    return record;
}

bool WMiniWin::isSameContent(const WMiniWin& other) const {
    // Leaves out miniID, pluginID, miniIndex and plugin, so records of different rows can count as
    // equal. A content field newly copied in fromOutput needs a comparison here too, or changes to
    // it go unnoticed.
    return title == other.title && detail == other.detail && popovers == other.popovers && jsID == other.jsID &&
           acUniqueID == other.acUniqueID && acIsOn == other.acIsOn && acStyle == other.acStyle &&
           acBadge == other.acBadge && acTitle == other.acTitle && acDetail == other.acDetail &&
           acPrefix == other.acPrefix && acPostfix == other.acPostfix && onClickID == other.onClickID;
}

QString WMiniWin::description() const {
    // With miniID 7, index 0 and no plugin the text is: miniID: Optional(7) index: 0 plugin
    // identifier: nil.
    const QString key = miniID ? QStringLiteral("Optional(%1)").arg(*miniID) : QStringLiteral("nil");
    const QString owner = plugin ? QStringLiteral("Optional(\"%1\")").arg(plugin->identifier) : QStringLiteral("nil");
    return QStringLiteral("miniID: ") + key + QStringLiteral(" index: ") + QString::number(miniIndex) +
           QStringLiteral(" plugin identifier: ") + owner;
}
