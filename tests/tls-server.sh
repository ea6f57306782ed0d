#!/usr/bin/env bash
# A TLS server on 127.0.0.1 whose certificate no one trusts, for the download
# tests: "start <dir>" makes a fresh self-signed certificate, starts
# openssl s_server on a free port and writes the port to <dir>/port;
# "stop <dir>" ends that server again.
set -euo pipefail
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
openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=localhost \
  -addext subjectAltName=DNS:localhost,IP:127.0.0.1 \
  -keyout "$dir/key.pem" -out "$dir/cert.pem" >/dev/null 2>&1
# Detached from the caller's streams, so that ctest does not wait for it; the
# time limit ends it should the stop step never run.
timeout 3600 openssl s_server -accept 127.0.0.1:0 -cert "$dir/cert.pem" -key "$dir/key.pem" -www \
  </dev/null >"$dir/server.log" 2>&1 &
echo $! >"$dir/pid"
for attempt in $(seq 100); do
  port="$(sed -n 's/^ACCEPT 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$dir/server.log")"
  if [ -n "$port" ]; then
    echo "$port" >"$dir/port"
    exit 0
  fi
  sleep 0.1
done
echo "tls-server: openssl s_server did not start" >&2
cat "$dir/server.log" >&2
"$0" stop "$dir"
exit 1
