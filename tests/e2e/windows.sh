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
