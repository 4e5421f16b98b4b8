// A plugin that only has an icon, for the Plugins pane's list.
