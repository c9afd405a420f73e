#!/usr/bin/env bash
# Sets up, builds and starts Loomvane.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$top/scripts/setup.sh"
"$top/scripts/build.sh" --target loomvane
exec "${LOOMVANE_BUILD_DIR:-$top/build}/app/loomvane"
