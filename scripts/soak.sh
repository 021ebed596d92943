#!/usr/bin/env bash
# The seeded walks for as long as asked: scripts/soak.sh [MINUTES] [BUILD_DIR]
# (BUILD_DIR: build/sanitized, else build/debug)
# Each walk runs in turn, a batch of new seeds at a time, until the minutes are used up (default
# 10). The first seed of each walk comes from QW_SOAK_FIRST_SEED (default: from the time), so a run
# covers new ground; a failing batch prints its walk, seeds and the command that replays it, and
# the run goes on with the next batch. Exit status 1 when any batch failed. Batches run QW_JOBS at a
# time (default 3); QW_SOAK_ROUNDS=N stops after N batches of each walk, as CI does with N=1 and a
# first seed taken from the commit. A run resumes where another stopped by giving it the next seed.
# QW_SOAK_WALKS="name ..." runs only the named walks; QW_SOAK_SEEDS sets seeds per batch (default 5);
# QW_SOAK_MAX_STEPS caps the steps a seed of every walk (CI's slice).
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
minutes=${1:-10}
dir=${2:-$root/build/sanitized}
[ -n "${2:-}" ] || [ -d "$dir" ] || dir=$root/build/debug
seeds=${QW_SOAK_SEEDS:-5}
first=${QW_SOAK_FIRST_SEED:-$(( $(date +%s) % 100000 ))}
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

# name | test binary (under the build folder) | GoogleTest filter | steps per seed
walks=(
  "window|tests/app/window/qw_app_window_tests|WindowWalk.*|150"
  "commands|tests/commands/editing/qw_commands_editing_tests|RandomCommandsWalk.UndoAndRedoGiveBackEveryStateExactly|300"
  "editing|tests/model/editing/qw_model_editing_tests|RandomEditing.UndoAndRedoGiveBackEveryStateExactly|300"
  "tables|tests/model/table_editing/qw_model_table_editing_tests|RandomTableEditing.EveryEditIsSoundAndUndoesExactly|200"
  "header-footer|tests/commands/structure/qw_commands_structure_tests|HeaderFooterWalkTest.*|100"
  "drag-paste|tests/commands/clipboard/qw_commands_clipboard_tests|*DragAndPasteWalk*|300"
  "find-replace|tests/commands/search/qw_commands_search_tests|RandomFindReplace.*|200"
  "control-mouse|tests/control/window/qw_control_window_tests|ControlMouseWalkTest.*|200"
  "control-tables|tests/control/window/qw_control_window_tests|ControlTableEditsTest.KeysAndGesturesOverTablesLayOutAsAFreshLayout|40"
  "api|tests/api/qw_api_tests|DocumentApiRandomWalk.*|300"
  "api-brackets|tests/api/qw_api_tests|DocumentApiBracketWalk.*|300"
)
if [ -f "$root/scripts/soak-walks.txt" ]; then
  while IFS= read -r line; do
    [ -z "$line" ] || [ "${line:0:1}" = "#" ] || walks+=("$line")
  done < "$root/scripts/soak-walks.txt"
fi

deadline=$(( SECONDS + minutes * 60 ))
jobs=${QW_JOBS:-3}
rounds=${QW_SOAK_ROUNDS:-0}
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT

# run_batch NAME BINARY FILTER STEPS SEED: one batch of seeds of one walk; prints its verdict, and
# for a failure the lines that tell the seed and step and the command that replays the batch.
run_batch() {
  local name=$1 binary=$2 filter=$3 steps=$4 seed=$5 log="$logs/$1.$5.log" status
  # A hang ends the batch; a slow seed on a busy machine must not (a batch of the drag-and-paste
  # walk took up to seven minutes in the sanitized tree on a loaded machine).
  local limit=$(( seeds * 300 > 900 ? seeds * 300 : 900 ))
  if QW_RANDOM_FIRST_SEED=$seed QW_RANDOM_SEEDS=$seeds QW_RANDOM_STEPS=$steps WALK_SEED=$seed \
      QW_RANDOM_TABLE_FIRST_SEED=$seed QW_RANDOM_TABLE_SEEDS=$seeds QW_RANDOM_TABLE_STEPS=$steps \
      timeout "$limit" "$dir/$binary" --gtest_filter="$filter" > "$log" 2>&1 &&
      ! grep -q "Running 0 tests" "$log"; then
    echo "soak: $name seeds $seed..$(( seed + seeds - 1 )) x $steps steps: clean"
  else
    status=$?
    echo "soak: $name seeds $seed..$(( seed + seeds - 1 )) x $steps steps: FAILED" \
      "$([ $status -eq 124 ] && echo "(over ${limit}s)")"
    grep -E "Failure|seed|step|ERROR|Sanitizer|terminate" "$log" | head -20
    echo "  replay: QW_RANDOM_FIRST_SEED=$seed QW_RANDOM_SEEDS=$seeds QW_RANDOM_STEPS=$steps" \
      "QW_RANDOM_TABLE_FIRST_SEED=$seed QW_RANDOM_TABLE_SEEDS=$seeds QW_RANDOM_TABLE_STEPS=$steps" \
      "QW_RANDOM_TRACE=1 $dir/$binary --gtest_filter='$filter'"
    rm -f "$log"
    return 1
  fi
  rm -f "$log"
}

# Batches run side by side, QW_JOBS at a time (default 3); each walk's next batch takes the seeds
# after its last one. QW_SOAK_ROUNDS=N stops after N batches of each walk (CI runs one).
failed=0
batches=0
round=0
declare -A next=()
declare -A running=()
collect() {
  local done_pid
  wait -n -p done_pid || failed=$(( failed + 1 ))
  unset "running[$done_pid]"
}
while [ $SECONDS -lt $deadline ] && { [ "$rounds" = 0 ] || [ $round -lt "$rounds" ]; }; do
  round=$(( round + 1 ))
  for entry in "${walks[@]}"; do
    IFS='|' read -r name binary filter steps <<< "$entry"
    # CI's slice: no walk longer than QW_SOAK_MAX_STEPS steps a seed.
    if [ -n "${QW_SOAK_MAX_STEPS:-}" ] && [ "$steps" -gt "$QW_SOAK_MAX_STEPS" ]; then
      steps=$QW_SOAK_MAX_STEPS
    fi
    if [ -n "${QW_SOAK_WALKS:-}" ] && [[ " $QW_SOAK_WALKS " != *" $name "* ]]; then continue; fi
    [ $SECONDS -lt $deadline ] || break
    if [ ! -x "$dir/$binary" ]; then
      echo "soak: $name: $dir/$binary is not built" >&2
      failed=$(( failed + 1 ))
      continue
    fi
    seed=${next[$name]:-$first}
    next[$name]=$(( seed + seeds ))
    batches=$(( batches + 1 ))
    while [ ${#running[@]} -ge "$jobs" ]; do collect; done
    run_batch "$name" "$binary" "$filter" "$steps" "$seed" &
    running[$!]=$name
  done
done
while [ ${#running[@]} -gt 0 ]; do collect; done
echo "soak: $batches batches, $failed failed"
[ $failed -eq 0 ]
