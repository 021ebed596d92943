#!/usr/bin/env bash
# Not run in CI: saves every doc/, rtf/ and docx/ file of the corpus as DOC with our writer, loads
# the DOC back and compares the two models' dumps (docconv --compare: paragraphs, runs, tables,
# fields, lists...). Prints one line per file that differs or fails, then per folder the files,
# the identical ones and the failures. Set LD_LIBRARY_PATH to a folder of other builds of the DOC
# libraries to measure them with the same programs.
# Usage: bench/doc_export/roundtrip_doc.sh BUILD_DIR [OUT_DIR]
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:?usage: roundtrip_doc.sh BUILD_DIR [OUT_DIR]}
out=${2:-$(mktemp -d)}
docconv="$build/bench/docconv/docconv"
mkdir -p "$out"
for folder in docx rtf doc; do
  files=0 identical=0 failed=0
  for source in "$root/tests/corpus/$folder"/*; do
    [ -f "$source" ] || continue
    files=$((files + 1))
    name="$folder-$(basename "$source")"
    if ! "$docconv" "$source" "$out/$name.doc" >/dev/null 2>&1; then
      failed=$((failed + 1))
      echo "file=$name not_written"
      continue
    fi
    "$docconv" --compare "$source" "$out/$name.doc" >"$out/$name.diff" 2>/dev/null
    case $? in
      0) identical=$((identical + 1)) ;;
      1) echo "file=$name differing_lines=$(grep -c '^[-+] ' "$out/$name.diff")" ;;
      *)
        failed=$((failed + 1))
        echo "file=$name not_read_back"
        ;;
    esac
  done
  echo "folder=$folder files=$files identical=$identical failed=$failed"
done
