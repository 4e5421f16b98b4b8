// The script-facing mini-window module over the native _miniWindow. It keeps
// the plugin's current item: the mini window asks for it (sendData) whenever
// it rebuilds its list.
(function (native, json) {
    var current;
    // More than a row shows (SurfaceData::kMaxShownTextLength), so that the row cuts a longer
    // text where it would have cut it whole.
    var shownChars = 8192;

    // The item becomes current once the application has accepted it: the copy it was handed,
    // with its texts cut, which the mini window reads again at each rebuild.
    function send(method, item, callback) {
        var shown = json.shown(item, ['title', 'detail'], shownChars);
        native[method](shown, function (error) {
            if (error === null) current = shown;
            if (typeof callback === 'function') callback(error);
        });
    }

    var miniWindow = {
        // Shows the item and refreshes the mini window: callback(error), null on success.
        set: function (item, callback) {
            send('_setMiniWindow', item, callback);
        },
        // Replaces the item quietly; the mini window shows it when it next rebuilds.
        update: function (item, callback) {
            send('_updateMiniWindow', item, callback);
        },
        hide: function () {
            native._hideMiniWindow();
        },
        // Events "onClick" and "Accessory.onValueChange" (the switch's state);
        // with a uniqueID only those of that item. Returns the remover.
        on: function (name, listener, uniqueID) {
            return _addEventListener('mini-window', name, listener, uniqueID);
        },
        sendData: function () {
            return current;
        }
    };
    tavo.miniWindow = miniWindow;
    return miniWindow;
})(_miniWindow, _boundedJSON);
