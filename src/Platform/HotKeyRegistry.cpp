/*
 * Chooses the session's registry at run time by whether the application has an X11 connection.
 * Callers get a usable object either way: without X, each registration logs a warning and returns
 * false, so they check that result, not a null pointer.
 */
#include "Platform/HotKeyRegistry.h"

#include "Platform/X11Connection.h"

#include <QGuiApplication>

#include "Platform/XcbHotKeyRegistry.h"
#include "Util/Log.h"

namespace {

// Sessions without X11 (Wayland, headless) give applications no global keys.
class UnavailableHotKeyRegistry final : public HotKeyRegistry {
  public:
    // The handler is dropped here without running.
    bool registerHotKey(const QString& identifier, const KeyCombination&, Handler) override {
        logWarning(QStringLiteral("Global hot keys need an X11 session; refused ") + identifier);
        return false;
    }
    void unregisterHotKey(const QString&) override {}
};

}  // namespace

std::unique_ptr<HotKeyRegistry> makeHotKeyRegistry() {
    if (xcb_connection_t* connection = applicationX11Connection()) {
        return std::make_unique<XcbHotKeyRegistry>(connection);
    }
    return std::make_unique<UnavailableHotKeyRegistry>();
}
