#!/usr/bin/env bash
# Measures Loomvane beside the floor program (a bare Qt Widgets window of the same size with
# two buttons, a label and the same 1 Hz feed) on private X servers, in rounds, so that a
# change in the machine's load falls on both: start-up to the window mapped and first painted
# (the two programs by turns); CPU per tick of the feed, the program's and its X server's, and
# resident memory (both programs running at once, each on an X server of its own), and the
# same CPU figures at device pixel ratio 2 (QT_SCALE_FACTOR=2); wake-ups and system calls
# while stopped. Each ratio is printed as the median over the rounds with its
# spread [min-max]. Then the window benchmark (each frame and tick beside the floor window's,
# bench/window_bench.cpp) and the chart benchmarks. Takes about six minutes;
# LOOMVANE_BENCH_QUICK=1 about two, with figures that sway more. It prints figures and judges
# nothing, so it is not part of the test suite.
#
# usage: scripts/bench.sh [--program PATH] [--runs N] [--rounds N] [--feed SECS]
#                         [--compare PATH] [--wm none|openbox] [--no-build]
#   --program PATH  the program to measure (default build/app/loomvane)
#   --runs N        start-ups of each program per round, after one warm-up (default 7)
#   --rounds N      rounds of start-ups and of running sessions (default 3; at least 3)
#   --feed SECS     seconds of feed measured per program and round (default 60; quick 15)
#   --wm WM         none (default): the window is mapped straight away, so the figures hold
#                   only the program and the X server; openbox: as on a desktop, with the
#                   window manager's reparenting and its own reaction time in every start-up
#                   (the running sessions' X servers have none)
#   --compare PATH  also measure another build of the program (one from before a change) in
#                   every round, its start-ups by turns with the floor's and the program's, for
#                   its ratios to the floor in the same run; may be repeated
#   --no-build      measure what is built already
# environment: LOOMVANE_BENCH_QUICK=1 (15 s of feed, 5 start-ups per round, BENCH_N=200),
#   LOOMVANE_BUILD_DIR, LOOMVANE_BUILD_TYPE (default RelWithDebInfo)
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${LOOMVANE_BUILD_DIR:-$top/build}
program=
compare=()
quick=false
[[ ${LOOMVANE_BENCH_QUICK:-} == 1 ]] && quick=true
runs=7 rounds=3 feed=60
$quick && runs=5 feed=15 && export BENCH_N=${BENCH_N:-200}
wm=none
build_first=true
while (($#)); do
    case $1 in
    --program) program=$2 && shift ;;
    --runs) runs=$2 && shift ;;
    --rounds) rounds=$2 && shift ;;
    --feed) feed=$2 && shift ;;
    --compare) compare+=("$2") && shift ;;
    --wm) wm=$2 && shift ;;
    --no-build) build_first=false ;;
    -h | --help) sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//' && exit 0 ;;
    *) echo "bench: unknown argument $1" >&2 && exit 2 ;;
    esac
    shift
done
[[ $runs =~ ^[0-9]+$ ]] && ((runs >= 3)) || { echo "bench: --runs wants 3 or more" >&2 && exit 2; }
[[ $rounds =~ ^[0-9]+$ ]] && ((rounds >= 3)) || { echo "bench: --rounds wants 3 or more" >&2 && exit 2; }
[[ $feed =~ ^[0-9]+$ ]] && ((feed >= 5)) || { echo "bench: --feed wants 5 s or more" >&2 && exit 2; }
[[ $wm == none || $wm == openbox ]] || { echo "bench: --wm is none or openbox" >&2 && exit 2; }
$build_first && LOOMVANE_BUILD_TYPE=${LOOMVANE_BUILD_TYPE:-RelWithDebInfo} "$top/scripts/build.sh"
program=${program:-$build/app/loomvane}
probe=$build/bench/startup/loomvane_startup_probe
floor=$build/bench/startup/loomvane_floor
for file in "$program" "$probe" "$floor" "${compare[@]}"; do
    [[ -x $file ]] || { echo "bench: $file is not built" >&2 && exit 1; }
