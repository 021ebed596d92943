#!/usr/bin/env bash
# Fails when a C++ file is not formatted by the repository's .clang-format, when a class, struct,
# union or enumeration is defined in two files under one qualified name (scripts/check-unique-types.py,
# always over the whole tree: a second definition can come from a file this branch did not touch),
# when an include goes up a layer or the README's layer list differs from scripts/layers.json
# (scripts/check-layers.py), when an operation of the editing control is declared in two of its
# tiers (scripts/check-control-tiers.py), or when clang-tidy's naming check (the repository's
# .clang-tidy) finds a name in the wrong case.
# Usage: scripts/check-style.sh BUILD_DIR   (a configured build with compile_commands.json)
#        scripts/check-style.sh --fix BUILD_DIR   formats every file and applies the naming fixes
# With QW_STYLE_SINCE=REV only the files this branch changed since it left REV are checked (and, for
# a changed header, the source file beside it): a quick check while working; CI checks everything.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
fix=0
if [ "${1:-}" = --fix ]; then fix=1; shift; fi
dir=${1:?usage: check-style.sh [--fix] BUILD_DIR}
cd "$root"
if [ -n "${QW_STYLE_SINCE:-}" ]; then
  base=$(git merge-base "$QW_STYLE_SINCE" HEAD)
  mapfile -t files < <({ git diff --name-only --diff-filter=d "$base" -- src tests bench fuzz
    git ls-files --others --exclude-standard -- src tests bench fuzz; } | grep -E '\.(h|cpp)$' | sort -u)
  [ ${#files[@]} -eq 0 ] && { echo "check-style: nothing changed"; exit 0; }
  mapfile -t sources < <(for f in "${files[@]}"; do
    [ -f "${f%.*}.cpp" ] && echo "$root/${f%.*}.cpp"; done | sort -u)
  tidy_files="^($(IFS='|'; echo "${sources[*]:-none}"))\$"
else
  mapfile -t files < <(git ls-files --cached --others --exclude-standard -- src tests bench fuzz |
    grep -E '\.(h|cpp)$')
  tidy_files="$root/(src|tests|bench|fuzz)/"
fi
jobs=${QW_JOBS:-$(nproc)}
if [ $fix = 1 ]; then
  run-clang-tidy -p "$dir" -quiet -fix -j "$jobs" "$tidy_files" >/dev/null 2>&1 || true
  printf '%s\0' "${files[@]}" | xargs -0 clang-format -i
  exit 0
fi
if ! printf '%s\0' "${files[@]}" | xargs -0 clang-format --dry-run --Werror 2>/tmp/qw-format.$$; then
  head -40 /tmp/qw-format.$$ >&2
  rm -f /tmp/qw-format.$$
  echo "check-style: files are not formatted; run scripts/check-style.sh --fix $dir" >&2
  exit 1
fi
rm -f /tmp/qw-format.$$
if ! "$root/scripts/check-unique-types.py" "$root"; then
  echo "check-style: a type is defined twice; give one of them a name of its own" >&2
  exit 1
fi
if ! "$root/scripts/check-layers.py" --readme "$root"; then
  echo "check-style: an include goes up a layer, or the README's layer list is stale" >&2
  exit 1
fi
if ! "$root/scripts/check-control-tiers.py" "$root"; then
  echo "check-style: an operation of the editing control is declared in two of its tiers" >&2
  exit 1
fi
# clang-tidy's verdicts are cached per file (scripts/tidy-cached.py): only what changed is parsed.
# Where the cache is cold, only the files changed since a commit that passed are checked. That
# commit is QW_STYLE_BASE, else the newest commit on the first-parent line of HEAD made at least
# six hours before it: a session's own commits (those CI has not passed yet) are all younger, as a
# session lasts three hours. The files changed since then include everything a submission adds.
changed_list=$(mktemp)
trap 'rm -f "$changed_list"' EXIT
changed=()
if [ -z "${QW_STYLE_SINCE:-}" ]; then
  style_base=${QW_STYLE_BASE:-}
  if [ -z "$style_base" ] && head_time=$(git log -1 --format=%ct HEAD 2>/dev/null); then
    style_base=$(git rev-list --first-parent -1 --before="$(( head_time - 6 * 3600 ))" HEAD)
  fi
  if [ -n "$style_base" ]; then
    { git diff --name-only "$style_base" -- src tests bench fuzz
      git ls-files --others --exclude-standard -- src tests bench fuzz; } | sort -u >"$changed_list"
    changed=(--changed "$changed_list")
    echo "check-style: a cold naming cache checks only files changed since $(git log -1 --format='%h (%cd)' --date=short "$style_base")"
  fi
fi
if ! "$root/scripts/tidy-cached.py" --jobs "$jobs" "${changed[@]}" "$dir" "$tidy_files"; then
  echo "check-style: names in the wrong case (see .clang-tidy)" >&2
  exit 1
fi
echo "check-style: formatting, unique type names and naming clean"
