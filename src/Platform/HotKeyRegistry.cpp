#include "Platform/HotKeyRegistry.h"

#include <QGuiApplication>

#include "Platform/XcbHotKeyRegistry.h"
#include "Util/Log.h"

namespace {

// Sessions without X11 (Wayland, headless) give applications no global keys.
class UnavailableHotKeyRegistry final : public HotKeyRegistry {
  public:
    bool registerHotKey(const QString& identifier, const KeyCombination&, Handler) override {
        logWarning(QStringLiteral("Global hot keys need an X11 session; refused ") + identifier);
        return false;
    }
    void unregisterHotKey(const QString&) override {}
};

}  // namespace

std::unique_ptr<HotKeyRegistry> makeHotKeyRegistry() {
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    auto* x11 = app ? app->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (x11 != nullptr && x11->connection() != nullptr) {
        return std::make_unique<XcbHotKeyRegistry>(x11->connection());
    }
    return std::make_unique<UnavailableHotKeyRegistry>();
}
