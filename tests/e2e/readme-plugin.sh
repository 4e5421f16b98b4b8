# Sourced by the readme end-to-end scripts (after log-lines.sh, windows.sh and
# work-folder.sh): a plugin whose readme the Plugins pane shows, and the steps to it.

# The web engine will not start as root with its sandbox on.
[ "$(id -u)" -ne 0 ] || export QTWEBENGINE_DISABLE_SANDBOX=1

# A plugin with no settings, so the pane opens on its Readme tab; its readme from stdin.
write_readme_plugin() {
    local plugin="$XDG_DATA_HOME/app.tavo.Tavo/plugins/readme"
    mkdir -p "$plugin"
    echo '{ "name": "Readme", "version": "1.0", "identifier": "app.tavo.test.readme", "script": "index.js" }' \
        >"$plugin/config.json"
    echo "" >"$plugin/index.js"
    cat >"$plugin/README.md"
}

# Ctrl+, in the launcher opens the preferences window on its General pane: sets `prefs`.
open_preferences() {
    local mini
    mini=$(shown_window Plugins) || return 1
    xdotool windowfocus --sync "$mini"
    xdotool key ctrl+comma
    prefs=$(shown_window General)
}

# Clicks the Plugins tab, the toolbar's second item (its six are centred, 78 pixels apart
# times the scale), until the pane has loaded once more than `loaded` times before.
open_plugins_pane() {  # loaded, scale
    local width
    for _ in 1 2 3; do
        width=$(xwininfo -id "$prefs" | awk '/^  Width:/ { print $2 }')
        xdotool mousemove --window "$prefs" $((width / 2 + (78 - 195) * $2)) $((30 * $2)) sleep 0.2 click 1
        for _ in $(seq 50); do
            (($(log_count "viewDidLoad: Tavo.VxPluginsViewController") > $1)) && return 0
            sleep 0.1
        done
    done
    return 1
}

log_count() { grep -hcF -- "$1" "$logs"/*.log | awk '{ n += $1 } END { print n + 0 }'; }

# The application's web view helper, when it runs.
web_view_helper() { pgrep -P "$tavo_pid" -x tavo-webview; }
