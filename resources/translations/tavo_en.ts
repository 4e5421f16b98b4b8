<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name></name>
    <message id="AX-Available">
        <source>Available</source>
        <translation>Available</translation>
    </message>
    <message id="AX-Checkbox">
        <source>The box is ticked when this session offers everything listed below. It only shows the state; clicking it changes nothing.</source>
        <translation>The box is ticked when this session offers everything listed below. It only shows the state; clicking it changes nothing.</translation>
    </message>
    <message id="AX-ClickOnExample">
        <source>This check box is only an example</source>
        <translation>This check box is only an example</translation>
    </message>
    <message id="AX-ExampleLabel">
        <source>Tavo can use every keyboard feature</source>
        <translation>Tavo can use every keyboard feature</translation>
    </message>
    <message id="AX-Feature-DoubleTap">
        <source>Double-tapped modifier keys</source>
        <translation>Double-tapped modifier keys</translation>
    </message>
    <message id="AX-Feature-HotKeys">
        <source>Global hot keys</source>
        <translation>Global hot keys</translation>
    </message>
    <message id="AX-Feature-Paste">
        <source>Pasting from the clipboard history</source>
        <translation>Pasting from the clipboard history</translation>
    </message>
    <message id="AX-HowLook">
        <source>What this session offers</source>
        <translation>What this session offers</translation>
    </message>
    <message id="AX-IfDisabled">
        <source>Log in to an X11 session rather than Wayland, on an X server with the XTEST and XInputExtension extensions enabled (most have them), then start Tavo again.</source>
        <translation>Log in to an X11 session rather than Wayland, on an X server with the XTEST and XInputExtension extensions enabled (most have them), then start Tavo again.</translation>
    </message>
    <message id="AX-Message">
        <source>Tavo types the paste key into other applications and listens for its hot keys everywhere on the desktop. This session does not offer everything that needs; Tavo keeps working without the features marked below.</source>
        <translation>Tavo types the paste key into other applications and listens for its hot keys everywhere on the desktop. This session does not offer everything that needs; Tavo keeps working without the features marked below.</translation>
    </message>
    <message id="AX-Missing-NoX11">
        <source>Needs an X11 session; this one has none.</source>
        <translation>Needs an X11 session; this one has none.</translation>
    </message>
    <message id="AX-Missing-XInput">
        <source>The X server lacks XInput 2.1.</source>
        <translation>The X server lacks XInput 2.1.</translation>
    </message>
    <message id="AX-Missing-XTest">
        <source>The X server lacks the XTEST extension.</source>
        <translation>The X server lacks the XTEST extension.</translation>
    </message>
    <message id="AX-Missing-XWayland">
        <source>Under Wayland, X11 keys only reach X11 windows.</source>
        <translation>Under Wayland, X11 keys only reach X11 windows.</translation>
    </message>
    <message id="AX-OpenPrefs">
        <source>Open Settings</source>
        <translation>Open Settings</translation>
    </message>
    <message id="AX-Title">
        <source>Some Keyboard Features Are Unavailable</source>
        <translation>Some Keyboard Features Are Unavailable</translation>
    </message>
    <message id="Alert-Cancel">
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message id="Alert-NotOpened-Content">
        <source>No program on this computer took it. Check that a program for it is installed and chosen as the default in the desktop's settings, then try again.</source>
        <translation>No program on this computer took it. Check that a program for it is installed and chosen as the default in the desktop's settings, then try again.</translation>
    </message>
    <message id="Alert-NotOpened-Title">
        <source>Could not open %1</source>
        <translation>Could not open %1</translation>
    </message>
    <message id="Alert-OK">
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message id="BaseURL-Wiki">
        <source>https://en.wikipedia.org/w/index.php?search=</source>
        <translation>https://en.wikipedia.org/w/index.php?search=</translation>
    </message>
    <message id="Coppied">
        <source>Copied</source>
        <translation>Copied</translation>
    </message>
    <message id="Copy-Failed">
        <source>Copy failed</source>
        <translation>Copy failed</translation>
    </message>
    <message id="Copy-Success">
        <source>Copied</source>
        <translation>Copied</translation>
    </message>
    <message id="Copy-Sucess">
        <source>Copied</source>
        <translation>Copied</translation>
    </message>
    <message id="Date-Ago">
        <source> ago</source>
        <translation> ago</translation>
    </message>
    <message id="Date-JustNow">
        <source>Just now</source>
        <translation>Just now</translation>
    </message>
    <message id="Debug-RevealLog">
        <source>Show Logs Folder</source>
        <translation>Show Logs Folder</translation>
    </message>
    <message id="Debug-RevealPlugin">
        <source>Show Plugin Folder</source>
        <translation>Show Plugin Folder</translation>
    </message>
    <message id="Debug-ShowConsole">
        <source>Show Console</source>
        <translation>Show Console</translation>
    </message>
    <message id="Debug-Title">
        <source>Debug</source>
        <translation>Debug</translation>
    </message>
    <message id="Settings-Broken-Title">
        <source>Your settings file could not be read whole</source>
        <translation>Your settings file could not be read whole</translation>
    </message>
    <message id="HotKey-Refused-Title">
        <source>%1 is taken</source>
        <translation>%1 is taken</translation>
    </message>
    <message id="HotKey-Refused-Body">
        <source>Another program holds %1, so Tavo cannot use it. Choose another key in Tavo's Preferences, under General.</source>
        <translation>Another program holds %1, so Tavo cannot use it. Choose another key in Tavo's Preferences, under General.</translation>
    </message>
    <message id="HotKey-Dsiabled">
        <source>Disabled</source>
        <translation>Disabled</translation>
    </message>
    <message id="Menu-About">
        <source>About Tavo</source>
        <translation>About Tavo</translation>
    </message>
    <message id="Menu-BugReport">
        <source>Report a Problem…</source>
        <translation>Report a Problem…</translation>
    </message>
    <message id="Menu-Category">
        <source>Category</source>
        <translation>Category</translation>
    </message>
    <message id="Menu-CheckPluginUpdate">
        <source>Check for Update</source>
        <translation>Check for Update</translation>
    </message>
    <message id="Menu-CheckPluginUpdateAll">
        <source>Check Plugin Updates</source>
        <translation>Check Plugin Updates</translation>
    </message>
    <message id="Menu-CheckUpdate">
        <source>Check for Updates…</source>
        <translation>Check for Updates…</translation>
    </message>
    <message id="Menu-Clear-15min">
        <source>Clear Last 15 Minutes</source>
        <translation>Clear Last 15 Minutes</translation>
    </message>
    <message id="Menu-Clear-5min">
        <source>Clear Last 5 Minutes</source>
        <translation>Clear Last 5 Minutes</translation>
    </message>
    <message id="Menu-Clear-All">
        <source>Clear All</source>
        <translation>Clear All</translation>
    </message>
    <message id="Menu-CopyLinkAddress">
        <source>Copy Link Address</source>
        <translation>Copy Link Address</translation>
    </message>
    <message id="Menu-Debug">
        <source>Debug</source>
        <translation>Debug</translation>
    </message>
    <message id="Menu-Delete">
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message id="Menu-Disable">
        <source>Disable</source>
        <translation>Disable</translation>
    </message>
    <message id="Menu-Export">
        <source>Export…</source>
        <translation>Export…</translation>
    </message>
    <message id="Menu-Help">
        <source>Help</source>
        <translation>Help</translation>
    </message>
    <message id="Menu-HideThisMenuBarIcon">
        <source>Hide This Icon</source>
        <translation>Hide This Icon</translation>
    </message>
    <message id="Menu-MoveToTop">
        <source>Move to Top</source>
        <translation>Move to Top</translation>
    </message>
    <message id="Menu-OpenInDefaultBrowser">
        <source>Open in Default Browser</source>
        <translation>Open in Default Browser</translation>
    </message>
    <message id="WebView-Unavailable">
        <source>Web pages can't be shown.</source>
        <translation>Web pages can't be shown.</translation>
    </message>
    <message id="Menu-OpenInFinder">
        <source>Show in File Manager</source>
        <translation>Show in File Manager</translation>
    </message>
    <message id="Menu-Options">
        <source>Options</source>
        <translation>Options</translation>
    </message>
    <message id="Menu-Pin">
        <source>Pin</source>
        <translation>Pin</translation>
    </message>
    <message id="Menu-PluginsNeedUpdate">
        <source>Update Available</source>
        <translation>Update Available</translation>
    </message>
    <message id="Menu-PluginsNeedUpdateAll">
        <source>Update %1 Plugins</source>
        <translation>Update %1 Plugins</translation>
    </message>
    <message id="Menu-Preferences">
        <source>Preferences…</source>
        <translation>Preferences…</translation>
    </message>
    <message id="Pref-NoReadme">
        <source>This plugin has no readme.</source>
        <translation>This plugin has no readme.</translation>
    </message>
    <message id="Pref-ReadmeNotShown">
        <source>This plugin's readme could not be shown: %1</source>
        <translation>This plugin's readme could not be shown: %1</translation>
    </message>
    <message id="Pref-ReadmePageNotShown">
        <source>This page of the readme could not be shown: %1</source>
        <translation>This page of the readme could not be shown: %1</translation>
    </message>
    <message id="Pref-NoSettings">
        <source>This plugin has no settings.</source>
        <translation>This plugin has no settings.</translation>
    </message>
    <message id="Pref-NotANumber">
        <source>Enter a number, such as 12 or 3.5</source>
        <translation>Enter a number, such as 12 or 3.5</translation>
    </message>
    <message id="Pref-OpenPluginsFolder">
        <source>Plugins Folder</source>
        <translation>Plugins Folder</translation>
    </message>
    <message id="Pref-Readme">
        <source>Readme</source>
        <translation>Readme</translation>
    </message>
    <message id="Pref-SearchPlugins">
        <source>Search plugins</source>
        <translation>Search plugins</translation>
    </message>
    <message id="Pref-Settings">
        <source>Settings</source>
        <translation>Settings</translation>
    </message>
    <message id="Toast-AllPluginsReloaded">
        <source>All plugins reloaded.</source>
        <translation>All plugins reloaded.</translation>
    </message>
    <message id="Menu-Quit">
        <source>Quit Tavo</source>
        <translation>Quit Tavo</translation>
    </message>
    <message id="Menu-Refresh">
        <source>Refresh</source>
        <translation>Refresh</translation>
    </message>
    <message id="Menu-ReloadAll">
        <source>Reload All Plugins</source>
        <translation>Reload All Plugins</translation>
    </message>
    <message id="Menu-SendSuggestions">
        <source>Send Suggestions…</source>
        <translation>Send Suggestions…</translation>
    </message>
    <message id="Menu-TogglePasteboard">
        <source>Clipboard History</source>
        <translation>Clipboard History</translation>
    </message>
    <message id="Menu-ToggleTavo">
        <source>Show Tavo</source>
        <translation>Show Tavo</translation>
    </message>
    <message id="Menu-Website">
        <source>Website</source>
        <translation>Website</translation>
    </message>
    <message id="Pasteboard-NoMatching">
        <source>No matching items</source>
        <translation>No matching items</translation>
    </message>
    <message id="Pasteboard-Placeholder">
        <source>Copied items appear here</source>
        <translation>Copied items appear here</translation>
    </message>
    <message id="Perf-LogLevel">
        <source>Log level</source>
        <translation>Log level</translation>
    </message>
    <message id="Perf-RevealLogs">
        <source>Show Logs</source>
        <translation>Show Logs</translation>
    </message>
    <message id="Perf-ShowDebugConsole">
        <source>Show Plugin Console</source>
        <translation>Show Plugin Console</translation>
    </message>
    <message id="Plugin-General-Error">
        <source>Something went wrong</source>
        <translation>Something went wrong</translation>
    </message>
    <message id="Plugin-Install-Confirm">
        <source>Install</source>
        <translation>Install</translation>
    </message>
    <message id="Plugin-Install-DownloadAndInstall-Content">
        <source>Plugins run with your rights. Install only plugins from sources you trust.</source>
        <translation>Plugins run with your rights. Install only plugins from sources you trust.</translation>
    </message>
    <message id="Plugin-Install-DownloadAndInstall-Title">
        <source>Install %1 %2?</source>
        <translation>Install %1 %2?</translation>
    </message>
    <message id="Plugin-Install-Origin">
        <source>Identifier: %1
