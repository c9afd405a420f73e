#!/usr/bin/env bash
# Configures with the default preset into build/ (or $LOOMVANE_BUILD_DIR) and builds; the
# arguments go to the build step (e.g. --target loomvane). With CI=true warnings are errors.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${LOOMVANE_BUILD_DIR:-$top/build}
werror=OFF
[[ ${CI:-} == true ]] && werror=ON
type=()
[[ -n ${LOOMVANE_BUILD_TYPE:-} ]] && type=(-DCMAKE_BUILD_TYPE="$LOOMVANE_BUILD_TYPE")
cmake -S "$top" --preset default -B "$build" -DLOOMVANE_WERROR=$werror "${type[@]}" >/dev/null
cmake --build "$build" "$@"
