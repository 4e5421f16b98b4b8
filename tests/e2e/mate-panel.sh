# Sourced by end-to-end scripts that need MATE's panel under its window manager: a
# 24 pixel panel along the top holding only its notification area at its right end
# (a status-notifier host in an applet of its own process, which tells items their
# clicks at points inside the applet, not the screen). Skips the script (77) when one
# of the programs it names is missing; gives it what panel-common.sh gives.
# start_mate_panel starts the window manager and the panel.

panel_programs=(mate-panel marco gsettings)
panel_class=mate-panel
menu_classes=mate-panel
source "$(dirname "${BASH_SOURCE[0]}")/panel-common.sh"
source "$(dirname "${BASH_SOURCE[0]}")/windows.sh"
export XDG_CURRENT_DESKTOP=MATE

start_mate_panel() {  # output file
    marco --no-composite >>"$1" 2>&1 &
    pids+=($!)
    wm_started || return 1
    # The panel's layout, written before it starts: on a first start it writes its default
    # layout itself and can read it back before the writes are in, losing its applets.
    local top=org.mate.panel.toplevel:/org/mate/panel/toplevels/top/
    local area=org.mate.panel.object:/org/mate/panel/objects/notification-area/
    gsettings set org.mate.panel toplevel-id-list "['top']"
    gsettings set "$top" orientation top
    gsettings set "$top" size 24
    gsettings set "$top" expand true
    gsettings set org.mate.panel object-id-list "['notification-area']"
    gsettings set "$area" object-type applet
    gsettings set "$area" applet-iid 'NotificationAreaAppletFactory::NotificationArea'
    gsettings set "$area" toplevel-id top
    gsettings set "$area" panel-right-stick true
    gsettings set "$area" locked true
    mate-panel >>"$1" 2>&1 &
    pids+=($!)
    panel_ready
}

# The notification area's window, embedded in the panel, as "X WIDTH": the items are
# drawn in it, left to right.
notification_area() {
    local id
    id=$(xdotool search --onlyvisible --classname '^notification-area-applet$' 2>/dev/null | head -1)
    [[ -n $id ]] || return 1
    xwininfo -id "$id" | awk '/Absolute upper-left X/ { x = $4 } /^  Width:/ { w = $2 } END { print x, w }'
}
