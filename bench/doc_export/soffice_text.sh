#!/usr/bin/env bash
# Not run in CI (LibreOffice is heavy): writes every doc/, rtf/ and docx/ file of the corpus as DOC
# with our writer, has `soffice --headless` convert our DOC to UTF-8 text and reports, per file, the
# word similarity of that text to the source's reference text (tests/corpus/reference/txt, counted
# as bench/corpus/text_similarity counts), then the files below 0.9. Each file is converted on its
# own under a time limit (TIMEOUT seconds, default 120), so one file LibreOffice does not finish does
# not stop the batch: it is reported as "timeout". JOBS (default 2) conversions run at once, each
# with its own LibreOffice profile.
# Usage: [JOBS=2] [TIMEOUT=120] bench/doc_export/soffice_text.sh BUILD_DIR [OUT_DIR]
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
jobs=${JOBS:-2}
limit=${TIMEOUT:-120}
convert_slot() {
  local slot=$1 index=0 file status
  mkdir -p "$out/profile/$slot"
  for file in "$out/ours"/*.doc; do
    if ((index++ % jobs == slot)); then
      status=0
      timeout -k 10 "$limit" soffice "-env:UserInstallation=file://$out/profile/$slot" --headless \
        --convert-to "txt:Text (encoded):UTF8" --outdir "$out/text" "$file" >/dev/null 2>&1 || status=$?
      if ((status == 124 || status == 137)); then
        basename "${file%.doc}" >>"$out/timeouts.$slot"
      fi
    fi
  done
}
for ((slot = 0; slot < jobs; slot++)); do
  convert_slot "$slot" &
done
wait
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

timed_out = set()
for entry in os.listdir(out):
    if entry.startswith('timeouts.'):
        timed_out.update(open(os.path.join(out, entry)).read().split())
scores, below = [], []
for name in sorted(os.listdir(os.path.join(out, 'ours'))):
    source = name[:-4]
    ref = os.path.join(reference, source + '.txt')
    ours = os.path.join(out, 'text', name[:-4] + '.txt')
    if source in timed_out:
        print(f'file={source} text=timeout')
        continue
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
    print(f'files={len(scores)} mean={sum(scores) / len(scores):.3f} below_0.9={len(below)} '
          f'timeouts={len(timed_out)}')
    for name in below:
        print(f'below={name}')
PY
