#!/usr/bin/env bash
# Printing end to end: a private cupsd (its own configuration, spool and socket in a temporary folder) with
# one PDF queue; the Windows test program prints a two-page document through TRPPrint on Wine's default
# printer, which Wine takes from the CUPS server named by CUPS_SERVER; the PDF must have two pages and the
# document's text. The queue's output folder is set by /etc/cups/cups-pdf-ZelmoTestPDF.conf, which the
# set-up script writes (the PDF backend reads its settings from /etc/cups only, per queue by the name in
# its device URI).
# Usage: print_to_pdf.sh EMULATOR TEST_PROGRAM [GTEST_FILTER [PAGES [JOB_TITLE]]]
# By default the program runs PrintToPdf.* and prints two pages under a title of this run's; a program that
# prints under a title of its own (JOB_TITLE) gets its PDF found by that title, and its page count is PAGES.
set -euo pipefail
emulator=$1
program=$2
filter=${3:-PrintToPdf.*}
want_pages=${4:-2}
title=${5:-ZelmoPrintTest$$}
queue=ZelmoTestPDF
out=/var/spool/zelmo-cups-pdf

for tool in cupsd lpadmin lpstat pdfinfo pdftotext; do
  command -v "$tool" >/dev/null || PATH=$PATH:/usr/sbin
  command -v "$tool" >/dev/null || { echo "print_to_pdf: $tool is missing (tools/setup.sh installs it)"; exit 1; }
done
[ -f "/etc/cups/cups-pdf-$queue.conf" ] || { echo "print_to_pdf: run tools/setup.sh (queue settings)"; exit 1; }

dir=$(mktemp -d /tmp/zelmo-cups.XXXXXX)
chmod 755 "$dir"
cupsd_pid=
# ZELMO_KEEP_CUPS_DIR=1 keeps the folder (configuration and logs) for a look after a failure.
cleanup() {
  if [ -n "$cupsd_pid" ]; then kill "$cupsd_pid" 2>/dev/null || true; wait "$cupsd_pid" 2>/dev/null || true; fi
  [ -n "${ZELMO_KEEP_CUPS_DIR:-}" ] || rm -rf "$dir"
}
trap cleanup EXIT
mkdir -p "$dir/spool" "$dir/cache" "$dir/state" "$dir/tmp" "$dir/log" "$dir/ppd"

cat >"$dir/cupsd.conf" <<EOF
LogLevel warn
Listen $dir/cups.sock
Browsing No
DefaultAuthType None
WebInterface No
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF
cat >"$dir/cups-files.conf" <<EOF
ServerRoot $dir
RequestRoot $dir/spool
CacheDir $dir/cache
StateDir $dir/state
TempDir $dir/tmp
AccessLog $dir/log/access_log
ErrorLog $dir/log/error_log
PageLog $dir/log/page_log
ServerBin /usr/lib/cups
DataDir /usr/share/cups
SystemGroup root
EOF

cupsd -f -c "$dir/cupsd.conf" -s "$dir/cups-files.conf" &
cupsd_pid=$!
export CUPS_SERVER=$dir/cups.sock
for _ in $(seq 100); do
  lpstat -r 2>/dev/null | grep -q "is running" && break
  sleep 0.1
done
lpstat -r | grep -q "is running" || { echo "print_to_pdf: cupsd did not start"; cat "$dir/log/error_log" 2>/dev/null; exit 1; }

lpadmin -p "$queue" -E -v "cups-pdf:/$queue" -P /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
lpadmin -d "$queue"

expected=$dir/expected.txt
# The PDF backend turns blanks of the title into other characters in the file name.
pattern="*${title// /?}*.pdf"
rm -f "$out"/$pattern
# Wine's Z: drive is the root of the file system.
ZELMO_PDF_TITLE=$title ZELMO_PDF_TEXT_OUT="Z:${expected//\//\\}" "$emulator" "$program" --gtest_filter="$filter"
[ -s "$expected" ] || { echo "print_to_pdf: the test program printed nothing"; exit 1; }

pdf=
for _ in $(seq 600); do
  pdf=$(ls "$out"/$pattern 2>/dev/null | head -n1 || true)
  # The backend writes the file and then leaves the job: wait for the queue to empty.
  if [ -n "$pdf" ] && [ -z "$(lpstat -o "$queue" 2>/dev/null)" ]; then break; fi
  pdf=
  sleep 0.1
done
if [ -z "$pdf" ]; then
  echo "print_to_pdf: no PDF in $out"
  lpstat -l -o 2>/dev/null || true
  cat "$dir/log/error_log" 2>/dev/null || true
  exit 1
fi
trap 'rm -f "$pdf"; cleanup' EXIT

pages=$(pdfinfo "$pdf" | sed -n 's/^Pages: *//p')
text=$(pdftotext "$pdf" - | tr -s ' \t\r\n\f' ' ' | sed 's/^ //; s/ $//')
want=$(tr -s ' \t\r\n\f' ' ' <"$expected" | sed 's/^ //; s/ $//')
status=0
[ "$pages" = "$want_pages" ] || { echo "print_to_pdf: $pages pages, expected $want_pages"; status=1; }
[ "$text" = "$want" ] || { printf 'print_to_pdf: text differs\n  got:  %s\n  want: %s\n' "$text" "$want"; status=1; }
[ $status = 0 ] && echo "print_to_pdf: $pages pages with the document's text"
exit $status
