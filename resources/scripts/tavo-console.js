// The script-facing console over the native console._log(level, message).
(function (console) {
    // String(value), or the value's bare tag ("[object Array]") where that throws too:
    // an array nested too deep for JSON is also too deep for its own toString.
    function plain(value) {
        try {
            return String(value);
        } catch (error) {
            return Object.prototype.toString.call(value);
        }
    }

    // Arrays and objects nesting deeper are cut there, as deep as the application takes JSON from
    // a plugin: JSON.stringify's time grows with the square of the depth, and a value tens of
    // thousands deep held the thread for over a second.
    var maxDepth = 256;
    var cutMarker = '…';
    // How many members the look for deep nesting reads at most, so that looking costs an
    // ordinary value little; a larger value whose first paths are shallow is taken as shallow.
    // Enough to find a path maxDepth deep with 16 members on each level.
    var depthLookBudget = 4096;

    // Whether a path of arrays and objects in `value` nests deeper than maxDepth, looking
    // depth first at no more than depthLookBudget members.
    function nestsTooDeep(value) {
        var pending = [value, 1];
        var budget = depthLookBudget;
        while (pending.length > 0 && budget > 0) {
            var depth = pending.pop(), node = pending.pop();
            if (depth > maxDepth) return true;
            var keys = Array.isArray(node) ? null : Object.keys(node);
            var count = keys ? keys.length : node.length;
            for (var i = 0; i < count && budget > 0; i++, budget--) {
                var member = keys ? node[keys[i]] : node[i];
                if (typeof member === 'object' && member !== null) pending.push(member, depth + 1);
            }
        }
        return false;
    }

    // JSON of `value` with what nests deeper than maxDepth replaced by the marker; the same
    // text as JSON.stringify for a value that nests no deeper.
    function cutJSON(value) {
        var depths = new Map();  // of each array and object on the path being written
        return JSON.stringify(value, function (key, member) {
            if (typeof member !== 'object' || member === null) return member;
            var depth = (depths.get(this) || 0) + 1;
            if (depth > maxDepth) return cutMarker;
            depths.set(member, depth);
            return member;
        });
    }

    function text(value) {
        if (typeof value === 'string') return value;
        if (value instanceof Error) return value.stack ? value + '\n' + value.stack : String(value);
        if (value === undefined || typeof value === 'function' || typeof value === 'symbol') return String(value);
        try {
            var json = value !== null && typeof value === 'object' && nestsTooDeep(value) ? cutJSON(value)
                                                                                         : JSON.stringify(value);
            return json === undefined ? plain(value) : json;
        } catch (error) {
            return plain(value);
        }
    }

    function logger(level) {
        return function () {
            var parts = [];
            for (var i = 0; i < arguments.length; i++) parts.push(text(arguments[i]));
            console._log(level, parts.join(' '));
        };
    }

    console.verbose = logger('verbose');
    console.debug = logger('debug');
    console.info = logger('info');
    console.log = logger('info');
    console.warning = logger('warning');
    console.warn = console.warning;
    console.error = logger('error');
})(console);
console;
