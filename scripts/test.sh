#!/usr/bin/env bash
# The project's test command: installs dependencies, builds the Debug configuration with
# sanitizers, checks formatting and naming, runs every test, then builds the fuzz targets with
# clang and runs each briefly (QW_FUZZ_SECONDS, default 3; 0 skips it), so that the fuzz build
# cannot rot unnoticed. Exits non-zero on any failure.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
dir=${QW_BUILD_DIR:-$root/build/debug}
"$root/scripts/build.sh" Debug "$dir"
"$root/scripts/check-style.sh" "$dir"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
cd "$dir"
ctest --no-tests=error --output-on-failure -j "${QW_JOBS:-$(nproc)}" "$@"
fuzz_seconds=${QW_FUZZ_SECONDS:-3}
[ "$fuzz_seconds" = 0 ] || "$root/scripts/fuzz.sh" "$fuzz_seconds"
