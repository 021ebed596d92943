#!/bin/sh
# lo_times.sh [CORPUS_DIR] [DOCCONV]
#
# Loads every file of the corpus folders that a present reader opens (docx, rtf, html, txt) with
# `docconv --dir` and prints, per folder, our total load time beside LibreOffice's total time to
# convert the same files to text (CORPUS_DIR/reference/lo-times.tsv, column "seconds", files it
# converted), and the ratio. CORPUS_DIR defaults to ../shared/corpus beside the clone. Use a
# Release build of docconv for figures.
set -u
here=$(cd "$(dirname "$0")" && pwd)
corpus=${1:-$here/../../../shared/corpus}
tool=${2:-$here/../../build/release/bench/docconv/docconv}
reference="$corpus/reference/lo-times.tsv"
[ -f "$reference" ] || { echo "no $reference" >&2; exit 2; }
[ -x "$tool" ] || { echo "no docconv at $tool" >&2; exit 2; }

printf '%-6s %6s %10s %10s %7s\n' folder files ours_s lo_s ratio
for folder in docx rtf html txt; do
  [ -d "$corpus/$folder" ] || continue
  "$tool" --dir "$corpus/$folder" 2>&1 >/dev/null |
    awk -v folder="$folder" -v reference="$reference" '
      BEGIN {
        FS = "\t"
        while ((getline line < reference) > 0) {
          split(line, f, "\t")
          if (f[8] == "ok") lo[f[1]] = f[2]
        }
        FS = " "
      }
      /^file=/ && / load_ms=/ {
        name = substr($1, 6)
        key = folder "/" name
        if (!(key in lo)) next
        ms = $2; sub(/^load_ms=/, "", ms)
        ours += ms / 1000; theirs += lo[key]; files++
      }
      END {
        if (files == 0) exit
        printf "%-6s %6d %10.3f %10.3f %7.2f\n", folder, files, ours, theirs,
               (theirs > 0 ? ours / theirs : 0)
      }'
done
