#!/bin/sh
# export_memory.sh [BUILD_DIR] [OUT_DIR]
#
# Export memory against page count: generates an RTF document of 100 and one of 1,000 pages
# (each page 18 paragraphs of running text and a page break), exports each to PDF with printdoc
# as the program does (page by page) and, for comparison, with the whole report built first
# (--whole), and prints per run the pages, the peak memory of the export (export_peak_rss_kb:
# from the loaded document to the written file), what the export took above the loaded document
# (export_own_kb: that peak less the memory before the export), the process's peak and the PDF's
# bytes; then the 1,000-page figures against the 100-page ones. Use a Release build.
set -eu
build=${1:-build/release}
out=${2:-$(mktemp -d)}
printdoc="$build/bench/print/printdoc"
[ -x "$printdoc" ] || { echo "no printdoc at $printdoc" >&2; exit 2; }
mkdir -p "$out"

# PAGES pages of numbered paragraphs, a page break after each 18.
generate() {
  awk -v pages="$1" 'BEGIN {
    split("report page layout column paragraph glyph margin section printer export table border caption footnote", w, " ")
    printf "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Liberation Serif;}}\\f0\\fs24\n"
    k = 0
    for (p = 1; p <= pages; p++) {
      for (q = 1; q <= 18; q++) {
        printf "\\pard Page %d paragraph %d:", p, q
        for (i = 0; i < 22; i++) printf " %s", w[(k++ % 14) + 1]
        printf ".\\par\n"
      }
      if (p < pages) printf "\\page\n"
    }
    printf "}\n"
  }'
}

value() { sed -n "s/^$1=//p" "$2" | tail -1; }

printf '%-6s %-13s %6s %18s %13s %13s %10s\n' pages mode printed export_peak_rss_kb export_own_kb \
  peak_rss_kb bytes
for pages in 100 1000; do
  doc="$out/generated-$pages.rtf"
  generate "$pages" > "$doc"
  for mode in page-by-page whole; do
    flag=""
    [ "$mode" = whole ] && flag=--whole
    log="$out/$pages-$mode.log"
    # shellcheck disable=SC2086
    "$printdoc" "$doc" --pdf "$out/$pages-$mode.pdf" $flag 2> "$log" >/dev/null
    own=$(($(value export_peak_rss_kb "$log") - $(value start_rss_kb "$log")))
    printf '%-6s %-13s %6s %18s %13s %13s %10s\n' "$pages" "$mode" "$(value pages "$log")" \
      "$(value export_peak_rss_kb "$log")" "$own" "$(value peak_rss_kb "$log")" "$(value bytes "$log")"
    eval "peak_${pages}_$(echo "$mode" | tr - _)=$(value export_peak_rss_kb "$log")"
    eval "own_${pages}_$(echo "$mode" | tr - _)=$own"
  done
done
for mode in page_by_page whole; do
  eval "small=\$peak_100_$mode big=\$peak_1000_$mode own_small=\$own_100_$mode own_big=\$own_1000_$mode"
  awk -v m="$mode" -v s="$small" -v b="$big" -v os="$own_small" -v ob="$own_big" 'BEGIN {
    printf "%s: 1000-page export peak / 100-page = %.3f (%+.1f%%), %.1f kB a page\n", m, b / s, 100 * (b - s) / s, (b - s) / 900
    printf "%s: above the loaded document, 1000-page / 100-page = %.3f (%+.1f%%)\n", m, ob / os, 100 * (ob - os) / os
  }'
done
echo "out=$out"
