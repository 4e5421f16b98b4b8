/*
 * Turns a plugin's popover data into row models and publishes them, with the page height and the
 * last-updated text, through relays. A plain list sets rows and height in one update. With tabs,
 * the update leaves both alone: the rows follow from selectTab, the height from setHeight. Both
 * updates keep the plugin identifier, which later row models and reload use.
 */
#include "Popover/VxPopUpViewModel.h"

#include <algorithm>

#include "Util/Localization.h"
#include "Util/Log.h"
#include "Util/TextFormatting.h"

// For example, no rows without tabs gives 44 + 30 = 74, and ten rows with tabs count as eight: 44
// * 8 + 30 + 36 + 20 = 438.
double VxPopUpViewModel::height(int rows, bool withTab) {
    const int shown = std::min(std::max(rows, 1), kMaxRowsWithoutScrolling);
    return kRowHeight * shown + kToolbarHeight + (withTab ? kTabStripHeight : 0) +
           (rows > kMaxRowsWithoutScrolling ? kScrollAllowance : 0);
}

void VxPopUpViewModel::update(const QList<SurfaceData::PopOverItem>& data,
                              const std::optional<QDateTime>& lastUpdatedTime, const QString& identifier) {
    logDebug(QStringLiteral("data count: %1").arg(data.size()));
    // Comes before models(), which builds each row with this identifier.
    pluginIdentifier = identifier;
    setLastUpdated(lastUpdatedTime);
    cellModels.accept(models(data));
    setHeight(int(data.size()), false);
}

void VxPopUpViewModel::update(const QList<SurfaceData::PopOverTab>& newTabs,
                              const std::optional<QDateTime>& lastUpdatedTime, const QString& identifier) {
    logDebug(QStringLiteral("tabs count: %1").arg(newTabs.size()));
    pluginIdentifier = identifier;
    setLastUpdated(lastUpdatedTime);
    tabs.accept(newTabs);
}

void VxPopUpViewModel::setHeight(int rows, bool withTab) {
    logDebug(QStringLiteral("cells count: %1").arg(rows));
    windowHeight.accept(height(rows, withTab));
}

void VxPopUpViewModel::selectTab(int index) {
    const QList<SurfaceData::PopOverTab> current = tabs.value();
    // With three tabs, index 3 is refused, as is any index while there are none; the rows shown so
    // far stay.
    if (index < 0 || index >= current.size()) {
        logError(
            QStringLiteral("Index over bounds. index: %1 tabs.value.count count: %2").arg(index).arg(current.size()));
        return;
    }
    cellModels.accept(models(current[index].data));
}

void VxPopUpViewModel::reload() {
    // Published before subscribing: an observable that ends during the subscribe call would
    // otherwise have its finished or failed overwritten by loading.
    state.accept(PopUpState::loading);
    disposeBag_.add(reloadPlugin(pluginIdentifier)
                        .subscribe([](const rx::Unit&) {},
                                   [this](const VxError& error) {
                                       logError(QStringLiteral("Error: ") + error.message());
                                       state.accept(PopUpState::failed);
                                   },
                                   [this] {
                                       logInfo(QStringLiteral("Reloaded."));
                                       state.accept(PopUpState::finished);
                                   }));
}

QList<VxPopUpCellModel> VxPopUpViewModel::models(const QList<SurfaceData::PopOverItem>& data) const {
    QList<VxPopUpCellModel> result;
    result.reserve(data.size());
    for (const SurfaceData::PopOverItem& item : data) {
        result.append(VxPopUpCellModel::make(item, pluginIdentifier, sandboxed));
    }
    return result;
}

void VxPopUpViewModel::setLastUpdated(const std::optional<QDateTime>& lastUpdatedTime) {
    infoLabelText.accept(lastUpdatedTime ? qtTrId("Popover-LastUpdated").arg(timeAgoText(*lastUpdatedTime))
                                         : QString());
}
