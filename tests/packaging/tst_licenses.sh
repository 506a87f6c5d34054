#!/usr/bin/env bash
# The programs link no library the station may not ship (espeak-ng is GPL-3 only), and LICENSE
# names every library they link.
set -euo pipefail
vBuild=$1
vLicense=$2
vFailed=0
for vProgram in "$vBuild"/src/station/station "$vBuild"/src/sheet/station-xlsread "$vBuild"/tools/bellsim/bellsim; do
    [ -x "$vProgram" ] || continue
    vLibraries=$(ldd "$vProgram" | awk '$2 == "=>" && $3 ~ /^\// { print $1 }')
    [ -n "$vLibraries" ] || { echo "ldd lists no library for $vProgram"; exit 1; }
    for vLibrary in $vLibraries; do
        case $vLibrary in
            libespeak*)
                echo "$(basename "$vProgram") links $vLibrary"
                vFailed=1 ;;
        esac
        if ! grep -qF "$vLibrary" "$vLicense"; then
            echo "LICENSE does not name $vLibrary, which $(basename "$vProgram") links"
            vFailed=1
        fi
    done
done
exit $vFailed
