#!/usr/bin/env bash
# apt-get with the given arguments, as root (sudo when not), waiting for the package locks when
# another installer holds them (a software centre, unattended upgrades) instead of failing at
# once, and saying so. apt-get waits for the dpkg lock itself (DPkg::Lock::Timeout, and says
# so), but not for the lock of the package lists that `apt-get update` takes, nor for the
# archives' lock: for those it is tried again here, every second.
# LOOMVANE_APT_LOCK_TIMEOUT: how many seconds to wait in all (600).
set -uo pipefail
timeout=${LOOMVANE_APT_LOCK_TIMEOUT:-600}
sudo=()
((EUID == 0)) || sudo=(sudo)
deadline=$((SECONDS + timeout))
errors=$(mktemp)
trap 'rm -f "$errors"' EXIT

attempt() {
    "${sudo[@]}" apt-get -o DPkg::Lock::Timeout="$timeout" "$@"
}
lock_held() {
    grep -q -e 'Could not get lock' -e 'Unable to lock' "$errors"
}

# The first try shows apt-get's messages as they come, and keeps a copy of its errors.
{
    attempt "$@" 2>&1 1>&3 3>&- | tee "$errors" >&2
    status=${PIPESTATUS[0]}
} 3>&1
((status == 0)) && exit 0
lock_held || exit "$status"
echo "apt-get.sh: another program holds the package lock; waiting for it (up to ${timeout} s)" >&2
# Later tries say nothing while the lock is still held.
while ((SECONDS < deadline)); do
    sleep 1
    attempt "$@" 2>"$errors"
    status=$?
    ((status == 0)) && exit 0
    if ! lock_held; then
        cat "$errors" >&2
        exit "$status"
    fi
done
cat "$errors" >&2
echo "apt-get.sh: the package lock is still held after ${timeout} s; giving up" >&2
exit "$status"
