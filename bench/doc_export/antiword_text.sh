#!/usr/bin/env bash
# Not run in CI: writes every doc/, rtf/ and docx/ file of the corpus as DOC with our writer, has
# antiword (another DOC reader) read our DOC back as text and compares its words with our own plain
# text of the source (counted as soffice_text.sh counts). Prints one line per file, the files whose
# words differ, and the files antiword could not read.
# Usage: bench/doc_export/antiword_text.sh BUILD_DIR [OUT_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:?usage: antiword_text.sh BUILD_DIR [OUT_DIR]}
out=${2:-$(mktemp -d)}
command -v antiword >/dev/null || { echo "antiword is not installed" >&2; exit 2; }
docconv="$build/bench/docconv/docconv"
mkdir -p "$out/ours" "$out/text" "$out/antiword"
for folder in doc rtf docx; do
  for source in "$root/tests/corpus/$folder"/*; do
    name="$folder-$(basename "$source")"
    "$docconv" "$source" "$out/ours/$name.doc" 2>/dev/null || { echo "file=$name not_written"; continue; }
    "$docconv" "$source" "$out/text/$name.txt" --encoding utf-8 2>/dev/null || true
    antiword -m UTF-8.txt -w 0 "$out/ours/$name.doc" >"$out/antiword/$name.txt" 2>/dev/null ||
      echo "file=$name antiword_failed"
  done
done
python3 - "$out" <<'PY'
import collections, os, re, sys, unicodedata
out = sys.argv[1]

def words(text):
    text = unicodedata.normalize('NFC', ''.join(
        c for c in text if unicodedata.category(c) != 'Cf'))
    return re.findall(r'[^\W_]+', text)

def similarity(a, b):
    if not a and not b:
        return 1.0
    common = sum((collections.Counter(a) & collections.Counter(b)).values())
    return 2.0 * common / (len(a) + len(b))

scores, differ = [], []
for name in sorted(os.listdir(os.path.join(out, 'ours'))):
    source = name[:-4]
    ours = os.path.join(out, 'text', source + '.txt')
    theirs = os.path.join(out, 'antiword', source + '.txt')
    if not (os.path.exists(ours) and os.path.exists(theirs)):
        continue
    a = words(open(ours, encoding='utf-8', errors='replace').read())
    b = words(open(theirs, encoding='utf-8', errors='replace').read())
    score = similarity(a, b)
    scores.append(score)
    print(f'file={source} words={len(a)} antiword={len(b)} similarity={score:.3f}')
    if score < 1.0:
        differ.append((source, score))
if scores:
    print(f'files={len(scores)} mean={sum(scores) / len(scores):.3f} differ={len(differ)}')
    for name, score in differ:
        print(f'differ={name} {score:.3f}')
PY
