#!/usr/bin/env bash
# Not run in CI (LibreOffice is heavy): writes every RTF file of the corpus as RTF with our writer,
# has `soffice --headless` convert our RTF and the original file to text and to DOCX, and compares
# what LibreOffice read from both:
#   - text: the words of LibreOffice's text of our RTF against its text of the original
#     (tests/corpus/reference/txt), as bench/corpus/text_similarity counts them;
#   - tables (python3-docx): per table its rows, the grid's column count, and per row the spans
#     (gridSpan) and vertical merges (vMerge) of its cells;
#   - lists (python3-docx): per list paragraph its level and the level's number format and text.
# Prints one line per file and the totals.
# Usage: bench/rtf_export/soffice_check.sh RELEASE_BUILD_DIR [OUT_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:?usage: soffice_check.sh RELEASE_BUILD_DIR [OUT_DIR]}
out=${2:-$(mktemp -d)}
command -v soffice >/dev/null || { echo "soffice is not installed" >&2; exit 2; }
# python3-docx is Debian's: the system interpreter has it when another python3 comes first.
python=python3
"$python" -c 'import docx' 2>/dev/null || python=/usr/bin/python3
"$python" -c 'import docx' 2>/dev/null || { echo "python3-docx is not installed" >&2; exit 2; }
docconv="$build/bench/docconv/docconv"
mkdir -p "$out/ours" "$out/original" "$out/ours_lo" "$out/original_lo" "$out/profile"
for source in "$root"/tests/corpus/rtf/*.rtf; do
  name=$(basename "$source")
  if "$docconv" "$source" "$out/ours/$name" 2>/dev/null; then
    cp "$source" "$out/original/$name"
  else
    echo "file=$name not_written"
  fi
done
profile="-env:UserInstallation=file://$out/profile"
for kind in ours original; do
  for format in txt:Text docx:"MS Word 2007 XML"; do
    soffice "$profile" --headless --convert-to "$format" --outdir "$out/${kind}_lo" \
      "$out/$kind"/*.rtf >/dev/null 2>&1 || true
  done
done
"$python" - "$root/tests/corpus/reference/txt" "$out" <<'PY'
import collections, os, re, sys, unicodedata
import docx
from docx.oxml.ns import qn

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

def tables(path):
    result = []
    body = docx.Document(path).element.body
    for tbl in body.iter(qn('w:tbl')):
        grid = tbl.find(qn('w:tblGrid'))
        columns = 0 if grid is None else len(grid.findall(qn('w:gridCol')))
        rows = []
        for tr in tbl.findall(qn('w:tr')):
            cells = []
            for tc in tr.findall(qn('w:tc')):
                pr = tc.find(qn('w:tcPr'))
                span, merge = 1, '-'
                if pr is not None:
                    s = pr.find(qn('w:gridSpan'))
                    if s is not None:
                        span = int(s.get(qn('w:val')))
                    m = pr.find(qn('w:vMerge'))
                    if m is not None:
                        merge = m.get(qn('w:val')) or 'continue'
                cells.append((span, merge))
            rows.append(tuple(cells))
        result.append((columns, tuple(rows)))
    return result

def lists(path):
    document = docx.Document(path)
    levels = {}
    try:
        numbering = document.part.numbering_part.element
    except (KeyError, NotImplementedError):
        numbering = None
    if numbering is not None:
        abstract = {}
        for a in numbering.findall(qn('w:abstractNum')):
            lv = {}
            for l in a.findall(qn('w:lvl')):
                fmt = l.find(qn('w:numFmt'))
                text = l.find(qn('w:lvlText'))
                lv[l.get(qn('w:ilvl'))] = (
                    None if fmt is None else fmt.get(qn('w:val')),
                    None if text is None else text.get(qn('w:val')))
            abstract[a.get(qn('w:abstractNumId'))] = lv
        for n in numbering.findall(qn('w:num')):
            ref = n.find(qn('w:abstractNumId'))
            if ref is not None:
                levels[n.get(qn('w:numId'))] = abstract.get(ref.get(qn('w:val')), {})
    result = []
    for p in document.element.body.iter(qn('w:p')):
        pr = p.find(qn('w:pPr'))
        num = None if pr is None else pr.find(qn('w:numPr'))
        if num is None:
            continue
        ilvl = num.find(qn('w:ilvl'))
        num_id = num.find(qn('w:numId'))
        level = '0' if ilvl is None else ilvl.get(qn('w:val'))
        key = None if num_id is None else num_id.get(qn('w:val'))
        if key == '0':
            continue
        result.append((level,) + levels.get(key, {}).get(level, (None, None)))
    return result

scores, table_files, table_equal, list_files, list_equal = [], 0, 0, 0, 0
for name in sorted(os.listdir(os.path.join(out, 'ours'))):
    stem = name[:-4]
    line = f'file={name}'
    ref = os.path.join(reference, name + '.txt')
    ours_txt = os.path.join(out, 'ours_lo', stem + '.txt')
    if os.path.exists(ref) and os.path.exists(ours_txt):
        score = similarity(words(open(ref, encoding='utf-8', errors='replace').read()),
                           words(open(ours_txt, encoding='utf-8', errors='replace').read()))
        scores.append(score)
        line += f' text={score:.3f}'
    else:
        line += ' text=none'
    ours_docx = os.path.join(out, 'ours_lo', stem + '.docx')
    original_docx = os.path.join(out, 'original_lo', stem + '.docx')
    if os.path.exists(ours_docx) and os.path.exists(original_docx):
        a, b = tables(original_docx), tables(ours_docx)
        if a or b:
            table_files += 1
            table_equal += a == b
            line += f' tables={len(b)}/{len(a)} grids_spans=' + ('same' if a == b else 'differ')
            if a != b:
                for i, (x, y) in enumerate(zip(a, b)):
                    if x != y:
                        line += f' first_difference=table{i}:original{x[0]}x{len(x[1])},ours{y[0]}x{len(y[1])}'
                        break
        la, lb = lists(original_docx), lists(ours_docx)
        if la or lb:
            list_files += 1
            list_equal += la == lb
            line += f' list_paragraphs={len(lb)}/{len(la)} labels=' + ('same' if la == lb else 'differ')
    else:
        line += ' docx=none'
    print(line)
if scores:
    print(f'files={len(scores)} mean_text={sum(scores) / len(scores):.3f} '
          f'text_at_least_0.95={sum(s >= 0.95 for s in scores)} '
          f'tables_same={table_equal}/{table_files} lists_same={list_equal}/{list_files}')
PY
