#pragma once
// System notifications through the desktop's notification server.
#include <QDBusConnection>
#include <QString>
#include <atomic>
#include <functional>
#include <optional>

class DesktopNotifications {
  public:
    // Why a notification was not shown, as a line for the log.
    using Unshown = std::function<void(const QString& why)>;

    static DesktopNotifications& shared();
    // The application uses `shared()`, on the session bus; tests give a bus of their own.
    explicit DesktopNotifications(QDBusConnection bus) : bus_(std::move(bus)) {}

    // Asks the server, without waiting, whether it renders markup in bodies.
    void prepare();

    // Posts without waiting for the server. Without a title the text becomes the
    // summary, so either part alone shows on its own. `unshown` hears why it was not
    // shown: at once when there is no bus, later when no server took it (none runs,
    // or it refused). Main thread.
    void post(const std::optional<QString>& title, const std::optional<QString>& text, Unshown unshown);

  private:
    QDBusConnection bus_;
    // Until the server answers, assume it reads markup: escaping is then the safe side.
    std::atomic<bool> serverUsesMarkup_{true};
};

// The body as the server shows it: plain text, with markup characters escaped when
// the server would otherwise read them as markup.
QString notificationBody(const QString& text, bool serverUsesMarkup);
