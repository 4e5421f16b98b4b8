# Sourced by end-to-end scripts that need LXQt's panel: along the top, 28 pixels
# high and light, holding only its status-notifier area, in an LXQt session. Skips the script
# (77) when one of the programs it names is missing; gives it what panel-common.sh
# gives. start_lxqt_panel starts the panel, restart_lxqt_panel ends it and starts
# it again, as a user's session does after the panel stopped.

panel_programs=(lxqt-panel)
panel_class=lxqt-panel
menu_classes=lxqt-panel
source "$(dirname "${BASH_SOURCE[0]}")/panel-common.sh"
export XDG_CURRENT_DESKTOP=LXQt

lxqt_panel_pid=""
start_lxqt_panel() {  # output file
    mkdir -p "$XDG_CONFIG_HOME/lxqt"
    cat >"$XDG_CONFIG_HOME/lxqt/panel.conf" <<'CONF'
[General]
__userfile__=true

[panel1]
alignment=-1
background-color=#ededeb
desktop=0
iconSize=22
lineCount=1
panelSize=28
plugins=statusnotifier
position=Top

[statusnotifier]
alignment=Left
type=statusnotifier
CONF
    lxqt-panel >>"$1" 2>&1 &
    lxqt_panel_pid=$!
    pids+=("$lxqt_panel_pid")
    panel_ready
}

restart_lxqt_panel() {  # output file
    kill -TERM "$lxqt_panel_pid"
    wait "$lxqt_panel_pid" 2>/dev/null || true
    start_lxqt_panel "$1"
}
