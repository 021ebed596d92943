#!/usr/bin/env bash
# Runs our spellcheck tool and the hunspell command on the same dictionary and word list, and
# prints both timings side by side.
# Usage: compare_with_hunspell.sh SPELLCHECK_BINARY DICTIONARY_BASE WORD_FILE
#   DICTIONARY_BASE is the path without extension, e.g. /usr/share/hunspell/en_US
set -euo pipefail
tool=$1
base=$2
words=$3
seconds() { /usr/bin/time -f %e "$@" 2>&1 >/dev/null | tail -1; }

echo "input: $(wc -l < "$words") words, dictionary $(basename "$base")"
echo "ours:     load_only_s=$(seconds "$tool" --aff "$base.aff" --dic "$base.dic" < /dev/null)" \
  "total_s=$(seconds "$tool" --aff "$base.aff" --dic "$base.dic" < "$words")"
"$tool" --aff "$base.aff" --dic "$base.dic" < "$words" 2>&1 >/dev/null | sed 's/^/          /'
echo "hunspell: load_only_s=$(seconds hunspell -i UTF-8 -l -d "$base" < /dev/null)" \
  "total_s=$(seconds hunspell -i UTF-8 -l -d "$base" < "$words")"
echo "misspelt: ours=$("$tool" --aff "$base.aff" --dic "$base.dic" < "$words" 2>/dev/null | wc -l)" \
  "hunspell=$(hunspell -i UTF-8 -l -d "$base" < "$words" | wc -l)"
