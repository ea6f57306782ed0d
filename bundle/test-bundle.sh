#!/usr/bin/env bash
# Installs the release bundle into an empty folder and uses it from there:
# cor.exe under Wine with nothing of the build tree on the search path, and a
# C program linked the MSVC way (clang, lld) against corworks.lib.
# test-bundle.sh <build folder> <Wine prefix>
set -euo pipefail
build="$1"
export WINEPREFIX="$2" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset WINEPATH
here="$(cd "$(dirname "$0")" && pwd)"
work="$build/bundle-test"
bundle="$work/corworks"
fail() { echo "release_bundle: $*" >&2; exit 1; }

rm -rf "$work"
mkdir -p "$work/archive/maps"
cmake --install "$build" --prefix "$bundle" --strip >/dev/null

for file in corworks.dll storeprefs.dll corlines.exe cor.exe corgui.exe dirpack.exe 7zr.exe 7z.dll README.txt \
            lib/libcorworks.dll.a lib/corworks.lib lib/corworks.def include/corworks.h include/CorExport.h \
            include-cxx/CorOSServices.h include-cxx/Cor7zArchive.h \
            resources/chapter1.vtf resources/chapter15.vmt; do
  [ -f "$bundle/$file" ] || fail "the bundle lacks $file"
done

# include/ is what any language binds: the C header and nothing of C++.
[ "$(LC_ALL=C ls "$bundle/include")" = "$(printf 'CorExport.h\ncorworks.h')" ] || fail "include/ holds more than the C header"

# Our binaries carry a version resource and need no DLL but Windows' own and each other.
windows_dlls='^(kernel32|user32|gdi32|comctl32|comdlg32|advapi32|msvcrt|ws2_32|crypt32|bcrypt|secur32|shell32|ole32|oleaut32|corworks|storeprefs)\.dll$'
for binary in corworks.dll storeprefs.dll corlines.exe cor.exe corgui.exe dirpack.exe; do
  LC_ALL=C grep -qaP 'F\x00i\x00l\x00e\x00V\x00e\x00r\x00s\x00i\x00o\x00n' "$bundle/$binary" \
    || fail "$binary carries no version resource"
  for dll in $(x86_64-w64-mingw32-objdump -p "$bundle/$binary" | sed -n 's/^\tDLL Name: //p'); do
    echo "$dll" | tr 'A-Z' 'a-z' | grep -qE "$windows_dlls" || fail "$binary needs $dll"
  done
done

# corgui.exe asks for common controls 6 and knows the monitor's DPI.
for part in Microsoft.Windows.Common-Controls PerMonitorV2; do
  LC_ALL=C grep -qa "$part" "$bundle/corgui.exe" || fail "corgui.exe's manifest lacks $part"
done

# cor.exe started from elsewhere finds corworks.dll, storeprefs.dll, 7zr.exe and 7z.dll beside it.
cd "$work/archive"
printf 'VBSP' > maps/a.bsp
zip -q -r hl2-sample.zip maps
wine "$bundle/cor.exe" inspect hl2-sample.zip --json > inspect.json 2> inspect.err \
  || fail "cor inspect failed: $(cat inspect.err)"
grep -q '"maps\\\\a.bsp"' inspect.json || fail "cor inspect listed no maps\\a.bsp: $(cat inspect.json)"
wine "$bundle/cor.exe" --help > help.txt || fail "cor --help failed"
grep -q '^Usage: cor <command>' help.txt || fail "cor --help wrote no usage"

# The MSVC import library serves a program without any C runtime; the SDK's
# stdio.h is not here, and corworks.h needs only its FILE.
clang="$(command -v clang || command -v clang-14)"
dlltool="$(command -v llvm-dlltool || command -v llvm-dlltool-14)"
mkdir -p "$work/msvc/include"
echo 'typedef struct _iobuf FILE;' > "$work/msvc/include/stdio.h"
for standard in c89 c99; do
  "$clang" --target=x86_64-pc-windows-msvc -std=$standard -pedantic-errors -Wall -Wextra -Werror -fsyntax-only \
    -I "$work/msvc/include" -I "$bundle/include" "$here/../tests/public_header.c" \
    || fail "the bundle's corworks.h does not compile as $standard for the MSVC target"
done
"$dlltool" -m i386:x86-64 -d "$here/kernel32.def" -l "$work/msvc/kernel32.lib"
"$clang" --target=x86_64-pc-windows-msvc -fuse-ld=lld -nostdlib -std=c99 -pedantic-errors -Wall -Werror \
  -I "$work/msvc/include" -I "$bundle/include" "$here/calls_corworks.c" \
  "$bundle/lib/corworks.lib" "$work/msvc/kernel32.lib" -Wl,/entry:Start -Wl,/subsystem:console \
  -o "$bundle/calls_corworks.exe"
status=0
wine "$bundle/calls_corworks.exe" || status=$?
[ "$status" = 0 ] || fail "calls_corworks.exe exited with $status"
echo "release_bundle: passed"
