#!/bin/sh
# folder_cpu_vs_lo.sh FOLDER [BUILD_DIR] [OUT_DIR]
#
# The CPU time (user and system, children included) of printing every .docx file of FOLDER to PDF
# in one process, printdoc FOLDER/*.docx --pdf OUT --copy (the program's export path), beside
# LibreOffice's one-call conversion of the same files (soffice --headless --convert-to pdf, with a
# profile of its own under OUT_DIR made by a first run that is not counted). RUNS (default 3)
# runs of each, taken in turn, one line per run, then the medians and their ratio:
#   ratio=<printdoc's median CPU / LibreOffice's median CPU>
# EXT (default docx) names another extension. Use a Release build on a machine otherwise idle.
set -eu
folder=${1:?usage: folder_cpu_vs_lo.sh FOLDER [BUILD_DIR] [OUT_DIR]}
build=${2:-build/release}
out=${3:-$(mktemp -d)}
runs=${RUNS:-3}
ext=${EXT:-docx}
printdoc="$build/bench/print/printdoc"
[ -x "$printdoc" ] || { echo "no printdoc at $printdoc" >&2; exit 2; }
command -v soffice >/dev/null 2>&1 || { echo "no soffice" >&2; exit 2; }
command -v /usr/bin/time >/dev/null 2>&1 || { echo "no /usr/bin/time" >&2; exit 2; }
mkdir -p "$out"
out=$(cd "$out" && pwd)
set -- "$folder"/*."$ext"
[ -f "$1" ] || { echo "no .$ext file in $folder" >&2; exit 2; }
files=$#

# CPU seconds (user + system) of a command, from GNU time's report in the file given.
cpu() {
  awk -F': *' '/User time/ { u = $2 } /System time/ { s = $2 } END { printf "%.2f", u + s }' "$1"
}

profile="$out/lo-profile"
soffice "-env:UserInstallation=file://$profile" --headless --convert-to pdf --outdir "$out/lo-warm" \
  "$@" > "$out/lo-warm.log" 2>&1 || true

printf '%-4s %12s %12s\n' run printdoc_cpu lo_cpu
: > "$out/ours.txt"
: > "$out/lo.txt"
i=1
while [ "$i" -le "$runs" ]; do
  rm -rf "$out/ours-pdf" "$out/lo-pdf"
  /usr/bin/time -v "$printdoc" "$@" --pdf "$out/ours-pdf" --copy > /dev/null 2> "$out/ours-$i.log" ||
    true
  /usr/bin/time -v soffice "-env:UserInstallation=file://$profile" --headless --convert-to pdf \
    --outdir "$out/lo-pdf" "$@" > /dev/null 2> "$out/lo-$i.log" || true
  ours=$(cpu "$out/ours-$i.log")
  lo=$(cpu "$out/lo-$i.log")
  printf '%-4s %12s %12s\n' "$i" "$ours" "$lo"
  echo "$ours" >> "$out/ours.txt"
  echo "$lo" >> "$out/lo.txt"
  i=$((i + 1))
done

median() { sort -n "$1" | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
ours=$(median "$out/ours.txt")
lo=$(median "$out/lo.txt")
printed=$(ls "$out/ours-pdf" 2>/dev/null | wc -l | tr -d ' ')
converted=$(ls "$out/lo-pdf" 2>/dev/null | wc -l | tr -d ' ')
echo
echo "files=$files printdoc_pdfs=$printed lo_pdfs=$converted runs=$runs out=$out"
awk -v a="$ours" -v b="$lo" 'BEGIN {
  printf "printdoc_cpu_median=%.2f lo_cpu_median=%.2f ratio=%.3f\n", a, b, (b > 0 ? a / b : 0) }'
