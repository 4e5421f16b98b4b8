# Sourced by end-to-end scripts: a `work` folder and the list `pids` of the
# programs the script started, both cleaned up when it exits. A program that does
# not end within 20 s of its TERM fails the script (end-program.sh).
work=$(mktemp -d)
pids=()
source "$(dirname "${BASH_SOURCE[0]}")/end-program.sh"
cleanup() {
    local status=$? pid
    for pid in "${pids[@]}"; do end_program "$pid" || status=1; done
    rm -rf "$work"
    exit "$status"
}
trap cleanup EXIT
