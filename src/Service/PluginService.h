#pragma once
// The owner of the installed plugins: keeps plugin folders and their rows in
// step, publishes the list, runs enabled plugins.
#include <QList>
#include <optional>

#include "DataModel/DBEvent.h"
#include "DataModel/WPlugin.h"
#include "Util/Rx/Observable.h"
#include "Util/Rx/Relay.h"
#include "Util/Rx/Subject.h"

class PluginService {
public:
    static PluginService& shared();

    // Every installed plugin's row, ascending dbID.
    rx::Relay<QList<WPlugin>> plugins;
    // Batches of row changes made by state changes (category, enabled).
    rx::Subject<DBEventBatch<WPlugin>> pluginChanges;

    // The start-up step: delivers true once the plugins are loaded and queued to run.
    rx::Observable<bool> setup();

    // The installed row of that identifier, read from the database each time.
    std::optional<WPlugin> plugin(const QString& identifier) const;

private:
    PluginService() = default;
};
