// The script-facing console over the native console._log(level, message).
(function (console) {
    // String(value), or the value's bare tag ("[object Array]") where that throws too (an array
    // nested too deep for JSON is also too deep for its own toString) or would write every
    // member of an array wider than the bounds below.
    function plain(value) {
        try {
            return Array.isArray(value) && value.length > maxMembers ? tag(value) : String(value);
        } catch (error) {
            return tag(value);
        }
    }

    function tag(value) {
        return Object.prototype.toString.call(value);
    }

    // JSON.stringify is native code the time limit cannot end, and its time grows with the
    // members it writes and with the square of the depth: a value nesting tens of thousands
    // deep, or an array of a million small objects, held the thread for seconds. So a value
    // is written by JSON.stringify only within these bounds, and otherwise cut by script code
    // the time limit can end: arrays and objects nesting deeper than maxDepth (as deep as the
    // application takes JSON from a plugin) are written as the marker, and past maxMembers
    // members in all, the rest of each array and object is one marker.
    var maxDepth = 256;
    var maxMembers = 10000;
    var cutMarker = JSON.stringify('…');

    // Number, String, Boolean and BigInt objects: JSON writes them as their value.
    function isWrapper(object) {
        var name = tag(object);
        return name === '[object Number]' || name === '[object String]' || name === '[object Boolean]' ||
               name === '[object BigInt]';
    }

    // How JSON reads the members of an array or object: how many, the key of each, and whether
    // it writes them as an array. Keys are made as they are read: a typed array may hold millions.
    function membersOf(node) {
        if (isWrapper(node)) return { count: 0 };
        if (Array.isArray(node)) return { count: node.length, key: String, isArray: true };
        if (ArrayBuffer.isView(node) && typeof node.length === 'number') return { count: node.length, key: String };
        var keys = Object.keys(node);
        return { count: keys.length, key: function (i) { return keys[i]; } };
    }

    // Whether `value` nests no deeper than maxDepth and holds at most maxMembers members in all.
    function fitsBounds(value) {
        var pending = [value, 1];
        var budget = maxMembers;
        while (pending.length > 0) {
            var depth = pending.pop(), node = pending.pop();
            if (depth > maxDepth) return false;
            var members = membersOf(node);
            if (members.count > budget) return false;
            budget -= members.count;
            for (var i = 0; i < members.count; i++) {
                var member = node[members.key(i)];
                if (typeof member === 'object' && member !== null) pending.push(member, depth + 1);
            }
        }
        return true;
    }

    // JSON of `value` cut to the bounds, members counted as they are written, depth first; what
    // is within them is written as JSON.stringify writes it. Throws as it does for a cycle.
    function cutJSON(value) {
        var written = 0;
        var path = new Set();  // the arrays and objects being written

        function write(holder, key, depth) {
            var member = holder[key];
            var type = typeof member;
            if ((type === 'object' && member !== null) || type === 'function' || type === 'bigint') {
                var toJSON = member.toJSON;
                if (typeof toJSON === 'function') member = toJSON.call(member, key);
            }
            if (typeof member !== 'object' || member === null || isWrapper(member)) return JSON.stringify(member);
            if (path.has(member)) throw new TypeError('JSON.stringify cannot serialize cyclic structures.');
            if (depth > maxDepth) return cutMarker;
            path.add(member);
            var members = membersOf(member), parts = [];
            for (var i = 0; i < members.count; i++) {
                if (written === maxMembers) {
                    parts.push(members.isArray ? cutMarker : cutMarker + ':' + cutMarker);
                    break;
                }
                written++;
                var memberKey = members.key(i), text = write(member, memberKey, depth + 1);
                if (members.isArray) {
                    parts.push(text === undefined ? 'null' : text);
                } else if (text !== undefined) {
                    parts.push(JSON.stringify(memberKey) + ':' + text);
                }
            }
            path.delete(member);
            return members.isArray ? '[' + parts.join(',') + ']' : '{' + parts.join(',') + '}';
        }

        return write({ '': value }, '', 1);
    }

    function text(value) {
        if (typeof value === 'string') return value;
        if (value instanceof Error) return value.stack ? value + '\n' + value.stack : String(value);
        if (value === undefined || typeof value === 'function' || typeof value === 'symbol') return String(value);
        try {
            var fits = value === null || typeof value !== 'object' || fitsBounds(value);
            var json = fits ? JSON.stringify(value) : cutJSON(value);
            if (json !== undefined) return json;
        } catch (error) {
            // JSON cannot write it (a cycle, a BigInt, a getter that throws): its text follows.
        }
        return plain(value);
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
