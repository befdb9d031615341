#!/usr/bin/env bash
# install_test.sh BUILD_DIR APP_ID
# The installed game must run from any folder (even after its prefix moves),
# keep its files in the XDG folders, pass the desktop validators, and package.
set -euo pipefail
build="$(cd "$1" && pwd)"
app_id="$2"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
fail() { echo "install test: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$tmp/prefix" >"$tmp/install.log" 2>&1 || { cat "$tmp/install.log"; fail "cmake --install failed"; }

# A relocated install still finds its data.
mv "$tmp/prefix" "$tmp/moved"
p="$tmp/moved"
for f in bin/tamberlo "share/applications/$app_id.desktop" "share/metainfo/$app_id.metainfo.xml" \
         "share/icons/hicolor/scalable/apps/$app_id.svg" "share/icons/hicolor/48x48/apps/$app_id.png" \
         "share/icons/hicolor/256x256/apps/$app_id.png" share/man/man6/tamberlo.6.gz \
         share/tamberlo/scenes/DashboardScene.json share/tamberlo/levels/Level_1.tmj \
         share/tamberlo/screenshots/map.png share/tamberlo/screenshots/level.png; do
  [ -s "$p/$f" ] || fail "$f is not installed"
done

mkdir -p "$tmp/elsewhere" "$tmp/home"
cd "$tmp/elsewhere"
export HOME="$tmp/home" XDG_DATA_HOME="$tmp/xdg-data" XDG_STATE_HOME="$tmp/xdg-state"
"$p/bin/tamberlo" --version | grep -q "^tamberlo [0-9]" || fail "--version does not print the version"
"$p/bin/tamberlo" --headless --frames 5 >"$tmp/run.log" 2>&1 || { cat "$tmp/run.log"; fail "the installed game does not start"; }
[ -s "$XDG_DATA_HOME/tamberlo/gdt" ] || fail "saves are not in \$XDG_DATA_HOME/tamberlo"
[ -s "$XDG_STATE_HOME/tamberlo/tamberlo.log" ] || fail "the log is not in \$XDG_STATE_HOME/tamberlo"
[ "$(ls "$p/bin")" = "tamberlo" ] || fail "something was written next to the executable: $(ls "$p/bin")"
[ -z "$(ls -A "$tmp/elsewhere")" ] || fail "something was written to the working folder"
# Without XDG variables the defaults under HOME apply.
env -u XDG_DATA_HOME -u XDG_STATE_HOME "$p/bin/tamberlo" --headless --frames 2 >/dev/null 2>&1 || fail "no start without XDG variables"
[ -s "$HOME/.local/share/tamberlo/gdt" ] || fail "saves are not in ~/.local/share/tamberlo"
[ -s "$HOME/.local/state/tamberlo/tamberlo.log" ] || fail "the log is not in ~/.local/state/tamberlo"

desktop-file-validate "$p/share/applications/$app_id.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$p/share/metainfo/$app_id.metainfo.xml" || fail "appstreamcli validate"
man -l "$p/share/man/man6/tamberlo.6.gz" 2>/dev/null | grep -q -- "--data-dir" || fail "the man page lacks the options"

# The Debian package: its files and its library dependencies.
cd "$build"
cpack -G DEB -B "$tmp/package" >"$tmp/cpack.log" 2>&1 || { cat "$tmp/cpack.log"; fail "cpack failed"; }
deb="$(ls "$tmp"/package/tamberlo_*.deb)"
dpkg-deb -c "$deb" | awk '{print $6}' >"$tmp/files"
for f in ./usr/bin/tamberlo "./usr/share/applications/$app_id.desktop" "./usr/share/metainfo/$app_id.metainfo.xml" \
         "./usr/share/icons/hicolor/scalable/apps/$app_id.svg" ./usr/share/man/man6/tamberlo.6.gz \
         ./usr/share/tamberlo/scenes/DashboardScene.json; do
  grep -qx -- "$f" "$tmp/files" || fail "the package lacks $f"
done
if grep -v '^\./usr/' "$tmp/files" | grep -v '^\./$' | grep -q .; then fail "the package installs outside /usr"; fi
dpkg-deb -f "$deb" Depends | grep -q "libsdl2" || fail "the package does not depend on SDL2: $(dpkg-deb -f "$deb" Depends)"
echo "install test: ok ($(basename "$deb"))"
