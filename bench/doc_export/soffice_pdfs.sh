# Sourced by the scripts that compare LibreOffice's PDFs of a corpus file and of our DOC of it.
# soffice_pdfs OUT_DIR: for each name listed in OUT_DIR/list, LibreOffice converts the source
# OUT_DIR/source/NAME (once: a PDF an earlier run left in OUT_DIR/pdf/lo is kept, since it does not
# depend on our code) and our DOC OUT_DIR/doc/NAME.doc to PDF, into OUT_DIR/pdf/lo and
# OUT_DIR/pdf/lo_doc. JOBS (default 2) conversions run at once, each with its own LibreOffice
# profile, each within TIMEOUT seconds (default 120); one that runs out of time is listed as
# KIND/NAME in OUT_DIR/timeouts.SLOT.
soffice_pdfs() {
  local out=$1 jobs=${JOBS:-2} slot
  mkdir -p "$out/pdf/lo" "$out/pdf/lo_doc" "$out/profile"
  rm -f "$out"/timeouts.*
  for ((slot = 0; slot < jobs; slot++)); do
    soffice_pdfs_slot "$out" "$slot" "$jobs" &
  done
  wait
}

soffice_pdfs_slot() {
  local out=$1 slot=$2 jobs=$3 limit=${TIMEOUT:-120} index=0 name input kind status
  while read -r name; do
    if ((index++ % jobs == slot)); then
      for kind in lo lo_doc; do
        if [ "$kind" = lo ]; then
          input="$out/source/$name.${name##*.}"
          [ -f "$out/pdf/lo/$name.pdf" ] && continue
        else
          input="$out/doc/$name.doc"
          rm -f "$out/pdf/lo_doc/$name.pdf"
        fi
        [ -f "$input" ] || continue
        status=0
        timeout -k 10 "$limit" soffice "-env:UserInstallation=file://$out/profile/$slot" \
          --headless --convert-to pdf --outdir "$out/pdf/$kind" "$input" >/dev/null 2>&1 ||
          status=$?
        if ((status == 124 || status == 137)); then echo "$kind/$name" >>"$out/timeouts.$slot"; fi
      done
    fi
  done <"$out/list"
}
