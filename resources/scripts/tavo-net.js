// The script-facing network-state module over the native _net.
(function (native) {
    return {
        // "unknown", "notReachable", "wifi" or "cellular" (any connection that is not mobile).
        effectiveType: function () {
            return native._effectiveType();
        },
        // True on "wifi" or "cellular".
        isReachable: function () {
            return native._isReachable();
        },
        // Event "change" with the new type. Returns a function that removes the listener.
        on: function (name, listener) {
            return _addEventListener('net', name, listener, '');
        }
    };
})(_net);
