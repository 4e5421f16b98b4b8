#pragma once
// Whether a window of ours is listed in task bars and pagers: the window
// manager's skip hints. Called before a window is first shown, the hints go
// with it; on a shown window the window manager is asked. Off X11 nothing changes.
class QWindow;

void setListedInTaskBar(QWindow* window, bool listed);
