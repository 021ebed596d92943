#!/usr/bin/env bash
# Not run in CI (LibreOffice is heavy): for every corpus file with a text box (a DOC file with a
# text box story, a DOCX file with text box content, an RTF file with shape text), our writer saves
# it as DOC (`docconv IN OUT.doc`) and LibreOffice (`soffice --headless`) converts the source and
# our DOC to PDF. Prints one line per file: the words of our DOC's text box stories (main text and
# headers, four letters or more) and how many of them `pdftotext` finds in each PDF (lo: the
# source's, lo_doc: ours), then the files where ours shows fewer than the source's. A file
# LibreOffice does not finish within TIMEOUT seconds (default 120) shows "-"; JOBS (default 2)
# conversions run at once, each with its own LibreOffice profile.
# Usage: [JOBS=2] [TIMEOUT=120] bench/doc_export/text_boxes_soffice.sh BUILD_DIR [OUT_DIR [FILE...]]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:?usage: text_boxes_soffice.sh BUILD_DIR [OUT_DIR [FILE...]]}
out=$(realpath -m "${2:-$(mktemp -d)}")
shift $(($# < 2 ? $# : 2))
for tool in soffice pdftotext; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed" >&2; exit 2; }
done
docconv="$build/bench/docconv/docconv"
python=/usr/bin/python3

files=("$@")
if [ ${#files[@]} -eq 0 ]; then
  mapfile -t files < <("$python" - "$root"/tests/corpus/{doc,docx,rtf}/* <<'PY'
import re, struct, sys, zipfile
import olefile

def doc_has_text_boxes(path):
    with olefile.OleFileIO(path) as ole:
        word = ole.openstream('WordDocument').read(0x200)
    csw = struct.unpack_from('<H', word, 32)[0]
    base = 34 + 2 * csw
    cslw = struct.unpack_from('<H', word, base)[0]
    lengths = [struct.unpack_from('<i', word, base + 2 + 4 * k)[0] for k in range(cslw)]
    return len(lengths) > 10 and (lengths[9] > 0 or lengths[10] > 0)

def docx_has_text_boxes(path):
    with zipfile.ZipFile(path) as package:
        return any(b'txbxContent' in package.read(name) for name in package.namelist()
                   if name.startswith('word/') and name.endswith('.xml'))

def rtf_has_text_boxes(path):
    return re.search(rb'\\(?:shptxt|dptxbx)(?![a-z])', open(path, 'rb').read()) is not None

kinds = {'doc': doc_has_text_boxes, 'docx': docx_has_text_boxes, 'rtf': rtf_has_text_boxes}
for path in sys.argv[1:]:
    kind = kinds.get(path.rsplit('.', 1)[-1].lower())
    try:
        if kind and kind(path):
            print(path)
    except Exception:
        pass
PY
  )
fi

# a.docx is copied as a.docx.docx and written as a.docx.doc, so that both PDFs are a.docx.pdf in
# their folders.
mkdir -p "$out/source" "$out/doc" "$out/pdf/lo" "$out/pdf/lo_doc" "$out/profile"
: >"$out/list"
for source in "${files[@]}"; do
  name=$(basename "$source")
  echo "$name" >>"$out/list"
  cp "$source" "$out/source/$name.${name##*.}"
  rm -f "$out/doc/$name.doc" "$out/pdf/lo_doc/$name.pdf"
  "$docconv" "$source" "$out/doc/$name.doc" >/dev/null 2>&1 || rm -f "$out/doc/$name.doc"
done

# shellcheck source=soffice_pdfs.sh
source "$root/bench/doc_export/soffice_pdfs.sh"
soffice_pdfs "$out"

"$python" - "$out" "$root/bench/doc_export/doc_dump.py" <<'PY'
import os, re, subprocess, sys
out, dump = sys.argv[1], sys.argv[2]
WORD = re.compile(r'\w{4,}')

def box_words(name):
    doc = os.path.join(out, 'doc', name + '.doc')
    if not os.path.exists(doc):
        return None
    listing = subprocess.run([sys.executable, dump, doc], capture_output=True, text=True).stdout
    words = []
    for line in listing.splitlines():
        match = re.match(r"story (?:textboxes|headertextboxes) cp=\d+ ccp=\d+ text=(.*)$", line)
        if match:
            words += WORD.findall(eval(match.group(1)))
    return words

def found(kind, name, words):
    pdf = os.path.join(out, 'pdf', kind, name + '.pdf')
    if not os.path.exists(pdf):
        return '-'
    text = subprocess.run(['pdftotext', pdf, '-'], capture_output=True, text=True).stdout
    shown = set(WORD.findall(text))
    return sum(1 for word in words if word in shown)

fewer = []
print(f'{"file":60} {"words":>6} {"lo":>6} {"lo_doc":>6}')
for name in open(os.path.join(out, 'list')).read().splitlines():
    words = box_words(name)
    if words is None:
        print(f'{name:60} not_written')
        continue
    lo, lo_doc = found('lo', name, words), found('lo_doc', name, words)
    print(f'{name:60} {len(words):>6} {lo:>6} {lo_doc:>6}')
    if isinstance(lo, int) and (not isinstance(lo_doc, int) or lo_doc < lo):
        fewer.append(name)
print(f'files={len(open(os.path.join(out, "list")).read().splitlines())} fewer={len(fewer)}')
for name in fewer:
    print(f'fewer={name}')
PY
