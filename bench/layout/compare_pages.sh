#!/bin/sh
# compare_pages.sh CORPUS_DIR [LAYOUTSTAT]
#
# Lays out every file of a corpus that a present reader opens (plain text, RTF, DOCX, DOC) with
# layoutstat and prints our page count beside the reference's (CORPUS_DIR/reference/pages.tsv:
# "file<TAB>pages", the file named as in its folder, e.g. rtf/x.rtf), then a summary: files,
# equal, within one page, within 10 %.
set -u
corpus=${1:?usage: compare_pages.sh CORPUS_DIR [LAYOUTSTAT]}
tool=${2:-$(dirname "$0")/layoutstat}
reference="$corpus/reference/pages.tsv"
[ -f "$reference" ] || { echo "no $reference" >&2; exit 2; }
[ -x "$tool" ] || { echo "no layoutstat at $tool" >&2; exit 2; }

files=0 equal=0 within_one=0 within_ten=0
printf '%-60s %6s %6s\n' file ours ref
while IFS="$(printf '\t')" read -r name pages; do
  case "$name" in
    *.txt|*.rtf|*.docx|*.doc|*.DOC) ;;
    *) continue ;;
  esac
  case "$pages" in
    ''|*[!0-9]*) continue ;;  # no reference count for this file
  esac
  path="$corpus/$name"
  [ -f "$path" ] || continue
  ours=$(timeout 300 "$tool" "$path" 2>/dev/null | sed -n 's/^pages=//p')
  [ -n "$ours" ] || ours=error
  printf '%-60s %6s %6s\n' "$name" "$ours" "$pages"
  files=$((files + 1))
  [ "$ours" = error ] && continue
  diff=$((ours - pages)); [ $diff -lt 0 ] && diff=$((-diff))
  [ $diff -eq 0 ] && equal=$((equal + 1))
  [ $diff -le 1 ] && within_one=$((within_one + 1))
  [ $((diff * 10)) -le "$pages" ] && within_ten=$((within_ten + 1))
done < "$reference"
echo "files=$files equal=$equal within_one_page=$within_one within_10_percent=$within_ten"
