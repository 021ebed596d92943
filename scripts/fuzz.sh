#!/usr/bin/env bash
# Builds every libFuzzer target in the Sanitized tree (build/sanitized) and runs each for SECONDS
# (default 60), starting from its saved inputs in fuzz/corpus/<target>/.
# Usage: scripts/fuzz.sh [SECONDS] [TARGET...]
#
# The saved inputs are never changed: what the fuzzer finds goes to a scratch folder (printed at
# the end, QW_FUZZ_SCRATCH to choose it). An input that found a fault belongs in
# fuzz/corpus/<target>/ once the fault is mended, where CTest replays it on every test run.
# Exits non-zero when a target does not build or finds a fault.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
[ $# -gt 0 ] && shift
dir=${QW_FUZZ_BUILD_DIR:-$root/build/sanitized}
scratch=${QW_FUZZ_SCRATCH:-$dir/findings}
jobs=${QW_JOBS:-$(nproc)}

if [ $# -gt 0 ]; then
  targets=("$@")
else
  mapfile -t targets < <(sed -n 's/^ *qw_add_fuzz_target(\([a-z0-9_]*\).*/\1/p' \
    "$root"/fuzz/*/CMakeLists.txt | sort)
fi
[ ${#targets[@]} -gt 0 ] || { echo "fuzz: no targets found" >&2; exit 1; }

# The Sanitized tree (scripts/build.sh): clang at -O2, assertions and both sanitizers kept, so a
# fault stops the run; the tests are built in the same tree. At -O2 the RTF reader's target ran 7 %
# faster than at -O1 (inlining the engine's small accessors).
"$root/scripts/build.sh" Sanitized "$dir" "${targets[@]/#/fuzz_}"

# By default every allocation and free records its call stack, and unwinding and storing those
# stacks took a sixth of an RTF input's time even at ten frames. The fuzzer runs without them: a
# fault still stops the run with its own stack whole, and the input that found it is run once more
# with the stacks kept (report_with_stacks), so that its report says where the memory it touched
# was allocated and freed, and where a leak was allocated.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0:malloc_context_size=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

# report_with_stacks TARGET FOLDER: runs each input of FOLDER that crashed or leaked in this run
# once more with the allocation stacks, the report beside it (<input>.report).
report_with_stacks() {
  local input
  find "$2" -maxdepth 1 -type f \( -name 'crash-*' -o -name 'leak-*' \) ! -name '*.report' \
    -newer "$2/started" -print0 |
    while IFS= read -r -d '' input; do
      ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 "$dir/fuzz/$1/fuzz_$1" -runs=1 "$input" \
        >"$input.report" 2>&1 || true
      echo "fuzz: $input again, with allocation stacks ($input.report):" >&2
      tail -n 60 "$input.report" >&2
    done
}

# fuzz_one TARGET: runs it for the seconds asked; on a finding prints the log's end and the
# finding's stacks, and exits 1.
fuzz_one() {
  local target=$1 found="$scratch/$1" saved=()
  mkdir -p "$found/inputs"
  [ -d "$root/fuzz/corpus/$target" ] && saved=("$root/fuzz/corpus/$target")
  # New inputs go to the first folder (the scratch one); the saved folder is only read.
  # The targets link the whole instrumented engine, some 30,000 edges and 80,000 features: the
  # entropic schedule's frequency upkeep then takes three quarters of the time (the RTF reader ran
  # 14 inputs a second with it, 160 without; DOCX 30 and 330).
  # An input is a hang at a minute: one long saved walk of the table target took 19 s under the
  # sanitizers on a busy machine, and passed its 20 s limit once.
  touch "$found/started"
  if ! "$dir/fuzz/$target/fuzz_$target" -entropic=0 -max_total_time="$seconds" -timeout=60 \
    -rss_limit_mb=2048 -print_final_stats=0 -artifact_prefix="$found/" \
    "$found/inputs" "${saved[@]}" >"$found/log" 2>&1; then
    { echo "fuzz: $target found a fault"; tail -n 40 "$found/log"; report_with_stacks "$target" "$found"; } >&2
    return 1
  fi
  echo "fuzz: $target ran ${seconds}s"
}

# The targets run side by side, QW_JOBS at a time (each is one process).
failed=()
declare -A running=()
for target in "${targets[@]}"; do
  while [ ${#running[@]} -ge "$jobs" ]; do
    wait -n -p done_pid || failed+=("${running[$done_pid]}")
    unset "running[$done_pid]"
  done
  fuzz_one "$target" &
  running[$!]=$target
done
while [ ${#running[@]} -gt 0 ]; do
  wait -n -p done_pid || failed+=("${running[$done_pid]}")
  unset "running[$done_pid]"
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: faults found by ${failed[*]}; inputs in $scratch/<target>/crash-* (or leak-, timeout-, oom-)" >&2
  exit 1
fi
echo "fuzz: ${#targets[@]} targets ran ${seconds}s each without a finding"
