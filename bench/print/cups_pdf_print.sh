#!/bin/sh
# cups_pdf_print.sh PRINTDOC FILE|--synthetic PAGES [PORT]
#
# Prints a document through a real print queue: starts a private cupsd on 127.0.0.1:PORT
# (default 6631) with its own configuration, spool and logs in a temporary folder, adds a
# CUPS-PDF queue (printer-driver-cups-pdf), prints with printdoc --printer, waits for the job and
# shows pdfinfo of the PDF the queue wrote. The private server is stopped at the end. Run as root
# (the CUPS-PDF backend runs as root); not part of CI, so the test command does not install what it
# needs: cups-daemon, cups-client and printer-driver-cups-pdf.
set -eu
printdoc=${1:?usage: cups_pdf_print.sh PRINTDOC FILE|--synthetic PAGES [PORT]}
shift
if [ "$1" = --synthetic ]; then what="--synthetic $2"; shift 2; else what=$1; shift; fi
port=${1:-6631}
dir=$(mktemp -d)
mkdir -p "$dir/spool" "$dir/cache" "$dir/state" "$dir/log" "$dir/ppd"
cat > "$dir/cupsd.conf" <<CONF
Listen 127.0.0.1:$port
Browsing No
LogLevel info
DefaultAuthType None
<Location />
  Order allow,deny
  Allow from 127.0.0.1
</Location>
<Policy default>
  <Limit All>
    Order allow,deny
    Allow from 127.0.0.1
  </Limit>
</Policy>
CONF
cat > "$dir/cups-files.conf" <<CONF
ServerRoot $dir
RequestRoot $dir/spool
CacheDir $dir/cache
StateDir $dir/state
TempDir $dir/spool
ErrorLog $dir/log/error_log
AccessLog $dir/log/access_log
PageLog $dir/log/page_log
CONF
cupsd -f -c "$dir/cupsd.conf" -s "$dir/cups-files.conf" &
pid=$!
trap 'kill $pid 2>/dev/null; wait $pid 2>/dev/null || true; rm -rf "$dir"' EXIT
server=127.0.0.1:$port
for _ in 1 2 3 4 5 6 7 8 9 10; do
  lpstat -h "$server" -r 2>/dev/null | grep -q "is running" && break
  sleep 1
done
lpadmin -h "$server" -p qwpdf -E -v cups-pdf:/ -P /usr/share/ppd/cups-pdf/CUPS-PDF_noopt.ppd
start=$(date +%s)
# shellcheck disable=SC2086
CUPS_SERVER=$server QT_QPA_PLATFORM=offscreen "$printdoc" $what --printer qwpdf
for _ in $(seq 1 120); do
  [ -z "$(lpstat -h "$server" -o qwpdf 2>/dev/null)" ] && break
  sleep 1
done
out=$(find /root/PDF /var/spool/cups-pdf -name '*.pdf' -newermt "@$start" 2>/dev/null | head -1)
if [ -z "$out" ]; then
  echo "no PDF from the queue; the server's log:" >&2
  tail -20 "$dir/log/error_log" >&2
  exit 1
fi
echo "queue_pdf=$out"
pdfinfo "$out"
