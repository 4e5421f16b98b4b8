#pragma once
// A window's states in the window manager's sense (_NET_WM_STATE: kept above
// other windows, out of task bars and pagers), added or removed one or two at a
// time. A shown window's states belong to the window manager, which is asked; a
// window not mapped yet carries its initial states itself, its other states kept.
#include <array>

class QWindow;

// The states by name, the second one null when only one changes. Does nothing
// off X11 or when the server does not answer. Main thread.
void changeWindowStates(QWindow* window, bool add, std::array<const char*, 2> states);
