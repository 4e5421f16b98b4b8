#!/usr/bin/env bash
# Checks src/ against the layers of cmake/TavoLayers.cmake (the one list of them):
# - every include goes along the layers: a folder includes only its own layer and
#   the layers its row names, however the include is written ("..", <...>, or a
#   path from the including file's folder);
# - only src/Platform/ includes xcb, talks D-Bus or reads /proc (a "/proc" text
#   split into pieces is joined first);
# - links are opened with the desktop only through Platform/ (no QDesktopServices
#   elsewhere), and only Platform/ChildRun starts a process (QProcess, system(),
#   popen(), fork(), the exec family, posix_spawn());
# - the user interface's folders, the native modules and the services fetch no
#   `shared()` instance, directly or through `sharedInstance<>()`: the wiring (App/)
#   hands them on; a service's own accessor is declared in Service/. Nothing but
#   the wiring (App/Wiring/, App/Wiring+*) and the accessors' own files reaches the
#   process's notification centre, settings or clipboard (`defaultCenter()`,
#   `UserDefaults::standard()`, `generalClipboard()`); the appearance
#   (`currentAppearance()`) is read only there and by the UI kit (UI/, Extension/),
#   and handed on as a function only by the application layer (App/) besides.
# Each finding names the file and line. Usage: scripts/check-layering.sh [SOURCE_ROOT]
# (default: src/ of this checkout)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
root=${1:-$here/src}
table=$here/cmake/TavoLayers.cmake

declare -A layer_folders=()  # layer -> its folders
declare -A layer_uses=()     # layer -> the layers it may include besides its own
row_pattern='^[[:space:]]*"([a-z]+)[[:space:]]+[a-z_]+[[:space:]]+\|[[:space:]]*([^|]*)\|[[:space:]]*([^"]*)"'
while IFS= read -r line; do
    [[ $line =~ $row_pattern ]] || continue
    layer_folders[${BASH_REMATCH[1]}]=${BASH_REMATCH[2]}
    layer_uses[${BASH_REMATCH[1]}]=${BASH_REMATCH[3]}
