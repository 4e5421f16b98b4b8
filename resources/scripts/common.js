// Loaded into every plugin context after `tavo` and `console` are bound.
// Native modules deliver events through _fireEventNamed; scripts subscribe
// with tavo.on(name, handler) or a module's own `on`.

var module = { exports: exports };

// Native modules, library scripts, JSON files and the plugin's own scripts.
function require(name) {
    return tavo.require(name);
}

var _eventListeners = {};

// Adds a listener for events of one module; with an object id only events for
// that object reach it. Returns a function that removes the listener again.
function _addEventListener(moduleName, name, listener, objectID) {
    if (typeof listener !== 'function') {
        throw new TypeError('Event listener for "' + name + '" must be a function.');
    }
    var key = moduleName + '\u0000' + name;
    var entry = { listener: listener, objectID: objectID === undefined ? null : String(objectID) };
    (_eventListeners[key] = _eventListeners[key] || []).push(entry);
    return function () {
        var list = _eventListeners[key] || [];
        var index = list.indexOf(entry);
        if (index >= 0) list.splice(index, 1);
    };
}

// Called by the engine with exactly four arguments. Every listener runs even
// when an earlier one throws; the first error is rethrown at the end so that
// the engine logs it with its location.
function _fireEventNamed(name, moduleName, params, objectID) {
    var list = (_eventListeners[moduleName + '\u0000' + name] || []).slice();
    var args = Array.isArray(params) ? params : [];
    var firstError = null;
    for (var i = 0; i < list.length; i++) {
        var entry = list[i];
        if (entry.objectID !== null && entry.objectID !== objectID) continue;
        try {
            entry.listener.apply(null, args);
        } catch (error) {
            if (firstError === null) firstError = error;
        }
    }
    if (firstError !== null) throw firstError;
}

tavo.on = function (name, listener) {
    return _addEventListener('tavo', name, listener);
};
