/*
 * Turns the installed plugins into row models and one chosen identifier into the relays that
 * describe that plugin. A change in the plugin or update list rebuilds the rows, and
 * `currentModels` then carries either all of them or the filtered ones. A new `selectedID` first
 * stores the edits cached for the earlier plugin, then takes a fresh snapshot and publishes it.
 * Settings are written through the dependencies and read back to learn whether the write held.
 */
#include "Preferences/VxPluginsViewModel.h"

#include <QUrl>

#include "DataModel/PluginAuthorLine.h"
#include "DataModel/Surface.h"
#include "Extension/VxColor.h"
#include "Preferences/PluginListOrder.h"
#include "Preferences/ReadmeReading.h"
#include "Util/Log.h"
#include "Util/PreferKey.h"

namespace {

// Absent settings and text that yields no list both come out as an empty list, so callers cannot
// tell them apart.
QList<PrefItem> storedSettings(const WPlugin& plugin) {
    return prefItemsFromJSONText(plugin.prefsJSON.value_or(QString())).value_or(QList<PrefItem>());
}

// Text is split at the first "by": in "Clock by Ann" it stands at 6, giving "Clock ", a dimmed
// "by" and " Ann". Without one, the whole text is highlighted.
QString authorLine(const QString& text, Appearance appearance) {
    if (text.isEmpty()) return {};
    const QString highlight = VxColor::named(u"Text-Highlight")->resolved(appearance).name(QColor::HexArgb);
    // Alpha 128 is about half opacity; HexArgb keeps it in the name, as in "#80ffffff" for dark.
    const QString dim =
        (appearance == Appearance::dark ? QColor(255, 255, 255, 128) : QColor(0, 0, 0, 128)).name(QColor::HexArgb);
    const auto span = [](const QString& color, const QString& part) {
        // Escaping makes markup characters in the plugin's text show as plain characters.
        return QStringLiteral("<span style=\"color:%1\">%2</span>").arg(color, part.toHtmlEscaped());
    };
    const qsizetype by = text.indexOf(QLatin1String("by"));
    QString html = QStringLiteral("<i>");
    if (by < 0) {
        html += span(highlight, text);
    } else {
        html += span(highlight, text.left(by)) + span(dim, QStringLiteral("by")) + span(highlight, text.mid(by + 2));
    }
    return html + QStringLiteral("</i>");
}

}  // namespace

VxPluginsViewModel::VxPluginsViewModel(Dependencies dependencies) : dependencies_(std::move(dependencies)) {
    // The update list only triggers a rebuild: each row reads it for its dot.
    disposeBag_.add(dependencies_.plugins.asObservable().observeOnMain().subscribe(
        [this](const QList<WPlugin>&) { rebuildRows(); }));
    // The value already held is skipped because the subscription above makes the first build.
    disposeBag_.add(dependencies_.pluginUpdateList.asObservable().skip(1).observeOnMain().subscribe(
        [this](const QStringList&) { rebuildRows(); }));

    const auto showRows = [this] {
        currentModels.accept(inSearch.value() ? filteredModels.value() : allModels.value());
    };
    disposeBag_.add(allModels.asObservable().subscribe([showRows](const VxPluginCellModels&) { showRows(); }));
    disposeBag_.add(filteredModels.asObservable().subscribe([showRows](const VxPluginCellModels&) { showRows(); }));
    disposeBag_.add(inSearch.asObservable().subscribe([showRows](const bool&) { showRows(); }));

    // The appearance is read when the text arrives, so the colours stay as they were until the
    // next author text.
    disposeBag_.add(authorText.asObservable().subscribe(
        [this](const QString& text) { authorAttributedText.accept(authorLine(text, dependencies_.appearance())); }));
    disposeBag_.add(selectedID.asObservable().skip(1).observeOnMain().subscribe(
        [this](const QString& identifier) { select(identifier); }));
}

void VxPluginsViewModel::rebuildRows() {
    const QStringList updates = dependencies_.pluginUpdateList.value();
    const QString selected = selectedID.value();
    VxPluginCellModels models;
    for (const WPlugin& plugin : pluginsInListOrder(dependencies_.plugins.value())) {
        // Rows are new objects on every rebuild, so the selection mark must be set again before
        // they are published. The snapshot and the cached edits are left alone.
        auto model = VxPluginCellModel::make(plugin, updates, dependencies_.pluginIcon);
        // The selection outlives the rows: the new row of the selected plugin shows it.
        if (!selected.isEmpty() && model->identifier == selected) {
            model->selected = true;
            model->rx_selected.accept(true);
        }
        models.append(std::move(model));
    }
    allModels.accept(models);
}

void VxPluginsViewModel::select(const QString& identifier) {
    if (identifier.isEmpty()) {
        selectedPlugin.reset();
        return;
    }
    if (!cachedChanges.id.isEmpty()) {
        // The id is cleared before saving, so the same edits are not stored again at the next
        // selection.
        const QString changed = std::exchange(cachedChanges.id, QString());
        saveSettings(cachedChanges.pref, changed, true);
    }
    logDebug(QStringLiteral("Selected ID: ") + identifier);
    // Marks go through `allModels`, not the visible rows, so a row hidden by the search also loses
    // or gains its mark. The relay fires only where the mark changed.
    for (const auto& model : allModels.value()) {
        model->selected = model->identifier == identifier;
        if (model->rx_selected.value() != model->selected) model->rx_selected.accept(model->selected);
    }
    // Read after the save above, so that selecting the same plugin again picks up the values just
    // stored.
    std::optional<WPlugin> plugin = dependencies_.plugin(identifier);
    if (!plugin) {
        logError(QStringLiteral("No plugin found for id: ") + identifier);
        return;
    }
    logDebug(plugin->description());
    selectedPlugin = std::move(plugin);
    updateSelectedPluginInfo();
}

