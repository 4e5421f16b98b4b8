#!/usr/bin/env bash
# Checks that every include under src/ goes along the layers: a folder may
# include only the folders listed for it below. The libraries are in
# cmake/TavoLayers.cmake; docs/architecture.md explains the layers.
# Usage: scripts/check-layering.sh [SOURCE_ROOT]   (default: src/ of this checkout)
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)/src}

# The layers, lowest first; each may use those before it.
base="Util DataModel Plugin Feed SystemMonitor"
platform="$base Platform"
engine="$base Plugin/JSEngine"  # beside the platform layer, not above it
services="$platform Plugin/JSEngine Service"
modules="$services Plugin/JSEngine/Handler"
kit="$modules UI Extension"  # the widget kit knows no surface
surfaces="$kit MenuBar Popover Console Mini AX Preferences"

# Folder (with its subfolders, unless listed themselves) -> what it may include.
declare -A allowed=(
    [Util]="Util"
    [DataModel]="$base"
    [Plugin]="$base"
    [Feed]="$base"
    [SystemMonitor]="$base"
    [Platform]="$platform"
    [Plugin/JSEngine]="$engine"
    [Service]="$services"
    [Plugin/JSEngine/Handler]="$modules"
    [UI]="$kit"
    [Extension]="$kit"
    [MenuBar]="$surfaces"
    [Popover]="$surfaces"
    [Console]="$surfaces"
    [Mini]="$surfaces"
    [AX]="$surfaces"
    [Preferences]="$surfaces"
    [App]="$surfaces App"
    # The web view helper is a program of its own on the base library alone.
    [WebViewHost]="$base WebViewHost"
)

# The listed folder a directory belongs to (its longest listed prefix, or
# nothing), left in $found; remembered per directory.
declare -A folder_of=()
find_folder() {
    local directory=$1 best="" folder
    if [[ -n ${folder_of[$directory]+set} ]]; then
        found=${folder_of[$directory]}
        return
    fi
    for folder in "${!allowed[@]}"; do
        if [[ $directory == "$folder" || $directory == "$folder"/* ]] && ((${#folder} > ${#best})); then
            best=$folder
        fi
    done
    folder_of[$directory]=$best
    found=$best
}

failures=0
include_pattern='^([^:]+):([0-9]+):[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]+)"'
while IFS= read -r hit; do
    [[ $hit =~ $include_pattern ]] || continue
    relative=${BASH_REMATCH[1]#"$root"/}
    line=${BASH_REMATCH[2]}
    included=${BASH_REMATCH[3]}
    [[ $included == */* ]] || continue  # same folder, or a generated header of the build
    find_folder "${relative%/*}"
    from=$found
    if [[ -z $from ]]; then
        echo "src/$relative: folder ${relative%/*} has no layer; add it to scripts/check-layering.sh and cmake/TavoLayers.cmake"
        failures=$((failures + 1))
        continue
    fi
    find_folder "${included%/*}"
    to=$found
    [[ -n $to ]] || continue  # not one of ours
    if [[ " ${allowed[$from]} " != *" $to "* ]]; then
        echo "src/$relative:$line: $from may not include $included ($to is not below it)"
        failures=$((failures + 1))
    fi
done < <(grep -rHn --include='*.h' --include='*.cpp' --include='*.c' -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$root")

if ((failures > 0)); then
    echo "layering: $failures include(s) against the layers"
    exit 1
fi
echo "layering: all includes follow the layers"
