// The script-facing pasteboard module over the native _pasteboard: the
// desktop's clipboard.
(function (native) {
    return {
        // Puts the text on the clipboard; true once written. null empties it (false).
        setText: function (text) {
            return native._setText(text === undefined ? null : text);
        },
        // Grows with every change of the clipboard, by any application.
        changeCount: function () {
            return native._changeCount();
        },
        // Event "change": callback(null) after each change of the clipboard; the
        // content is not passed. A plugin has one callback: a later one replaces it.
        on: function (name, callback) {
            native._registerEvent(name, callback);
        }
    };
})(_pasteboard);
