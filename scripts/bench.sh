#!/usr/bin/env bash
# Measures Loomvane beside the floor program (a bare Qt Widgets window of the same size with
# two buttons and a label) under an X server of its own: start-up to the window mapped and
# first painted, resident memory, CPU time and wake-ups; then the window benchmark (each frame
# and tick beside the floor window's, bench/window_bench.cpp) and the chart benchmarks.
# Takes about two and a half minutes. It prints figures and judges nothing, so it is not
# part of the test suite.
#
# usage: scripts/bench.sh [--program PATH] [--runs N] [--wm none|openbox] [--no-build]
#   --program PATH  the program to measure (default build/app/loomvane)
#   --runs N        start-ups of each program, after one warm-up each (default 21; at least 7)
#   --wm WM         none (default): the window is mapped straight away, so the figures hold
#                   only the program and the X server; openbox: as on a desktop, with the
#                   window manager's reparenting and its own reaction time in every start-up
#   --no-build      measure what is built already
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${LOOMVANE_BUILD_DIR:-$top/build}
program=
runs=21
wm=none
build_first=true
while (($#)); do
    case $1 in
    --program) program=$2 && shift ;;
    --runs) runs=$2 && shift ;;
    --wm) wm=$2 && shift ;;
    --no-build) build_first=false ;;
    -h | --help) sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//' && exit 0 ;;
    *) echo "bench: unknown argument $1" >&2 && exit 2 ;;
    esac
    shift
done
[[ $runs =~ ^[0-9]+$ ]] && ((runs >= 7)) || { echo "bench: --runs wants 7 or more" >&2 && exit 2; }
[[ $wm == none || $wm == openbox ]] || { echo "bench: --wm is none or openbox" >&2 && exit 2; }
$build_first && LOOMVANE_BUILD_TYPE=${LOOMVANE_BUILD_TYPE:-RelWithDebInfo} "$top/scripts/build.sh"
program=${program:-$build/app/loomvane}
probe=$build/bench/startup/loomvane_startup_probe
floor=$build/bench/startup/loomvane_floor
for file in "$program" "$probe" "$floor"; do
    [[ -x $file ]] || { echo "bench: $file is not built" >&2 && exit 1; }
done

