#pragma once
// Letting a press on a view move its whole window, for borderless windows.
class QMouseEvent;
class QWidget;

// Hands a left-button press on `view` to the window manager as a window move.
// Returns whether the move started; the caller then accepts the event.
bool moveWindowOnPress(QWidget* view, QMouseEvent* event);
