#!/usr/bin/env bash
# scripts/apt-get.sh against a stand-in apt-get that fails as a held package lock makes it fail,
# a given number of times: it waits and says so once, passes the dpkg lock timeout on, gives up
# when the lock stays held, and does not try again after other failures. Exit code 77 is a skip.
set -uo pipefail
wrapper=$1
if ((EUID != 0)); then
    echo "SKIP: not root, so the script would call sudo and the real apt-get"
    exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
cat >"$work/bin/apt-get" <<'STUB'
#!/usr/bin/env bash
echo "$*" >>"$STUB_CALLS"
n=$(($(wc -l <"$STUB_CALLS")))
if ((n <= STUB_HELD)); then
    echo "E: Could not get lock /var/lib/apt/lists/lock. It is held by process 4242 (apt-get)" >&2
    echo "E: Unable to lock directory /var/lib/apt/lists/" >&2
    exit 100
fi
if [[ -n $STUB_OTHER ]]; then
    echo "E: Unable to locate package nosuch" >&2
    exit 100
fi
exit 0
STUB
chmod +x "$work/bin/apt-get"

failed=0
# A row: name, how often the lock is held, another failure after it, the timeout in seconds,
# then what is expected: exit status, fewest and most calls of apt-get, lines saying it waits,
# a line saying it gives up.
run_case() {
    local name=$1 held=$2 other=$3 timeout=$4 status_wanted=$5 fewest=$6 most=$7 said_wanted=$8
    local gave_up_wanted=$9
    : >"$work/calls"
    PATH="$work/bin:$PATH" STUB_CALLS="$work/calls" STUB_HELD=$held STUB_OTHER=$other \
        LOOMVANE_APT_LOCK_TIMEOUT=$timeout bash "$wrapper" update 2>"$work/err" >/dev/null
    local status=$? calls said gave_up why=""
    calls=$(wc -l <"$work/calls")
    said=$(grep -c 'holds the package lock; waiting' "$work/err")
    gave_up=$(grep -c 'still held after .* giving up' "$work/err")
    ((status == status_wanted)) || why+=" exit status $status, not $status_wanted;"
    ((calls >= fewest && calls <= most)) || why+=" $calls calls, not $fewest to $most;"
    ((said == said_wanted)) || why+=" $said lines saying it waits, not $said_wanted;"
    ((gave_up == gave_up_wanted)) || why+=" $gave_up lines saying it gives up;"
    if grep -q -v -x -- "-o DPkg::Lock::Timeout=$timeout update" "$work/calls"; then
        why+=" a call without the dpkg lock timeout;"
    fi
    if [[ -n $why ]]; then
        echo "FAIL $name:$why"
        sed 's/^/  stderr: /' "$work/err"
        failed=1
    else
        echo "ok   $name"
    fi
}

run_case LockFreeAtOnce 0 "" 600 0 1 1 0 0
run_case LockFreedAfterTwoTries 2 "" 600 0 3 3 1 0
run_case LockNeverFreed 1000 "" 3 100 2 4 1 1
run_case OtherFailureIsNotTriedAgain 0 yes 600 100 1 1 0 0
run_case OtherFailureOnceTheLockIsFree 1 yes 600 100 2 2 1 0
exit $failed
