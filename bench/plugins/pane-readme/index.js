// A plugin that only has a readme, with no settings: the Plugins pane opens on its Readme tab.
