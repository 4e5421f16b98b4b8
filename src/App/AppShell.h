#pragma once
// The application layer's side of VxApp's window commands. The mini window and
// the preferences window install themselves here once they exist; until then
// the inherited commands report that there is nothing to show.
#include "Service/VxAppShell.h"

class AppShell : public VxAppShell {
public:
    void setDockIconShown(bool shown) override;
    void checkForUpdates(bool inBackground) override;
    void clearWebKitCache() override;
};
