#pragma once
// The sizes the preferences panes want and share. On a screen too small for them a pane
// gets less, down to what its layout needs, and what scrolls in it shrinks.
inline constexpr int kPreferPaneWidth = 600;
// The Plugins pane: a plugin list beside the selected plugin's settings and readme.
inline constexpr int kPluginsPaneWidth = 780;
inline constexpr int kPluginsPaneHeight = 500;
// The Dock and Menu Bar panes, a single plugin list, are this high.
inline constexpr int kPreferListPaneHeight = 440;
