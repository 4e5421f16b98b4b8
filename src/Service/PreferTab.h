#pragma once
// The panes of the preferences window, in toolbar order.
enum class PreferTab { general = 0, plugins = 1, menuBar = 2, dock = 3, advanced = 4, about = 5 };
