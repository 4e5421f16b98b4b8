// The script-facing menu-bar module over the native _menuBar._setMenuBar(json, callback)
// and _menuBar._setIcon(path, callback). Callbacks receive null, or a message on failure.
(function (native, json) {
    // More than the item shows (SurfaceData::kMaxShownTextLength), so that the item cuts a
    // longer text where it would have cut it whole.
    var shownChars = 8192;

    return {
        // data: { title: { text, useMonospaceFont }, detail: { ... }, icon, uniqueID, registeredOnClick }
        setMenuBar: function (data, callback) {
            native._setMenuBar(json.shown(data, ['text'], shownChars), callback);
        },
        // A path inside the plugin folder; keeps the rest of the item as it is.
        setIcon: function (path, callback) {
            native._setIcon(path, callback);
        },
        // Clicks reach the script only while the item was set with registeredOnClick
        // (or the plugin has popover content). With a unique id, only that item's clicks.
        // Returns a function that removes the listener.
        onClick: function (listener, uniqueID) {
            return _addEventListener('menu-bar', 'onClick', listener, uniqueID);
        }
    };
})(_menuBar, _boundedJSON);
