#!/usr/bin/env bash
# Starts or stops a private CUPS server on loopback for the printing tests: its own
# configuration, spool, logs and state in <dir>, listening on 127.0.0.1:<port> only, with one
# queue "RavaruPDF" that writes every job as a PDF file into <dir>/out. Nothing of the
# machine's own CUPS set-up is read or changed.
#   cups_server.sh start <dir> <port>   prints the server address (for CUPS_SERVER)
#   cups_server.sh stop <dir>
#
# The queue is the "Generic PDF Printer" of cups-filters on a file: device: the PDF that the
# program hands to CUPS passes the scheduler and the pdftopdf filter and lands in
# <dir>/out/RavaruPDF.pdf (each job replaces the last). The cups-pdf backend cannot serve a
# private server: it always reads its settings from /etc/cups and writes below
# /var/spool/cups-pdf or the user's home folder.
set -euo pipefail
cmd=$1 dir=$2
queue=RavaruPDF
case "$cmd" in
start)
  port=$3
  mkdir -p "$dir"/{conf/ppd,spool/tmp,tmp,cache,state,log,out}
  dir=$(cd "$dir" && pwd)
  if [ "$(id -u)" -eq 0 ]; then
    # Filters run as lp: the folders must be reachable for it.
    chmod 755 "$dir" "$dir"/conf "$dir"/conf/ppd "$dir"/cache "$dir"/state "$dir"/log
    chmod 1777 "$dir"/out "$dir"/tmp "$dir"/spool "$dir"/spool/tmp
    run_as="User lp
Group lp"
  else
    run_as="User $(id -un)
Group $(id -gn)"
  fi
  cat >"$dir/conf/cups-files.conf" <<CONF
ServerRoot $dir/conf
RequestRoot $dir/spool
TempDir $dir/tmp
CacheDir $dir/cache
StateDir $dir/state
DataDir /usr/share/cups
ServerBin /usr/lib/cups
DocumentRoot /usr/share/cups/doc-root
AccessLog $dir/log/access_log
ErrorLog $dir/log/error_log
PageLog $dir/log/page_log
Printcap $dir/state/printcap
FileDevice Yes
SystemGroup root $(id -gn)
$run_as
CONF
  cat >"$dir/conf/cupsd.conf" <<CONF
Listen 127.0.0.1:$port
LogLevel warn
Browsing No
BrowseLocalProtocols none
DefaultAuthType None
WebInterface No
DefaultShared No
<Location />
  Order allow,deny
  Allow from 127.0.0.1
</Location>
<Policy default>
  JobPrivateAccess default
  JobPrivateValues default
  SubscriptionPrivateAccess default
  SubscriptionPrivateValues default
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
  /usr/sbin/cupsd -f -c "$dir/conf/cupsd.conf" -s "$dir/conf/cups-files.conf" \
    >"$dir/log/cupsd.out" 2>&1 </dev/null &
  echo $! >"$dir/cupsd.pid"
  export CUPS_SERVER=127.0.0.1:$port
  for _ in $(seq 1 100); do
    lpstat -r >/dev/null 2>&1 && break
    sleep 0.1
  done
  # The generic PDF printer, taught custom paper sizes, so that envelopes and labels keep their
  # own page size through the queue.
  ppd="$dir/conf/test-pdf.ppd"
  cp /usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd "$ppd"
  cat >>"$ppd" <<'PPD'
*VariablePaperSize: True
*MaxMediaWidth: "3000"
*MaxMediaHeight: "3000"
*CustomPageSize True: "pop pop pop pop pop"
*ParamCustomPageSize Width: 1 points 36 3000
*ParamCustomPageSize Height: 2 points 36 3000
*ParamCustomPageSize WidthOffset: 3 points 0 0
*ParamCustomPageSize HeightOffset: 4 points 0 0
*ParamCustomPageSize Orientation: 5 int 0 3
PPD
  lpadmin -p "$queue" -E -v "file://$dir/out/$queue.pdf" -P "$ppd" 2>/dev/null
  cupsenable "$queue"
  cupsaccept "$queue"
  echo "127.0.0.1:$port"
  ;;
stop)
  # Only a folder that start made (it holds the server's configuration) is touched.
  if [ -f "$dir/conf/cupsd.conf" ]; then
    if [ -f "$dir/cupsd.pid" ]; then
      pid=$(cat "$dir/cupsd.pid")
      kill "$pid" 2>/dev/null || true
      for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    fi
    rm -rf "$dir"
  fi
  ;;
esac
