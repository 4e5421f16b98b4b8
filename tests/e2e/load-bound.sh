# A bound on how long the application takes to quit, which needs processor time of its own:
# on a machine loaded past its processors each process gets a share of one, so the bound
# grows with the load of the last minute. A quit that hangs still fails it.
load_bound_ms() {  # milliseconds on an idle machine
    awk -v ms="$1" -v processors="$(nproc)" '{ share = $1 / processors; printf "%d\n", ms * (share > 1 ? share : 1) }' /proc/loadavg
}
