#pragma once
// The application's badge on docks and task managers that follow the launcher
// entry signal: they draw the count over the launcher of our desktop file, with
// or without a window open.
#include <QDBusConnection>
#include <QString>
#include <optional>

class LauncherEntry {
  public:
    static constexpr const char* kInterface = "com.canonical.Unity.LauncherEntry";
    static constexpr const char* kObjectPath = "/app/tavo/Tavo/LauncherEntry";
    static constexpr const char* kApplicationURI = "application://app.tavo.Tavo.desktop";

    explicit LauncherEntry(QDBusConnection bus = QDBusConnection::sessionBus());

    // Shows the count as the badge; nothing takes the badge away.
    void setCount(std::optional<qint64> count);

    // The badge a title gives: only a title that is exactly a whole number
    // (digits only, within 64 bits) has one.
    static std::optional<qint64> countFromTitle(const QString& title);

  private:
    QDBusConnection bus_;
};
