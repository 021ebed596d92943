#!/usr/bin/env bash
# Not run in CI (LibreOffice is heavy): writes every doc/, rtf/ and docx/ file of the corpus as DOC
# with our writer, has `soffice --headless` convert our DOC to UTF-8 text and reports, per file, the
# word similarity of that text to the source's reference text (tests/corpus/reference/txt, counted
# as bench/corpus/text_similarity counts), then the files below 0.9.
# Usage: bench/doc_export/soffice_text.sh BUILD_DIR [OUT_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:?usage: soffice_text.sh BUILD_DIR [OUT_DIR]}
out=${2:-$(mktemp -d)}
command -v soffice >/dev/null || { echo "soffice is not installed" >&2; exit 2; }
docconv="$build/bench/docconv/docconv"
mkdir -p "$out/ours" "$out/text" "$out/profile"
for folder in doc rtf docx; do
  for source in "$root/tests/corpus/$folder"/*; do
    name=$(basename "$source")
    "$docconv" "$source" "$out/ours/$name.doc" 2>/dev/null || echo "file=$folder/$name not_written"
  done
done
soffice "-env:UserInstallation=file://$out/profile" --headless \
  --convert-to "txt:Text (encoded):UTF8" --outdir "$out/text" "$out/ours"/*.doc >/dev/null 2>&1 || true
python3 - "$root/tests/corpus/reference/txt" "$out" <<'PY'
import collections, os, re, sys, unicodedata
reference, out = sys.argv[1], sys.argv[2]

def words(text):
    text = unicodedata.normalize('NFC', ''.join(
        c for c in text if unicodedata.category(c) != 'Cf'))
    return re.findall(r'[^\W_]+', text)

def similarity(a, b):
    if not a and not b:
        return 1.0
    common = sum((collections.Counter(a) & collections.Counter(b)).values())
    return 2.0 * common / (len(a) + len(b))

scores, below = [], []
for name in sorted(os.listdir(os.path.join(out, 'ours'))):
    source = name[:-4]
    ref = os.path.join(reference, source + '.txt')
    ours = os.path.join(out, 'text', name[:-4] + '.txt')
    if not (os.path.exists(ref) and os.path.exists(ours)):
        print(f'file={source} text=none')
        continue
    score = similarity(words(open(ref, encoding='utf-8', errors='replace').read()),
                       words(open(ours, encoding='utf-8', errors='replace').read()))
    scores.append(score)
    print(f'file={source} text={score:.3f}')
    if score < 0.9:
        below.append(source)
if scores:
    print(f'files={len(scores)} mean={sum(scores) / len(scores):.3f} below_0.9={len(below)}')
    for name in below:
        print(f'below={name}')
PY
