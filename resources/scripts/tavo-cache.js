// The script-facing cache module over the native _cache: a small key-value
// store of JSON values that outlives restarts of the plugin and the
// application. Items keep the order they were last set in.
(function (native, json) {
    // The longest item's JSON taken (its key, value and type); a longer one is refused with a
    // RangeError before it is written out whole.
    var maxChars = 16 << 20;

    function parsed(text) {
        return typeof text === 'string' ? JSON.parse(text) : undefined;
    }
    return {
        // Stores a JSON value (and an optional type tag) under the key; true
        // once it is in the cache file.
        set: function (key, value, type) {
            var item = { key: String(key), value: value === undefined ? null : value, type: type ? String(type) : '' };
            return native._setObjForKey(json.whole(item, maxChars), item.key);
        },
        // The stored value, or undefined when the key is not set.
        get: function (key) {
            var item = parsed(native._objForKey(String(key)));
            return item === undefined ? undefined : item.value;
        },
        // The whole item {key, value, type}, or undefined.
        getItem: function (key) {
            return parsed(native._objForKey(String(key)));
        },
        // Every item, oldest first.
        all: function () {
            return parsed(native._all()) || [];
        },
        // False when the key was not set.
        remove: function (key) {
            return native._removeObjForKey(String(key));
        },
        removeAll: function () {
            native._removeAll();
        }
    };
})(_cache, _boundedJSON);
