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
