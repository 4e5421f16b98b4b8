#include "Console/MiniConsoleViewModel.h"

#include <algorithm>

#include "Util/Logger.h"
#include "Util/Rx/Throttle.h"

namespace {

QStringList enabledIdentifiers(const QList<WPlugin>& plugins) {
    QStringList identifiers;
    for (const WPlugin& plugin : plugins) {
        if (plugin.enabled) identifiers << plugin.identifier;
    }
    std::sort(identifiers.begin(), identifiers.end());  // UTF-16 code units: upper case first
    return identifiers;
}

// What one subscriber has shown so far.
struct Shown {
    std::optional<ConsoleFilter> filter;
    PluginConsoleRevision revision;
};

// The update that brings the shown text up to the store and the filter; nothing when nothing changes.
std::optional<ConsoleTextUpdate> nextUpdate(Shown& shown, const PluginConsoleData& store, const ConsoleFilter& filter) {
    const bool filterChanged = shown.filter != filter;
    PluginConsoleRead read = filterChanged ? store.snapshot() : store.entries(shown.revision);
    shown.filter = filter;
    shown.revision = read.revision;
    // A whole new text is filtered and joined by its reader, a part at a time; new
    // lines are few, and an update is only worth sending when one of them matches.
    if (!read.fromStart &&
        std::none_of(read.entries.begin(), read.entries.end(), [&](const PluginLog& e) { return filter.matches(e); })) {
        return std::nullopt;
    }
    return ConsoleTextUpdate{read.fromStart, ConsoleLines(std::move(read.entries), filter)};
}

}  // namespace

MiniConsoleViewModel::MiniConsoleViewModel(Sources sources)
    : logLevelItems(logLevelNames()), sources_(std::move(sources)) {
    disposeBag_.add(sources_.plugins.subscribe(
        [this](const QList<WPlugin>& plugins) { idList.accept(enabledIdentifiers(plugins)); }));
}

rx::Observable<ConsoleTextUpdate> MiniConsoleViewModel::consoleText() const {
    PluginConsoleData* store = sources_.store;
    auto inputs = rx::combineLatest(rx::throttle(store->revision.asObservable(), kTextThrottleMs),
                                    filterText.asObservable(), filterLogID.asObservable(), logLevel.asObservable());
    return rx::Observable<ConsoleTextUpdate>::create([inputs, store](rx::EmitterPtr<ConsoleTextUpdate> emitter) {
        auto shown = std::make_shared<Shown>();
        using Inputs = std::tuple<PluginConsoleRevision, QString, QString, LogLevel>;
        return inputs.subscribe(
            [emitter, shown, store](const Inputs& values) {
                // The revision only says when to look: the store itself is read now.
                const ConsoleFilter filter{std::get<1>(values), std::get<2>(values), std::get<3>(values)};
                if (auto update = nextUpdate(*shown, *store, filter)) emitter->onNext(*update);
            },
            [emitter](const VxError& error) { emitter->onError(error); });
    });
}
