# CMake's configure step as the scripts run it, sourced by scripts/ and .ci/: its whole output
# is kept in BUILD/configure.log, and what it found and chose (cmake/Summary.cmake) is shown.
#
#   configure BUILD CMAKE-ARGUMENTS...   e.g. configure build-asan --preset asan
# On failure the end of the log is shown instead, and it fails.

configure() {
    local build=$1 log
    shift
    mkdir -p "$build"
    log=$(cd "$build" && pwd)/configure.log
    if ! cmake "$@" >"$log" 2>&1; then
        tail -n 40 "$log" >&2
        echo "configure: cmake $* failed; its whole output is in $log" >&2
        return 1
    fi
    sed -n '/^-- Loomvane .* configured:$/,/^-- Configuring done/{/^-- Configuring done/!p}' "$log"
    local warnings
    warnings=$(grep -c '^CMake Warning' "$log" || true)
    echo "configure: cmake $*: $warnings warnings; its whole output is in $log"
}
