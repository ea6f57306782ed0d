#!/usr/bin/env bash
# Runs the corgui smoke test (corgui_smoke.exe) on a virtual X server of its
# own and photographs the window once the test says it shows the install:
#   tests/corgui-smoke.sh <build dir> <corgui_smoke.exe> [picture.png]
# The picture defaults to <build>/artifacts/corgui-smoke.png. The window
# runs on a Wine desktop of COR_SMOKE_DESKTOP=<width>x<height> (the screen's
# size when unset), which draws its frame and keeps windows where Windows
# put them (a bare X server has no window manager), and the picture is
# that desktop. Everything it starts has a time limit and
# is ended on exit; the test's output and status are its own.
set -u
build="$1"
program="$2"
artifacts="$build/artifacts"
picture="${3:-$artifacts/corgui-smoke.png}"
mkdir -p "$artifacts"
rm -f "$artifacts/corgui-smoke.ready" "$artifacts/corgui-smoke.taken"

export WINEPREFIX="$build/wineprefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="

xvfb=""
test_pid=""
finish() {
  [ -n "$test_pid" ] && kill "$test_pid" 2>/dev/null
  wineserver -k >/dev/null 2>&1
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  rm -f "$display_file"
}
display_file=$(mktemp)
trap finish EXIT

# -displayfd: the server picks a free display and writes its number.
timeout 150 Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 50); do
  [ -s "$display_file" ] && break
  sleep 0.1
done
if [ ! -s "$display_file" ]; then
  echo "corgui-smoke: Xvfb did not start" >&2
  exit 1
fi
export DISPLAY=":$(head -n1 "$display_file")"

# The prefix's Wine processes of earlier tests know no display: start afresh
# with this one, detached (the daemons keep the streams of who starts them).
wineserver -k >/dev/null 2>&1
wineserver -w >/dev/null 2>&1
wineserver -p </dev/null >/dev/null 2>&1
wine wineboot </dev/null >/dev/null 2>&1

desktop="${COR_SMOKE_DESKTOP:-1024x768}"
shot=(import -window root -crop "$desktop+0+0")
run=(explorer "/desktop=corgui,$desktop" "$program")
COR_SMOKE_ARTIFACTS="Z:$(echo "$artifacts" | tr / '\\')" WINEPATH="Z:$build/tools;Z:$build/bin" \
  timeout 120 wine "${run[@]}" </dev/null >"$artifacts/corgui-smoke.log" 2>&1 &
test_pid=$!
while kill -0 "$test_pid" 2>/dev/null; do
  if [ -f "$artifacts/corgui-smoke.ready" ] && [ ! -f "$artifacts/corgui-smoke.taken" ]; then
    # A name in the request asks for a picture of its own beside the main one.
    name=$(head -c 40 "$artifacts/corgui-smoke.ready" | tr -cd 'a-z0-9-')
    target="$picture"
    [ -n "$name" ] && target="$artifacts/corgui-$name.png"
    "${shot[@]}" "$target" || echo "corgui-smoke: no picture taken" >&2
    touch "$artifacts/corgui-smoke.taken"
  fi
  sleep 0.2
done
wait "$test_pid"
status=$?
test_pid=""
cat "$artifacts/corgui-smoke.log"
exit $status
