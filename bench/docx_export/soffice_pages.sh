#!/usr/bin/env bash
# Not run in CI (LibreOffice is heavy): writes every DOCX and RTF file of the corpus with our
# writers as DOCX and as RTF, has `soffice --headless` turn the original and both of our files
# into PDF, and compares the page counts LibreOffice gives (pdfinfo). A round trip keeps a file's
# pages when LibreOffice gives our file a page count within one of the original's.
# Prints one line per file and kind (pages of the original, of ours, the difference), the files
# outside one page, and the totals.
# Usage: bench/docx_export/soffice_pages.sh BUILD_DIR [OUT_DIR] [JOBS]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:?usage: soffice_pages.sh BUILD_DIR [OUT_DIR] [JOBS]}
out=${2:-$(mktemp -d)}
jobs=${3:-2}
command -v soffice >/dev/null || { echo "soffice is not installed" >&2; exit 2; }
command -v pdfinfo >/dev/null || { echo "pdfinfo (poppler-utils) is not installed" >&2; exit 2; }
docconv="$build/bench/docconv/docconv"
mkdir -p "$out/original" "$out/docx" "$out/rtf" "$out/pdf"
for source in "$root"/tests/corpus/docx/*.docx "$root"/tests/corpus/rtf/*.rtf; do
  # a.docx is written as a.docx.docx and a.docx.rtf: the PDFs of all three are then a.docx.pdf.
  name=$(basename "$source")
  "$docconv" "$source" "$out/docx/$name.docx" >/dev/null 2>&1 || rm -f "$out/docx/$name.docx"
  "$docconv" "$source" "$out/rtf/$name.rtf" >/dev/null 2>&1 || rm -f "$out/rtf/$name.rtf"
  cp "$source" "$out/original/$name.${name##*.}"
done
# One LibreOffice profile per worker: two instances on one profile wait for each other.
convert() {
  local kind=$1 worker=$2
  shift 2
  [ $# -gt 0 ] || return 0
  mkdir -p "$out/pdf/$kind"
  soffice "-env:UserInstallation=file://$out/profile$worker" --headless --convert-to pdf \
    --outdir "$out/pdf/$kind" "$@" >/dev/null 2>&1 || true
}
for kind in original docx rtf; do
  mapfile -t files < <(find "$out/$kind" -type f | sort)
  for ((worker = 0; worker < jobs; ++worker)); do
    part=()
    for ((i = worker; i < ${#files[@]}; i += jobs)); do part+=("${files[$i]}"); done
    convert "$kind" "$worker" "${part[@]}" &
  done
  wait
done
pages() { pdfinfo "$1" 2>/dev/null | awk '/^Pages:/ {print $2}'; }
total=0 kept=0 equal=0 missing=0
outside=()
for pdf in "$out"/pdf/original/*.pdf; do
  stem=$(basename "$pdf" .pdf)
  base=$(pages "$pdf")
  [ -n "$base" ] || continue
  for kind in docx rtf; do
    ours="$out/pdf/$kind/$stem.pdf"
    total=$((total + 1))
    count=$([ -f "$ours" ] && pages "$ours" || true)
    if [ -z "$count" ]; then
      missing=$((missing + 1))
      echo "file=$stem to=$kind original=$base ours=none"
      outside+=("$stem→$kind(none)")
      continue
    fi
    diff=$((count - base))
    echo "file=$stem to=$kind original=$base ours=$count diff=$diff"
    [ "$diff" -eq 0 ] && equal=$((equal + 1))
    if [ "${diff#-}" -le 1 ]; then kept=$((kept + 1)); else outside+=("$stem→$kind($base→$count)"); fi
  done
done
echo "outside_one_page: ${outside[*]:-none}"
echo "round_trips=$total equal=$equal within_one=$kept not_converted=$missing"
