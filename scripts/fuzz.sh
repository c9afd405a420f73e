#!/usr/bin/env bash
# Builds the libFuzzer programs with clang into build-fuzz/ and runs each for a bounded time
# (FUZZ_SECONDS, default 30) from its seed corpus. A finding fails the run and is left in
# build-fuzz/findings/; copy it into the target's corpus folder to keep it as a regression.
# A tests/fuzz/<target>.dict, where there is one, gives the fuzzer the words of its input.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
# shellcheck source=scripts/lib/configure.sh
. scripts/lib/configure.sh
seconds=${FUZZ_SECONDS:-30}
targets=$(find tests/fuzz/corpus -mindepth 1 -maxdepth 1 -type d -printf '%f\n' | sort)
configure build-fuzz --preset fuzz
# shellcheck disable=SC2086
cmake --build --preset fuzz --target $targets
mkdir -p build-fuzz/findings
status=0
for target in $targets; do
    work=$(mktemp -d)
    dict=()
    [[ -f tests/fuzz/$target.dict ]] && dict=(-dict="tests/fuzz/$target.dict")
    echo "fuzz: $target for ${seconds}s"
    if ! QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=1 \
        LSAN_OPTIONS="suppressions=$PWD/tests/sanitizer/lsan.supp" \
        "build-fuzz/tests/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="build-fuzz/findings/$target-" "${dict[@]}" \
        "$work" "tests/fuzz/corpus/$target" >"$work.log" 2>&1; then
        status=1
        echo "fuzz: $target FOUND A FAULT:"
        tail -n 60 "$work.log"
    fi
    grep -E '^#[0-9]+\s+DONE|^stat::number_of_executed_units|^stat::peak_rss_mb' "$work.log" || true
    rm -rf "$work" "$work.log"
done
exit $status
