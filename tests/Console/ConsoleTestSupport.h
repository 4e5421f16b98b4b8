#pragma once
// A console on a private store, plugin list and settings, and a reader of the text it shows.
#include <QList>
#include <QTemporaryDir>

#include "Console/MiniConsoleViewModel.h"
#include "DataModel/WPlugin.h"
#include "Util/UserDefaults.h"

namespace consoletest {

inline WPlugin plugin(const QString& identifier, bool enabled = true) {
    WPlugin row;
    row.identifier = identifier;
    row.enabled = enabled;
    return row;
}

// A visible line as the console destination makes it.
inline PluginLog entry(const QString& identifier, LogLevel level, const QString& message) {
    return {identifier,
            QStringLiteral("12:00:00.000 [") + logLevelName(level) + QStringLiteral("] [") + identifier +
                QStringLiteral("]: -- ") + message + QLatin1Char('\n'),
            level};
}

struct ConsoleSources {
    PluginConsoleData store;
    rx::Relay<QList<WPlugin>> plugins;
    QTemporaryDir settingsFolder;
    UserDefaults defaults{settingsFolder.filePath("settings.json")};

    MiniConsoleViewModel::Sources sources() { return {&store, plugins.asObservable()}; }
};

// Follows a view model's text the way the text view does.
class ShownText {
  public:
    explicit ShownText(const MiniConsoleViewModel& model)
        : subscription_(model.consoleText().subscribe([this](const ConsoleTextUpdate& update) {
              text_ = update.replacesText ? update.text() : text_ + update.text();
              ++updates_;
          })) {}
    ~ShownText() { subscription_.dispose(); }

    const QString& text() const { return text_; }
    int updates() const { return updates_; }

  private:
    QString text_;
    int updates_ = 0;
    rx::Disposable subscription_;
};

}  // namespace consoletest
