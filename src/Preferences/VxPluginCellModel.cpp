/*
 * Fills a row's model from its plugin: the fixed fields on construction, the rest in configure(),
 * and the icon only on the first request for it.
 */
#include "Preferences/VxPluginCellModel.h"

#include "Util/Whitespace.h"

VxPluginCellModel::VxPluginCellModel(const WPlugin& plugin)
    : identifier(plugin.identifier), category(plugin.resolvedCategory()), plugin_(plugin) {}

PluginIcons pluginIconsFrom(PluginIconCache& icons) {
    return [&icons](const WPlugin& plugin, std::function<void(const QPixmap&)> shown) {
        icons.load(std::make_shared<const WPlugin>(plugin),
                   [shown = std::move(shown)](const QImage& icon) { shown(QPixmap::fromImage(icon)); });
    };
}

void VxPluginCellModel::requestIcon() {
    if (iconRequested_ || !icons_) return;
    iconRequested_ = true;
    // Held weakly, since the icon may come after the pane has replaced its models; it is then
    // dropped.
    icons_(plugin_, [weak = weak_from_this()](const QPixmap& shown) {
        if (const auto model = weak.lock()) model->icon.accept(shown);
    });
}

void VxPluginCellModel::configure(const WPlugin& plugin, const QStringList& updateList) {
    title = plugin.name;
    pluginName = plugin.name;
    searchKey = pluginSearchKey(plugin.name);
    enabled.accept(plugin.enabled);
    // The subscription captures this and sits in the model's own bag, so it is not kept beyond the
    // model.
    disposeBag.add(enabled.asObservable().subscribe([this](const bool& on) { isChecked.accept(on); }));
    updateDot.accept(updateList.contains(plugin.identifier));
}

// "My Plugin" gives "myplugin".
QString pluginSearchKey(const QString& text) { return withoutHorizontalWhitespace(text).toLower(); }
