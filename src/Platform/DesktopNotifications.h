#pragma once
// System notifications through the desktop's notification server.
#include <QString>
#include <atomic>
#include <optional>

class DesktopNotifications {
  public:
    static DesktopNotifications& shared();

    // Asks the server, without waiting, whether it renders markup in bodies.
    void prepare();

    // Posts without waiting for the server. Without a title the text becomes the
    // summary, so either part alone shows on its own. False when there is no bus.
    bool post(const std::optional<QString>& title, const std::optional<QString>& text);

  private:
    DesktopNotifications() = default;

    // Until the server answers, assume it reads markup: escaping is then the safe side.
    std::atomic<bool> serverUsesMarkup_{true};
};

// The body as the server shows it: plain text, with markup characters escaped when
// the server would otherwise read them as markup.
QString notificationBody(const QString& text, bool serverUsesMarkup);
