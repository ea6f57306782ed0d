#!/usr/bin/env bash
# Links for the uninstall tests, which Windows programs under Wine cannot
# make: "start <dir>" makes <dir>/outside/keep.txt and, in the mod folder of
# the Steam tree that SteamSandbox builds below <dir>, a link to that folder
# beside the tree and a link to Half-Life 2's content folder; "stop <dir>"
# removes it all (rm does not follow the links).
set -euo pipefail
action="$1"
dir="$2"

rm -rf "$dir"
[ "$action" = stop ] && exit 0
mod="$dir/Steam Root/steamapps/sourcemods/hl2-links.7z"
mkdir -p "$dir/outside" "$mod" "$dir/Steam Root/steamapps/common/Half-Life 2/hl2"
echo keep > "$dir/outside/keep.txt"
ln -s ../../../../outside "$mod/to-outside"
ln -s "../../common/Half-Life 2/hl2" "$mod/to-game"
