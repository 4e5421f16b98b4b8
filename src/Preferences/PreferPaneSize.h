#pragma once
// The sizes the preferences panes share.
#include <QWidget>

inline constexpr int kPreferPaneWidth = 600;
// The panes with a plugin list are this high.
inline constexpr int kPreferListPaneHeight = 440;

// A pane view with nothing in it yet, at the list panes' size.
QWidget* makeEmptyPane();
