#!/bin/sh
# compare_corpus.sh CORPUS_DIR [BUILD_DIR] [OUT_DIR]
#
# Prints every RTF, DOCX and plain-text file of the corpus (or the folders FOLDERS names, e.g.
# FOLDERS=doc for the DOC files alone) to PDF with printdoc and compares the PDF with the
# reference's: our page count (pdfinfo) beside CORPUS_DIR/reference/pages.tsv, and
# the word similarity of pdftotext's text to CORPUS_DIR/reference/pdftxt/<file>.txt
# (text_similarity). One line per file, then the totals, the ten files furthest from the
# reference and one "summary:" line to quote. The PDFs stay in OUT_DIR for a look (pdftoppm).
#
# JOBS (default 2, at most 2) files are printed at a time. PRINTDOC_FLAGS gives printdoc's options
# (default --copy: the copy of the document the program's print, preview and PDF export lay out;
# set it empty to print the loaded document itself). LO_PDF_DIR names a folder with
# LibreOffice's PDFs of the docx folder (<name>.pdf): the total bytes of ours and theirs are then
# compared; PDFs missing there are made first with one `soffice --headless` run when soffice is
# installed. A file printdoc fails on counts against the page shares (when the reference has
# its page count) and against the similarity share (when it has its text); the mean similarity
# is over the files compared. A file whose reference text has no word (LibreOffice printed no
# text) is listed apart and left out of the similarity shares.
set -u

if [ "${1:-}" = "--one" ]; then
  # One file: NAME REFERENCE_PAGES; prints the result line to standard output.
  name=$2 pages=$3
  path="$CC_CORPUS/$name"
  base=$(basename "$name")
  pdf="$CC_OUT/$base.pdf"
  rm -f "$pdf"
  # shellcheck disable=SC2086
  if ! timeout 300 "$CC_PRINTDOC" "$path" --pdf "$pdf" ${PRINTDOC_FLAGS---copy} >/dev/null \
       2>"$CC_OUT/$base.log" ||
     [ ! -s "$pdf" ]; then
    reason=$(grep '^error=' "$CC_OUT/$base.log" | head -1)
    [ -n "$reason" ] || reason="error=printdoc failed or wrote nothing"
    # x: the reference has a text, which this file then misses.
    has_text=-
    [ -f "$CC_CORPUS/reference/pdftxt/$base.txt" ] && has_text=x
    printf '%s\terror\t%s\t%s\t0\t%s\n' "$name" "$pages" "$has_text" "$reason"
    exit 0
  fi
  ours=$(pdfinfo "$pdf" 2>/dev/null | sed -n 's/^Pages: *//p')
  [ -n "$ours" ] || ours=0
  bytes=$(wc -c < "$pdf" | tr -d ' ')
  similar=-
  ref_txt="$CC_CORPUS/reference/pdftxt/$base.txt"
  if [ -f "$ref_txt" ]; then
    pdftotext -enc UTF-8 "$pdf" "$CC_OUT/$base.txt" 2>/dev/null
    measured=$("$CC_SIMILARITY" "$CC_OUT/$base.txt" "$ref_txt" 2>/dev/null)
    similar=$(printf '%s\n' "$measured" | sed -n 's/^similarity=//p')
    [ -n "$similar" ] || similar=-
    # A reference without a word (LibreOffice printed no text: pictures only, or a file it could
    # not read) says nothing about ours: such a file is reported apart, not counted as 0.
    [ "$(printf '%s\n' "$measured" | sed -n 's/^reference_words=//p')" = 0 ] && similar=empty
  fi
  printf '%s\t%s\t%s\t%s\t%s\t\n' "$name" "$ours" "$pages" "$similar" "$bytes"
  exit 0
fi

corpus=${1:?usage: compare_corpus.sh CORPUS_DIR [BUILD_DIR] [OUT_DIR]}
build=${2:-build/release}
out=${3:-$(mktemp -d)}
jobs=${JOBS:-2}
case "$jobs" in ''|*[!0-9]*|0) jobs=1 ;; esac
[ "$jobs" -gt 2 ] && jobs=2
printdoc="$build/bench/print/printdoc"
similarity="$build/bench/corpus/text_similarity"
reference="$corpus/reference/pages.tsv"
[ -f "$reference" ] || { echo "no $reference" >&2; exit 2; }
[ -x "$printdoc" ] || { echo "no printdoc at $printdoc" >&2; exit 2; }
[ -x "$similarity" ] || { echo "no text_similarity at $similarity" >&2; exit 2; }
mkdir -p "$out"
CC_CORPUS=$corpus CC_OUT=$out
CC_PRINTDOC=$(cd "$(dirname "$printdoc")" && pwd)/printdoc
CC_SIMILARITY=$(cd "$(dirname "$similarity")" && pwd)/text_similarity
export CC_CORPUS CC_OUT CC_PRINTDOC CC_SIMILARITY
tab=$(printf '\t')

