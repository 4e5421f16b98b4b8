/*
 * Fills a plugin row from its item, keeps it current and runs the action a row stands for.
 * configure() pushes the item's values into the relays and subscribes to popover changes; whatever
 * arrives later reaches the row through a weak pointer, so a pending icon does not keep a dropped
 * row alive. executeForCurRow() tests the payloads in a fixed order, and the first one that
 * applies decides what the shared actions do.
 */
#include "Mini/MiniMainViewCellModel.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPalette>
#include <utility>

#include "DataModel/WPlugin.h"
#include "Util/Log.h"
#include "Util/MainThread.h"
#include "Util/NotificationCenter.h"
#include "Util/VxAppNotifications.h"
#include "Util/Whitespace.h"

MiniMainViewCellModel::MiniMainViewCellModel(QString identifier, QString uniqueID, qint64 index, Category category,
                                             MiniRowServices services)
    : identifier(std::move(identifier)),
      uniqueID(std::move(uniqueID)),
      index(index),
      category(category),
      titleColor(QGuiApplication::palette().color(QPalette::Text)),
      actions(std::move(services.actions)),
      sources(std::move(services.sources)) {}

// The row must already be owned by a shared_ptr: otherwise weak_from_this() gives an empty
// pointer, and late icons and popover changes are dropped without a word.
void MiniMainViewCellModel::configure(const SurfaceData::MiniWinData& miniWinData) {
    if (!miniWinData.plugin) return;
    const WPlugin& plugin = *miniWinData.plugin;
    onClickID = miniWinData.onClickID;
    // A missing accessory and an accessory without an ID both end as an empty string, so after
    // this line acUniqueID holds a value.
    acUniqueID = miniWinData.accessory ? miniWinData.accessory->uniqueID.value_or(QString()) : QString();
    isJSPlugin = plugin.interpreter == caseName(Interpreter::javascript);
    category = plugin.resolvedCategory();
    title.accept(onOneLine(miniWinData.title));
    detail.accept(onOneLine(miniWinData.detail));

    // An icon read for an earlier row shows at once; any other a turn later, when read.
    if (const std::optional<QImage> known = sources->pluginIcons->cached(plugin.identifier)) {
        icon.accept(*known);
    } else {
        sources->pluginIcons->load(miniWinData.plugin, [weak = weak_from_this()](const QImage& image) {
            if (const auto row = weak.lock()) row->icon.accept(image);
        });
    }

    displayStyle.accept(MiniWinDisplayStyle::fromData(miniWinData));

    // The popover service publishes on the thread that changed the content.
    disposeBag.add(sources->popoverUpdated.subscribe([weak = weak_from_this()](const QString& changed) {
        // May run off the main thread, so it writes nothing but the atomic flag and leaves the
        // relays alone.
        const auto model = weak.lock();
        if (model && changed == model->identifier) model->hasPopovers = model->sources->hasPopover(model->identifier);
    }));
    // Asked after subscribing: the other way round, a change between the two steps would go
    // unnoticed.
    hasPopovers = sources->hasPopover(plugin.identifier);
}

bool MiniMainViewCellModel::executeForCurRow() {
    if (calcResult) {
        // calcResult only picks this branch; what is copied is the title as the row shows it.
        actions->copyText(title.value());
        actions->showToast(qtTrId("Copy-Success"));
        return true;
    }
    if (url) {
        // Every scheme the link test accepts opens as typed (QUrl keeps schemes in lower case);
        // anything else is a bare host and path.
        static const QStringList openedAsTyped{"https", "http", "file", "ftp", "mailto"};
        if (openedAsTyped.contains(url->scheme())) {
            actions->openURL(*url);
        } else if (const QUrl secure(QStringLiteral("https://") + url->toString(), QUrl::StrictMode);
                   secure.isValid()) {
            actions->openURL(secure);
        }
        return true;
    }
    if (searchItem) {
        // The action and the item are captured by value because the row may be gone when this
        // runs. The caller gets true before the launch is tried, so a failure can only be logged.
        postToMain([actions = actions, item = *searchItem] {
            if (!actions->launch(item)) logError(QStringLiteral("Failed to open item path: ") + item.path);
        });
        return true;
    }
    if (webSearchItem && !webSearchItem->term.isEmpty()) {
        actions->webSearch(*webSearchItem);
        return true;
    }
    if (pasteboardItems) {
        actions->paste(*pasteboardItems);
        return true;
    }
    // style is a copy taken before the flip, so the relay and the notification get the same new
    // state: a switch that was on is shown off and posted as off.
    if (const MiniWinDisplayStyle style = displayStyle.value(); style.kind == MiniWinDisplayStyle::Kind::switch_) {
        displayStyle.accept(MiniWinDisplayStyle::switchStyle(!style.isOn));
        postSwitchChanged(identifier, !style.isOn, acUniqueID.value_or(QString()));
        return false;
    }
    // Plugin rows without a payload end here; fieldReturn() then hands the row to its plugin.
    return false;
}

void MiniMainViewCellModel::postSwitchChanged(const QString& pluginID, bool isOn, const QString& acUniqueID) {
    VxAppNotification::MiniWinSwitchChanged{pluginID, acUniqueID, isOn}.post(actions->notifications);
}
