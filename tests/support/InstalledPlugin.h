#pragma once
// A fresh database holding one installed plugin's row, as the plugin service
// leaves it; surface services look plugins up there.
#include "DataModel/WPlugin.h"
#include "support/TempDatabase.h"

class InstalledPlugin {
  public:
    explicit InstalledPlugin(const QString& identifier, const QString& folder = {}) {
        WPlugin plugin;
        plugin.identifier = identifier;
        plugin.name = identifier;
        plugin.version = QStringLiteral("1.0");
        plugin.folder = folder;
        plugin.enabled = true;
        WPlugin::insert(plugin);
    }

  private:
    TempDatabase database_;
};
