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
# shellcheck source=checks.sh
source "$(dirname "$0")/checks.sh"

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

# A first start lays out the station folder with the shipped pictures, sounds and manual.
shipped_files="image/call.gif image/cancel.gif sound/call.wav sound/canceled.wav sound/warning.wav file/manual.html"
has_shipped() {
    local vMissing=0
    for f in $shipped_files; do
        cmp -s "$prefix/share/station/$f" "$1/$f" || { echo "not shipped into $1: $f"; vMissing=1; }
    done
    return $vMissing
}
# The embedded engine, as scripts/run sets it up, so no server is needed.
home="$work/home"
mkdir -p "$home/data" "$work/user/.local/share/station/data"
printf '[Etc]\nDataBaseServerIP=\n' | tee "$home/data/CONFIG.ini" >"$work/user/.local/share/station/data/CONFIG.ini"
created() {
    "$prefix/bin/station" --create-database --home "$home" &&
        [ -s "$home/data/QUOR_ZAV.FDB" ] && has_shipped "$home"
}
check "installed station --create-database --home" created

# An upgrade refreshes the shipped files the ward left alone and keeps the ones it changed.
upgraded() {
    printf 'GIF89a our own\n' >"$home/image/call.gif"
    local vShare="$prefix/share/station"
    printf '<!-- the next version -->\n' >>"$vShare/file/manual.html"
    printf 'GIF89a the next version\n' >"$vShare/image/call.gif"
    (cd "$vShare" && sha256sum $shipped_files) >"$vShare/shipped.sha256"
    # Any start brings the folder up to date; this one then finds the database already there.
    "$prefix/bin/station" --create-database --home "$home" >/dev/null 2>&1
    cmp "$vShare/file/manual.html" "$home/file/manual.html" &&
        grep -q "our own" "$home/image/call.gif" &&
        grep -q "Kept the station's own image/call.gif" "$home/data/LOG.txt" &&
        grep -q "Shipped files refreshed: file/manual.html" "$home/data/LOG.txt"
}
check "upgrade refreshes unchanged shipped files, keeps changed ones" upgraded

# The build's own station gives a --home folder the shipped files too.
build_home() {
    local vHome="$work/build-home"
    mkdir -p "$vHome/data"
    printf '[Etc]\nDataBaseServerIP=\n' >"$vHome/data/CONFIG.ini"
    "$build/src/station/station" --create-database --home "$vHome" >/dev/null || return 1
    for f in $shipped_files; do
        cmp "$build/src/station/$f" "$vHome/$f" || return 1
    done
}
check "build tree station --home gets the shipped files" build_home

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

# Usage errors say so, with the usage exit code, before any display is looked for.
usage_errors() {
    local vOut vCode
    for vArgs in "--no-such-option" "--home"; do
        vOut="$(DISPLAY= WAYLAND_DISPLAY= "$prefix/bin/station" $vArgs 2>&1)"
        vCode=$?
        echo "station $vArgs: $vCode $vOut"
        [ "$vCode" -eq 2 ] && grep -q "Try 'station --help'" <<<"$vOut" && ! grep -q "No display" <<<"$vOut" ||
            return 1
    done
    HOME="$work/user" XDG_DATA_HOME= "$prefix/bin/station" --help | grep -q "default: $work/user/.local/share/station"
}
check "usage errors and the --home default" usage_errors

