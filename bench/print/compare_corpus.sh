#!/bin/sh
# compare_corpus.sh CORPUS_DIR [BUILD_DIR] [OUT_DIR]
#
# Prints every RTF and DOCX file of the corpus to PDF with printdoc and compares the PDF with the
# reference's: our page count (pdfinfo) beside CORPUS_DIR/reference/pages.tsv, and the word
# similarity of pdftotext's text to CORPUS_DIR/reference/pdftxt/<file>.txt (text_similarity).
# One line per file, then: files, printed, failed, pages equal / within one / within 10 %, the
# mean similarity and the files below 0.9. The PDFs stay in OUT_DIR for a look (pdftoppm).
# PRINTDOC_FLAGS adds options to printdoc (--copy prints the control's export copy).
set -u
corpus=${1:?usage: compare_corpus.sh CORPUS_DIR [BUILD_DIR] [OUT_DIR]}
build=${2:-build/release}
out=${3:-$(mktemp -d)}
printdoc="$build/bench/print/printdoc"
similarity="$build/bench/corpus/text_similarity"
reference="$corpus/reference/pages.tsv"
[ -f "$reference" ] || { echo "no $reference" >&2; exit 2; }
[ -x "$printdoc" ] || { echo "no printdoc at $printdoc" >&2; exit 2; }
[ -x "$similarity" ] || { echo "no text_similarity at $similarity" >&2; exit 2; }
mkdir -p "$out"

files=0 printed=0 failed=0 no_count=0 equal=0 within_one=0 within_ten=0 below=0 compared=0
sum=0
printf '%-58s %5s %5s %7s\n' file ours ref similar
while IFS="$(printf '\t')" read -r name pages; do
  case "$name" in
    rtf/*.rtf|docx/*.docx) ;;
    *) continue ;;
  esac
  path="$corpus/$name"
  [ -f "$path" ] || continue
  files=$((files + 1))
  base=$(basename "$name")
  pdf="$out/$base.pdf"
  rm -f "$pdf"
  # shellcheck disable=SC2086
  if ! timeout 300 "$printdoc" "$path" --pdf "$pdf" ${PRINTDOC_FLAGS:-} >/dev/null \
       2>"$out/$base.log" ||
     [ ! -s "$pdf" ]; then
    failed=$((failed + 1))
    printf '%-58s %5s %5s %7s %s\n' "$name" error "$pages" - \
      "$(grep '^error=' "$out/$base.log" | head -1)"
    continue
  fi
  printed=$((printed + 1))
  ours=$(pdfinfo "$pdf" 2>/dev/null | sed -n 's/^Pages: *//p')
  [ -n "$ours" ] || ours=0
  case "$pages" in
    ''|*[!0-9]*) no_count=$((no_count + 1)) ;;  # the reference made no PDF
    *)
      diff=$((ours - pages)); [ $diff -lt 0 ] && diff=$((-diff))
      [ $diff -eq 0 ] && equal=$((equal + 1))
      [ $diff -le 1 ] && within_one=$((within_one + 1))
      [ $((diff * 10)) -le "$pages" ] && within_ten=$((within_ten + 1))
      ;;
  esac
  similar=-
  ref_txt="$corpus/reference/pdftxt/$base.txt"
  if [ -f "$ref_txt" ]; then
    pdftotext -enc UTF-8 "$pdf" "$out/$base.txt" 2>/dev/null
    similar=$("$similarity" "$out/$base.txt" "$ref_txt" 2>/dev/null | sed -n 's/^similarity=//p')
    if [ -n "$similar" ]; then
      compared=$((compared + 1))
      sum=$(echo "$sum + $similar" | bc -l)
      [ "$(echo "$similar < 0.9" | bc -l)" = 1 ] && below=$((below + 1))
    else
      similar=-
    fi
  fi
  printf '%-58s %5s %5s %7s\n' "$name" "$ours" "$pages" "$similar"
done < "$reference"
mean=0
[ $compared -gt 0 ] && mean=$(printf '%.4f' "$(echo "$sum / $compared" | bc -l)")
echo "files=$files printed=$printed failed=$failed no_reference_pages=$no_count" \
  "pages_equal=$equal within_one_page=$within_one within_10_percent=$within_ten"
echo "compared=$compared mean_similarity=$mean below_0.9=$below out=$out"
