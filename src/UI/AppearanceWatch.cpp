/*
 * Runs the given callback on the main thread after each change of dark mode until the watch is
 * destroyed, so whatever the callback captures must live that long.
 */
#include "UI/AppearanceWatch.h"

#include "Service/AppAppearance.h"

AppearanceWatch::AppearanceWatch(std::function<void()> changed)
    : subscription_(AppAppearance::shared()
                        .isDarkMode.asObservable()
                        .distinctUntilChanged()
                        .skip(1)  // the relay replays the current value; only changes matter
                        .observeOnMain()
                        .subscribe([changed = std::move(changed)](bool) { changed(); })) {}

AppearanceWatch::~AppearanceWatch() { subscription_.dispose(); }
