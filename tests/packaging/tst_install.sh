#!/usr/bin/env bash
# Installs the build into a temporary prefix, runs the installed station from there, validates
# the desktop entry and the service, and builds the Debian package. Prints one line a check and
# closes with "N passed, N failed".
set -uo pipefail
build="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# A private temp folder: the installed station takes its single-instance lock there, apart from
# the stations other tests start at the same time.
export TMPDIR="$work/tmp"
mkdir -p "$TMPDIR"
passed=0
failed=0

check() {
    local name="$1"
    shift
    if "$@" >"$work/out" 2>&1; then
        echo "PASS $name"
        passed=$((passed + 1))
    else
        echo "FAIL $name"
        sed 's/^/    /' "$work/out" | head -40
        failed=$((failed + 1))
    fi
}

skip() {
    echo "SKIP $1: $2"
}

stage="$work/stage"
prefix="$stage/usr"
DESTDIR="$stage" cmake --install "$build" --prefix /usr >"$work/install.log" 2>&1 ||
    { cat "$work/install.log"; echo "0 passed, 1 failed"; exit 1; }

has_files() {
    local vMissing=0
    for f in "$@"; do
        [ -e "$stage/$f" ] || { echo "missing: $f"; vMissing=1; }
    done
    return $vMissing
}
check "layout" has_files usr/bin/station usr/bin/bellsim usr/libexec/station/station-xlsread \
    usr/share/applications/station.desktop \
    usr/share/icons/hicolor/scalable/apps/station.svg usr/share/man/man1/station.1.gz \
    usr/share/man/man1/bellsim.1.gz usr/lib/systemd/system/station-headless.service \
    usr/share/doc/station/copyright usr/share/doc/station/changelog.Debian.gz

check "installed station --version" bash -c "'$prefix/bin/station' --version | grep -q '^station '"

# A first start lays out the station folder and copies the shipped files it lacks.
mkdir -p "$prefix/share/station/file"
echo "shipped" >"$prefix/share/station/file/shipped-check.txt"
# The embedded engine, as scripts/run sets it up, so no server is needed.
home="$work/home"
mkdir -p "$home/data" "$work/user/.local/share/station/data"
printf '[Etc]\nDataBaseServerIP=\n' | tee "$home/data/CONFIG.ini" >"$work/user/.local/share/station/data/CONFIG.ini"
created() {
    "$prefix/bin/station" --create-database --home "$home" &&
        [ -s "$home/data/QUOR_ZAV.FDB" ] && [ -f "$home/file/shipped-check.txt" ] && [ -d "$home/sound" ]
}
check "installed station --create-database --home" created

# The default folder of an installed station is the user's data folder.
default_folder() {
    HOME="$work/user" XDG_DATA_HOME= "$prefix/bin/station" --create-database &&
        [ -s "$work/user/.local/share/station/data/QUOR_ZAV.FDB" ]
}
check "installed station in ~/.local/share/station" default_folder

# A home that cannot hold the folder: a clear message naming it, exit code 1.
unwritable() {
    : >"$work/not-a-folder"
    local vOut vCode
    vOut="$(HOME="$work/not-a-folder" XDG_DATA_HOME= "$prefix/bin/station" --create-database 2>&1)"
    vCode=$?
    echo "$vOut"
    [ "$vCode" -eq 1 ] && grep -q "not-a-folder/.local/share/station" <<<"$vOut"
}
check "unwritable home names the folder" unwritable

if command -v desktop-file-validate >/dev/null; then
    check "desktop-file-validate" desktop-file-validate "$prefix/share/applications/station.desktop"
else
    skip "desktop-file-validate" "desktop-file-utils is not installed"
fi

if command -v systemd-analyze >/dev/null; then
    unit_ok() {
        # The unit names /usr/bin/station: verify it inside the staged tree.
        local vOut
        vOut="$(systemd-analyze verify --man=no --recursive-errors=no --root="$stage" "$stage/usr/lib/systemd/system/station-headless.service" 2>&1)"
        echo "$vOut"
        ! grep -v -E "Failed to (open|create)|bus|D-Bus|Transport endpoint|/run/systemd" <<<"$vOut" | grep -q .
    }
    check "systemd-analyze verify" unit_ok
else
    skip "systemd-analyze verify" "systemd is not installed"
fi

if command -v cpack >/dev/null && command -v dpkg-deb >/dev/null; then
    packaged() {
        (cd "$build" && cpack -G DEB -B "$work/pkg" >/dev/null) || return 1
        local vDeb
        vDeb="$(ls "$work"/pkg/station_*.deb)" || return 1
        dpkg-deb --contents "$vDeb" >"$work/contents" || return 1
        local vMissing=0
        for f in ./usr/bin/station ./usr/bin/bellsim ./usr/libexec/station/station-xlsread \
            ./usr/share/applications/station.desktop \
            ./usr/share/icons/hicolor/scalable/apps/station.svg ./usr/share/man/man1/station.1.gz \
            ./usr/share/man/man1/bellsim.1.gz ./usr/lib/systemd/system/station-headless.service; do
            grep -q " $f\$" "$work/contents" || { echo "not in the package: $f"; vMissing=1; }
        done
        dpkg-deb --field "$vDeb" Depends | grep -q "firebird3.0-server-core" || { echo "no Depends"; vMissing=1; }
        if command -v lintian >/dev/null; then
            # The test build is not the release build: only errors count here; scripts/package
            # holds the release package to warnings too.
            lintian --fail-on error "$vDeb" || vMissing=1
        fi
        return $vMissing
    }
    check "Debian package" packaged
else
    skip "Debian package" "cpack or dpkg-deb is missing"
fi

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
