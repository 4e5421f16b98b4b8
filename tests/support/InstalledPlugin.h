#pragma once
// A fresh database holding one installed plugin's row, as the plugin service
// leaves it; surface services look plugins up there.
#include "support/PluginRow.h"
#include "support/TempDatabase.h"

class InstalledPlugin {
  public:
    explicit InstalledPlugin(const QString& identifier, const QString& folder = {}) {
        PluginRow(identifier).folder(folder).enabled().store();
    }

  private:
    TempDatabase database_;
};
