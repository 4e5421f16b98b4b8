// The script-facing Dock module over the native _dock.
(function (native) {
    return {
        // data: { title, detail }, shown on the tile while this plugin is the
        // one chosen for it. callback(null), or callback(message) on failure.
        setDock: function (data, callback) {
            native._setDock(data, callback);
        }
    };
})(_dock);
