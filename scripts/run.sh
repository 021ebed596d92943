#!/usr/bin/env bash
# Builds the program if needed and starts it. Usage: scripts/run.sh [--debug] [FILE]
# The Release program lives under build/release (Debug, with the sanitizers, under build/debug);
# only the program's own target is built. It needs a display (or QT_QPA_PLATFORM=offscreen).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
type=Release
if [ "${1:-}" = --debug ]; then
  type=Debug
  shift
fi
dir=$root/build/$(echo "$type" | tr '[:upper:]' '[:lower:]')
if [ -z "${QW_SKIP_DEPS:-}" ]; then
  "$root/scripts/install-deps.sh"
fi
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$root} CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-true}
if [ ! -f "$dir/build.ninja" ]; then
  sanitize=OFF
  [ "$type" = Debug ] && sanitize=ON
  cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" -DQW_SANITIZE=$sanitize >/dev/null
fi
cmake --build "$dir" -j "${QW_JOBS:-$(nproc)}" --target quobrant-writer >/dev/null
exec "$dir/src/app/quobrant-writer" "$@"
