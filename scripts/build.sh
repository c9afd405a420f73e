#!/usr/bin/env bash
# Configures and builds into build/ (or $LOOMVANE_BUILD_DIR). With CI=true warnings are errors.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${LOOMVANE_BUILD_DIR:-$top/build}
werror=OFF
[[ ${CI:-} == true ]] && werror=ON
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=${LOOMVANE_BUILD_TYPE:-RelWithDebInfo} \
    -DLOOMVANE_WERROR=$werror "$@" >/dev/null
cmake --build "$build"
