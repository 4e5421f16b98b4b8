#pragma once
// Where packages are downloaded and unpacked: private folders inside the
// application's own work folder (data/work, owner-only), not the shared
// temporary folder, so what a killed run left behind can be found and removed
// at the next start without touching anyone else's files.
#include <QTemporaryDir>
#include <memory>

namespace PackageWorkFolder {

// A new owner-only folder for one package, removed with the last holder; null when none can be made.
std::shared_ptr<QTemporaryDir> make();

// Removes everything in the work folder. Call once at start, as the only running
// instance, before any install begins.
void clearLeftovers();

}  // namespace PackageWorkFolder
