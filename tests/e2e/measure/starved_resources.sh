#!/usr/bin/env bash
# Runs the program once per starved resource on an X server and session bus of its own, and
# prints one line per run: "paints" (its window is up with more than two colours in it after
# the feed was started), or how it ended and what it wrote on standard error. Not a test: a
# measurement from outside, for the notes.
#   tests/e2e/measure/starved_resources.sh [program]   (default: build/app/loomvane)
set -uo pipefail
program=$(realpath "${1:-build/app/loomvane}")
scratch=$(mktemp -d)
trap 'kill $server $bus 2>/dev/null; rm -rf "$scratch"' EXIT
exec 3>"$scratch/number"
Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 2>/dev/null &
server=$!
until [[ -s $scratch/number ]]; do sleep 0.05; done
export DISPLAY=:$(cat "$scratch/number")
eval "$(dbus-daemon --session --fork --print-address=1 --print-pid=1 |
    { read -r a; read -r p; echo "export DBUS_SESSION_BUS_ADDRESS=$a; bus=$p"; })"
export QT_QPA_PLATFORM=xcb HOME=$scratch XDG_RUNTIME_DIR=$scratch
chmod 700 "$scratch"

# One run: $1 names it, the rest is the shell line that sets the limit before exec.
run() {
    local name=$1 limit=$2 user=${3:-}
    local err=$scratch/err cmd="ulimit -c 0; $limit; exec $program"
    rm -f "$err"
    if [[ -n $user ]]; then
        setpriv --reuid="$user" --regid="$user" --clear-groups bash -c "$cmd" 2>"$err" &
    else
        bash -c "$cmd" 2>"$err" &
    fi
    local pid=$! outcome="" window=""
    for _ in $(seq 1 100); do
        if ! kill -0 $pid 2>/dev/null; then break; fi
        window=$(xdotool search --onlyvisible --pid $pid --name '^Loomvane$' 2>/dev/null | head -1)
        [[ -n $window ]] && break
        sleep 0.1
    done
    if [[ -n $window ]]; then
        xdotool mousemove --window "$window" 60 300 click 1 >/dev/null 2>&1
        sleep 2.5
        local colours
        colours=$(import -window "$window" png:- 2>/dev/null | convert - -format %k info: 2>/dev/null)
        if kill -0 $pid 2>/dev/null && [[ ${colours:-0} -gt 2 ]]; then
            outcome="paints ($colours colours)"
        else
            outcome="window up, ${colours:-no} colours"
        fi
        kill -TERM $pid 2>/dev/null
    fi
    local status=0
    for _ in $(seq 1 100); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
    if kill -0 $pid 2>/dev/null; then
        kill -KILL $pid; wait $pid 2>/dev/null
        outcome=${outcome:-"no window after 10 s, killed"}
    else
        wait $pid; status=$?
    fi
    if [[ -z $outcome ]]; then
        if ((status > 128)); then outcome="signal $((status - 128))"; else outcome="exit $status"; fi
    fi
    printf '%-22s %-28s %s\n' "$name" "$outcome" "$(head -c 300 "$err" | tr '\n' '|')"
}

for n in 6 7 8 9 10 11 12 13 14 15 16 20 24 32; do
    run "ulimit -n $n" "ulimit -n $n"
done
for mib in 40 60 80 90 94 96 98 100 101 102 103 104 106 110 120 160 400; do
    run "ulimit -v ${mib} MiB" "ulimit -v $((mib * 1024))"
done
run "RLIMIT_NPROC 1" "ulimit -u 1" 65534
run "RLIMIT_NPROC 2" "ulimit -u 2" 65534
run "RLIMIT_NPROC 4" "ulimit -u 4" 65534
