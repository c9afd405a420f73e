#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need. Idempotent: when
# everything is present it only checks, which takes well under a second.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=scripts/lib/packages.sh
. "$here/lib/packages.sh"
mapfile -t wanted < <(debian_packages)

missing=()
for pkg in "${wanted[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
    [[ $status == "install ok installed" ]] || missing+=("$pkg")
done
if ((${#missing[@]} == 0)); then
    echo "setup: all ${#wanted[@]} packages present"
    exit 0
fi

echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
bash "$here/apt-get.sh" update
bash "$here/apt-get.sh" install -y --no-install-recommends "${missing[@]}"