# The README's service steps, in a staged /var/lib/station as the package's postinst lays it out:
# the settings for the embedded engine, the database, the unit's ExecStart until SIGTERM, and
# the backups it leaves.
service_steps() {
    local vState="$work/var/lib/station"
    install -d -m 0750 "$vState"
    install -d -m 0770 "$vState/data" "$vState/DataBackup" "$vState/DataBackup/DB"
    printf '[Etc]\nDataBaseServerIP=\n' | tee "$vState/data/CONFIG.ini" >/dev/null
    printf '[Installation]\nHttpServerPort=0\n' >"$vState/data/INSTALLATION.ini"
    zcat "$prefix/share/man/man1/station.1.gz" | grep -q -- 'home /var/lib/station \\-\\-create\\-database' ||
        { echo "station(1) SERVICE lacks --create-database"; return 1; }
    HOME="$vState" "$prefix/bin/station" --home "$vState" --create-database >/dev/null || return 1
    local vExec
    vExec="$(sed -n 's/^ExecStart=//p' "$stage/usr/lib/systemd/system/station-headless.service")"
    vExec="${vExec//\/var\/lib\/station/$vState}"
    vExec="${vExec/\/usr\/bin\/station/$prefix/bin/station}"
    # The service manager's side of Type=notify: a datagram socket that collects what the
    # station tells it.
    socat -u UNIX-RECV:"$work/notify.sock" OPEN:"$work/notify.out",creat,append &
    local vSocat=$!
    for _ in $(seq 1 50); do [ -S "$work/notify.sock" ] && break; sleep 0.1; done
    # Its output as the journal's stream, which systemd names in JOURNAL_STREAM.
    : >"$work/service.out"
    local vJournal
    vJournal="$(stat -c '%d:%i' "$work/service.out")"
    NOTIFY_SOCKET="$work/notify.sock" WATCHDOG_USEC=400000 JOURNAL_STREAM="$vJournal" HOME="$vState" \
        $vExec >>"$work/service.out" 2>&1 &
    local vPid=$!
    for _ in $(seq 1 600); do
        grep -q "Station running" "$work/service.out" && break
        kill -0 "$vPid" 2>/dev/null || break
        sleep 0.1
    done
    # The running service answers its health check on the machine itself.
    local vPort vHealth
    vPort="$(sed -n 's/.*HTTP server listening on port \([0-9]*\).*/\1/p' "$work/service.out" | head -1)"
    vHealth="$(exec 3<>"/dev/tcp/127.0.0.1/$vPort" && printf 'GET /health HTTP/1.0\r\n\r\n' >&3 && cat <&3)"
    echo "health on port $vPort: $vHealth"
    grep -q '^HTTP/1.[01] 200' <<<"$vHealth" && grep -q '"database":{"ok":true}' <<<"$vHealth" ||
        { kill -TERM "$vPid"; wait "$vPid"; return 1; }
    # Pings come at half the watchdog time while the station runs.
    for _ in $(seq 1 50); do grep -q "WATCHDOG=1" "$work/notify.out" 2>/dev/null && break; sleep 0.1; done
    kill -TERM "$vPid"
    wait "$vPid"
    local vCode=$?
    kill "$vSocat" 2>/dev/null
    wait "$vSocat" 2>/dev/null
    cat "$work/service.out"
    echo "notifications: $(tr '\n' ' ' <"$work/notify.out")"
    for vSaid in READY=1 WATCHDOG=1 STOPPING=1; do
        grep -q "$vSaid" "$work/notify.out" || { echo "not notified: $vSaid"; return 1; }
    done
    # Journal lines carry a priority and no time of their own.
    grep -q "^<6>Station running" "$work/service.out" || { echo "no <6> station line"; return 1; }
    ! grep -q -E "^[0-9]{2}-[0-9]{2}-[0-9]{2} [0-9:]{8} " "$work/service.out" || { echo "a line with its own time"; return 1; }
    [ "$vCode" -eq 0 ] || { echo "exit code $vCode"; return 1; }
    ls "$vState"/DataBackup/DB/QUOR_ZAV.FDB.* "$vState"/data/QUOR_ZAV.FDB.* || return 1
    # The backups are no more readable than the database.
    [ "$(stat -c %a "$vState"/DataBackup/DB/QUOR_ZAV.FDB.*)" = "$(stat -c %a "$vState/data/QUOR_ZAV.FDB")" ]
}
check "README service steps" service_steps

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
