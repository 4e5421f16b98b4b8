#pragma once
// User defaults in a private file, with the hot-key choices registered as at launch.
#include <QTemporaryDir>

#include "Util/UserDefaults.h"

struct HotKeyUserDefaults {
    HotKeyUserDefaults() { defaults.registerDefaults({{"toggleApp", 3}, {"togglePasteHistory", 1}}); }

    QTemporaryDir folder;
    UserDefaults defaults{folder.filePath("settings.json")};
};
