# Waiting for a condition, sourced by scripts/ and .ci/.
#
#   wait_for SECONDS COMMAND...   runs COMMAND every 0.1 s until it succeeds; fails once
#                                 SECONDS have passed without that.

wait_for() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        ((SECONDS < deadline)) || return 1
        sleep 0.1
    done
}
