#pragma once
// Which application the user works in: the window manager's active window
// (_NET_ACTIVE_WINDOW), its process (_NET_WM_PID) and that process's
// application. The clipboard history names the source of a copy with it.
#include <functional>
#include <memory>

#include "Platform/SourceApplication.h"

class ActiveWindowMonitor {
  public:
    using Handler = std::function<void(const SourceApplication&)>;

    virtual ~ActiveWindowMonitor() = default;

    // From now on calls `activated` on the main thread each time another
    // window becomes active, with its application (all fields empty when the
    // window names no process). The window active before is not reported.
    virtual void start(Handler activated) = 0;
};

// The X11 monitor when the application runs on xcb, else one that never reports.
std::unique_ptr<ActiveWindowMonitor> makeActiveWindowMonitor();