void VxPluginsViewModel::updateSelectedPluginInfo() {
    if (!selectedPlugin) return;
    const WPlugin& plugin = *selectedPlugin;
    // Cleared first, or the previous plugin's icon would stay beside the new name until the decode
    // ends.
    infoLogoImage.accept(QPixmap());
    if (dependencies_.pluginIcon) {
        dependencies_.pluginIcon(
            plugin, [this, alive = std::weak_ptr(alive_), shownFor = plugin.identifier](const QPixmap& icon) {
                // The life check must come first, since the other tests read members. An icon
                // arriving after another plugin was selected is dropped.
                if (alive.lock() && selectedPlugin && selectedPlugin->identifier == shownFor)
                    infoLogoImage.accept(icon);
            });
    }
    infoNameText.accept(plugin.name + QLatin1Char(' ') + plugin.version);
    infoDesc.accept(plugin.pluginDescription.value_or(QString()));
    identifier.accept(plugin.identifier);
    websiteText.accept(plugin.website.value_or(QString()));
    authorText.accept(pluginAuthorLine(plugin).value_or(QString()));
    selectedSettings.accept(storedSettings(plugin));
    selectedPluginCategory.accept(plugin.resolvedCategory());
    const std::optional<QString> dockPlugin = dependencies_.dockPluginID();
    // The menu-bar state comes from the plugin's own `selectedOn`, the Dock state from the single
    // chosen Dock plugin. With none chosen the comparison is false.
    selectedPluginDisplayOption.accept(
        {{hasSurface(plugin.displayOn, Surface::menubar), hasSurface(plugin.selectedOn, Surface::menubar)},
         {hasSurface(plugin.displayOn, Surface::dock), dockPlugin == plugin.identifier}});
    needsUpdate.accept(dependencies_.pluginUpdateList.value().contains(plugin.identifier));
}

// Positions count the visible rows, so a plugin filtered out by the search has none.
std::optional<int> VxPluginsViewModel::indexOf(const QString& identifier) const {
    const VxPluginCellModels models = currentModels.value();
    for (int i = 0; i < models.size(); ++i) {
        if (models[i]->identifier == identifier) return i;
    }
    return std::nullopt;
}

void VxPluginsViewModel::setSelectedPluginCategory(Category category) {
    if (!selectedPlugin) {
        logError(QStringLiteral("No plugin selected."));
        return;
    }
    selectedPluginCategory.accept(category);
    // The snapshot is passed by mutable reference, so the dependency can update it along with the
    // store.
    dependencies_.setCategory(category, *selectedPlugin);
}

void VxPluginsViewModel::openWebsite() const {
    const QUrl url(websiteText.value(), QUrl::StrictMode);
    // Only web pages: a manifest's website must not open local files or other handlers.
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))) return;
    dependencies_.openUrl(url);
}

void VxPluginsViewModel::saveSettings(const QList<PrefItem>& current, const QString& identifier, bool confirm) {
    const std::optional<WPlugin> before = dependencies_.plugin(identifier);
    if (!before) return;
    // Unchanged values skip the write but still reach the confirmation below.
    bool stored = storedSettings(*before) == current;
    if (!stored) {
        QStringList keys;
        for (const PrefItem& item : current) keys.append(item.key);
        logDebug(QStringLiteral("Settings: ") + keys.join(QStringLiteral(", ")));
        dependencies_.saveSettings(current, identifier);
        // The save returns nothing, so success is judged by reading the plugin again. The error
        // toast appears even without `confirm`.
        const std::optional<WPlugin> after = dependencies_.plugin(identifier);
        stored = after && storedSettings(*after) == current;
        if (!stored) {
            dependencies_.showToast(qtTrId("Plugin-General-Error"));
            return;
        }
    }
    if (confirm) dependencies_.showToast(qtTrId("Pref-PluginSettingsSaved"));
}

rx::Observable<ReadmeDocument> VxPluginsViewModel::readmeHTML() const {
    // The snapshot is taken here, on the main thread; the worker reads only files.
    const std::optional<WPlugin> plugin = selectedPlugin;
    return readReadme([plugin]() -> std::variant<ReadmeDocument, VxError> {
        if (!plugin) return ReadmeDocument::missing();
        return ReadmeDocument::load(*plugin);
    });
}

rx::Observable<ReadmeDocument> VxPluginsViewModel::readmePage(const QString& identifier, const QString& folder,
                                                              const QUrl& url) {
    // The arguments are captured by value because the worker may run after the caller's own are
    // gone.
    return readReadme([identifier, folder, url] { return ReadmeDocument::loadPage(identifier, folder, url); });
}

VxPluginCellModels VxPluginsViewModel::filtered(const VxPluginCellModels& models, const QString& searchText) {
    const QString query = pluginSearchKey(searchText);
    VxPluginCellModels found;
    if (query.isEmpty()) return found;
    for (const auto& model : models) {
        // The result holds the same row objects as the input, so selection marks set through
        // `allModels` show in a filtered list too.
        if (model->searchKey.contains(query)) found.append(model);
    }
    return found;
}
