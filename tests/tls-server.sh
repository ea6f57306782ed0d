#!/usr/bin/env bash
# A TLS server on 127.0.0.1 whose certificate no one trusts, for the download
# tests: "start <dir>" makes a fresh self-signed certificate (openssl) and a
# file.bin of 64 KiB in <dir>, starts Python's web server over TLS on a free
# port serving the files of <dir>, and writes the port to <dir>/port; "stop <dir>" ends that
# server again. A server that cannot start leaves no port file, and only the
# https tests skip: start never fails, so that ctest still runs the others.
set -uo pipefail
action="$1"
dir="$2"

if [ "$action" = stop ]; then
  if [ -f "$dir/pid" ]; then
    kill "$(cat "$dir/pid")" 2>/dev/null || true
    rm -f "$dir/pid" "$dir/port"
  fi
  exit 0
fi

"$0" stop "$dir"
mkdir -p "$dir"
cd "$dir" || exit 0
if ! openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=localhost \
       -addext subjectAltName=DNS:localhost,IP:127.0.0.1 \
       -keyout key.pem -out cert.pem >/dev/null 2>&1; then
  echo "tls-server: openssl cannot make a certificate; the https tests will skip" >&2
  exit 0
fi
head -c 65536 /dev/urandom > file.bin
# Detached from the caller's streams, so that ctest does not wait for it; the
# time limit ends it should the stop step never run.
timeout 3600 python3 -c '
import http.server, ssl
server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), http.server.SimpleHTTPRequestHandler)
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain("cert.pem", "key.pem")
server.socket = context.wrap_socket(server.socket, server_side=True)
print("ACCEPT 127.0.0.1:%d" % server.server_address[1], flush=True)
server.serve_forever()
' </dev/null >server.log 2>&1 &
echo $! >pid
for attempt in $(seq 100); do
  port="$(sed -n 's/^ACCEPT 127\.0\.0\.1:\([0-9]*\)$/\1/p' server.log)"
  if [ -n "$port" ]; then
    echo "$port" >port
    exit 0
  fi
  sleep 0.1
done
echo "tls-server: the server did not start; the https tests will skip" >&2
cat server.log >&2
"$0" stop "$dir"
exit 0
