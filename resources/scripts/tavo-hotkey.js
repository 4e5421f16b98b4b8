// The script-facing hot-key module over the native _hotkey. A key is
// {keyCode, modifiers}: a virtual key code and the flags command 256,
// shift 512, option 2048, control 4096 added together.
(function (hotkey) {
    // Calls `callback` on every press until unbound; the event id, or '' when the key is taken.
    hotkey.bind = function (combo, callback) {
        return hotkey._bind(combo, callback);
    };
    hotkey.unbind = function (combo) {
        hotkey._unbind(combo);
    };
    // Whether the key could be bound now.
    hotkey.assignable = function (combo) {
        return hotkey._assignable(combo);
    };
})(_hotkey);
_hotkey;
