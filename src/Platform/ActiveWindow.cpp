/*
 * Chooses the monitor once per call: a non-null X11 connection gives the xcb one, null gives one
 * whose start drops the handler, so callers get an object either way.
 */
#include "Platform/ActiveWindow.h"

#include "Platform/X11Connection.h"
#include "Platform/XcbActiveWindow.h"

namespace {

// Sessions without X11 tell applications nothing about other windows.
class UnavailableActiveWindowMonitor final : public ActiveWindowMonitor {
  public:
    void start(Handler) override {}
};

}  // namespace

std::unique_ptr<ActiveWindowMonitor> makeActiveWindowMonitor() {
    if (xcb_connection_t* connection = applicationX11Connection()) {
        return std::make_unique<XcbActiveWindowMonitor>(connection);
    }
    return std::make_unique<UnavailableActiveWindowMonitor>();
}
