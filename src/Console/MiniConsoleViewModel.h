#pragma once
// The console's state: the three filters the window writes, the plugin list it
// offers, and the text to show, derived from the console store on the main
// thread. New lines reach the text at most once per kTextThrottleMs and are
// appended; a filter change, a Clear or a trim of the store rebuilds it.
#include <QList>
#include <QStringList>

#include "Console/ConsoleFilter.h"
#include "DataModel/WPlugin.h"
#include "Service/PluginConsoleData.h"
#include "Util/Rx/Disposable.h"
#include "Util/Rx/Relay.h"

// One change of the console text.
struct ConsoleTextUpdate {
    bool replacesText = false;  // true: the whole text anew; false: lines to add at its end
    ConsoleLines lines;

    QString text() const { return lines.text(); }
};

class MiniConsoleViewModel {
  public:
    static constexpr int kTextThrottleMs = 400;

    struct Sources {
        PluginConsoleData* store;
        rx::Observable<QList<WPlugin>> plugins;

        // The shared store and the plugin service's list.
        static Sources live();
    };

    explicit MiniConsoleViewModel(Sources sources);

    rx::Relay<QString> filterText;
    rx::Relay<LogLevel> logLevel{LogLevel::debug};
    const QStringList logLevelItems;
    // Identifiers of the enabled plugins, in code-unit order.
    rx::Relay<QStringList> idList;
    rx::Relay<QString> filterLogID;

    // For each subscriber, on the main thread: the whole filtered text at once,
    // then its changes. Subscribe on the main thread.
    rx::Observable<ConsoleTextUpdate> consoleText() const;

    PluginConsoleData& store() const { return *sources_.store; }

  private:
    Sources sources_;
    rx::DisposeBag disposeBag_;
};
