#!/usr/bin/env bash
# Configures with the default preset into build/ (or $LOOMVANE_BUILD_DIR) and builds; the
# arguments go to the build step (e.g. --target loomvane). With CI=true warnings are errors.
# Configure's output is kept in BUILD/configure.log; what it found is shown.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=scripts/lib/configure.sh
. "$top/scripts/lib/configure.sh"
build=${LOOMVANE_BUILD_DIR:-$top/build}
werror=OFF
[[ ${CI:-} == true ]] && werror=ON
type=()
[[ -n ${LOOMVANE_BUILD_TYPE:-} ]] && type=(-DCMAKE_BUILD_TYPE="$LOOMVANE_BUILD_TYPE")
configure "$build" -S "$top" --preset default -B "$build" -DLOOMVANE_WERROR=$werror "${type[@]}"
cmake --build "$build" "$@"
