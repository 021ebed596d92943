#!/bin/sh
# table_memory.sh [BUILD_DIR] [ROWS...]: one table of two-cell rows written as RTF and as DOCX
# (each row its own row definition, as writers save it), loaded with docconv; prints the load time
# and peak memory of each, and the RTF's memory as a multiple of the DOCX's. Default rows: 20000
# and 40000 (the growth between them is the cost of a row). Use a Release build.
set -eu
build=${1:-build-rel}
[ $# -gt 0 ] && shift
rows=${*:-20000 40000}
docconv="$build/bench/docconv/docconv"
[ -x "$docconv" ] || { echo "no $docconv: build the docconv target" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for n in $rows; do
  python3 - "$n" "$work" <<'PY'
import sys, zipfile
n, work = int(sys.argv[1]), sys.argv[2]
with open(f"{work}/t.rtf", "w") as f:
    f.write("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\n")
    for i in range(n):
        f.write(f"\\trowd\\cellx3000\\cellx6000\\pard\\intbl A{i}\\cell B{i}\\cell\\row\n")
    f.write("\\pard end\\par}")
cell = '<w:tc><w:tcPr><w:tcW w:w="3000" w:type="dxa"/></w:tcPr><w:p><w:r><w:t>{}</w:t></w:r></w:p></w:tc>'
rows = "".join("<w:tr>" + cell.format(f"A{i}") + cell.format(f"B{i}") + "</w:tr>" for i in range(n))
w = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"
document = (f'<?xml version="1.0" encoding="UTF-8"?><w:document xmlns:w="{w}"><w:body><w:tbl>'
            '<w:tblGrid><w:gridCol w:w="3000"/><w:gridCol w:w="3000"/></w:tblGrid>'
            + rows + "</w:tbl><w:p/></w:body></w:document>")
package = "http://schemas.openxmlformats.org/package/2006"
office = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument"
main = "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"
with zipfile.ZipFile(f"{work}/t.docx", "w", zipfile.ZIP_DEFLATED) as z:
    z.writestr("[Content_Types].xml",
               f'<?xml version="1.0" encoding="UTF-8"?><Types xmlns="{package}/content-types">'
               '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
               '<Default Extension="xml" ContentType="application/xml"/>'
               f'<Override PartName="/word/document.xml" ContentType="{main}"/></Types>')
    z.writestr("_rels/.rels",
               f'<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="{package}/relationships">'
               f'<Relationship Id="rId1" Type="{office}" Target="word/document.xml"/></Relationships>')
    z.writestr("word/document.xml", document)
PY
  rtf_kb=0
  for kind in rtf docx; do
    out=$("$docconv" "$work/t.$kind" 2>&1 >/dev/null)
    ms=$(echo "$out" | sed -n 's/^load_ms=//p')
    kb=$(echo "$out" | sed -n 's/^peak_rss_kb=//p')
    echo "rows=$n format=$kind load_ms=$ms peak_rss_kb=$kb"
    [ "$kind" = rtf ] && rtf_kb=$kb
  done
  echo "rows=$n rtf_over_docx=$(echo "scale=2; $rtf_kb / $kb" | bc)"
done