done

work=$(mktemp -d)
xvfb_pid= wm_pid=
declare -A xvfb_of=() probe_of=()
# Every X server goes, whatever failed before: a kill or wait that fails must not end the trap.
cleanup() {
    local pid
    for pid in "${probe_of[@]}" $wm_pid; do kill "$pid" 2>/dev/null || true; done
    for pid in $xvfb_pid "${xvfb_of[@]}"; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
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

# --- the machine --------------------------------------------------------------------------------
cpu_model=$(awk -F': ' '/^model name/ { print $2; exit }' /proc/cpuinfo)
qt_version=$(dpkg-query -W -f='${Version}' libqt6core6 2>/dev/null || echo unknown)
echo "Loomvane performance, $(date -u '+%Y-%m-%d %H:%M UTC')"
echo "machine: $(nproc) CPUs, ${cpu_model:-unknown CPU}, Linux $(uname -r), Qt $qt_version, load $(cut -d" " -f1-3 /proc/loadavg)"
echo "display: Xvfb :$display 1280x1024x24, window manager: $wm"
echo "program: $program (git $(git -C "$top" describe --always --dirty 2>/dev/null || echo unknown))"
echo

# --- start-up ---------------------------------------------------------------------------------
# Rounds of alternating start-ups; each round gives a ratio of the medians, and the ratios'
# median and spread show how far one round's figure can be trusted.
echo "== start-up: $rounds rounds of $runs runs each after one warm-up, alternating with the floor =="
have_app=true
: >"$work/startup.txt"
# The compared builds are started by turns with the floor and the program in the same probe
# run (Compare1, Compare2...), so that none is always measured after the others.
compare_args=()
for path in "${compare[@]}"; do compare_args+=(--compare "$path"); done
for ((round = 1; round <= rounds; round++)); do
    "$probe" --runs "$runs" --warmup 1 --baseline Floor "$floor" "${compare_args[@]}" \
        Loomvane "$program" 2>>"$work/probe.log" >"$work/startup.$round.txt" || true
    sed "s/^/round=$round /" "$work/startup.$round.txt" >>"$work/startup.txt"
    if ! grep -q '^ratio Loomvane/' "$work/startup.$round.txt"; then
        have_app=false
        break
    fi
    printf 'round %d: %s\n' "$round" "$(grep '^ratio Loomvane/' "$work/startup.$round.txt")"
    for ((c = 0; c < ${#compare[@]}; c++)); do
        printf 'round %d: compared %d: %s\n' "$round" "$c" \
            "$(grep "^ratio Compare$((c + 1))/" "$work/startup.$round.txt")"
    done
done
if ! $have_app; then
    # Until the program shows its window, the floor's figures are still worth having.
    echo "bench: no figures for $program:" >&2
    sed 's/^/  /' "$work/probe.log" >&2
    echo "bench: measuring the floor alone" >&2
    "$probe" --runs "$((runs * rounds))" --warmup 1 Floor "$floor" 2>>"$work/probe.log" |
        sed 's/^/round=1 /' >"$work/startup.txt" || true
    grep -q ' summary Floor painted_ms ' "$work/startup.txt" || { cat "$work/probe.log" >&2 && exit 1; }
fi
# The median of numbers, one a line, and their spread: "median [min-max]", to `digits` decimals.
stats() { # digits
    sort -g | awk -v d="$1" 'NF { v[++n] = $1 } END {
        if (n == 0) { print "-"; exit }
        m = n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
        printf "%.*f [%.*f-%.*f]", d, m, d, v[1], d, v[n] }'
}
# Every run of a program over all rounds.
spread() { # caption what
    awk -v c="$1" -v w="$2" '$2 == "run" && $3 == c {
        for (i = 5; i <= NF; i++) { split($i, kv, "="); if (kv[1] == w) print kv[2] } }' \
        "$work/startup.txt" | stats 1
}
echo

median_spread() { printf '%s\n' "$@" | stats 2; }
startup_ratios() { # figure [name] -> the rounds' ratios of medians
    sed -n "s/^round=[0-9]* ratio ${2:-Loomvane}\\/.* $1=\\([^ ]*\\).*/\\1/p" "$work/startup.txt"
}

# --- CPU per tick, memory, wake-ups -----------------------------------------------------------
# CPU from perf stat's task-clock (every thread of the process, those that end meanwhile too),
# or, without perf, nanoseconds on a CPU summed over /proc/PID/task/*/schedstat.
if perf stat -e task-clock -x, -o /dev/null true 2>/dev/null; then
    cpu_method="perf stat -e task-clock"
else
    cpu_method="/proc/PID/task/*/schedstat"
fi
schedstat_ns() { # pid -> ns
    cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ n += $1 } END { printf "%d\n", n }'
}
# Runs for `secs` and writes the nanoseconds the process used meanwhile to file.
cpu_over() { # pid secs file
    if [[ $cpu_method == perf* ]]; then
        perf stat -e task-clock -x, -p "$1" -o "$3.perf" -- sleep "$2" 2>/dev/null || true
        awk -F, '$3 ~ /^task-clock/ { printf "%d\n", $1 * ($2 == "msec" ? 1e6 : 1) }' "$3.perf" >"$3"
    else
        local first
        first=$(schedstat_ns "$1")
        sleep "$2"
        echo $(($(schedstat_ns "$1") - first)) >"$3"
    fi
}

# The running sessions: every program gets an X server of its own, so that all of them run
# at once, through the same changes of the machine's load, and each X server's CPU is what its
# one program made it do. A probe in --control mode per program, spoken to through two FIFOs.
declare -A display_of pid_of in_of out_of
start_xvfb() { # name [screen size]
    local fd number
    exec {fd}< <(exec Xvfb -displayfd 1 -screen 0 "${2:-1280x1024}x24" -nolisten tcp 2>>"$work/xvfb.log")
    xvfb_of[$1]=$!
    read -r -t 30 -u "$fd" number || { echo "bench: Xvfb did not start" >&2 && exit 1; }
    display_of[$1]=:$number
}
open_session() { # name caption program
    local name=$1 fd_in fd_out
    mkfifo "$work/$name.in" "$work/$name.out"
    DISPLAY=${display_of[$name]} QT_SCALE_FACTOR=${scale_of[$name]} "$probe" --control "$2" "$3" \
        <"$work/$name.in" >"$work/$name.out" 2>>"$work/probe.log" &
    probe_of[$name]=$!
    exec {fd_in}>"$work/$name.in"
    exec {fd_out}<"$work/$name.out"
    in_of[$name]=$fd_in out_of[$name]=$fd_out
}
await_session() { # name
    local ready
    read -r -t 60 -u "${out_of[$1]}" ready ||
        { echo "bench: $1 did not start" >&2 && cat "$work/probe.log" >&2 && exit 1; }
    pid_of[$1]=$(field "$ready" pid)
}
send() { # name command
    local answer
    echo "$2" >&"${in_of[$1]}"
    read -r -t 30 -u "${out_of[$1]}" answer
    [[ $answer == ok* ]] || { echo "bench: $1: $2: $answer" >&2 && exit 1; }
}
close_session() { # name -> how the program ended
    local closed
    echo close >&"${in_of[$1]}"
    read -r -t 30 -u "${out_of[$1]}" closed || closed="closed end=\"no answer\""
    wait "${probe_of[$1]}" 2>/dev/null || true
    eval "exec ${in_of[$1]}>&- ${out_of[$1]}<&-"
    rm -f "$work/$1.in" "$work/$1.out"
    closed=${closed#closed end=\"}
    echo "${closed%\"}"
}

# One round: every program started and Started; from a second after the last Start (the first
# tick's one-off work done) `feed` seconds of each one's CPU and its X server's, memory 10 s in;
# Stop. In the last round also 20 s stopped (CPU and wake-ups) and 10 s of system calls under
# strace, which slows the process.
round_of() { # last(yes|no) names...
    local last=$1 name shown meters=()
    shift
    for name in "$@"; do open_session "$name" "${caption_of[$name]}" "${program_of[$name]}"; done
    for name in "$@"; do await_session "$name"; done
    # Start (client 352 + 37, 296 + 12, in device pixels), the programs a share of a second
    # apart, so that their ticks never fall together and none waits for another's.
    for name in "$@"; do
        send "$name" "click $((389 * scale_of[$name])) $((308 * scale_of[$name]))"
        sleep "$(awk -v n=$# 'BEGIN { printf "%.3f", 1 / n }')"
    done
    shown=$EPOCHREALTIME
    sleep_until "$(at "$shown" 1)"
    for name in "$@"; do
        cpu_over "${pid_of[$name]}" "$feed" "$work/$name.cpu" &
        meters+=($!)
        cpu_over "${xvfb_of[$name]}" "$feed" "$work/$name.xcpu" &
        meters+=($!)
    done
    sleep_until "$(at "$shown" 11)"
    for name in "$@"; do memory "${pid_of[$name]}" >"$work/$name.memory"; done
    wait "${meters[@]}"
    for name in "$@"; do # Stop: client 432 + 37, 296 + 12
        send "$name" "click $((469 * scale_of[$name])) $((308 * scale_of[$name]))"
    done
    if [[ $last == yes ]]; then
        local stopped=$EPOCHREALTIME
        sleep_until "$(at "$stopped" 1)"
        for name in "$@"; do snapshot "${pid_of[$name]}" "$work/$name.stop1"; done
        sleep_until "$(at "$stopped" 21)"
        for name in "$@"; do snapshot "${pid_of[$name]}" "$work/$name.stop2"; done
        meters=()
        for name in floor app; do
            [[ -n ${pid_of[$name]:-} ]] || continue
            syscalls "${pid_of[$name]}" 10 "$work/$name.strace" >"$work/$name.calls" &
            meters+=($!)
        done
        wait "${meters[@]}"
    fi
    for name in "$@"; do close_session "$name" >"$work/$name.end"; done
}
per_tick() { awk -v ns="$(<"$1")" -v s="$feed" 'BEGIN { printf "%.1f", ns / 1000 / s }'; }
quotient() { [[ $1 == - ]] && echo - || awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", (b > 0 ? a / b : 0) }'; }
mib() { [[ $1 == - ]] && echo - || awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }'; }

echo "== CPU per tick ($cpu_method, ${feed} s of feed at 1 Hz) and memory: $rounds rounds, all programs at once =="
app_us=() floor_us=() app_x_us=() floor_x_us=() cpu_ratios=() x_ratios=() rss_ratios=()
app_rss_list=() floor_rss_list=()
declare -A compared_ratios compared_x_ratios compared_rss_ratios
declare -A caption_of=([app]=Loomvane [floor]=Floor) program_of=([app]=$program [floor]=$floor)
names=(floor)
$have_app && names+=(app)
for ((c = 0; c < ${#compare[@]}; c++)); do
    names+=("compared$c") caption_of[compared$c]=Loomvane program_of[compared$c]=${compare[c]}
done
# Each program once more at device pixel ratio 2, on a screen of twice the size, in the same
# rounds: NAME_dpr2.
declare -A scale_of
for name in "${names[@]}"; do
    scale_of[$name]=1 scale_of[${name}_dpr2]=2
    caption_of[${name}_dpr2]=${caption_of[$name]} program_of[${name}_dpr2]=${program_of[$name]}
done
for name in "${names[@]}"; do names+=("${name}_dpr2"); done
for name in "${names[@]}"; do
    start_xvfb "$name" "$((1280 * scale_of[$name]))x$((1024 * scale_of[$name]))"
done
app2_us=() floor2_us=() app2_x_us=() floor2_x_us=() cpu2_ratios=() x2_ratios=()
declare -A compared2_ratios compared2_x_ratios
for ((round = 1; round <= rounds; round++)); do
    last=no
    ((round == rounds)) && last=yes
    round_of "$last" "${names[@]}"
    $have_app || continue
    read -r a_rss _ <"$work/app.memory"
    read -r f_rss _ <"$work/floor.memory"
    a=$(per_tick "$work/app.cpu") f=$(per_tick "$work/floor.cpu")
    ax=$(per_tick "$work/app.xcpu") fx=$(per_tick "$work/floor.xcpu")
    app_us+=("$a") floor_us+=("$f") app_x_us+=("$ax") floor_x_us+=("$fx")
    app_rss_list+=("$a_rss") floor_rss_list+=("$f_rss")
    cpu_ratios+=("$(quotient "$a" "$f")") x_ratios+=("$(quotient "$ax" "$fx")")
    rss_ratios+=("$(quotient "$a_rss" "$f_rss")")
    printf 'round %d: CPU per tick %s us / %s us = %s; X server %s us / %s us = %s; VmRSS %s / %s MiB = %s\n' \
        "$round" "$a" "$f" "${cpu_ratios[-1]}" "$ax" "$fx" "${x_ratios[-1]}" \
        "$(mib "$a_rss")" "$(mib "$f_rss")" "${rss_ratios[-1]}"
    for ((c = 0; c < ${#compare[@]}; c++)); do
        read -r c_rss _ <"$work/compared$c.memory"
        cc=$(per_tick "$work/compared$c.cpu") cx=$(per_tick "$work/compared$c.xcpu")
        r=$(quotient "$cc" "$f") rx=$(quotient "$cx" "$fx") rr=$(quotient "$c_rss" "$f_rss")
        compared_ratios[$c]+="$r " compared_x_ratios[$c]+="$rx " compared_rss_ratios[$c]+="$rr "
        printf 'round %d: compared %d: CPU per tick %s us = %s; X server %s us = %s; VmRSS %s MiB = %s\n' \
            "$round" "$c" "$cc" "$r" "$cx" "$rx" "$(mib "$c_rss")" "$rr"
    done
    a=$(per_tick "$work/app_dpr2.cpu") f=$(per_tick "$work/floor_dpr2.cpu")
    ax=$(per_tick "$work/app_dpr2.xcpu") fx=$(per_tick "$work/floor_dpr2.xcpu")
    app2_us+=("$a") floor2_us+=("$f") app2_x_us+=("$ax") floor2_x_us+=("$fx")
    cpu2_ratios+=("$(quotient "$a" "$f")") x2_ratios+=("$(quotient "$ax" "$fx")")
    printf 'round %d: at ratio 2: CPU per tick %s us / %s us = %s; X server %s us / %s us = %s\n' \
        "$round" "$a" "$f" "${cpu2_ratios[-1]}" "$ax" "$fx" "${x2_ratios[-1]}"
    for ((c = 0; c < ${#compare[@]}; c++)); do
        cc=$(per_tick "$work/compared${c}_dpr2.cpu") cx=$(per_tick "$work/compared${c}_dpr2.xcpu")
        r=$(quotient "$cc" "$f") rx=$(quotient "$cx" "$fx")
        compared2_ratios[$c]+="$r " compared2_x_ratios[$c]+="$rx "
        printf 'round %d: at ratio 2: compared %d: CPU per tick %s us = %s; X server %s us = %s\n' \
            "$round" "$c" "$cc" "$r" "$cx" "$rx"
    done
done
read -r _ floor_uss floor_pss <"$work/floor.memory"
floor_idle=$(between "$work/floor.stop1" "$work/floor.stop2")
floor_idle_calls=$(<"$work/floor.calls")
floor_end=$(<"$work/floor.end")
none="secs=- tick_pct=- ns_pct=- wakeups=- threads=-"
app_uss=- app_pss=- app_stopped=$none app_stopped_calls=- app_end=-
if $have_app; then
    read -r _ app_uss app_pss <"$work/app.memory"
    app_stopped=$(between "$work/app.stop1" "$work/app.stop2")
    app_stopped_calls=$(<"$work/app.calls")
    app_end=$(<"$work/app.end")
fi

# --- the table ------------------------------------------------------------------------------------
difference() { [[ $1 == - ]] && echo - || echo $(($1 - $2)); }
row() { printf '%-40s %-24s %-24s %s\n' "$@"; }
figures() { printf '%s\n' "$@" | stats 1; }
mibs() { local k out=(); for k in "$@"; do out+=("$(mib "$k")"); done; figures "${out[@]}"; }
echo
row "median [min-max] over $rounds rounds" "Loomvane" "Floor" "ratio: median [min-max] (target)"
row "start-up to mapped, ms" "$(spread Loomvane mapped_ms)" "$(spread Floor mapped_ms)" \
    "$(startup_ratios mapped | stats 2) (<= 1.03)"
row "start-up to first paint, ms" "$(spread Loomvane painted_ms)" "$(spread Floor painted_ms)" \
    "$(startup_ratios painted | stats 2) (<= 1.03)"
row "CPU used by the first paint, ms" "$(spread Loomvane cpu_ms)" "$(spread Floor cpu_ms)" \
    "$(startup_ratios cpu | stats 2)"
row "VmRSS 10 s after Start, MiB" "$(mibs "${app_rss_list[@]}")" "$(mibs "${floor_rss_list[@]}")" \
    "$(median_spread "${rss_ratios[@]}") (<= 1.05)"
row "CPU per tick, us" "$(figures "${app_us[@]}")" "$(figures "${floor_us[@]}")" \
    "$(median_spread "${cpu_ratios[@]}") (<= 1.15)"
row "the X server's CPU per tick, us" "$(figures "${app_x_us[@]}")" "$(figures "${floor_x_us[@]}")" \
    "$(median_spread "${x_ratios[@]}") (<= 1.3)"
row "CPU per tick at ratio 2, us" "$(figures "${app2_us[@]}")" "$(figures "${floor2_us[@]}")" \
    "$(median_spread "${cpu2_ratios[@]}")"
row "the X server's CPU per tick at ratio 2, us" "$(figures "${app2_x_us[@]}")" \
    "$(figures "${floor2_x_us[@]}")" "$(median_spread "${x2_ratios[@]}") (<= 2.0)"
for ((c = 0; c < ${#compare[@]}; c++)); do
    row "compared $c (${compare[c]})" "" "" ""
    row "  start-up to first paint / floor" "" "" "$(startup_ratios painted "Compare$((c + 1))" | stats 2)"
    row "  VmRSS / floor" "" "" "$(median_spread ${compared_rss_ratios[$c]})"
    row "  CPU per tick / floor" "" "" "$(median_spread ${compared_ratios[$c]})"
    row "  the X server's CPU per tick / floor" "" "" "$(median_spread ${compared_x_ratios[$c]})"
    row "  at ratio 2: CPU per tick / floor" "" "" "$(median_spread ${compared2_ratios[$c]})"
    row "  at ratio 2: the X server's / floor" "" "" "$(median_spread ${compared2_x_ratios[$c]})"
done
row "USS / PSS, last round, MiB" "$(mib "$app_uss") / $(mib "$app_pss")" \
    "$(mib "$floor_uss") / $(mib "$floor_pss")" "(vary with other processes)"
cpu() { [[ $(field "$1" ns_pct) == - ]] && echo - || echo "$(field "$1" ns_pct) %"; }
row "CPU, % of one core, 20 s stopped/idle" "$(cpu "$app_stopped")" "$(cpu "$floor_idle")" ""
row "wake-ups, 20 s stopped/idle" "$(field "$app_stopped" wakeups)" "$(field "$floor_idle" wakeups)" \
    "$(difference "$(field "$app_stopped" wakeups)" "$(field "$floor_idle" wakeups)") more (0 of our own)"
row "system calls, next 10 s stopped/idle" "${app_stopped_calls%% *}" "${floor_idle_calls%% *}" ""
row "end after the window was closed" "$app_end" "$floor_end" "(exit 0)"
echo
echo "start-up: from just before posix_spawn to the window's MapNotify and its first DamageNotify"
echo "  (its first paint reaching the X server), seen by an xcb probe, $runs runs a round; a"
echo "  round's ratio is of its two medians. The CPU the program's threads had used by the first"
echo "  paint (schedstat) sways less with the machine's load."
echo "CPU per tick: $cpu_method over $feed s of the running feed, from 1 s after Start, divided"
echo "  by the $feed ticks; the X server's (Xvfb's) over the same seconds, for what the program"
echo "  sends it. A round's ratio is of the two programs measured over the same seconds, each on"
echo "  an X server of its own. At ratio 2: the same sessions run with QT_SCALE_FACTOR=2 on"
echo "  screens of twice the size, in the same rounds."
echo "memory: VmRSS from /proc/PID/status 10 s after Start; USS (Private_Clean + Private_Dirty)"
echo "  and PSS from /proc/PID/smaps_rollup count a library's pages as shared once any other"
echo "  process maps it, so only VmRSS is comparable from run to run."
echo "wake-ups: voluntary context switches (each one a thread going back to sleep after it was"
echo "  woken) summed over /proc/PID/task/*/status, last round. By thread, stopped:"
echo "  $(threads "$app_stopped"); floor: $(threads "$floor_idle")"
echo "system calls (strace -f -c, a separate 10 s window): Loomvane stopped: $app_stopped_calls"
echo "  floor stopped: $floor_idle_calls"

# --- the chart benchmarks, when they are built ----------------------------------------------
mapfile -t chart_benches < <(find "$build/bench" -path "$build/bench/startup" -prune -o \
    -path '*/CMakeFiles' -prune -o -type f -executable -name '*bench*' -print 2>/dev/null | sort)
for bench in "${chart_benches[@]}"; do
    echo
    echo "== ${bench#"$build"/} =="
    quick_args=()
    $quick && [[ ${bench##*/} == chart_bench ]] && quick_args=(--benchmark_min_time=0.05)
    QT_QPA_PLATFORM=offscreen "$bench" "${quick_args[@]}" 2>&1 | tee "$work/${bench##*/}.txt" ||
        echo "bench: ${bench##*/} failed"
done
# The window's figures against the floor's, measured by turns in the same run.
if [[ -s $work/window_bench.txt ]]; then
    echo
    echo "== window against floor (median ratio, target) =="
    awk '$1 ~ /^metric=/ { split($1, m, "="); split($2, v, "="); median[m[2]] = v[2] }
        END {
            n = split("render:0.85 update:1.5 update_area2x:1.7 update_dpr2:1.7", goals, " ")
            for (i = 1; i <= n; i++) { split(goals[i], g, ":"); goal[g[1]] = g[2] }
            for (name in median) {
                base = "floor_" name
                if (index(name, "floor_") == 1 || !(median[base] > 0)) continue
                printf "%-16s %8.1f us / %8.1f us = %.2f%s\n", name, median[name], median[base],
                    median[name] / median[base], (name in goal ? " (<= " goal[name] ")" : "")
            }
        }' "$work/window_bench.txt" | sort
fi
if ((${#chart_benches[@]} == 0)); then
    echo
    echo "(no chart benchmark built under ${build#"$top"/}/bench)"
fi
$have_app || { echo "bench: no figures for $program" >&2 && exit 1; }
exit 0
