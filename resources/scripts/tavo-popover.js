// The script-facing popover module over the native _popover.
// popover.setPopover(content, callback) shows new content at once (an open
// popover reloads); popover.updatePopover(content, callback) stores it for the
// next opening. The callback gets null or a message.
// Events: popover.on('onClick', fn, rowUniqueID), popover.on('Accessory.onValueChange',
// fn(isOn), accessoryUniqueID), popover.on('willShow' | 'show' | 'willClose' | 'close', fn).
(function (native) {
    return {
        setPopover: function (content, callback) {
            native._setPopover(content, callback);
        },
        updatePopover: function (content, callback) {
            native._updatePopover(content, callback);
        },
        on: function (name, listener, objectID) {
            return _addEventListener('popover', name, listener, objectID);
        },
    };
})(_popover);
