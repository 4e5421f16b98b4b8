# Sourced by end-to-end scripts that look for the application's windows.

shown_window() {  # exact title: prints the id of the first shown window with it, waiting up to ten seconds
    local id
    for _ in $(seq 100); do
        id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1) || true
        [[ -n $id ]] && echo "$id" && return 0
        sleep 0.1
    done
    return 1
}

# Whether a window manager manages the screen: it names its check window on the root window.
wm_managing() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

# Waits up to 30 s for a window manager just started to manage the screen: on a loaded machine
# it takes seconds to come up.
wm_started() {
    for _ in $(seq 300); do
        wm_managing && return 0
        sleep 0.1
    done
    return 1
}

# Whether the window has the keyboard.
has_keyboard() { [[ $(xdotool getwindowfocus 2>/dev/null) == "$1" ]]; }

# Opens the Plugins pane with no window manager, where the windows sit at the screen's
# top-left corner: hovering the mini window's settings button shows the favourites tab,
# whose footer ("Add plugins…") is its first row while no plugin is a favourite. A hover
# right after a list change is ignored, so it is repeated until the tab shows. Prints the
# preferences window's id; status 1 when it did not show within ten seconds.
open_plugins_pane() {
    local mini window
    mini=$(shown_window Plugins) || return 1
    for _ in $(seq 10); do
        xdotool mousemove 0 0 sleep 0.2 mousemove --window "$mini" 616 20 sleep 0.3
        [[ $(xwininfo -id "$mini" | awk '/^  Height:/ { print $2 }') -gt 40 ]] && break
    done
    xdotool mousemove --window "$mini" 320 77 sleep 0.3 click 1
    for _ in $(seq 100); do
        for window in $(xdotool search --onlyvisible --name '^Plugins$' 2>/dev/null); do
            [[ $window != "$mini" ]] && echo "$window" && return 0
        done
        sleep 0.1
    done
    return 1
}

# Client windows from the bottom of the stack to its top, in decimal.
stacking() {
    local id
    for id in $(xprop -root -notype _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,/ /g'); do printf '%d\n' "$id"; done
}
above() {  # upper lower: the first window is stacked above the second
    local order upper lower
    order=$(stacking)
    upper=$(grep -nx "$1" <<<"$order" | cut -d: -f1)
    lower=$(grep -nx "$2" <<<"$order" | cut -d: -f1)
    [[ -n $upper && -n $lower && $upper -gt $lower ]]
}

# A window's frame (the window manager's _NET_FRAME_EXTENTS around it), as "left top right bottom".
window_frame() {  # window
    local extents
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
    [[ $extents =~ ^[0-9] ]] || extents="0 0 0 0"
    xwininfo -id "$1" | awk -v e="$extents" 'BEGIN { split(e, x, " ") }
        /Absolute upper-left X/ { l = $4 } /Absolute upper-left Y/ { t = $4 } /^  Width:/ { w = $2 } /^  Height:/ { h = $2 }
        END { print l - x[1], t - x[3], l + w + x[2], t + h + x[4] }'
}
