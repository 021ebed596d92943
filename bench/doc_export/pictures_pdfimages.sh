#!/usr/bin/env bash
# Not run in CI (LibreOffice is heavy): counts the pictures that reach a PDF along three ways, for
# every corpus file with pictures or text boxes (the DOC files named below, and each doc/, docx/
# and rtf/ file whose bytes hold a picture, a drawing or a text box):
#   lo      LibreOffice (`soffice --headless`) converts the source to PDF;
#   lo_doc  our writer saves the source as DOC (`docconv IN OUT.doc`), LibreOffice converts that;
#   ours    our own PDF export of the source (`printdoc IN --pdf OUT`).
# `pdfimages -list` gives the images of each PDF (soft masks are not counted): each placement
# counts, so a header's picture counts on every page. Prints one line per file with the three
# counts, each with its PDF's page count (N/Pp), and the pixel sizes (WxH, sorted), then the files
# whose counts differ and those whose counts agree but whose sizes do not. A file LibreOffice does not finish within
# TIMEOUT seconds (default 120) shows "timeout"; JOBS (default 2) conversions run at once, each with
# its own LibreOffice profile. LibreOffice's PDF of a source does not depend on our code: one left in
# OUT_DIR by an earlier run is kept. With FILE arguments only those files are compared.
# Usage: [JOBS=2] [TIMEOUT=120] bench/doc_export/pictures_pdfimages.sh BUILD_DIR [OUT_DIR [FILE...]]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:?usage: pictures_pdfimages.sh BUILD_DIR [OUT_DIR [FILE...]]}
out=$(realpath -m "${2:-$(mktemp -d)}")
shift $(($# < 2 ? $# : 2))
for tool in soffice pdfimages; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed" >&2; exit 2; }
done
docconv="$build/bench/docconv/docconv"
printdoc="$build/bench/print/printdoc"
python=/usr/bin/python3

# The DOC files whose pictures this compares in any case, then the files whose bytes show one.
named=(PngPicture 58804 Picture_Alternative_Text hpsf-TestChineseProperties pictures_escher picture
  vector_image two_images testPictures testCroppedPictures Bug41898 watermark)
files=("$@")
if [ ${#files[@]} -eq 0 ]; then
  for name in "${named[@]}"; do files+=("$root/tests/corpus/doc/poi-$name.doc"); done
  mapfile -t -O ${#files[@]} files < <("$python" - "$root"/tests/corpus/{doc,docx,rtf}/* <<'PY'
import re, struct, sys, zipfile
import olefile

BLIP = re.compile(rb'..[\x1a-\x1f\x29\x2a]\xf0', re.S)
DOCX_SHAPES = re.compile(rb'<w:drawing|<w:pict|<v:shape|<w:object|txbxContent')
RTF_SHAPES = re.compile(rb'\\(?:pict|shp|object|dptxbx)(?![a-z])')

def doc_has_shapes(path):
    # A drawing group (lcbDggInfo, FIB offset 0x22E) or a blip in the Data stream.
    with olefile.OleFileIO(path) as ole:
        if not ole.exists('WordDocument'):
            return False
        fib = ole.openstream('WordDocument').read(0x232)
        if len(fib) == 0x232 and struct.unpack_from('<I', fib, 0x22E)[0] > 0:
            return True
        return ole.exists('Data') and BLIP.search(ole.openstream('Data').read()) is not None

def docx_has_shapes(path):
    with zipfile.ZipFile(path) as package:
        for name in package.namelist():
            if name.startswith('word/media/'):
                return True
            if name.startswith('word/') and name.endswith('.xml') and \
                    DOCX_SHAPES.search(package.read(name)):
                return True
    return False

def rtf_has_shapes(path):
    return RTF_SHAPES.search(open(path, 'rb').read()) is not None

kinds = {'doc': doc_has_shapes, 'docx': docx_has_shapes, 'docm': docx_has_shapes,
         'dotx': docx_has_shapes, 'rtf': rtf_has_shapes}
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
# Each source once, in the order found.
mapfile -t files < <(printf '%s\n' "${files[@]}" | awk '!seen[$0]++')

# a.docx is copied as a.docx.docx and written as a.docx.doc, so that LibreOffice's PDFs of the
# sources and of our DOC files are a.docx.pdf in their folders, and a.doc and a.docx stay apart.
mkdir -p "$out/source" "$out/doc" "$out/pdf/lo" "$out/pdf/lo_doc" "$out/pdf/ours" "$out/profile"
: >"$out/list"
for source in "${files[@]}"; do
  name=$(basename "$source")
  echo "$name" >>"$out/list"
  cp "$source" "$out/source/$name.${name##*.}"
  rm -f "$out/doc/$name.doc"
  "$docconv" "$source" "$out/doc/$name.doc" >/dev/null 2>&1 || rm -f "$out/doc/$name.doc"
  QT_QPA_PLATFORM=offscreen timeout -k 10 "${TIMEOUT:-120}" "$printdoc" "$source" \
    --pdf "$out/pdf/ours/$name.pdf" >/dev/null 2>&1 || rm -f "$out/pdf/ours/$name.pdf"
done

# shellcheck source=soffice_pdfs.sh
source "$root/bench/doc_export/soffice_pdfs.sh"
soffice_pdfs "$out"

"$python" - "$out" <<'PY'
import os, subprocess, sys
out = sys.argv[1]
timed_out = set()
for entry in os.listdir(out):
    if entry.startswith('timeouts.'):
        timed_out.update(open(os.path.join(out, entry)).read().splitlines())

def images(kind, name):
    # The image rows of `pdfimages -list` (type image or stencil; soft masks are a picture's
    # transparency, not a picture), as sorted WxH; None when the PDF is missing.
    if f'{kind}/{name}' in timed_out:
        return 'timeout'
    pdf = os.path.join(out, 'pdf', kind, name + '.pdf')
    if not os.path.exists(pdf):
        return None
    listing = subprocess.run(['pdfimages', '-list', pdf], capture_output=True, text=True).stdout
    sizes = []
    for row in listing.splitlines()[2:]:
        cells = row.split()
        if len(cells) > 4 and cells[2] in ('image', 'stencil'):
            sizes.append(f'{cells[3]}x{cells[4]}')
    return sorted(sizes, key=lambda s: tuple(int(v) for v in s.split('x')))

def pages(kind, name):
    pdf = os.path.join(out, 'pdf', kind, name + '.pdf')
    if not os.path.exists(pdf):
        return None
    info = subprocess.run(['pdfinfo', pdf], capture_output=True, text=True).stdout
    return next((line.split()[1] for line in info.splitlines() if line.startswith('Pages:')), None)

def count(found):
    return found if isinstance(found, str) else '-' if found is None else str(len(found))

kinds = ('lo', 'lo_doc', 'ours')
counts_differ, sizes_differ = [], []
# A picture of a header or footer counts once on every page it shows on: the pages are given too.
print(f'{"file":48} {"lo":>9} {"lo_doc":>9} {"ours":>9}  sizes (lo | lo_doc | ours)')
for name in open(os.path.join(out, 'list')).read().splitlines():
    found = [images(kind, name) for kind in kinds]
    page_counts = [pages(kind, name) for kind in kinds]
    shown = ' | '.join(' '.join(f) if isinstance(f, list) else count(f) for f in found)
    cells = [count(f) + (f'/{p}p' if p else '') for f, p in zip(found, page_counts)]
    print(f'{name:48} {cells[0]:>9} {cells[1]:>9} {cells[2]:>9}  {shown}')
    numbers = [count(f) for f in found]
    if len(set(numbers)) > 1:
        counts_differ.append(f'{name} lo={cells[0]} lo_doc={cells[1]} ours={cells[2]}')
    elif isinstance(found[0], list) and not (found[0] == found[1] == found[2]):
        sizes_differ.append(name)
print(f'files={len(open(os.path.join(out, "list")).read().splitlines())} '
      f'counts_differ={len(counts_differ)} sizes_differ={len(sizes_differ)}')
for line in counts_differ:
    print(f'counts_differ={line}')
for name in sizes_differ:
    print(f'sizes_differ={name}')
PY
