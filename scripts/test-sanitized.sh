#!/usr/bin/env bash
# Builds with clang++, AddressSanitizer and UndefinedBehaviorSanitizer (leaks checked, UB fatal)
# into build-asan/ (with CI=true warnings are errors: CI's check of clang's warnings) and runs the whole test suite there, the end-to-end tests (label e2e) of the
# sanitized program on private X servers and a headless Wayland compositor included. The test
# preset's ASAN_OPTIONS, UBSAN_OPTIONS and LSAN_OPTIONS (CMakePresets.json) are the ones to run
# build-asan/app/loomvane with by hand on a real X server too.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
# shellcheck source=scripts/lib/configure.sh
. scripts/lib/configure.sh
werror=OFF
[[ ${CI:-} == true ]] && werror=ON
configure build-asan --preset asan -DLOOMVANE_WERROR=$werror
cmake --build --preset asan
ctest --preset asan -j"$(nproc)" --timeout 600 "$@"