done < <(sed -n '/^set(TAVO_LAYERS/,/)$/p' "$table")
((${#layer_folders[@]} > 0)) || { echo "layering: no layers read from $table"; exit 1; }

# Folder (with its subfolders, unless listed themselves) -> what it may include.
declare -A allowed=()
for layer in "${!layer_folders[@]}"; do
    may=${layer_folders[$layer]}
    for used in ${layer_uses[$layer]}; do may+=" ${layer_folders[$used]}"; done
    for folder in ${layer_folders[$layer]}; do allowed[$folder]=$(echo $may); done
done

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
include_pattern='^([^:]+):([0-9]+):[[:space:]]*#[[:space:]]*include[[:space:]]*([<"])([^">]+)[">]'
while IFS= read -r hit; do
    [[ $hit =~ $include_pattern ]] || continue
    relative=${BASH_REMATCH[1]#"$root"/}
    line=${BASH_REMATCH[2]}
    quoted=${BASH_REMATCH[3]}
    included=${BASH_REMATCH[4]}
    directory=${relative%/*}
    # As the compiler finds it: a quoted include from the including file's folder
    # first, then from src/.
    if [[ $quoted == '"' && -e $root/$directory/$included ]]; then
        target=$directory/$included
    else
        target=$included
    fi
    if [[ /$target/ == */./* || /$target/ == */../* ]]; then
        target=$(realpath -m --relative-to="$root" "$root/$target")
        [[ $target == ../* ]] && continue  # outside src/
    fi
    [[ $target == */* ]] || continue  # a generated header of the build
    find_folder "$directory"
    from=$found
    if [[ -z $from ]]; then
        echo "src/$relative: folder $directory has no layer; add it to cmake/TavoLayers.cmake"
        failures=$((failures + 1))
        continue
    fi
    find_folder "${target%/*}"
    to=$found
    [[ -n $to ]] || continue  # not one of ours
    if [[ " ${allowed[$from]} " != *" $to "* ]]; then
        echo "src/$relative:$line: $from may not include $included ($to is not below it)"
        failures=$((failures + 1))
    fi
done < <(grep -rHn --include='*.h' --include='*.cpp' --include='*.c' -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' "$root")

sources=(--include='*.h' --include='*.cpp' --include='*.c')

# Reports every line of `root` matching `pattern` outside the given path prefixes.
# Usage: forbid WHAT PATTERN SEARCHED_FOLDERS [-- EXCEPTIONS...]
forbid() {
    local what=$1 pattern=$2 searched=$3 hit relative excepted exception
    shift 3
    [[ ${1:-} == -- ]] && shift
    while IFS= read -r hit; do
        relative=${hit#"$root"/}
        excepted=false
        for exception in "$@"; do [[ $relative == "$exception"* ]] && excepted=true; done
        $excepted && continue
        echo "src/${relative%%:*}:$(cut -d: -f2 <<<"$relative"): $what"
        failures=$((failures + 1))
    done < <(for folder in $searched; do
        [[ -d $root/$folder ]] && grep -rHnE "${sources[@]}" "$pattern" "$root/$folder" || true
    done)
}

everything=$(cd "$root" && ls -d */ | tr -d /)
forbid "xcb outside Platform/" '#[[:space:]]*include[[:space:]]*<xcb/|\bxcb_[a-z]' "$everything" -- Platform/
forbid "D-Bus outside Platform/" '#[[:space:]]*include[[:space:]]*<Q(t)?DBus|\bQDBus[A-Z]' "$everything" -- Platform/
# Only the platform layer reads the process table. Adjacent string literals are
# joined first, so "/pr" "oc/" counts; each finding names the line the text starts on.
while IFS= read -r hit; do
    echo "src/${hit#"$root"/}: /proc read outside Platform/"
    failures=$((failures + 1))
done < <(find "$root" -path "$root/Platform" -prune -o -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.c' \) -print0 |
    xargs -0 -r perl -0777 -ne '
        s{\x27(?:[^\x27\\\n]|\\.)+\x27}{"x" x length($&)}ge;  # character literals cannot open a text
        while (m{"(?:[^"\\\n]|\\.)*"(?:\s*"(?:[^"\\\n]|\\.)*")*}g) {
            my $line = 1 + (substr($_, 0, $-[0]) =~ tr/\n//);
            (my $text = $&) =~ s{"\s*"}{}g;
            print "$ARGV:$line\n" if $text =~ m{^"/proc(?:/|")};
        }')
# Every link leaves through the one opener, every child through the one runner.
forbid "QDesktopServices outside Platform/" '\bQDesktopServices\b' "$everything" -- Platform/
# `system(` counts bare, as `std::system(` or as `::system(`, not as a member (`QLocale::system()`).
child_start='\bQProcess\b|\bstartDetached\b|(^|[^A-Za-z0-9_:.>]|std::|[^A-Za-z0-9_]::)system[[:space:]]*\('
child_start+='|\b(popen|fork|vfork|posix_spawnp?|exec(l|lp|le|v|vp|vpe|ve))[[:space:]]*\('
forbid "process start outside Platform/ChildRun" "$child_start" "$everything" -- Platform/ChildRun
# Windows and panes get the services they use handed in by the wiring (App/).
fetched='::shared[[:space:]]*\([[:space:]]*\)|\bsharedInstance[[:space:]]*<'
forbid "shared() outside the wiring" "$fetched" "Console Preferences Mini Popover MenuBar AX"
# The native modules act on the services their module table was made with.
forbid "shared() in a native module" "$fetched" "Plugin/JSEngine/Handler"
# The process's notification centre, settings and clipboard are handed in by the
# wiring, like the services.
process_wide='\bdefaultCenter[[:space:]]*\(|\bUserDefaults::standard[[:space:]]*\(|\bgeneralClipboard[[:space:]]*\('
forbid "process-wide accessor outside the wiring" "$process_wide" "$everything" -- App/Wiring/ App/Wiring+ \
    Util/NotificationCenter. Util/UserDefaults. Platform/Clipboard.
# So is the appearance, which the UI kit reads for the colours it resolves itself;
# the shell hands it on, like the services, to the windows it makes.
forbid "process-wide accessor outside the wiring" '\bcurrentAppearance[[:space:]]*\(' "$everything" -- \
    App/Wiring/ App/Wiring+ UI/ Extension/
forbid "appearance accessor handed on outside the application layer" \
    '\bcurrentAppearance\b[[:space:]]*([^[:space:](]|$)' "$everything" -- App/ UI/ Extension/
# The services are handed what they use by the wiring too: in Service/ the name is
# left only in an accessor's own declaration (`static X& shared();`), its definition
# (`X& X::shared() {`) and comments.
accessor='^[^:]+:[0-9]+:[[:space:]]*(//|static [A-Za-z_]+& shared\(\);|[A-Za-z_]+& [A-Za-z_]+::shared\(\) \{)'
while IFS= read -r hit; do
    relative=${hit#"$root"/}
    echo "src/${relative%%:*}:$(cut -d: -f2 <<<"$relative"): shared() called in a service"
    failures=$((failures + 1))
done < <([[ -d $root/Service ]] && grep -rHnE "${sources[@]}" '\bshared[[:space:]]*\([[:space:]]*\)|\bsharedInstance[[:space:]]*<' "$root/Service" |
    grep -vE "$accessor" || true)

if ((failures > 0)); then
    echo "layering: $failures line(s) against the layers"
    exit 1
fi
echo "layering: all includes follow the layers; platform calls and shared() stay where they belong"
