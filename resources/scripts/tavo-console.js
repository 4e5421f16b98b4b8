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

    function text(value) {
        if (typeof value === 'string') return value;
        if (value instanceof Error) return value.stack ? value + '\n' + value.stack : String(value);
        if (value === undefined || typeof value === 'function' || typeof value === 'symbol') return String(value);
        try {
            var json = JSON.stringify(value);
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
