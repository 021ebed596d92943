#!/usr/bin/env bash
# The project's test command: installs dependencies, builds the Debug configuration with
# sanitizers, checks formatting and naming, runs every test, then builds the fuzz targets with
# clang and runs each briefly (QW_FUZZ_SECONDS, default 3; 0 skips it), so that the fuzz build
# cannot rot unnoticed. Prints the time of each stage at the end. Exits non-zero on any failure.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${QW_BUILD_DIR:-$root/build/debug}

stages=()
stage_start=$SECONDS
# Runs one stage and records how long it took; the times are printed however the run ends.
stage() {
  local name=$1
  shift
  stage_start=$SECONDS
  "$@"
  stages+=("$name=$((SECONDS - stage_start))s")
}
report() {
  local rc=$?
  echo "test.sh: stage times: ${stages[*]:-none}${1:+ (stopped in $1)}"
  exit $rc
}
trap 'report "${current:-}"' EXIT

current=deps; stage deps "$root/scripts/install-deps.sh"
current=build; stage build "$root/scripts/build.sh" Debug "$dir"
current=style; stage style "$root/scripts/check-style.sh" "$dir"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
current=tests
stage tests ctest --test-dir "$dir" --no-tests=error --output-on-failure -j "${QW_JOBS:-$(nproc)}" "$@"
fuzz_seconds=${QW_FUZZ_SECONDS:-3}
current=fuzz
[ "$fuzz_seconds" = 0 ] || stage fuzz "$root/scripts/fuzz.sh" "$fuzz_seconds"
current=
