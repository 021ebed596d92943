#!/usr/bin/env bash
# lo_doc_roundtrip.sh CORPUS_DIR BUILD_DIR [OUT_DIR]
#
# Not run in CI (LibreOffice is heavy). Saves every doc/, rtf/ and docx/ file of the corpus as DOC
# with our writer (docconv), has LibreOffice (`soffice --headless`) convert our DOC to UTF-8 text
# and to PDF, and compares both with what LibreOffice made of the source: the word similarity of
# the texts (bench/corpus/text_similarity against reference/txt) and the page counts (pdfinfo of
# LibreOffice's PDF of the source, made here with the same fonts, else reference/pages.tsv). A
# source LibreOffice could not read (no reference text, or none of its words while our DOC gives
# some, or NA pages) is left out of that share and counted apart; one of whose text LibreOffice
# found no word is left out of the pages too (the source's pages are then "unread").
#
# One LibreOffice runs at a time, with its own profile under OUT_DIR, on batches of BATCH files
# (default 20) within TIMEOUT seconds (default 300); the files of a batch that runs out of time are
# converted again one by one within ONE_TIMEOUT seconds (default 60), and a file that runs out of
# time then is listed as a timeout. The outputs stay in OUT_DIR (doc/, txt/, pdf/, source_pdf/,
# results.tsv: name, our text similarity, our pages, the source's pages), and a run that finds
# them there converts only what is missing; delete all but source_pdf/ for a fresh run after the
# writer changed.
#
# Prints one line per file under a mark, then one "summary:" line to quote.
set -u
corpus=${1:?usage: lo_doc_roundtrip.sh CORPUS_DIR BUILD_DIR [OUT_DIR]}
build=${2:?usage: lo_doc_roundtrip.sh CORPUS_DIR BUILD_DIR [OUT_DIR]}
out=${3:-$(mktemp -d)}
command -v soffice >/dev/null || { echo "soffice is not installed" >&2; exit 2; }
docconv="$build/bench/docconv/docconv"
similarity="$build/bench/corpus/text_similarity"
[ -x "$docconv" ] || { echo "no docconv at $docconv" >&2; exit 2; }
[ -x "$similarity" ] || { echo "no text_similarity at $similarity" >&2; exit 2; }
batch=${BATCH:-20}
limit=${TIMEOUT:-300}
one_limit=${ONE_TIMEOUT:-60}
mkdir -p "$out/doc" "$out/txt" "$out/pdf" "$out/profile"
out=$(cd "$out" && pwd)
: > "$out/not_written.txt"
: > "$out/timeouts.txt"
: > "$out/names.tsv"

