// The script-facing file module over the native _fs. Paths are relative to
// the plugin folder (or absolute inside it); nothing outside can be reached.
(function (native) {
    return {
        // Whether a file or folder exists at the path.
        existsSync: function (path) {
            return native.existsSync(String(path));
        },
        // Calls back with (null, content), or (message) on failure: at once for
        // a file of up to 1 MiB, later (through the plugin's queue) for a larger one.
        // With an encoding ('utf-8', 'ISO-8859-1', ...) the content is text;
        // without one it is an ArrayBuffer of the file's bytes.
        readFile: function (path, encoding, callback) {
            if (typeof encoding === 'function') {
                callback = encoding;
                encoding = '';
            }
            native._readFile(String(path), encoding ? String(encoding) : '', callback);
        }
    };
})(_fs);
