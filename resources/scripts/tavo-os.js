// The script-facing os module over the native _os. Results are JSON texts
// handed to error-first callbacks: (null, json) or (message).
(function (native) {
    return {
        // Processor ticks counted during the interval (whole seconds, at least 1):
        // {"overAll": {user, system, nice, idle, inUse, total}, "cpus": [...]}.
        cpuUsage: function (seconds, callback) {
            native._cpuUsage(seconds, callback);
        },
        // The primary interface's byte counters, totals, deltas over the interval and peak rate.
        netStat: function (seconds, callback) {
            native._netStat(seconds, callback);
        },
        // Memory figures in bytes, most with a readable "<key>_string" beside them.
        memoryStats: function (callback) {
            native._memoryStats(callback);
        },
        interfaceThemeIsDark: function () {
            return native._interfaceThemeIsDark();
        },
        setInterfaceThemeToDark: function (dark, callback) {
            native._setInterfaceThemeToDark(dark, callback);
        },
        // Events: "workspaceWillSleep", "workspaceDidWake", "didMountVolume" (path),
        // "didUnmountVolume" (path), "didRenameVolume" ({path, name, oldPath, oldName}),
        // "interfaceThemeChange". Returns a function that removes the listener.
        on: function (name, listener) {
            return _addEventListener('os', name, listener, '');
        }
    };
})(_os);
