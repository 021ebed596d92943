#!/usr/bin/env bash
# Not run in CI (LibreOffice is heavy): the first page of a document as our PDF export draws it
# (`printdoc IN --pdf`) beside the first page of LibreOffice's PDF of it (`soffice --headless`),
# both rasterised by pdftoppm at DPI dots per inch (default 80), ours on the left, joined into
# OUT_DIR/NAME.png by /usr/bin/python3 with PIL. Without FILE arguments the DOC files with pictures
# and drawings whose look is checked by eye: poi-PngPicture, poi-Bug41898 and poi-watermark.
# LibreOffice runs under a time limit (TIMEOUT seconds, default 120) with its own profile.
# Usage: [DPI=80] [TIMEOUT=120] bench/print/page_one_side_by_side.sh BUILD_DIR OUT_DIR [FILE...]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:?usage: page_one_side_by_side.sh BUILD_DIR OUT_DIR [FILE...]}
out=$(realpath -m "${2:?usage: page_one_side_by_side.sh BUILD_DIR OUT_DIR [FILE...]}")
shift 2
for tool in soffice pdftoppm; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed" >&2; exit 2; }
done
files=("$@")
if [ ${#files[@]} -eq 0 ]; then
  for name in PngPicture Bug41898 watermark; do files+=("$root/tests/corpus/doc/poi-$name.doc"); done
fi
dpi=${DPI:-80}
work="$out/side_by_side_work"
mkdir -p "$work/ours" "$work/lo" "$work/profile"
for source in "${files[@]}"; do
  name=$(basename "$source")
  stem=${name%.*}
  rm -f "$work/ours/$stem.pdf" "$work/lo/$stem.pdf" "$work/ours/$stem"-*.png "$work/lo/$stem"-*.png
  QT_QPA_PLATFORM=offscreen timeout -k 10 "${TIMEOUT:-120}" "$build/bench/print/printdoc" \
    "$source" --pdf "$work/ours/$stem.pdf" >/dev/null 2>&1 || echo "file=$name ours=failed"
  timeout -k 10 "${TIMEOUT:-120}" soffice "-env:UserInstallation=file://$work/profile" --headless \
    --convert-to pdf --outdir "$work/lo" "$source" >/dev/null 2>&1 || echo "file=$name lo=failed"
  for kind in ours lo; do
    [ -f "$work/$kind/$stem.pdf" ] &&
      pdftoppm -r "$dpi" -f 1 -l 1 -png "$work/$kind/$stem.pdf" "$work/$kind/$stem"
  done
  /usr/bin/python3 - "$work" "$stem" "$out/$stem.png" <<'PY'
import glob, sys
from PIL import Image, ImageDraw
work, stem, target = sys.argv[1:4]
pages = []
for kind, label in (('ours', 'ours (printdoc --pdf)'), ('lo', 'LibreOffice')):
    found = sorted(glob.glob(f'{work}/{kind}/{stem}-*.png'))
    page = Image.open(found[0]).convert('RGB') if found else Image.new('RGB', (200, 280), 'white')
    pages.append((label if found else label + ': no page', page))
gap, caption = 16, 22
width = sum(page.width for _, page in pages) + gap * (len(pages) + 1)
height = max(page.height for _, page in pages) + caption + 2 * gap
sheet = Image.new('RGB', (width, height), (200, 200, 200))
draw = ImageDraw.Draw(sheet)
x = gap
for label, page in pages:
    draw.text((x, gap // 2), label, fill='black')
    sheet.paste(page, (x, gap + caption))
    x += page.width + gap
sheet.save(target)
print(f'file={stem} png={target}')
PY
done
