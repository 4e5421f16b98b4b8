// The script-facing preferences module over the native _pref: the settings
// the plugin's manifest declares, with the values the user chose.
(function (native) {
    function parsed(text) {
        return text === '' ? null : JSON.parse(text);
    }
    return {
        // Every setting: [{title, type, key, value, default, options}, ...].
        all: function () {
            return parsed(native._all()) || [];
        },
        // The first setting with exactly this key, or null.
        get: function (key) {
            return parsed(native._getPref(String(key)));
        },
        // Sets the value (a text) of the first setting with this key; false
        // when there is none or it could not be stored.
        set: function (key, value) {
            return native._setPref(String(key), String(value));
        }
    };
})(_pref);
