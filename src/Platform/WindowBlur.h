#pragma once
// Blur behind translucent windows. X11 compositors do not blur by themselves;
// a window manager that can (KWin) announces the blur hint in _NET_SUPPORTED and
// blurs behind windows that carry it.
#include <QtGui/qwindowdefs.h>

// Whether the running window manager blurs behind windows that ask for it.
bool windowManagerBlursBehind();
// Asks for the whole window to be blurred behind; nothing off X11.
void requestBlurBehind(WId window);
