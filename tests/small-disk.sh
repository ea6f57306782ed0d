#!/usr/bin/env bash
# A small file system for the disk-full tests: "start <dir>" mounts a 2 MB
# tmpfs on <dir> where this machine allows it (root with the right to mount);
# "stop <dir>" unmounts it. Without it the tests that need it are skipped.
set -uo pipefail
action="$1"
dir="$2"

if mountpoint -q "$dir" 2>/dev/null; then
  umount "$dir" 2>/dev/null || umount -l "$dir" 2>/dev/null
fi
[ "$action" = stop ] && exit 0
mkdir -p "$dir"
if ! mount -t tmpfs -o size=2m,mode=0777 cor-small-disk "$dir" 2>/dev/null; then
  echo "small-disk: cannot mount a tmpfs here; the disk-full tests will be skipped"
fi
exit 0
