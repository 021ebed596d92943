#!/usr/bin/env bash
# Not run in CI (LibreOffice is heavy): writes every corpus document that loads as DOCX with our
# writer, converts our DOCX to text with `soffice --headless`, and compares each text with the
# source's reference text in tests/corpus/reference/txt (word overlap, as bench/text_similarity
# would). Prints one line per file and the mean similarity.
# Usage: bench/docx_export/soffice_compare.sh BUILD_DIR [OUT_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:?usage: soffice_compare.sh BUILD_DIR [OUT_DIR]}
out=${2:-$(mktemp -d)}
command -v soffice >/dev/null || { echo "soffice is not installed" >&2; exit 2; }
docconv="$build/bench/docconv/docconv"
mkdir -p "$out/docx" "$out/txt"
for source in "$root"/tests/corpus/docx/*.docx "$root"/tests/corpus/rtf/*.rtf; do
  name=$(basename "$source")
  "$docconv" "$source" "$out/docx/$name.docx" 2>/dev/null || continue
done
soffice --headless --convert-to txt:Text --outdir "$out/txt" "$out"/docx/*.docx >/dev/null 2>&1
python3 - "$root/tests/corpus/reference/txt" "$out/txt" <<'PY'
import collections, os, sys
reference, converted = sys.argv[1], sys.argv[2]
scores = []
for name in sorted(os.listdir(converted)):
    source = name[:-4]  # soffice turned our a.docx.docx into a.docx.txt
    ref = os.path.join(reference, source + '.txt')
    if not os.path.exists(ref):
        continue
    a = open(ref, encoding='utf-8', errors='replace').read().split()
    b = open(os.path.join(converted, name), encoding='utf-8', errors='replace').read().split()
    common = sum((collections.Counter(a) & collections.Counter(b)).values())
    score = 1.0 if not a and not b else 2.0 * common / (len(a) + len(b))
    scores.append(score)
    print(f'file={source} similarity={score:.3f}')
if scores:
    print(f'files={len(scores)} mean_similarity={sum(scores) / len(scores):.3f}')
PY
