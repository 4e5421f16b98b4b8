// The script-facing Dock module over the native _dock.
(function (native, json) {
    // More than the tile shows (SurfaceData::kMaxShownTextLength), so that the tile cuts a
    // longer text where it would have cut it whole.
    var shownChars = 8192;

    return {
        // data: { title, detail }, shown on the tile while this plugin is the
        // one chosen for it. callback(null), or callback(message) on failure.
        setDock: function (data, callback) {
            native._setDock(json.shown(data, ['title', 'detail'], shownChars), callback);
        }
    };
})(_dock, _boundedJSON);
