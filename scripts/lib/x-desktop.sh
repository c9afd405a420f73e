# A private X desktop, sourced by scripts/ and .ci/: Xvfb on a display number it picks itself,
# and openbox on it. The processes are kept in x_desktop_pids; x_desktop_stop ends them.
#
#   x_server_start WORK [XVFB ARGUMENTS...]   Xvfb (its messages in WORK/xvfb.log); exports
#                                             DISPLAY once the server is up
#   x_window_manager_start WORK [PREFIX...]   openbox (WORK/openbox.log), run through PREFIX
#                                             (e.g. env -i ...); returns once it manages windows
#   x_desktop_stop                            ends them, newest first
# The start functions fail, printing the program's messages, when it is not up within 20 s.

# shellcheck source=scripts/lib/wait.sh
. "$(dirname "${BASH_SOURCE[0]}")/wait.sh"

x_desktop_pids=()

x_server_start() {
    local work=$1
    shift
    # -displayfd: the server takes a free display number and writes it to fd 3.
    Xvfb -displayfd 3 -nolisten tcp "$@" 3>"$work/display" 2>"$work/xvfb.log" </dev/null &
    x_desktop_pids+=($!)
    if ! wait_for 20 test -s "$work/display"; then
        cat "$work/xvfb.log" >&2
        return 1
    fi
    DISPLAY=:$(tr -d '[:space:]' <"$work/display")
    export DISPLAY
}

# A window manager that follows the EWMH names its check window on the root once it runs.
x_window_manager_ready() {
    timeout 10 xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id #'
}

x_window_manager_start() {
    local work=$1
    shift
    "$@" openbox --sm-disable </dev/null >"$work/openbox.log" 2>&1 &
    x_desktop_pids+=($!)
    if ! wait_for 20 x_window_manager_ready; then
        cat "$work/openbox.log" >&2
        return 1
    fi
}

x_desktop_stop() {
    local i
    for ((i = ${#x_desktop_pids[@]} - 1; i >= 0; i--)); do
        kill "${x_desktop_pids[i]}" 2>/dev/null || true
        wait "${x_desktop_pids[i]}" 2>/dev/null || true
    done
    x_desktop_pids=()
}