# The work list: the reference's files of the folders asked for (RTF and DOCX by default), and
# the plain-text files (the reference lists no page count for those: only their text is compared).
folders=" ${FOLDERS:-rtf docx txt} "
list="$out/files.tsv"
: > "$list"
while IFS="$tab" read -r name pages; do
  folder=${name%%/*}
  case "$folders" in *" $folder "*) ;; *) continue ;; esac
  case "$name" in
    rtf/*.rtf|docx/*.docx|doc/*.doc) [ -f "$corpus/$name" ] && printf '%s\t%s\n' "$name" "$pages" >> "$list" ;;
  esac
done < "$reference"
for path in "$corpus"/txt/*.txt; do
  case "$folders" in *" txt "*) ;; *) break ;; esac
  [ -f "$path" ] || continue
  name="txt/$(basename "$path")"
  grep -q "^$name$tab" "$list" || printf '%s\t-\n' "$name" >> "$list"
done

results="$out/results.tsv"
start=$(date +%s)
tr '\t' '\n' < "$list" |
  xargs -d '\n' -n 2 -P "$jobs" sh "$0" --one > "$results.unsorted"
sort -t "$tab" -k1,1 "$results.unsorted" > "$results"
rm -f "$results.unsorted"
elapsed=$(($(date +%s) - start))

printf '%-58s %5s %5s %7s\n' file ours ref similar
awk -F '\t' '{
  if ($2 == "error") printf "%-58s %5s %5s %7s %s\n", $1, "error", $3, "-", $6
  else printf "%-58s %5s %5s %7s\n", $1, $2, $3, $4
}' "$results"

# LibreOffice's bytes of the docx folder beside ours.
lo_line=""
if [ -n "${LO_PDF_DIR:-}" ]; then
  mkdir -p "$LO_PDF_DIR"
  missing="$out/lo-missing.txt"
  : > "$missing"
  for path in "$corpus"/docx/*; do
    stem=$(basename "$path"); stem=${stem%.*}
    [ -s "$LO_PDF_DIR/$stem.pdf" ] || printf '%s\n' "$path" >> "$missing"
  done
  if [ -s "$missing" ] && command -v soffice >/dev/null 2>&1; then
    profile=$(mktemp -d)
    xargs -d '\n' timeout 1800 soffice "-env:UserInstallation=file://$profile" --headless \
      --convert-to pdf --outdir "$LO_PDF_DIR" < "$missing" > "$out/soffice.log" 2>&1
    rm -rf "$profile"
  fi
  # Only the files both sides printed.
  lo_line=$(awk -F '\t' -v dir="$LO_PDF_DIR" '
    $1 ~ /^docx\// && $2 != "error" {
      stem = $1; sub(/^docx\//, "", stem); sub(/\.[^.]*$/, "", stem)
      cmd = "wc -c < \"" dir "/" stem ".pdf\" 2>/dev/null"
      lo = ""; cmd | getline lo; close(cmd)
      if (lo != "" && lo > 0) { n++; ours += $5; theirs += lo }
    }
    END {
      ratio = theirs > 0 ? ours / theirs : 0
      printf "docx_files_both=%d docx_bytes_ours=%d docx_bytes_lo=%d docx_bytes_ratio=%.2f", n, ours, theirs, ratio
    }' "$results")
fi

echo
echo "ten furthest from the reference (similarity, then page difference):"
awk -F '\t' '$2 != "error" {
  s = ($4 == "-" || $4 == "empty") ? 2 : $4
  d = ($3 ~ /^[0-9]+$/) ? $2 - $3 : 0
  if (d < 0) d = -d
  printf "%s\t%d\t%s\t%s\t%s\n", s, -d, $1, $2, $3
}' "$results" | sort -t "$tab" -k1,1g -k2,2n | head -10 |
  awk -F '\t' '{ printf "  %-58s ours=%s ref=%s similarity=%s\n", $3, $4, $5, ($1 == 2 ? "-" : $1) }'
awk -F '\t' '$2 == "error" { printf "  failed: %s %s\n", $1, $6 }' "$results"
awk -F '\t' '$4 == "empty" { printf "  reference text empty (not compared): %s ours=%s ref=%s\n", $1, $2, $3 }' "$results"

echo
awk -F '\t' -v lo="$lo_line" -v secs="$elapsed" -v jobs="$jobs" -v out="$out" '
  { files++ }
  $2 == "error" {
    failed++
    if ($3 ~ /^[0-9]+$/) counted++
    if ($4 == "x") text_failed++
    next
  }
  {
    printed++
    if ($3 ~ /^[0-9]+$/) {
      counted++
      d = $2 - $3; if (d < 0) d = -d
      if (d == 0) equal++
      if (d <= 1) one++
      if (d * 10 <= $3) ten++
    } else no_count++
    if ($4 == "empty") { empty_ref++; next }
    if ($4 != "-") { compared++; sum += $4; if ($4 >= 0.9) similar++; else below++ }
  }
  function pct(a, b) { return b > 0 ? 100 * a / b : 0 }
  END {
    mean = compared > 0 ? sum / compared : 0
    printf "files=%d printed=%d failed=%d no_reference_pages=%d pages_equal=%d within_one_page=%d within_10_percent=%d of %d\n", files, printed, failed, no_count, equal, one, ten, counted
    printf "compared=%d mean_similarity=%.4f similar_0.9=%d below_0.9=%d reference_text_empty=%d seconds=%d jobs=%d out=%s\n", compared, mean, similar, below, empty_ref, secs, jobs, out
    if (lo != "") print lo
    printf "summary: pages_equal=%.1f%% within_one=%.1f%% similarity_0.9=%.1f%% mean=%.3f failed=%d", pct(equal, counted), pct(one, counted), pct(similar, compared + text_failed), mean, failed
    if (lo != "") { split(lo, f, "docx_bytes_ratio="); printf " docx_bytes_vs_lo=%sx", f[2] }
    printf "\n"
  }' "$results"
