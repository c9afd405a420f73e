# The Debian packages that building, running and testing need, sourced by scripts/ and .ci/.
#
#   mapfile -t packages < <(debian_packages)   the names in scripts/debian-packages, one a line

debian_packages_file=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/debian-packages

debian_packages() {
    grep -v -E '^\s*(#|$)' "$debian_packages_file"
}
