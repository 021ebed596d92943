#!/usr/bin/env bash
# Configures and builds. Usage: scripts/build.sh [TYPE] [BUILD_DIR] [TARGET...]
#   Debug      GCC without optimisation, AddressSanitizer and UndefinedBehaviorSanitizer: the tree
#              to debug in (build/debug).
#   Sanitized  clang at -O2 with both sanitizers and the fuzzer's coverage, the tests and the
#              libFuzzer targets in one tree (build/sanitized): the tree CI tests and fuzzes. Line
#              tables are enough for the sanitizers' reports and cost far less to compile than full
#              debug information.
#   Tsan       GCC at -O1 with ThreadSanitizer (build/tsan): build only the tests of code that the
#              window's thread and the layout worker share (scripts/tsan.sh names them).
#   Release    GCC at -O3, what users run (build/release), with the benchmarks and tools.
# With TARGETs only those are built; without, everything.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
type=${1:-Debug}
dir=${2:-$root/build/$(echo "$type" | tr '[:upper:]' '[:lower:]')}
[ $# -gt 2 ] && shift 2 || set --
jobs=${QW_JOBS:-$(nproc)}
# Source paths relative to the build folder, so that work trees of one repository share the cache.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$root} CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-true}
# The trees' settings are CMakePresets.json's configure presets, one for each type.
case "$type" in
  Debug | Sanitized | Tsan | Release) preset=$(echo "$type" | tr '[:upper:]' '[:lower:]') ;;
  *) echo "build.sh: unknown type $type (Debug, Sanitized, Tsan or Release)" >&2; exit 2 ;;
esac
(cd "$root" && cmake --preset "$preset" -B "$dir" >/dev/null)
if [ $# -gt 0 ]; then
  cmake --build "$dir" -j "$jobs" --target "$@"
else
  cmake --build "$dir" -j "$jobs"
fi
