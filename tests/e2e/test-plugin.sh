# Sourced by end-to-end scripts: `plugin` writes a plugin's folder into "$plugins", its
# identifier app.tavo.test.<folder name>. The script file is made executable, so that a
# child-process plugin's script runs as it is.
plugin() {  # folder name, script file, script text[, extra manifest members]
    mkdir -p "$plugins/$1"
    printf '{"name": "%s", "version": "1.0", "identifier": "app.tavo.test.%s", "script": "%s"%s}\n' \
        "$1" "$1" "$2" "${4:-}" >"$plugins/$1/config.json"
    printf '%s\n' "$3" >"$plugins/$1/$2"
    chmod +x "$plugins/$1/$2"
}
