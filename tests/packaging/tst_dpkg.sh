#!/usr/bin/env bash
# The Debian package through dpkg and apt in a Debian 12 root of its own, never on this machine:
# install (dependencies through apt), upgrade, remove and purge as in a chroot, with no service
# manager running; then the same root booted with systemd as its PID 1 (systemd-nspawn -b),
# where the hardened service runs on the embedded engine with a simulated receiver on a
# pseudo-terminal, survives an upgrade, stops with its backup, and leaves nothing on purge but
# the ward's data. The root is made once by debootstrap and kept as a tarball in the build folder.
# Prints one line a check and closes with "N passed, N failed". Needs root, debootstrap and
# systemd-nspawn: without them it is skipped (exit 77), or fails with STATION_REQUIRE_CHROOT=1.
set -uo pipefail
build="$1"
cache="$build/dpkg-chroot"
work="$build/dpkg-test"
machine="station-dpkg-$$"

missing=()
[ "$(id -u)" -eq 0 ] || missing+=("root")
for vTool in debootstrap systemd-nspawn nsenter cpack; do
    command -v "$vTool" >/dev/null || missing+=("$vTool")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "cannot run without: ${missing[*]}"
    if [ "${STATION_REQUIRE_CHROOT:-0}" = 1 ]; then
        echo "0 passed, 1 failed"
        exit 1
    fi
    exit 77
fi

# shellcheck source=checks.sh
source "$(dirname "$0")/checks.sh"

# A booted root is powered off (or killed) before its folder goes.
boot_pid=
stop_boot() {
    [ -n "$boot_pid" ] || return 0
    if kill -0 "$boot_pid" 2>/dev/null; then
        inside systemctl poweroff >/dev/null 2>&1
        for _ in $(seq 1 300); do kill -0 "$boot_pid" 2>/dev/null || break; sleep 0.1; done
        kill -KILL "$boot_pid" 2>/dev/null
    fi
    wait "$boot_pid" 2>/dev/null
    boot_pid=
}
finish() {
    stop_boot
    rm -rf --one-file-system "$work"
    # systemd-nspawn leaves an empty propagation folder where /run is not a tmpfs.
    rmdir "/run/systemd/nspawn/propagate/$machine" 2>/dev/null
}
trap finish EXIT
rm -rf --one-file-system "$work"
mkdir -p "$work" "$cache/archives"

# The root: Debian 12 minbase with systemd to boot, from this machine's own package sources.
tarball="$cache/bookworm-minbase-systemd.tar"
make_tarball() {
    local vMirror vRoot="$cache/debootstrap"
    vMirror="$(apt-get indextargets --format '$(REPO_URI) $(CODENAME) $(COMPONENT)' |
        awk '$2 == "bookworm" && $3 == "main" { print $1; exit }')"
    [ -n "$vMirror" ] || { echo "no bookworm main in this machine's package sources"; return 1; }
    rm -rf --one-file-system "$vRoot"
    debootstrap --variant=minbase --include=systemd,systemd-sysv,dbus bookworm "$vRoot" "$vMirror" \
        >"$cache/debootstrap.log" 2>&1 || { tail -20 "$cache/debootstrap.log"; return 1; }
    # The same sources as this machine: the updates and security fixes the build linked against.
    rm -f "$vRoot/etc/apt/sources.list"
    cp /etc/apt/sources.list.d/debian.sources "$vRoot/etc/apt/sources.list.d/" 2>/dev/null ||
        cp /etc/apt/sources.list "$vRoot/etc/apt/sources.list"
    tar --numeric-owner -C "$vRoot" -cf "$tarball.part" . && mv "$tarball.part" "$tarball"
    rm -rf --one-file-system "$vRoot"
}
(
    flock 9
    [ -s "$tarball" ] || make_tarball
) 9>"$cache/lock" || { echo "FAIL debootstrap"; echo "0 passed, 1 failed"; exit 1; }
root="$work/root"
mkdir -p "$root"
tar --numeric-owner -C "$root" -xpf "$tarball"

# Two builds of the package, the second a higher version, where apt inside finds them.
mkdir -p "$root/srv/pkgs"
for vRelease in 1 2; do
    (cd "$build" && cpack -G DEB -B "$work/pkg$vRelease" -D CPACK_DEBIAN_PACKAGE_RELEASE=$vRelease) \
        >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; echo "FAIL cpack"; echo "0 passed, 1 failed"; exit 1; }
    cp "$work/pkg$vRelease"/station_*.deb "$root/srv/pkgs/"
