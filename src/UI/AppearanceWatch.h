#pragma once
// Tells a widget on the main thread each time the application switches between
// light and dark, so that it can resolve its colours again.
#include <functional>

#include "Util/Rx/Disposable.h"

class AppearanceWatch {
  public:
    explicit AppearanceWatch(std::function<void()> changed);
    ~AppearanceWatch();
    AppearanceWatch(const AppearanceWatch&) = delete;
    AppearanceWatch& operator=(const AppearanceWatch&) = delete;

  private:
    rx::Disposable subscription_;
};
