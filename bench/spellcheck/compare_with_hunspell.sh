#!/usr/bin/env bash
# Runs our spellcheck tool and hunspell side by side on every installed dictionary (the project's
# data/Dictionaries and the system's /usr/share/hunspell) or the ones named, and prints, per
# dictionary, ours/hunspell: word-check agreement with the hunspell library word by word (in both
# directions), load time, words/s, suggestion p50/p99, top-1 suggestion agreement and peak memory.
# A second line per dictionary compares the word checks alone on the dictionary's dotted entries
# (abbreviations: each with and without its dot, in four capitalizations; make_dotted_list.py).
# Word lists are made from each dictionary by make_word_list.py unless WORD_DIR already holds
# NAME.txt; lines that differ are left in WORD_DIR/NAME.txt.differ (NAME.dotted.txt.differ).
# Usage: compare_with_hunspell.sh SPELLCHECK_BINARY WORD_DIR [DICTIONARY_BASE...]
#   DICTIONARY_BASE is the path without extension, e.g. /usr/share/hunspell/en_US
#   SUGGEST_COUNT (environment, default 100): misspelt words whose suggestions are timed.
#   DOTTED_ONLY=1 (environment): only the dotted entries' comparison.
# Needs the hunspell command and the library's Python binding (Debian: hunspell python3-hunspell).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
tool=$1
word_dir=$2
shift 2
mkdir -p "$word_dir"
bases=("$@")
if [ ${#bases[@]} -eq 0 ]; then
  # Each dictionary once: the project's files and the system's aliases may name the same one.
  declare -A seen=()
  for aff in "$here"/../../data/Dictionaries/*.aff /usr/share/hunspell/*.aff; do
    [ -e "$aff" ] || continue
    real=$(realpath "$aff")
    [ -n "${seen[$real]:-}" ] && continue
    seen[$real]=1
    bases+=("${real%.aff}")
  done
fi
for base in "${bases[@]}"; do
  name=$(basename "$base")
  rm -f "$word_dir/$name.txt.differ"
  if [ "${DOTTED_ONLY:-0}" != 1 ]; then
    words="$word_dir/$name.txt"
    [ -s "$words" ] || python3 "$here/make_word_list.py" "$base" "$words" 3000
    python3 "$here/compare_with_hunspell.py" "$tool" "$base" "$words" "${SUGGEST_COUNT:-100}"
  fi
  dotted="$word_dir/$name.dotted.txt"
  rm -f "$dotted.differ"
  entries=$(python3 "$here/make_dotted_list.py" "$base" "$dotted")
  if [ -s "$dotted" ]; then
    echo "$(python3 "$here/compare_with_hunspell.py" --check-only "$tool" "$base" "$dotted") $entries (dotted)"
  else
    printf '%-15s %s (dotted)\n' "$(basename "$base")" "$entries"
  fi
done
