#!/usr/bin/env bash
# Runs the start-up probe against the floor program under an X server of its own.
# usage: probe_smoke.sh startup|control PROBE FLOOR
set -euo pipefail
mode=$1 probe=$2 floor=$3

coproc XVFB { exec Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp 2>/dev/null; }
xvfb_pid=$XVFB_PID
trap 'kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true' EXIT
read -r -t 30 -u "${XVFB[0]}" display || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$display QT_QPA_PLATFORM=xcb

case $mode in
startup)
    out=$("$probe" --runs 1 Floor "$floor")
    echo "$out"
    # Painted can come no sooner than mapped, and both after the spawn.
    grep -Eq '^run Floor 1 mapped_ms=[0-9.]+ painted_ms=[0-9.]+ cpu_ms=[0-9.]+ end="exit 0"$' <<<"$out"
    awk '/^run /{split($4,m,"=");split($5,p,"="); exit !(m[2] > 0 && p[2] >= m[2])}' <<<"$out"
    grep -q '^summary Floor painted_ms median=' <<<"$out"
    ;;
control)
    out=$(printf 'click 389 308\nclick 469 308\nbogus\nclose\n' | "$probe" --control Floor "$floor")
    echo "$out"
    grep -Eq '^ready pid=[0-9]+ window=0x[0-9a-f]+ ' <<<"$out"
    grep -q '^ok click 389 308$' <<<"$out"
    grep -q '^ok click 469 308$' <<<"$out"
    grep -q '^error unknown command: bogus$' <<<"$out"
    grep -q '^closed end="exit 0"$' <<<"$out"
    ;;
*)
    echo "unknown mode $mode" >&2
    exit 2
    ;;
esac
