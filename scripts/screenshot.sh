#!/usr/bin/env bash
# Takes the README's screenshot: starts Loomvane on a private X desktop (Xvfb and openbox),
# presses Start, lets the chart fill up and saves the window with its frame. Builds nothing.
#
#   scripts/screenshot.sh [PROGRAM [SECONDS [OUTPUT]]]
#
# PROGRAM defaults to build/app/loomvane, SECONDS (how long the feed runs before the picture)
# to 22, enough for the chart to hold its 20 bars, and OUTPUT to docs/screenshot.png.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=scripts/lib/x-desktop.sh
. "$top/scripts/lib/x-desktop.sh"
program=${1:-$top/build/app/loomvane}
seconds=${2:-22}
output=${3:-$top/docs/screenshot.png}

fail() {
    echo "screenshot: $*" >&2
    exit 1
}
[[ -x $program ]] || fail "no program at $program (build it first: bash scripts/build.sh)"
[[ $seconds =~ ^[0-9]+$ ]] || fail "SECONDS must be a whole number, not '$seconds'"
for tool in Xvfb openbox xdotool xprop xwininfo import convert; do
    command -v "$tool" >/dev/null || fail "$tool is missing (bash scripts/setup.sh installs it)"
done

work=$(mktemp -d)
pids=()
cleanup() {
    # Newest first: the program, then the window manager, then the server.
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill "${pids[i]}" 2>/dev/null || true
        wait "${pids[i]}" 2>/dev/null || true
    done
    x_desktop_stop
    rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/home" "$work/runtime" "$work/config" "$work/cache" "$work/tmp"
chmod 700 "$work/runtime"

x_server_start "$work" -screen 0 1280x1024x24 -dpi 96 -noreset || fail "Xvfb did not start"
display=$DISPLAY

# Clients see this display and nothing of the caller's desktop.
client=(env -i "PATH=$PATH" "HOME=$work/home" "XDG_RUNTIME_DIR=$work/runtime"
    "XDG_CONFIG_HOME=$work/config" "XDG_CACHE_HOME=$work/cache" "TMPDIR=$work/tmp"
    "LANG=C.UTF-8" "DISPLAY=$display")
x() { timeout 10 "${client[@]}" "$@"; }

x_window_manager_start "$work" "${client[@]}" || fail "openbox did not start"

"${client[@]}" QT_QPA_PLATFORM=xcb "$program" </dev/null >/dev/null 2>"$work/program.log" &
program_pid=$!
pids+=("$program_pid")
alive() { kill -0 "$program_pid" 2>/dev/null; }

window=
find_window() {
    alive || fail "the program ended: $(cat "$work/program.log")"
    local id
    for id in $(x xdotool search --onlyvisible --name '^Loomvane$' 2>/dev/null); do
        if x xprop -id "$id" _NET_WM_PID | grep -q "= $program_pid\$"; then
            window=$id
            return 0
        fi
    done
    return 1
}
wait_for 20 find_window || fail "no window captioned Loomvane appeared"

# Drawn once the Start button shows more than one colour.
start_drawn() {
    local colours
    colours=$(x import -silent -window "$window" png:- |
        x convert - -crop 75x25+352+296 +repage -format %k info:) || return 1
    ((colours > 1))
}
wait_for 20 start_drawn || fail "the window never drew its Start button"

x xdotool mousemove --window "$window" 389 308 click 1
# Out of the way, so no button is drawn hovered.
x xdotool mousemove 0 0
for ((s = 0; s < seconds; s++)); do
    alive || fail "the program ended while the feed ran: $(cat "$work/program.log")"
    sleep 1
done

# The window with its frame: the client area widened by the frame extents.
read -r left right top bottom < <(x xprop -id "$window" _NET_FRAME_EXTENTS |
    sed -n 's/.*= *\([0-9]*\), *\([0-9]*\), *\([0-9]*\), *\([0-9]*\).*/\1 \2 \3 \4/p')
info=$(x xwininfo -id "$window")
field() { sed -n "s/^ *$1: *\(-\?[0-9]*\)$/\1/p" <<<"$info"; }
cx=$(field 'Absolute upper-left X')
cy=$(field 'Absolute upper-left Y')
width=$(($(field Width) + ${left:-0} + ${right:-0}))
height=$(($(field Height) + ${top:-0} + ${bottom:-0}))
crop=${width}x${height}+$((cx - ${left:-0}))+$((cy - ${top:-0}))

mkdir -p "$(dirname "$output")"
x import -silent -window root -crop "$crop" +repage "png:$work/shot.png"
mv "$work/shot.png" "$output"
echo "screenshot: wrote $output ($crop after ${seconds} s)"