done
chmod -R a+rX "$root/srv/pkgs"
deb1="$(cd "$root/srv/pkgs" && ls station_*-1_*.deb)"
deb2="$(cd "$root/srv/pkgs" && ls station_*-2_*.deb)"
version1="$(dpkg-deb --field "$root/srv/pkgs/$deb1" Version)"
version2="$(dpkg-deb --field "$root/srv/pkgs/$deb2" Version)"

# Commands in the root as in a chroot: no service manager runs there. (Where /run is not a
# tmpfs, systemd-nspawn says at every exit that it leaves its propagation folder.)
in_root() {
    systemd-nspawn -q --register=no --keep-unit -M "$machine" -D "$root" --console=pipe \
        --setenv=DEBIAN_FRONTEND=noninteractive -- "$@" 2> >(grep -v '^Attempted to remove disk file system' >&2)
}
# Commands in the booted root, in all its namespaces.
leader=
inside() {
    nsenter -t "$leader" -a env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive "$@"
}
run=in_root

# apt's downloads are kept for the next run.
cp -n "$cache"/archives/*.deb "$root/var/cache/apt/archives/" 2>/dev/null
$run apt-get update -q >"$work/update.log" 2>&1 || { cat "$work/update.log"; exit 1; }

# apt as an administrator runs it; its output has no warning, its status is 0. One warning
# is Debian's own: firebird3.0-server (recommended) makes its user with a home it already ships.
apt_quiet() {
    local vLog="$work/apt.log"
    $run apt-get -y -q "$@" >"$vLog" 2>&1
    local vCode=$?
    [ "$vCode" -eq 0 ] || { cat "$vLog"; echo "apt-get $*: exit $vCode"; return 1; }
    if grep -i -E "warn|^W:|^E:|error" "$vLog" | grep -v "home directory \`/var/lib/firebird' does not belong"; then
        echo "apt-get $* warned"
        return 1
    fi
    grep -E "^(Setting up|Unpacking|Removing|Purging configuration files for) station " "$vLog"
}

installed_version() {
    $run dpkg-query -W -f='${Status} ${Version}' station 2>/dev/null
}
names_station() {
    find "$root" -xdev \( -path "$root/proc" -o -path "$root/srv/pkgs" -o -path "$root/var/cache/apt" \
        -o -path "$root/tmp" \) -prune -o -name '*station*' -print | sed "s|^$root||" | sort
}
dangling_links() {
    find "$root" -xdev -path "$root/proc" -prune -o -xtype l -print | sed "s|^$root||" | sort
}
# Dangling links that were not there before (a dependency may mend one of the base system's).
new_dangling_links() {
    comm -13 <(echo "$links_before") <(dangling_links)
}
names_before="$(names_station)"
links_before="$(dangling_links)"

installed() {
    apt_quiet install "/srv/pkgs/$deb1" || return 1
    [ "$(installed_version)" = "install ok installed $version1" ] || { installed_version; return 1; }
    # The service's user, its groups and folders as the README tells them.
    $run getent passwd station | grep -q ':/var/lib/station:/usr/sbin/nologin$' || { $run getent passwd station; return 1; }
    local vGroups
    vGroups="$($run id -nG station)"
    for vGroup in station dialout audio; do
        grep -qw "$vGroup" <<<"$vGroups" || { echo "station not in $vGroup: $vGroups"; return 1; }
    done
    # (Owners as the root names them, not this machine.)
    local vModes
    vModes="$($run stat -c '%n %a %U:%G' /var/lib/station /var/lib/station/data /var/lib/station/DataBackup \
        /var/lib/station/DataBackup/DB)"
    [ "$vModes" = "/var/lib/station 750 station:station
/var/lib/station/data 770 station:station
/var/lib/station/DataBackup 770 station:station
/var/lib/station/DataBackup/DB 770 station:station" ] || { echo "$vModes"; return 1; }
    # Not enabled by the package; no configuration file of its own.
    [ "$($run systemctl is-enabled station-headless.service)" = disabled ] || { echo "enabled by the package"; return 1; }
    [ -z "$($run dpkg-query -W -f='${Conffiles}' station)" ] || { echo "conffiles"; return 1; }
}

upgraded() {
    local vUid
    vUid="$($run id -u station)"
    apt_quiet install "/srv/pkgs/$deb2" || return 1
    [ "$(installed_version)" = "install ok installed $version2" ] || { installed_version; return 1; }
    [ "$($run id -u station)" = "$vUid" ] || { echo "the user changed"; return 1; }
    local vEnabled
    vEnabled="$($run systemctl is-enabled station-headless.service)"
    [ "$vEnabled" = enabled ] || { echo "enabling lost: $vEnabled"; ls -l "$root/etc/systemd/system/multi-user.target.wants"; return 1; }
}

removed() {
    apt_quiet remove station || return 1
    [ "$(installed_version)" = "deinstall ok config-files $version2" ] || { installed_version; return 1; }
    [ ! -e "$root/usr/bin/station" ] && [ ! -e "$root/usr/lib/systemd/system/station-headless.service" ] || return 1
    # An enabling's links stay until purge, masked so that they start nothing.
    [ "$(readlink "$root/etc/systemd/system/station-headless.service")" = /dev/null ] || { echo "not masked"; return 1; }
}

# What the package or its scripts made is gone; what the ward's station wrote stays, and so
# does the user that owns it.
purged() {
    local vWardData="$1"
    apt_quiet purge station || return 1
    [ -z "$(installed_version)" ] || { installed_version; return 1; }
    [ -z "$(find "$root/etc/systemd" "$root/var/lib/systemd" -name '*station*' 2>/dev/null)" ] ||
        { find "$root/etc/systemd" "$root/var/lib/systemd" -name '*station*'; return 1; }
    local vNames vLinks
    vNames="$(names_station)"
    vLinks="$(new_dangling_links)"
    if [ "$vWardData" = yes ]; then
        [ -s "$root/var/lib/station/data/QUOR_ZAV.FDB" ] || { echo "the database went"; return 1; }
        $run getent passwd station >/dev/null || { echo "the owner of the kept data went"; return 1; }
        vNames="$(grep -v '^/var/lib/station' <<<"$vNames")"
    else
        [ ! -e "$root/var/lib/station" ] || { find "$root/var/lib/station"; return 1; }
        ! $run getent passwd station || return 1
        ! $run getent group station || return 1
    fi
    [ "$vNames" = "$names_before" ] || { diff <(echo "$names_before") <(echo "$vNames"); return 1; }
    [ -z "$vLinks" ] || { echo "dangling: $vLinks"; return 1; }
}

check "install with its dependencies, no warning" installed
enabled() {
    $run systemctl enable station-headless.service &&
        [ -L "$root/etc/systemd/system/multi-user.target.wants/station-headless.service" ]
}
check "an administrator enables the service" enabled
check "upgrade to $version2 keeps user and enabling" upgraded
check "remove" removed
check "purge leaves nothing" purged no
cp -n "$root"/var/cache/apt/archives/*.deb "$cache/archives/" 2>/dev/null

# The same root booted, systemd its PID 1, loopback its only network.
systemd-nspawn -q --register=no --keep-unit -M "$machine" -D "$root" -b --private-network \
    --console=pipe </dev/null >"$work/boot.log" 2>&1 &
boot_pid=$!
booted() {
    for _ in $(seq 1 600); do
        leader="$(pgrep -P "$boot_pid" -x systemd)" && inside test -S /run/systemd/private && break
        kill -0 "$boot_pid" 2>/dev/null || { cat "$work/boot.log"; return 1; }
        sleep 0.1
    done
    [ -n "$leader" ] || return 1
    local vState
    vState="$(timeout 120 nsenter -t "$leader" -a systemctl is-system-running --wait)"
    echo "system: $vState"
    inside systemctl --failed --no-legend
    [ "$vState" = running ] || [ "$vState" = degraded ]
}
check "systemd-nspawn -b boots the root" booted
if [ -z "$leader" ]; then
    echo "$passed passed, $failed failed"
    exit 1
fi
run=inside

http_get() {
    inside bash -c "exec 3<>/dev/tcp/127.0.0.1/8080 && printf 'GET $1 HTTP/1.0\r\n\r\n' >&3 && cat <&3"
}
# The README's steps on the embedded engine, the receiver simulated on a pseudo-terminal.
service_runs() {
    apt_quiet install "/srv/pkgs/$deb1" || return 1
    inside runuser -u station -- sh -c \
        "printf '[Etc]\nDataBaseServerIP=\nComPortName=/tmp/receiver\n' >/var/lib/station/data/CONFIG.ini" || return 1
    inside runuser -u station -- station --home /var/lib/station --create-database >/dev/null || return 1
    # A bell for the simulator's key, registered as scripts/run does.
    inside runuser -u station -- env FIREBIRD_LOCK=/var/lib/station/lock FIREBIRD_TMP=/var/lib/station/tmp \
        isql-fb -q -user SYSDBA /var/lib/station/data/QUOR_ZAV.FDB <<SQL || return 1
INSERT INTO T_BELL (BEL_ZRID, BEL_CHIP, BEL_KEY, BEL_KEY16, BEL_GROUP, BEL_TYPE, BEL_PAIRCODE,
  BEL_SECTION, BEL_RECEIVE, BEL_SEND, BEL_MAIN_DISPLAY, BEL_PC_DISPLAY1, BEL_PC_DISPLAY2,
  BEL_COLOR, BEL_SOUND, BEL_LEFT, BEL_TOP, BEL_WIDTH, BEL_HEIGHT, MAP_ZRID, BEL_MANAGER_NAME)
VALUES (NEXT VALUE FOR GEN_COMMON4, '1A0001', '1', '14', '1A0001', '1', '1', '', 'O', 'X',
  'ROOM1', 'Room 1 bed 1', '', 'clRed', 'call.wav', 0, 0, 0, 0, 0, '');
COMMIT;
SQL
    # The simulator as the service's user: a pseudo-terminal belongs to the one who opened it.
    inside runuser -u station -- sh -c 'bellsim --link /tmp/receiver --demo 4 --bell 1A0001:14:ROOM1 </dev/null >/tmp/bellsim.log 2>&1 &'
    inside systemctl enable --now station-headless.service || { inside journalctl -u station-headless --no-pager; return 1; }
    [ "$(inside systemctl is-active station-headless.service)" = active ] || return 1
    local vPid vHealth
    vPid="$(inside systemctl show -P MainPID station-headless.service)"
    # The sandbox is on the process: the system-call filter and no new privileges.
    inside grep -E '^(Seccomp|NoNewPrivs):' "/proc/$vPid/status"
    inside grep -q '^Seccomp:[[:space:]]*2' "/proc/$vPid/status" || return 1
    vHealth="$(http_get /health)"
    echo "$vHealth"
    grep -q '^HTTP/1.[01] 200' <<<"$vHealth" || return 1
    # Presses of the simulator arrive through the pseudo-terminal and open a call.
    for _ in $(seq 1 300); do
        http_get /metrics | grep -q '^station_calls_opened_total [1-9]' && break
        sleep 0.1
    done
    http_get /metrics | grep -E '^station_(presses|receiver_answers|calls_opened)_total'
    http_get /metrics | grep -q '^station_calls_opened_total [1-9]' || return 1
    # Its lines reach the journal without a time of their own, call events too.
    local vJournal
    vJournal="$(inside journalctl -u station-headless --no-pager -o cat)"
    tail -5 <<<"$vJournal"
    grep -q '^NewCall Room 1 bed 1' <<<"$vJournal" || return 1
    ! grep -E '^[0-9]{2}-[0-9]{2}-[0-9]{2} [0-9:]{8} ' <<<"$vJournal" || return 1
}
check "the hardened service runs: /health 200, a call from the receiver" service_runs

upgrade_restarts() {
    local vBefore vAfter
    vBefore="$(inside systemctl show -P MainPID station-headless.service)"
    apt_quiet install "/srv/pkgs/$deb2" || return 1
    [ "$(inside systemctl is-active station-headless.service)" = active ] || return 1
    vAfter="$(inside systemctl show -P MainPID station-headless.service)"
    echo "main process $vBefore, then $vAfter"
    [ "$vAfter" != "$vBefore" ] && [ "$vAfter" != 0 ] || return 1
    http_get /health | grep -q '^HTTP/1.[01] 200'
}
check "an upgrade restarts the running service" upgrade_restarts

stops_with_backup() {
    inside systemctl stop station-headless.service || return 1
    inside systemctl show -p Result -p ExecMainStatus -p NRestarts station-headless.service
    [ "$(inside systemctl show -P Result station-headless.service)" = success ] || return 1
    [ "$(inside systemctl show -P NRestarts station-headless.service)" = 0 ] || return 1
    ls "$root"/var/lib/station/DataBackup/DB/QUOR_ZAV.FDB.*
}
check "the service stops with its backup" stops_with_backup
check "remove while booted" removed
check "purge keeps the ward's data and its owner" purged yes

stop_boot
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