From: %2</source>
        <translation>Identifier: %1
From: %2</translation>
    </message>
    <message id="Plugin-Install-Replace-Confirm">
        <source>Replace</source>
        <translation>Replace</translation>
    </message>
    <message id="Plugin-Install-Replace-Content">
        <source>Version %1 is installed. Replace it with version %2?</source>
        <translation>Version %1 is installed. Replace it with version %2?</translation>
    </message>
    <message id="Plugin-Install-Replace-Title">
        <source>%1 %2 is already installed</source>
        <translation>%1 %2 is already installed</translation>
    </message>
    <message id="Plugin-Uninstall-Confirm">
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message id="Plugin-Uninstall-Content">
        <source>Its files are moved to the trash.</source>
        <translation>Its files are moved to the trash.</translation>
    </message>
    <message id="Plugin-Uninstall-Title">
        <source>Delete "%1" %2?</source>
        <translation>Delete "%1" %2?</translation>
    </message>
    <message id="Plugin-Update-Confirm">
        <source>Update</source>
        <translation>Update</translation>
    </message>
    <message id="Plugin-Update-Replace-Confirm">
        <source>Install Again</source>
        <translation>Install Again</translation>
    </message>
    <message id="Plugin-Update-Replace-Content">
        <source>Version %1 is the latest. Install it again?</source>
        <translation>Version %1 is the latest. Install it again?</translation>
    </message>
    <message id="Plugin-Update-Replace-Title">
        <source>No Newer Version</source>
        <translation>No Newer Version</translation>
    </message>
    <message id="Plugin-Update-Sucess-Content">
        <source>Updated from version %1 to %2.</source>
        <translation>Updated from version %1 to %2.</translation>
    </message>
    <message id="Plugin-Update-Sucess-Title">
        <source>%1 Updated</source>
        <translation>%1 Updated</translation>
    </message>
    <message id="Plugin-UpdateAll-CheckResult-ErrorOnly-Title" numerus="yes">
        <source>%n plugins could not be checked</source>
        <translation>
            <numerusform>%n plugin could not be checked</numerusform>
            <numerusform>%n plugins could not be checked</numerusform>
        </translation>
    </message>
    <message id="Plugin-UpdateAll-CheckResult-UpdateOnly-Title" numerus="yes">
        <source>Updates available for %n plugins</source>
        <translation>
            <numerusform>Updates available for %n plugin</numerusform>
            <numerusform>Updates available for %n plugins</numerusform>
        </translation>
    </message>
    <message id="Plugin-UpdateAll-Checking">
        <source>Checking for updates…</source>
        <translation>Checking for updates…</translation>
    </message>
    <message id="Plugin-UpdateAll-ErrorOnly-Title" numerus="yes">
        <source>%n plugins could not be updated</source>
        <translation>
            <numerusform>%n plugin could not be updated</numerusform>
            <numerusform>%n plugins could not be updated</numerusform>
        </translation>
    </message>
    <message id="Plugin-UpdateAll-NoUpdates-Content">
        <source>All plugins are up to date.</source>
        <translation>All plugins are up to date.</translation>
    </message>
    <message id="Plugin-UpdateAll-NoUpdates-Title">
        <source>No Updates</source>
        <translation>No Updates</translation>
    </message>
    <message id="Plugin-UpdateAll-Sucess-Title" numerus="yes">
        <source>%n plugins updated</source>
        <translation>
            <numerusform>%n plugin updated</numerusform>
            <numerusform>%n plugins updated</numerusform>
        </translation>
    </message>
    <message id="Popover-LastUpdated">
        <source>Last updated: %1</source>
        <translation>Last updated: %1</translation>
    </message>
    <message id="Pref-About">
        <source>About</source>
        <translation>About</translation>
    </message>
    <message id="Pref-Advanced">
        <source>Advanced</source>
        <translation>Advanced</translation>
    </message>
    <message id="Pref-Appearance">
        <source>Appearance</source>
        <translation>Appearance</translation>
    </message>
    <message id="Pref-Authorize">
        <source>Authorize</source>
        <translation>Authorize</translation>
    </message>
    <message id="Pref-AutoLaunch">
        <source>Launch at login</source>
        <translation>Launch at login</translation>
    </message>
    <message id="Pref-Category">
        <source>Category</source>
        <translation>Category</translation>
    </message>
    <message id="Pref-CheckUpdate">
        <source>Updates</source>
        <translation>Updates</translation>
    </message>
    <message id="Pref-CheckUpdateButton">
        <source>Check Now</source>
        <translation>Check Now</translation>
    </message>
    <message id="Pref-CheckUpdateCheckbox">
        <source>Check for updates automatically</source>
        <translation>Check for updates automatically</translation>
    </message>
    <message id="Pref-Debug">
        <source>Debug</source>
        <translation>Debug</translation>
    </message>
    <message id="Pref-Dock">
        <source>Dock</source>
        <translation>Dock</translation>
    </message>
    <message id="Pref-General">
        <source>General</source>
        <translation>General</translation>
    </message>
    <message id="Pref-DockHint">
        <source>The chosen plugin draws Tavo's window icon in the task bar; with None, Tavo stays out of the task bar.</source>
        <translation>The chosen plugin draws Tavo's window icon in the task bar; with None, Tavo stays out of the task bar.</translation>
    </message>
    <message id="Pref-GetPlugins">
        <source>Get Plugins</source>
        <translation>Get Plugins</translation>
    </message>
    <message id="Pref-MenuBar">
        <source>Menu Bar</source>
        <translation>Menu Bar</translation>
    </message>
    <message id="Pref-Menubar">
        <source>Menu Bar</source>
        <translation>Menu Bar</translation>
    </message>
    <message id="Pref-NoDock">
        <source>This plugin cannot draw the Dock tile</source>
        <translation>This plugin cannot draw the Dock tile</translation>
    </message>
    <message id="Pref-NoMenubar">
        <source>This plugin cannot show in the menu bar</source>
        <translation>This plugin cannot show in the menu bar</translation>
    </message>
    <message id="Pref-None">
        <source>None</source>
        <translation>None</translation>
    </message>
    <message id="Pref-Permissions">
        <source>Permissions</source>
        <translation>Permissions</translation>
    </message>
    <message id="Pref-PluginSettingsSaved">
        <source>Settings saved</source>
        <translation>Settings saved</translation>
    </message>
    <message id="Pref-Plugins">
        <source>Plugins</source>
        <translation>Plugins</translation>
    </message>
    <message id="Pref-Quit">
        <source>Quit</source>
        <translation>Quit</translation>
    </message>
    <message id="Pref-Restore">
        <source>Restore Defaults</source>
        <translation>Restore Defaults</translation>
    </message>
    <message id="Pref-Shortcuts">
        <source>Shortcuts</source>
        <translation>Shortcuts</translation>
    </message>
    <message id="Pref-Startup">
        <source>Startup</source>
        <translation>Startup</translation>
    </message>
    <message id="Pref-ToggleWindow">
        <source>Show/hide window</source>
        <translation>Show/hide window</translation>
    </message>
    <message id="Search-Placeholder">
        <source>Search</source>
        <translation>Search</translation>
    </message>
    <message id="Search-WebTitle">
        <source>Search %1 for "%2"</source>
        <translation>Search %1 for "%2"</translation>
    </message>
    <message id="Tab-Fav">
        <source>Favorites</source>
        <translation>Favorites</translation>
    </message>
    <message id="Tab-News">
        <source>News</source>
        <translation>News</translation>
    </message>
    <message id="Tab-Quick">
        <source>Quick</source>
        <translation>Quick</translation>
    </message>
    <!-- Mini window search and clipboard rows, engine names -->
    <message id="Open in browser">
        <source>Open in browser</source>
        <translation>Open in browser</translation>
    </message>
    <message id="Click to copy">
        <source>Click to copy</source>
        <translation>Click to copy</translation>
    </message>
    <message id="characters">
        <source>characters</source>
        <translation>characters</translation>
    </message>
    <message id="Image:">
        <source>Image:</source>
        <translation>Image:</translation>
    </message>
    <message id="Size">
        <source>Size</source>
        <translation>Size</translation>
    </message>
    <message id="File:">
        <source>File:</source>
        <translation>File:</translation>
    </message>
    <message id="etc.">
        <source>etc.</source>
        <translation>etc.</translation>
    </message>
    <message id="files copied">
        <source>files copied</source>
        <translation>files copied</translation>
    </message>
    <message id="Google">
        <source>Google</source>
        <translation>Google</translation>
    </message>
    <message id="DuckDuckGo">
        <source>DuckDuckGo</source>
        <translation>DuckDuckGo</translation>
    </message>
    <message id="Bing">
        <source>Bing</source>
        <translation>Bing</translation>
    </message>
    <message id="Baidu">
        <source>Baidu</source>
        <translation>Baidu</translation>
    </message>
    <message id="Wikipedia">
        <source>Wikipedia</source>
        <translation>Wikipedia</translation>
    </message>
    <message id="Yahoo">
        <source>Yahoo</source>
        <translation>Yahoo</translation>
    </message>
    <message id="Yandex">
        <source>Yandex</source>
        <translation>Yandex</translation>
    </message>
    <message id="Ask">
        <source>Ask</source>
        <translation>Ask</translation>
    </message>
    <!-- Mini window rows -->
    <message id="Mini-AddPlugins">
        <source>Add plugins…</source>
        <translation>Add plugins…</translation>
    </message>
    <!-- Mini window main view -->
    <message id="clipings">
        <source>clippings</source>
        <translation>clippings</translation>
    </message>
    <message id="Use">
        <source>Use</source>
        <translation>Use</translation>
    </message>
    <message id="to add clipings">
        <source>to add clippings</source>
        <translation>to add clippings</translation>
    </message>
    <!-- Preferences: notes, links and the hot-key choices as X keyboards name them -->
    <message id="About-Rights">
        <source>Copyright © %1 Tavo. All rights reserved.</source>
        <translation>Copyright © %1 Tavo. All rights reserved.</translation>
    </message>
    <message id="About-Website">
        <source>Website</source>
        <translation>Website</translation>
    </message>
    <message id="About-Telegram">
        <source>Telegram</source>
        <translation>Telegram</translation>
    </message>
    <message id="About-GitHub">
        <source>GitHub</source>
        <translation>GitHub</translation>
    </message>
    <message id="About-Twitter">
        <source>Twitter</source>
        <translation>Twitter</translation>
    </message>
    <message id="Debug-NoLogsFolder">
        <source>The logs folder could not be made.</source>
        <translation>The logs folder could not be made.</translation>
    </message>
    <message id="Pref-AuthorizeNote">
        <source>X11 asks no permission for pasting or hot keys.</source>
        <translation>X11 asks no permission for pasting or hot keys.</translation>
    </message>
    <message id="Pref-ForceEngOnSearch">
        <source>Switch to a Latin keyboard layout while searching</source>
        <translation>Switch to a Latin keyboard layout while searching</translation>
    </message>
    <message id="Pref-HotKeyTaken">
        <source>Another program holds this key, so it does nothing. Choose another.</source>
        <translation>Another program holds this key, so it does nothing. Choose another.</translation>
    </message>
    <message id="Pref-PasteHistory">
        <source>Clipboard history</source>
        <translation>Clipboard history</translation>
    </message>
    <message id="Pref-SearchEngine">
        <source>Web search</source>
        <translation>Web search</translation>
    </message>
    <message id="Pref-ShowMenuBarPlugins">
        <source>Show plugins in the panel</source>
        <translation>Show plugins in the panel</translation>
    </message>
    <message id="Pref-ShowIconInMenuBar">
        <source>Show the Tavo icon in the panel</source>
        <translation>Show the Tavo icon in the panel</translation>
    </message>
    <message id="Version">
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message id="Double press Option(⌥)">
        <source>Double press Alt</source>
        <translation>Double press Alt</translation>
    </message>
    <message id="Double press Control(⌃)">
        <source>Double press Ctrl</source>
        <translation>Double press Ctrl</translation>
    </message>
    <message id="Option(⌥) + Space">
        <source>Alt + Space</source>
        <translation>Alt + Space</translation>
    </message>
    <message id="Control(⌃) + Space">
        <source>Ctrl + Space</source>
        <translation>Ctrl + Space</translation>
    </message>
    <message id="Option(⌥) + V">
        <source>Alt + V</source>
        <translation>Alt + V</translation>
    </message>
    <message id="Command(⌘) + Shift(⇧) + C">
        <source>Super + Shift + C</source>
        <translation>Super + Shift + C</translation>
    </message>
    <message id="Command(⌘) + Shift(⇧) + V">
        <source>Super + Shift + V</source>
        <translation>Super + Shift + V</translation>
    </message>
    <message id="Command(⌘) + Option(⌥) + C">
        <source>Super + Alt + C</source>
        <translation>Super + Alt + C</translation>
    </message>
    <message id="Command(⌘) + Option(⌥) + V">
        <source>Super + Alt + V</source>
        <translation>Super + Alt + V</translation>
    </message>
    <message id="Updater-Available-Title">
        <source>A new version of %1 is available</source>
        <translation>A new version of %1 is available</translation>
    </message>
    <message id="Updater-Available-Content">
        <source>Version %1 is out; you have version %2. Your package manager installs it.</source>
        <translation>Version %1 is out; you have version %2. Your package manager installs it.</translation>
    </message>
    <message id="Updater-Available-Open">
        <source>Open Release Page</source>
        <translation>Open Release Page</translation>
    </message>
    <message id="Updater-Available-Later">
        <source>Later</source>
        <translation>Later</translation>
    </message>
    <message id="Updater-UpToDate-Title">
        <source>You’re up to date</source>
        <translation>You’re up to date</translation>
    </message>
    <message id="Updater-UpToDate-Content">
        <source>%1 %2 is the newest version available.</source>
        <translation>%1 %2 is the newest version available.</translation>
    </message>
    <message id="Updater-Failed-Title">
        <source>Update Check Failed</source>
        <translation>Update Check Failed</translation>
    </message>
    <message id="Updater-NoFeed-Content">
        <source>No update feed address: the “productSite” setting holds no https address.</source>
        <translation>No update feed address: the “productSite” setting holds no https address.</translation>
    </message>
</context>
</TS>
