#!/usr/bin/env bash
# Not run in CI (LibreOffice and Chromium are heavy): writes every DOCX of the corpus that loads as
# HTML with our writer, converts our HTML to text with `soffice --headless` and compares each text
# with the source's reference text in tests/corpus/reference/txt (word overlap). Then renders
# three of the pages with headless Chromium beside our PDF export of the same documents, for a
# person to compare; the screenshots and PDFs are left in OUT_DIR/render.
# Usage: bench/html_export/soffice_compare.sh BUILD_DIR [OUT_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:?usage: soffice_compare.sh BUILD_DIR [OUT_DIR]}
out=${2:-$(mktemp -d)}
docconv="$build/bench/docconv/docconv"
# Our PDF export: docconv saves no PDF.
printdoc="$build/bench/print/printdoc"
mkdir -p "$out/html" "$out/txt" "$out/render"
for source in "$root"/tests/corpus/docx/*.docx; do
  name=$(basename "$source")
  "$docconv" "$source" "$out/html/$name.html" 2>/dev/null || continue
done
if command -v soffice >/dev/null; then
  # A profile of its own, so that a LibreOffice already running elsewhere is left alone; a
  # conversion that hangs is stopped.
  timeout 1800 soffice -env:UserInstallation="file://$out/lo_profile" --headless \
    --convert-to txt:Text --outdir "$out/txt" "$out"/html/*.html >/dev/null 2>&1 || true
  python3 - "$root/tests/corpus/reference/txt" "$out/txt" <<'PY'
import collections, os, re, sys
# Words are runs of letters and digits: punctuation glued to a note number ("Ouch[1]." against
# the reference's "Ouch1.") or a byte-order mark before the first word is no difference in text.
WORD = re.compile(r'\w+')
def words(path):
    return WORD.findall(open(path, encoding='utf-8', errors='replace').read().lstrip('\ufeff'))
reference, converted = sys.argv[1], sys.argv[2]
scores = []
for name in sorted(os.listdir(converted)):
    source = name[:-4]  # soffice turned our a.docx.html into a.docx.txt
    ref = os.path.join(reference, source + '.txt')
    if not os.path.exists(ref):
        continue
    a = words(ref)
    b = words(os.path.join(converted, name))
    common = sum((collections.Counter(a) & collections.Counter(b)).values())
    score = 1.0 if not a and not b else 2.0 * common / (len(a) + len(b))
    scores.append(score)
    print(f'file={source} similarity={score:.3f}')
if scores:
    print(f'files={len(scores)} mean_similarity={sum(scores) / len(scores):.3f}')
PY
else
  echo "soffice is not installed: no text comparison" >&2
fi
chromium=$(command -v chromium || command -v chromium-browser || true)
for name in poi-SampleDoc.docx pandoc-golden-tables.docx mammoth-footnotes.docx; do
  [ -f "$out/html/$name.html" ] || continue
  "$printdoc" "$root/tests/corpus/docx/$name" --pdf "$out/render/$name.pdf" >/dev/null 2>&1 || true
  if [ -n "$chromium" ]; then
    timeout 120 "$chromium" --headless --no-sandbox --disable-gpu --no-first-run \
      --disable-background-networking --disable-component-update --disable-sync \
      --window-size=1024,1400 --screenshot="$out/render/$name.png" \
      "file://$out/html/$name.html" >/dev/null 2>&1 || true
  fi
done
[ -n "$chromium" ] || echo "chromium is not installed: no screenshots" >&2
echo "output in $out"
