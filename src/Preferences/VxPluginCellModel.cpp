#include "Preferences/VxPluginCellModel.h"

#include "Util/Whitespace.h"

VxPluginCellModel::VxPluginCellModel(const WPlugin& plugin)
    : identifier(plugin.identifier), category(plugin.resolvedCategory()), plugin_(plugin) {}

QPixmap VxPluginCellModel::icon() const { return icons_ ? icons_(plugin_) : QPixmap(); }

void VxPluginCellModel::configure(const WPlugin& plugin, const QStringList& updateList) {
    title = plugin.name;
    pluginName = plugin.name;
    searchKey = pluginSearchKey(plugin.name);
    enabled.accept(plugin.enabled);
    disposeBag.add(enabled.asObservable().subscribe([this](const bool& on) { isChecked.accept(on); }));
    updateDot.accept(updateList.contains(plugin.identifier));
}

QString pluginSearchKey(const QString& text) { return withoutHorizontalWhitespace(text).toLower(); }
