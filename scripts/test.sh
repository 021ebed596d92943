#!/usr/bin/env bash
# The project's test command, which CI runs. Stages, in order:
#   deps     the Debian packages (scripts/install-deps.sh)
#   build    the Sanitized tree (build/sanitized): clang at -O2 with AddressSanitizer and
#            UndefinedBehaviorSanitizer, the tests, benchmarks and libFuzzer targets in one tree
#   style    formatting, unique type names and clang-tidy's naming check (scripts/check-style.sh)
#   tests    every CTest test of that tree
#   tsan     the tests of code shared by the window's thread and the layout worker, built with
#            ThreadSanitizer (scripts/tsan.sh, build/tsan)
#   release  the program as users run it: GCC at -O3 (build/release, its own target only)
#   walks    each seeded walk for one batch of 5 seeds taken from the commit, at most 100 steps a
#            seed (scripts/soak.sh), so that every commit walks new ground; a failing batch prints
#            its seeds and replay command. They run beside the tsan and release stages, and this
#            stage waits for them.
#   fuzz     each libFuzzer target briefly (QW_FUZZ_SECONDS, default 3; 0 skips it)
# QW_STAGES="build tests ..." runs only the named stages (deps always runs unless QW_SKIP_DEPS=1).
# Prints each stage's time and CPU minutes at the end, however the run ends. Exits non-zero on any
# failure. Arguments go to ctest.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${QW_BUILD_DIR:-$root/build/sanitized}
jobs=${QW_JOBS:-$(nproc)}
export QW_JOBS=$jobs

stages=()
# The CPU time of this shell's finished children, user and system together, in centiseconds.
# times must run in this shell, not in a command substitution, whose subshell has no finished
# children: it writes to a file, which the substitution then reads.
times_file=$(mktemp)
children_cpu() {
  awk 'NR == 2 { s = 0; for (i = 1; i <= 2; ++i) { split($i, p, /[ms]/); s += p[1] * 60 + p[2] }
    printf "%d\n", s * 100 }' "$times_file"
}
# Runs one stage and records its time and CPU minutes; the figures are printed however the run ends.
stage() {
  local name=$1 start=$SECONDS cpu_start
  shift
  if [ -n "${QW_STAGES:-}" ] && [[ " $QW_STAGES " != *" $name "* ]]; then return 0; fi
  current=$name
  times >"$times_file"
  cpu_start=$(children_cpu)
  "$@"
  times >"$times_file"
  local cpu=$(( $(children_cpu) - cpu_start ))
  stages+=("$name=$((SECONDS - start))s/$(awk -v c="$cpu" 'BEGIN { printf "%.1f", c / 6000 }')cpu-min")
}
report() {
  local rc=$?
  rm -f "$times_file"
  echo "test.sh: stage times (wall seconds / CPU minutes): ${stages[*]:-none}${1:+ (stopped in $1)}"
  exit $rc
}
trap 'report "${current:-}"' EXIT

# A number from the commit (or the time, outside a repository): the walks' first seed.
walk_seed() {
  local hash
  hash=$(git -C "$root" rev-parse --short=7 HEAD 2>/dev/null) || { date +%s; return; }
  echo $(( 16#$hash % 1000000 ))
}
walks() {
  # A hundred steps a seed at most: pasting into a document of many links slows as the links
  # multiply (a seed of 300 steps can take a quarter of an hour), and the soak walks the full sizes.
  QW_SOAK_ROUNDS=1 QW_SOAK_SEEDS=${QW_WALK_SEEDS:-5} QW_SOAK_FIRST_SEED=${QW_WALK_FIRST_SEED:-$(walk_seed)} \
    QW_SOAK_MAX_STEPS=${QW_WALK_MAX_STEPS:-100} "$root/scripts/soak.sh" 30 "$dir"
}

[ -n "${QW_SKIP_DEPS:-}" ] || stage deps "$root/scripts/install-deps.sh"
stage build "$root/scripts/build.sh" Sanitized "$dir"
stage style "$root/scripts/check-style.sh" "$dir"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
stage tests ctest --test-dir "$dir" --no-tests=error --output-on-failure -j "$jobs" "$@"
# The walks keep about one core busy for minutes: they run beside the ThreadSanitizer and Release
# builds, and their stage is the wait for them after those (its CPU minutes are all of theirs).
walks_log=$(mktemp)
walks_pid=
if [ -z "${QW_STAGES:-}" ] || [[ " $QW_STAGES " == *" walks "* ]]; then
  walks >"$walks_log" 2>&1 &
  walks_pid=$!
fi
wait_walks() {
  local rc=0
  wait "$walks_pid" || rc=$?
  cat "$walks_log"
  rm -f "$walks_log"
  return $rc
}
stage tsan "$root/scripts/tsan.sh"
stage release "$root/scripts/build.sh" Release "$root/build/release" quobrant-writer
[ -z "$walks_pid" ] || stage walks wait_walks
fuzz_seconds=${QW_FUZZ_SECONDS:-3}
export QW_FUZZ_BUILD_DIR=${QW_FUZZ_BUILD_DIR:-$dir}
[ "$fuzz_seconds" = 0 ] || stage fuzz "$root/scripts/fuzz.sh" "$fuzz_seconds"
current=
