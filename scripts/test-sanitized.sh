#!/usr/bin/env bash
# Builds with AddressSanitizer and UndefinedBehaviorSanitizer (leaks checked, UB fatal) into
# build-asan/ and runs the whole test suite there, the end-to-end tests (label e2e) of the
# sanitized program on private X servers and a headless Wayland compositor included.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
werror=OFF
[[ ${CI:-} == true ]] && werror=ON
cmake --preset asan -DLOOMVANE_WERROR=$werror >/dev/null
cmake --build --preset asan
ctest --preset asan -j"$(nproc)" --timeout 600 "$@"