work=$(mktemp -d)
xvfb_pid= wm_pid=
cleanup() {
    [[ -n $wm_pid ]] && kill "$wm_pid" 2>/dev/null
    [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# --- the X server, and the window manager if asked for -------------------------------------
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY SESSION_MANAGER
# Xvfb picks a free display and writes its number to us (-displayfd).
exec {xvfb_out}< <(exec Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp 2>"$work/xvfb.log")
xvfb_pid=$!
read -r -t 30 -u "$xvfb_out" display || { echo "bench: Xvfb did not start" >&2 && exit 1; }
export DISPLAY=:$display
if [[ $wm == openbox ]]; then
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
    wm_pid=$!
    for ((i = 0; i < 100; i++)); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
        sleep 0.1
    done
fi

# --- helpers ----------------------------------------------------------------------------------
clk_tck=$(getconf CLK_TCK)

sleep_until() { # epoch seconds
    local left
    left=$(awk -v t="$1" -v n="$EPOCHREALTIME" 'BEGIN { d = t - n; printf "%.3f", (d > 0 ? d : 0) }')
    sleep "$left"
}
at() { awk -v t="$1" -v d="$2" 'BEGIN { printf "%.6f", t + d }'; }

# A snapshot of a process: the time, utime+stime in clock ticks from /proc/PID/stat (which
# keeps the time of ended threads), and per thread its name, voluntary and involuntary context
# switches and nanoseconds on a CPU (/proc/PID/task/TID/schedstat, finer than ticks).
snapshot() { # pid file
    local pid=$1 task tid
    {
        echo "time $EPOCHREALTIME"
        echo "ticks $(sed 's/.*) //' "/proc/$pid/stat" | awk '{ print $12 + $13 }')"
        for task in /proc/"$pid"/task/*; do
            tid=${task##*/}
            {
                comm=$(<"$task/comm")
                printf 'task %s %s %s %s\n' "$tid" "${comm// /_}" \
                    "$(awk '/^voluntary_ctxt_switches/ { v = $2 } /^nonvoluntary_ctxt_switches/ { n = $2 } END { print v, n }' "$task/status")" \
                    "$(awk '{ print $1 }' "$task/schedstat")"
            } 2>/dev/null || true # a thread that ended meanwhile
        done
    } >"$2"
}

# What happened between two snapshots: seconds, CPU as % of one core (from ticks and from
# schedstat), wake-ups (voluntary context switches summed over threads) and their threads.
between() { # first second
    awk -v tck="$clk_tck" '
        FNR == 1 { file++ }
        $1 == "time" { t[file] = $2 }
        $1 == "ticks" { k[file] = $2 }
        $1 == "task" { name[$2] = $3; vol[file, $2] = $4; ns[file, $2] = $6; seen[$2] = 1 }
        END {
            secs = t[2] - t[1]
            for (tid in seen) {
                if ((2, tid) in vol) {
                    dv = vol[2, tid] - vol[1, tid]; dn = ns[2, tid] - ns[1, tid]
                    wake += dv; cpu_ns += dn
                    if (dv > 0) detail = detail sprintf("%s%s %d", detail == "" ? "" : ", ", name[tid], dv)
                }
            }
            printf "secs=%.2f tick_pct=%.3f ns_pct=%.4f wakeups=%d threads=%s\n", secs,
                100 * (k[2] - k[1]) / tck / secs, 100 * cpu_ns / 1e9 / secs, wake,
                (detail == "" ? "none" : detail)
        }' "$1" "$2"
}

field() { sed -n "s/.*\\b$2=\\([^ ]*\\).*/\\1/p" <<<"$1"; }
threads() { sed -n 's/.*threads=//p' <<<"$1"; }

# Resident memory in kB: VmRSS (every page mapped and resident, shared ones whole), USS (the
# pages no other process maps: Private_Clean + Private_Dirty) and PSS (shared pages divided
# among the processes that map them). A library's pages stop being private as soon as any
# other process maps the same file, so USS and PSS fall while other Qt programs (or a window
# manager, for the libraries it shares) run on the machine; VmRSS does not.
memory() { # pid -> "rss uss pss"
    echo "$(awk '/^VmRSS:/ { print $2 }' "/proc/$1/status")" \
        "$(awk '/^Private_(Clean|Dirty):/ { n += $2 } /^Pss:/ { p = $2 } END { print n, p }' "/proc/$1/smaps_rollup")"
}

# Every system call the process's threads complete over `secs`, by strace -f -c. ptrace slows
# the process, so this runs in a window of its own, after the CPU figures were taken.
syscalls() { # pid secs file -> "total (name calls, ...)"
    strace -f -c -qq -p "$1" -o "$3" 2>/dev/null &
    local tracer=$!
    sleep "$2"
    kill -INT "$tracer" 2>/dev/null
    wait "$tracer" 2>/dev/null || true
    awk '$NF != "syscall" && $NF != "total" && $4 ~ /^[0-9]+$/ { n += $4; list = list sprintf("%s%s %d", list == "" ? "" : ", ", $NF, $4) }
         END { printf "%d (%s)\n", n, (list == "" ? "none" : list) }' "$3"
}

# A probe in --control mode as a coprocess: start the program and wait for its first paint.
session_start() { # caption program
    coproc PROBE { exec "$probe" --control "$1" "$2" 2>>"$work/probe.log"; }
    read -r -t 60 -u "${PROBE[0]}" ready || { echo "bench: $1 did not start" >&2 && cat "$work/probe.log" >&2 && exit 1; }
    pid=$(field "$ready" pid)
}
session_send() { # command
    echo "$1" >&"${PROBE[1]}"
    read -r -t 30 -u "${PROBE[0]}" answer
    [[ $answer == ok* ]] || { echo "bench: $1: $answer" >&2 && exit 1; }
}
session_close() {
    echo close >&"${PROBE[1]}"
    read -r -t 30 -u "${PROBE[0]}" closed || closed="closed end=\"no answer\""
    wait "$PROBE_PID" 2>/dev/null || true
    closed=${closed#closed end=\"}
    echo "${closed%\"}"
}

# --- the machine --------------------------------------------------------------------------------
cpu_model=$(awk -F': ' '/^model name/ { print $2; exit }' /proc/cpuinfo)
qt_version=$(dpkg-query -W -f='${Version}' libqt6core6 2>/dev/null || echo unknown)
echo "Loomvane performance, $(date -u '+%Y-%m-%d %H:%M UTC')"
echo "machine: $(nproc) CPUs, ${cpu_model:-unknown CPU}, Linux $(uname -r), Qt $qt_version, load $(cut -d" " -f1-3 /proc/loadavg)"
echo "display: Xvfb :$display 1280x1024x24, window manager: $wm"
echo "program: $program (git $(git -C "$top" describe --always --dirty 2>/dev/null || echo unknown))"
echo

# --- start-up -------------------------------------------------------------------------------------
echo "== start-up: $runs runs each after one warm-up, alternating with the floor =="
"$probe" --runs "$runs" --warmup 1 --baseline Floor "$floor" Loomvane "$program" \
    2>>"$work/probe.log" | tee "$work/startup.txt" | grep -E '^(run|warmup) ' || true
have_app=true
if ! grep -q '^ratio ' "$work/startup.txt"; then
    # Until the program shows its window, the floor's figures are still worth having.
    have_app=false
    echo "bench: no figures for $program:" >&2
    sed 's/^/  /' "$work/probe.log" >&2
    echo "bench: measuring the floor alone" >&2
    "$probe" --runs "$runs" --warmup 1 Floor "$floor" 2>>"$work/probe.log" |
        tee "$work/startup.txt" | grep -E '^(run|warmup) ' || true
    grep -q '^summary Floor painted_ms ' "$work/startup.txt" || { cat "$work/probe.log" >&2 && exit 1; }
fi
spread() { # caption what
    awk -v c="$1" -v w="$2" '$1 == "summary" && $2 == c && $3 == w {
        for (i = 4; i <= NF; i++) { split($i, kv, "="); v[kv[1]] = kv[2] }
        printf "%s [%s-%s], IQR %s-%s", v["median"], v["min"], v["max"], v["q1"], v["q3"] }' "$work/startup.txt"
}
ratio=$(grep '^ratio ' "$work/startup.txt" || echo "ratio - mapped=- painted=- cpu=-")
echo

# --- memory, CPU and wake-ups ------------------------------------------------------------------
# Both programs keep one timetable, counted from the first paint, so that Qt's own one-off
# timers fall into the same windows for both (one fires about 30 s after start-up):
#   +0 Start; +1..+21 CPU and wake-ups, feed running (the floor's feed writes the time into
#   its label every second); +10 memory; +21 Stop; +22..+42 CPU and wake-ups, stopped;
#   +42..+62 the system calls made, under strace.
session() { # name caption program feed(yes|no)
    local name=$1 feed=$4 shown
    session_start "$2" "$3"
    shown=$EPOCHREALTIME
    [[ $feed == yes ]] && session_send "click 389 308" # Start: client 352 + 37, 296 + 12
    sleep_until "$(at "$shown" 1)" && snapshot "$pid" "$work/$name.run1"
    sleep_until "$(at "$shown" 10)" && memory "$pid" >"$work/$name.memory"
    sleep_until "$(at "$shown" 21)" && snapshot "$pid" "$work/$name.run2"
    [[ $feed == yes ]] && session_send "click 469 308" # Stop: client 432 + 37, 296 + 12
    sleep_until "$(at "$shown" 22)" && snapshot "$pid" "$work/$name.stop1"
    sleep_until "$(at "$shown" 42)" && snapshot "$pid" "$work/$name.stop2"
    syscalls "$pid" 20 "$work/$name.strace" >"$work/$name.calls"
    session_close >"$work/$name.end"
}
none="secs=- tick_pct=- ns_pct=- wakeups=- threads=-"
app_rss=- app_uss=- app_pss=- app_running=$none app_stopped=$none app_stopped_calls=- app_end=-
if $have_app; then
    echo "== Loomvane: Start; memory at 10 s; 20 s running; Stop; 20 s stopped; 20 s under strace =="
    session app Loomvane "$program" yes
    read -r app_rss app_uss app_pss <"$work/app.memory"
    app_running=$(between "$work/app.run1" "$work/app.run2")
    app_stopped=$(between "$work/app.stop1" "$work/app.stop2")
    app_stopped_calls=$(<"$work/app.calls")
    app_end=$(<"$work/app.end")
fi
echo "== Floor: the same timetable, with its own 1 Hz feed =="
session floor Floor "$floor" yes
read -r floor_rss floor_uss floor_pss <"$work/floor.memory"
floor_running=$(between "$work/floor.run1" "$work/floor.run2")
floor_idle=$(between "$work/floor.stop1" "$work/floor.stop2")
floor_idle_calls=$(<"$work/floor.calls")
floor_end=$(<"$work/floor.end")

# --- the table ------------------------------------------------------------------------------------
mib() { [[ $1 == - ]] && echo - || awk -v k="$1" 'BEGIN { printf "%.1f MiB", k / 1024 }'; }
quotient() { [[ $1 == - ]] && echo - || awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }
difference() { [[ $1 == - ]] && echo - || echo $(($1 - $2)); }
row() { printf '%-40s %-34s %-34s %s\n' "$@"; }
echo
row "" "Loomvane" "Floor" "Loomvane/Floor (target)"
app_mapped=$(spread Loomvane mapped_ms) app_painted=$(spread Loomvane painted_ms)
app_startup_cpu=$(spread Loomvane cpu_ms)
row "start-up to mapped, ms" "${app_mapped:--}" "$(spread Floor mapped_ms)" \
    "$(field "$ratio" mapped) (<= 1.1)"
row "start-up to first paint, ms" "${app_painted:--}" "$(spread Floor painted_ms)" \
    "$(field "$ratio" painted) (<= 1.1)"
row "CPU used by the first paint, ms" "${app_startup_cpu:--}" "$(spread Floor cpu_ms)" \
    "$(field "$ratio" cpu)"
row "  (median [min-max], IQR; $runs runs)" "" "" ""
row "VmRSS after 10 s (feed running)" "$(mib "$app_rss")" "$(mib "$floor_rss")" \
    "$(quotient "$app_rss" "$floor_rss") (<= 1.1)"
row "USS after 10 s (varies with other procs)" "$(mib "$app_uss")" "$(mib "$floor_uss")" \
    "$(quotient "$app_uss" "$floor_uss")"
row "PSS after 10 s (varies with other procs)" "$(mib "$app_pss")" "$(mib "$floor_pss")" \
    "$(quotient "$app_pss" "$floor_pss")"
cpu() { [[ $(field "$1" ns_pct) == - ]] && echo - || echo "$(field "$1" ns_pct) (ticks $(field "$1" tick_pct))"; }
cpu_ratio() { quotient "$(field "$1" ns_pct)" "$(field "$2" ns_pct)"; }
row "CPU, % of one core, 20 s running" "$(cpu "$app_running")" "$(cpu "$floor_running")" \
    "$(cpu_ratio "$app_running" "$floor_running") (<= 1.2)"
row "CPU, % of one core, 20 s stopped/idle" "$(cpu "$app_stopped")" "$(cpu "$floor_idle")" ""
row "wake-ups, 20 s running" "$(field "$app_running" wakeups)" \
    "$(field "$floor_running" wakeups)" ""
row "wake-ups, 20 s stopped/idle" "$(field "$app_stopped" wakeups)" "$(field "$floor_idle" wakeups)" \
    "$(difference "$(field "$app_stopped" wakeups)" "$(field "$floor_idle" wakeups)") more (0 of our own)"
row "system calls, next 20 s stopped/idle" "${app_stopped_calls%% *}" "${floor_idle_calls%% *}" ""
row "end after the window was closed" "$app_end" "$floor_end" "(exit 0)"
echo
echo "start-up: from just before posix_spawn to the window's MapNotify and its first DamageNotify"
echo "  (its first paint reaching the X server), seen by an xcb probe; the CPU the program's"
echo "  threads had used by the first paint (schedstat) sways less with the machine's load."
echo "memory: VmRSS from /proc/PID/status; USS (Private_Clean + Private_Dirty) and PSS from"
echo "  /proc/PID/smaps_rollup; 10 s after Start, the floor 10 s after its first paint. USS and"
echo "  PSS count a library's pages as shared once any other process maps it, so only VmRSS is"
echo "  comparable from run to run."
echo "CPU: nanoseconds on a CPU summed over /proc/PID/task/*/schedstat; in brackets utime+stime"
echo "  from /proc/PID/stat, in 1/$clk_tck s ticks (one tick over 20 s is $(awk -v t="$clk_tck" 'BEGIN { printf "%.3f", 100 / t / 20 }') %)."
echo "wake-ups: voluntary context switches (each one a thread going back to sleep after it was"
echo "  woken) summed over /proc/PID/task/*/status. By thread, running: $(threads "$app_running");"
echo "  stopped: $(threads "$app_stopped"); floor: $(threads "$floor_running"), then $(threads "$floor_idle")"
echo "system calls (strace -f -c, a separate 20 s window): Loomvane stopped: $app_stopped_calls"
echo "  floor stopped: $floor_idle_calls"

# --- the chart benchmarks, when they are built ----------------------------------------------
mapfile -t chart_benches < <(find "$build/bench" -path "$build/bench/startup" -prune -o \
    -path '*/CMakeFiles' -prune -o -type f -executable -name '*bench*' -print 2>/dev/null | sort)
for bench in "${chart_benches[@]}"; do
    echo
    echo "== ${bench#"$build"/} =="
    QT_QPA_PLATFORM=offscreen "$bench" 2>&1 | tee "$work/${bench##*/}.txt" ||
        echo "bench: ${bench##*/} failed"
done
# The window's figures against the floor's, measured by turns in the same run.
if [[ -s $work/window_bench.txt ]]; then
    echo
    echo "== window against floor (median ratio, target) =="
    awk '$1 ~ /^metric=/ { split($1, m, "="); split($2, v, "="); median[m[2]] = v[2] }
        END {
            n = split("render:0.85 update:1.7", goals, " ")
            for (i = 1; i <= n; i++) {
                split(goals[i], g, ":")
                for (suffix in median) {
                    if (index(suffix, g[1]) != 1) continue
                    rest = substr(suffix, length(g[1]) + 1)
                    if (rest != "" && substr(rest, 1, 1) != "_") continue
                    base = "floor_" suffix
                    if (median[base] > 0)
                        printf "%-16s %8.1f us / %8.1f us = %.2f%s\n", suffix, median[suffix],
                            median[base], median[suffix] / median[base],
                            (rest == "" ? sprintf(" (<= %s)", g[2]) : "")
                }
            }
        }' "$work/window_bench.txt" | sort
fi
if ((${#chart_benches[@]} == 0)); then
    echo
    echo "(no chart benchmark built under ${build#"$top"/}/bench)"
fi
$have_app || { echo "bench: no figures for $program" >&2 && exit 1; }
