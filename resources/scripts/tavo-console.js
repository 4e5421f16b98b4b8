// The script-facing console over the native console._log(level, message).
(function (console, json) {
    // What one call writes: its arguments' texts, separated by spaces, up to maxChars
    // characters, the rest cut off with "…". Arrays and objects nesting deeper than maxDepth
    // are written as "…", and past maxMembers members in all, the rest of each array and
    // object is one "…" (see _boundedJSON.write).
    var maxChars = 1 << 20;
    var maxDepth = 256;
    var maxMembers = 10000;

    function tag(value) {
        return Object.prototype.toString.call(value);
    }

    var arrayToString = Array.prototype.toString;
    var joins = [Array.prototype.join, Object.getPrototypeOf(Int8Array.prototype).join];

    // Whether String(node) is the built-in join of its members, native code that would write
    // every one of them.
    function joinsMembers(node) {
        return (Array.isArray(node) || ArrayBuffer.isView(node)) && node.toString === arrayToString &&
               joins.indexOf(node.join) >= 0;
    }

    // String(value) into `line`. Arrays (typed ones too) are joined here, as the built-in join
    // does, within the bounds: an array longer than maxMembers is written as its bare tag
    // ("[object Array]"), past maxMembers members in all the rest is "…". The bare tag is also
    // what a value whose text throws gives.
    function writePlain(value, line) {
        var text = new json.Text(line.room()), members = 0, path = new Set();

        function write(node, depth) {
            if (!joinsMembers(node)) return text.put(String(node));
            if (node.length > maxMembers) return text.put(tag(node));
            if (path.has(node)) return;  // join writes a cycle as nothing
            if (depth > maxDepth) return text.put('…');
            path.add(node);
            for (var i = 0; i < node.length && !text.full; i++) {
                if (i > 0) text.put(',');
                if (members === maxMembers) {
                    text.put('…');
                    break;
                }
                members++;
                var member = node[i];
                if (member !== undefined && member !== null) write(member, depth + 1);
            }
            path.delete(node);
        }

        try {
            write(value, 1);
        } catch (error) {
            return line.put(tag(value));
        }
        line.put(text.join());
        if (text.full) line.full = true;
    }

    var errorToString = Error.prototype.toString;

    // String(error) into `line`, then its stack. The built-in text is put together here, as
    // Error.prototype.toString does, from its name and message as they are: a message of
    // megabytes is then read only as far as the line goes, never copied whole.
    function writeError(error, line) {
        if (error.toString !== errorToString) {
            line.put(String(error));
        } else {
            var name = error.name === undefined ? 'Error' : String(error.name);
            var message = error.message === undefined ? '' : String(error.message);
            line.put(name);
            if (name !== '' && message !== '') line.put(': ');
            line.put(message);
        }
        var stack = error.stack;
        if (stack) {
            line.put('\n');
            line.put(String(stack));
        }
    }

    // The text of one argument into `line`: strings as they are, other values as JSON where
    // JSON can write them, else as their text.
    function writeArgument(value, line) {
        if (typeof value === 'string') return line.put(value);
        if (value instanceof Error) return writeError(value, line);
        if (value === undefined || typeof value === 'function' || typeof value === 'symbol') {
            return line.put(String(value));
        }
        try {
            var written = json.write(value, { chars: line.room(), members: maxMembers, depth: maxDepth });
            if (written.text !== undefined) {
                line.put(written.text);
                if (written.cut) line.full = true;
                return;
            }
        } catch (error) {
            // JSON cannot write it (a cycle, a BigInt, a getter that throws): its text follows.
        }
        writePlain(value, line);
    }

    function logger(level) {
        return function () {
            var line = new json.Text(maxChars);
            for (var i = 0; i < arguments.length && !line.full; i++) {
                if (i > 0) line.put(' ');
                writeArgument(arguments[i], line);
            }
            console._log(level, line.full ? line.join() + '…' : line.join());
        };
    }

    console.verbose = logger('verbose');
    console.debug = logger('debug');
    console.info = logger('info');
    console.log = logger('info');
    console.warning = logger('warning');
    console.warn = console.warning;
    console.error = logger('error');
})(console, _boundedJSON);
console;
