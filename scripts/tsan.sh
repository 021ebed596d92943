#!/usr/bin/env bash
# Builds, with ThreadSanitizer, the tests of the code that the window's thread and the layout
# worker share, and runs each test executable whole. Usage: scripts/tsan.sh [BUILD_DIR]
# (default build/tsan). Only these executables and the libraries they link are built:
#   model_core        run starts read beside edits, the service manager's lookups
#   view_core         the background formatter and the layout worker
#   control_server    the document server, change handling
#   control_spelling  the spell-check intervals and the checking controller
#   spelling_editors  the checker's word lists read from several threads
# A data race, a lock-order inversion or a use of a freed lock stops the executable (halt_on_error)
# with both stacks; exits non-zero when any executable fails.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-$root/build/tsan}
jobs=${QW_JOBS:-$(nproc)}
tests=(model_core view_core control_server control_spelling spelling_editors)
targets=()
for name in "${tests[@]}"; do targets+=("qw_${name}_tests"); done
"$root/scripts/build.sh" Tsan "$dir" "${targets[@]}"

export TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1:history_size=4}
logs=$dir/tsan-logs
mkdir -p "$logs"
# run_one NAME: the executable NAME whole, in its folder and with the environment CTest gives it.
run_one() {
  local name=$1 folder
  folder=$dir/tests/${name/_//}
  if (cd "$folder" && QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 "./qw_${name}_tests") \
    >"$logs/$name.log" 2>&1; then
    echo "tsan: $name: clean ($(grep -Eo '[0-9]+ tests? from [0-9]+ test suites? ran' "$logs/$name.log" | tail -1))"
  else
    echo "tsan: $name: FAILED (log $logs/$name.log)"
    grep -E -A30 'WARNING: ThreadSanitizer|\[  FAILED  \]' "$logs/$name.log" | head -80
    return 1
  fi
}
export -f run_one
export dir logs
printf '%s\n' "${tests[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one {}'
