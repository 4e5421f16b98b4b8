// The script-facing menu-bar module over the native _menuBar._setMenuBar(json, callback)
// and _menuBar._setIcon(path, callback). Callbacks receive null, or a message on failure.
(function (native) {
    return {
        // data: { title: { text, useMonospaceFont }, detail: { ... }, icon, uniqueID, registeredOnClick }
        setMenuBar: function (data, callback) {
            native._setMenuBar(data, callback);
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
})(_menuBar);
