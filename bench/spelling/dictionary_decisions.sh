#!/usr/bin/env bash
# Compares the window's thirteen dictionaries with the hunspell command on the words of the
# corpus's UTF-8 text files: for each language, the words each side rejects and where they
# differ. Needs scripts/install-deps.sh's hunspell packages and a built dictionary_decisions.
#
#   bench/spelling/dictionary_decisions.sh <build folder>   (e.g. build/release)
set -euo pipefail
build=${1:?usage: dictionary_decisions.sh <build folder>}
root=$(cd "$(dirname "$0")/../.." && pwd)
tool="$build/bench/spelling/dictionary_decisions"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Words of letters only, each once, two letters or more, not written all in capitals nor with a
# capital after the first letter (the checker's options skip both).
python3 - "$work/words.txt" "$root"/tests/corpus/txt/pandoc-MANUAL.txt \
  "$root"/tests/corpus/txt/tika-multi-language.txt \
  "$root"/tests/corpus/txt/tika-testTXTNonASCIIUTF8.txt "$root"/tests/corpus/txt/poi-SampleDoc.txt <<'PY'
import re, sys
words = set()
for name in sys.argv[2:]:
    with open(name, encoding="utf-8", errors="ignore") as source:
        for word in re.findall(r"[^\W\d_]+", source.read()):
            if len(word) >= 2 and not word.isupper() and word[1:] == word[1:].lower():
                words.add(word)
with open(sys.argv[1], "w", encoding="utf-8") as out:
    out.write("\n".join(sorted(words)) + "\n")
PY
total=$(wc -l < "$work/words.txt")
echo "words: $total"
printf '%-4s %-7s %7s %9s %9s %9s %9s %8s\n' code system words hunspell ours only_ours only_hun load_ms
for pair in cs:cs_CZ en:en_US de:de_DE fr:fr_FR it:it_IT pl:pl_PL es:es_ES sk:sk_SK ru:ru_RU \
            hu:hu_HU ro:ro_RO tr:tr_TR pt:pt_BR; do
  code=${pair%%:*}
  system=${pair#*:}
  # The words the dictionary's own character set can write: the command reads nothing else.
  python3 - "/usr/share/hunspell/$system.aff" "$work/words.txt" "$work/words.$code" <<'PY'
import codecs, re, sys
encoding = "ISO8859-1"
with open(sys.argv[1], "rb") as aff:
    for line in aff:
        found = re.match(rb"SET\s+(\S+)", line)
        if found:
            encoding = found.group(1).decode("ascii")
            break
try:
    codecs.lookup(encoding)
except LookupError:
    encoding = "utf-8"
with open(sys.argv[2], encoding="utf-8") as words, open(sys.argv[3], "w", encoding="utf-8") as out:
    for word in words:
        try:
            word.strip().encode(encoding)
        except UnicodeEncodeError:
            continue
        out.write(word)
PY
  hunspell -i UTF-8 -d "/usr/share/hunspell/$system" -l < "$work/words.$code" | sort -u > "$work/hun.$code"
  "$tool" "$code" "$work/words.$code" 2> "$work/err.$code" | sort -u > "$work/ours.$code"
  load=$(sed -n 's/^load_ms //p' "$work/err.$code")
  only_ours=$(comm -23 "$work/ours.$code" "$work/hun.$code" | wc -l)
  only_hun=$(comm -13 "$work/ours.$code" "$work/hun.$code" | wc -l)
  printf '%-4s %-7s %7d %9d %9d %9d %9d %8s\n' "$code" "$system" "$(wc -l < "$work/words.$code")" \
    "$(wc -l < "$work/hun.$code")" \
    "$(wc -l < "$work/ours.$code")" "$only_ours" "$only_hun" "${load:-?}"
  if [ "$only_ours" -gt 0 ] || [ "$only_hun" -gt 0 ]; then
    echo "     rejected only by ours: $(comm -23 "$work/ours.$code" "$work/hun.$code" | head -8 | tr '\n' ' ')"
    echo "     rejected only by hunspell: $(comm -13 "$work/ours.$code" "$work/hun.$code" | head -8 | tr '\n' ' ')"
  fi
done
