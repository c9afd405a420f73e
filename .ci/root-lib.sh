# Minimal Debian roots for CI, sourced by .ci/clean-root and .ci/release-root: the mirror,
# the cached debootstrap root of a release, and a chroot whose mounts cannot outlive it.
#
# The roots are kept in $LOOMVANE_CI_CACHE (default /var/cache/loomvane-ci), each made anew when
# it is a week old or the mirror changed. Callers define fail() and step().

cache=${LOOMVANE_CI_CACHE:-/var/cache/loomvane-ci}

# The first Debian mirror in apt's sources that serves this machine's release (or $1), in
# either format. A Debian mirror serves every release, so it is the mirror for any of them.
debian_mirror() {
    local file suite
    # shellcheck disable=SC1091
    suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [[ -f $file ]] || continue
        sed -E 's/\[[^]]*\]//' "$file" |
            awk -v a="$suite" -v b="$1" '$1 == "deb" && ($3 == a || $3 == b) { print $2 }'
    done
    for file in /etc/apt/sources.list.d/*.sources; do
        [[ -f $file ]] || continue
        awk -v a="$suite" -v b="$1" 'BEGIN { RS = ""; FS = "\n" }
             {
                 types = suites = uris = ""; enabled = 1
                 for (i = 1; i <= NF; i++) {
                     if ($i ~ /^Types:/) types = $i " "
                     if ($i ~ /^Suites:/) suites = $i " "
                     if ($i ~ /^URIs:/) uris = $i
                     if ($i ~ /^Enabled:[ \t]*no/) enabled = 0
                 }
                 if (enabled && types ~ /[ \t]deb[ \t]/ &&
                     (suites ~ ("[ \t]" a "[ \t]") || suites ~ ("[ \t]" b "[ \t]"))) {
                     sub(/^URIs:[ \t]*/, "", uris); split(uris, u, /[ \t]+/); print u[1]
                 }
             }' "$file"
    done
}

# Makes sure $cache/RELEASE-minbase is a fresh `debootstrap --variant=minbase RELEASE` from
# MIRROR; the caller holds the cache's lock.
pristine_root() {
    local release=$1 mirror=$2 pristine=$cache/$1-minbase log
    if [[ -d $pristine && $(cat "$pristine.mirror" 2>/dev/null) == "$mirror" &&
        -z $(find "$pristine.mirror" -mtime +7 2>/dev/null) ]]; then
        step "the $release bootstrap root of $(date -r "$pristine.mirror" +%F) from $mirror"
        return 0
    fi
    step "debootstrap --variant=minbase $release from $mirror (kept in $pristine)"
    rm -rf --one-file-system "$pristine" "$pristine.new"
    local include=()
    [[ $mirror == https:* ]] && include=(--include=ca-certificates)
    log=$(mktemp)
    debootstrap --variant=minbase "${include[@]}" "$release" "$pristine.new" "$mirror" \
        >"$log" 2>&1 || {
        tail -n 30 "$log"
        rm -f "$log"
        fail "debootstrap $release failed"
    }
    rm -f "$log"
    chroot "$pristine.new" apt-get clean
    # Debian testing: a mirror's snapshot of it can be older than its Release file's Valid-Until
    # (a week); apt still checks the file's signature.
    if [[ $release == testing ]]; then
        echo 'Acquire::Check-Valid-Until "false";' \
            >"$pristine.new/etc/apt/apt.conf.d/99loomvane-valid-until"
    fi
    mv "$pristine.new" "$pristine"
    echo "$mirror" >"$pristine.mirror"
}

# Runs a command chrooted in ROOT in its own mount and process namespaces: /proc, /sys, /dev
# (with its own /dev/pts and /dev/shm), /run and apt's downloads are mounted there and vanish
# with the namespace however the command ends, and so does every process it left running.
# With --offline it also gets a network namespace of its own, with only loopback: abstract
# sockets (X servers', D-Bus's) belong to a network namespace, so its X servers and this
# machine's cannot take each other's display numbers.
#
#   in_namespace [--offline] ROOT VAR=VALUE... COMMAND...
in_namespace() {
    local net=()
    if [[ $1 == --offline ]]; then
        net=(--net)
        shift
    fi
    local root=$1
    shift
    mkdir -p "$cache/archives/partial"
    unshare --mount --propagation private --pid --fork --kill-child "${net[@]}" -- /bin/bash -euc '
        root=$1 archives=$2
        shift 2
        if [[ -n $(ip -o link show lo 2>/dev/null) ]]; then ip link set lo up; fi
        mount -t proc proc "$root/proc"
        mount --rbind /sys "$root/sys"
        mount --rbind /dev "$root/dev"
        mount -t devpts -o newinstance,ptmxmode=0666,mode=620 devpts "$root/dev/pts"
        mount --bind "$root/dev/pts/ptmx" "$root/dev/ptmx"
        mount -t tmpfs -o mode=1777 shm "$root/dev/shm"
        mount -t tmpfs -o mode=755 run "$root/run"
        mount --bind "$archives" "$root/var/cache/apt/archives"
        # Not exec: pid 1 of the namespace ignores signals it has no handler for.
        chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root \
            LANG=C.UTF-8 "$@"
    ' in_namespace "$root" "$cache/archives" "$@"
}
