#!/usr/bin/env bash
# Runs our spellcheck tool and the hunspell command side by side on every installed dictionary
# (or the ones named) and prints, per dictionary, ours/hunspell: word-check agreement, load time,
# words/s, suggestion p50/p99, top-1 suggestion agreement and peak memory. Word lists are made
# from each dictionary by make_word_list.py unless WORD_DIR already holds NAME.txt; lines that
# differ are left in WORD_DIR/NAME.txt.differ.
# Usage: compare_with_hunspell.sh SPELLCHECK_BINARY WORD_DIR [DICTIONARY_BASE...]
#   DICTIONARY_BASE is the path without extension, e.g. /usr/share/hunspell/en_US
#   SUGGEST_COUNT (environment, default 100): misspelt words whose suggestions are timed.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
tool=$1
word_dir=$2
shift 2
mkdir -p "$word_dir"
bases=("$@")
if [ ${#bases[@]} -eq 0 ]; then
  for aff in /usr/share/hunspell/*.aff; do
    [ -L "$aff" ] || bases+=("${aff%.aff}")
  done
fi
for base in "${bases[@]}"; do
  words="$word_dir/$(basename "$base").txt"
  [ -s "$words" ] || python3 "$here/make_word_list.py" "$base" "$words" 3000
  python3 "$here/compare_with_hunspell.py" "$tool" "$base" "$words" "${SUGGEST_COUNT:-100}"
done
