# Sourced by end-to-end scripts: a `work` folder and the list `pids` of the
# programs the script started, both cleaned up when it exits.
work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill -TERM "$pid" 2>/dev/null && wait "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT
