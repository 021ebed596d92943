#!/usr/bin/env bash
# Configures and builds. Usage: scripts/build.sh [Debug|Release] [build-dir]
# Debug builds carry AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
type=${1:-Debug}
dir=${2:-$root/build/$(echo "$type" | tr '[:upper:]' '[:lower:]')}
sanitize=OFF
[ "$type" = Debug ] && sanitize=ON
jobs=${QW_JOBS:-$(nproc)}
# Source paths relative to the build folder, so that work trees of one repository share the cache.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$root} CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-true}
cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" -DQW_SANITIZE=$sanitize >/dev/null
cmake --build "$dir" -j "$jobs"
