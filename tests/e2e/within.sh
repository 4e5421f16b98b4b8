# Polls a check until it holds or the seconds have passed: a bound on the time, not on the
# number of tries, for checks that take long themselves (a picture of the screen).
within() {  # seconds command...
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        ((SECONDS < deadline)) || return 1
        sleep 0.2
    done
}
