/*
 * Lists or hides a window by its skip hints, hence the inverted flag: listing a window clears
 * both.
 */
#include "Platform/TaskBarPresence.h"

#include "Platform/WindowStates.h"

void setListedInTaskBar(QWindow* window, bool listed) {
    changeWindowStates(window, !listed, {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"});
}
