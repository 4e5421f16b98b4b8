#pragma once
// Window activation on request: `activate()` reports the application as the
// window manager would.
#include "Platform/ActiveWindow.h"

class FakeActiveWindowMonitor final : public ActiveWindowMonitor {
  public:
    void start(Handler activated) override { activated_ = std::move(activated); }

    void activate(const SourceApplication& application) {
        if (activated_) activated_(application);
    }

  private:
    Handler activated_;
};
