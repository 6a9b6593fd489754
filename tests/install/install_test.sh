#!/usr/bin/env bash
# Installs the build into a temporary prefix, as `cmake --install build --prefix P` does for a user, and
# checks every installed file: the binary, the desktop entry (whose Exec line must start the installed
# binary), the icon at each size and the AppStream metadata. The desktop's own validators run when they
# are installed.
# Usage: install_test.sh <build folder> <desktop id> "<icon sizes>" <module folder, relative to the prefix>
set -euo pipefail

BUILD="$1"
ID="$2"
SIZES="$3"
MODULES="$4"
P="$(mktemp -d)"
trap 'rm -rf "$P"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$BUILD" --prefix "$P" >/dev/null

[ -x "$P/bin/orvane-t3k" ] || fail "no executable $P/bin/orvane-t3k"
[ -f "$P/$MODULES/liborvane-t3k-app.so" ] || fail "no application module in $P/$MODULES"
[ -f "$P/$MODULES/liborvane-t3k-sound.so" ] || fail "no sound module in $P/$MODULES"
[ -f "$P/$MODULES/liborvane-t3k-speech.so" ] || fail "no speech module in $P/$MODULES"
# The program knows its module by a relative path only, and the modules find each other in their own
# folder: an absolute path would lead them into the build folder, to a developer's module. Neither the
# program nor a module holds the build folder's path in its constant data, as bytes or as a Qt string's
# UTF-16 (the debug information names the build folder, which loads nothing).
build_path="$(cd "$BUILD" && pwd -P)/"
for object in "$P/bin/orvane-t3k" "$P/$MODULES"/*.so; do
    objcopy -O binary --only-section=.rodata "$object" "$P/rodata"
    if grep -qaF "$build_path" "$P/rodata" || strings -a -el "$P/rodata" | grep -qF "$build_path"; then
        fail "$object names the build folder $build_path"
    fi
done
rm -f "$P/rodata"
[ -x "$P/bin/orvane-t3k-run" ] || fail "no runner $P/bin/orvane-t3k-run"
[ "$("$P/bin/orvane-t3k-run" --keys "2 ENTER 3 +")" = "5.0000" ] || fail "the installed runner does not add"
man -l "$P/share/man/man1/orvane-t3k-run.1" 2>/dev/null | grep -q -- "--listing" ||
    fail "no manual page $P/share/man/man1/orvane-t3k-run.1"

entry="$P/share/applications/$ID.desktop"
[ -f "$entry" ] || fail "no desktop entry $entry"
exec_line="$(sed -n 's/^Exec=//p' "$entry")"
[ "$exec_line" = "$P/bin/orvane-t3k" ] || fail "Exec line '$exec_line' is not the installed binary"
grep -qx "Icon=$ID" "$entry" || fail "the entry does not name the icon $ID"

# A PNG's width and height: the big-endian words at bytes 16 and 20 of its header chunk.
png_size() {
    local w h
    w=$(od -An -tu1 -j16 -N4 "$1" | awk '{print $1*16777216 + $2*65536 + $3*256 + $4}')
    h=$(od -An -tu1 -j20 -N4 "$1" | awk '{print $1*16777216 + $2*65536 + $3*256 + $4}')
    echo "${w}x${h}"
}
for size in $SIZES; do
    icon="$P/share/icons/hicolor/${size}x${size}/apps/$ID.png"
    [ -f "$icon" ] || fail "no icon $icon"
    [ "$(head -c 8 "$icon" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] || fail "$icon is not a PNG"
    [ "$(png_size "$icon")" = "${size}x${size}" ] || fail "$icon is $(png_size "$icon"), not ${size}x${size}"
done

meta="$P/share/metainfo/$ID.metainfo.xml"
[ -f "$meta" ] || fail "no AppStream metadata $meta"
grep -q "<id>$ID</id>" "$meta" || fail "the metadata's id is not $ID"
grep -q "<launchable type=\"desktop-id\">$ID.desktop</launchable>" "$meta" || fail "the metadata does not launch $ID.desktop"

if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$entry" || fail "desktop-file-validate rejects $entry"
else
    echo "desktop-file-validate not installed: skipped"
fi
if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net "$meta" || fail "appstreamcli rejects $meta"
else
    echo "appstreamcli not installed: skipped"
fi

# The Exec line starts the program from another folder, with a data folder of its own; SIGTERM ends it
# through its quit path with status 0.
home="$P/home"
mkdir -p "$home"
(
    cd "$home"
    HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" QT_QPA_PLATFORM=offscreen \
        $exec_line &
    pid=$!
    sleep 2
    kill -TERM "$pid"
    status=0
    wait "$pid" || status=$?
    [ "$status" -eq 0 ] || fail "the installed program ended with status $status"
)
# Without its module the program says so and ends with status 1, whatever lies in the build folder.
mv "$P/$MODULES/liborvane-t3k-app.so" "$P/module-aside.so"
status=0
said="$(QT_QPA_PLATFORM=offscreen "$P/bin/orvane-t3k" 2>&1 >/dev/null)" || status=$?
[ "$status" -eq 1 ] || fail "without its module the program ended with status $status"
case "$said" in
*"liborvane-t3k-app.so is missing"*) ;;
*) fail "without its module the program said: $said" ;;
esac
mv "$P/module-aside.so" "$P/$MODULES/liborvane-t3k-app.so"
echo "installed and checked in $P"