# Our DOC of every source: <folder>/<name> becomes doc/<name>.doc.
for folder in doc rtf docx; do
  for source in "$corpus/$folder"/*; do
    [ -f "$source" ] || continue
    name=$(basename "$source")
    printf '%s\t%s\n' "$name" "$folder/$name" >> "$out/names.tsv"
    [ -s "$out/doc/$name.doc" ] && continue
    ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0} timeout 300 "$docconv" "$source" \
      "$out/doc/$name.doc" >/dev/null 2>&1 || { rm -f "$out/doc/$name.doc"; echo "$folder/$name" >> "$out/not_written.txt"; }
  done
done

# convert KIND FILTER DIR FILE...: each FILE without its output DIR/<name less extension>.KIND
# yet, in batches, then one by one.
convert() {
  local kind=$1 filter=$2 dir=$3 todo=() file stem status
  shift 3
  mkdir -p "$dir"
  for file in "$@"; do
    stem=$(basename "${file%.*}")
    [ -s "$dir/$stem.$kind" ] || todo+=("$file")
  done
  local start=0
  while ((start < ${#todo[@]})); do
    local group=("${todo[@]:start:batch}")
    start=$((start + batch))
    status=0
    timeout -k 10 "$limit" soffice "-env:UserInstallation=file://$out/profile" --headless \
      --convert-to "$filter" --outdir "$dir" "${group[@]}" >/dev/null 2>&1 || status=$?
    ((status == 124 || status == 137)) || continue
    for file in "${group[@]}"; do
      stem=$(basename "${file%.*}")
      [ -s "$dir/$stem.$kind" ] && continue
      status=0
      timeout -k 10 "$one_limit" soffice "-env:UserInstallation=file://$out/profile" --headless \
        --convert-to "$filter" --outdir "$dir" "$file" >/dev/null 2>&1 || status=$?
      if ((status == 124 || status == 137)); then echo "$kind $file" >> "$out/timeouts.txt"; fi
    done
  done
}
convert txt "txt:Text (encoded):UTF8" "$out/txt" "$out/doc"/*.doc
convert pdf pdf "$out/pdf" "$out/doc"/*.doc
# LibreOffice's page counts depend on the fonts present: the sources are printed here too, once
# (they do not depend on our code), and our DOC is held to that count; reference/pages.tsv
# stands in where the source gives no PDF.
for folder in doc rtf docx; do
  convert pdf pdf "$out/source_pdf/$folder" "$corpus/$folder"/*
done

# One line per written file: name, text similarity (or a reason), our pages, reference pages.
: > "$out/results.tsv"
for file in "$out/doc"/*.doc; do
  stem=$(basename "${file%.doc}")
  source=$(awk -F '\t' -v n="$stem" '$1 == n { print $2 }' "$out/names.tsv")
  [ -n "$source" ] || continue
  ref_pages=$(awk -F '\t' -v n="$source" '$1 == n { print $2 }' "$corpus/reference/pages.tsv")
  [ -n "$ref_pages" ] || ref_pages=NA
  source_pdf="$out/source_pdf/${source%%/*}/$(basename "${source%.*}").pdf"
  if [ "$ref_pages" != NA ] && [ -s "$source_pdf" ]; then
    here=$(pdfinfo "$source_pdf" 2>/dev/null | sed -n 's/^Pages: *//p')
    [ -n "$here" ] && ref_pages=$here
  fi
  ref_txt="$corpus/reference/txt/$stem.txt"
  text=-
  if [ ! -f "$ref_txt" ]; then
    text=no_reference
  elif [ ! -f "$out/txt/$stem.txt" ]; then
    text=not_converted
  else
    measured=$("$similarity" "$out/txt/$stem.txt" "$ref_txt" 2>/dev/null)
    text=$(printf '%s\n' "$measured" | sed -n 's/^similarity=//p')
    [ -n "$text" ] || text=not_compared
    # LibreOffice found no word in the source but some in our DOC of it: it failed on the source,
    # which says nothing of ours (a source without text gives no words on both sides).
    if [ "$(printf '%s\n' "$measured" | sed -n 's/^reference_words=//p')" = 0 ] &&
       [ "$(printf '%s\n' "$measured" | sed -n 's/^words=//p')" != 0 ]; then
      text=no_reference
      # Nor is its page count of the source (one blank page) one to hold ours to.
      ref_pages=unread
    fi
  fi
  pages=-
  [ -s "$out/pdf/$stem.pdf" ] && pages=$(pdfinfo "$out/pdf/$stem.pdf" 2>/dev/null | sed -n 's/^Pages: *//p')
  [ -n "$pages" ] || pages=-
  printf '%s\t%s\t%s\t%s\n' "$source" "$text" "$pages" "$ref_pages" >> "$out/results.tsv"
done

awk -F '\t' -v out="$out" '
  BEGIN { while ((getline line < (out "/not_written.txt")) > 0) { not_written++; print "not written: " line } }
  {
    if ($2 ~ /^[0-9.]+$/) {
      texts++
      if ($2 >= 0.9) similar++; else printf "text %s %s\n", $2, $1
    } else if ($2 == "no_reference") no_ref_text++
    else { texts++; printf "text %s %s\n", $2, $1 }
    if ($4 ~ /^[0-9]+$/) {
      counted++
      if ($3 == $4) equal++; else printf "pages %s/%s %s\n", $3, $4, $1
    } else no_ref_pages++
  }
  function pct(a, b) { return b > 0 ? 100 * a / b : 0 }
  END {
    printf "summary: written=%d not_written=%d text_0.9=%d/%d (%.1f%%) pages_equal=%d/%d (%.1f%%) source_unread_text=%d source_unread_pages=%d out=%s\n",
      NR, not_written, similar, texts, pct(similar, texts), equal, counted, pct(equal, counted),
      no_ref_text, no_ref_pages, out
  }' "$out/results.tsv"
while read -r line; do echo "timeout: $line"; done < "$out/timeouts.txt"
