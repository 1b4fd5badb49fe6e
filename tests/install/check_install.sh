#!/usr/bin/env bash
# Installs the game into a temporary prefix and builds its Debian package, then checks both as a desktop and a
# Debian system would: the files in their places and no test tools, the menu entry, the AppStream metadata and
# the manual page accepted by their own validators, the installed game started from another folder showing its
# main menu, the package's file list and its dependencies on runtime libraries only, and the icons drawn again
# by the asset tool, byte for byte.
#
# Usage: tests/install/check_install.sh [BUILD-DIR]   (default build/release, built with every target)
# Starts an Xvfb display: run it inside scripts/isolated.sh. Ends with "N passed, M failed".
set -uo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/release}

passed=0
failed=0
ok() { echo "ok: $1"; passed=$((passed + 1)); }
fail() { echo "FAIL: $1"; failed=$((failed + 1)); }
# check WHAT COMMAND...: one check that passes when the command succeeds.
check() {
  local what=$1
  shift
  if "$@"; then ok "$what"; else fail "$what"; fi
}

# Small predicates for check.
lacks() { ! grep "$@"; }
no_dev() { [ -n "$1" ] && ! grep -qE -- '-dev( |,|$)' <<<"$1"; }

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
prefix="$tmp/install prefix"  # a space, as in a folder a player may choose
data_files=(serafina.ttf font.ttf fontb.ttf cursor.bmp menu.png "menu[bg].png" "menu[bg2].png" tileset.bmp
            sfish.bmp lfish.bmp hfish.bmp ofish.bmp buy_size.bmp buy_harpoon.bmp ship.bmp
            turn.wav move.wav catch.wav sale.wav purchase.wav harpoon.wav whale_caught.wav whale_escaped.wav
            joined.wav left.wav back.wav victory.wav)
test_tools=(tidewater_tests tidewater_bench scripted_player make_assets)

echo "=== cmake --install into '$prefix'"
if ! cmake --install "$build" --prefix "$prefix" >"$tmp/install.log" 2>&1; then
  cat "$tmp/install.log"
  fail "cmake --install"
  echo "$passed passed, $failed failed"
  exit 1
fi
ok "cmake --install"

missing=()
for f in games/tidewater share/applications/tidewater.desktop share/icons/hicolor/64x64/apps/tidewater.png \
         share/icons/hicolor/128x128/apps/tidewater.png share/man/man6/tidewater.6.gz \
         share/doc/tidewater/LICENSE-fonts.txt "${data_files[@]/#/share/games/tidewater/}"; do
  [ -f "$prefix/$f" ] || missing+=("$f")
done
check "every installed file in its place${missing[*]:+ (missing: ${missing[*]})}" [ "${#missing[@]}" -eq 0 ]
metainfo=$(find "$prefix/share/metainfo" -name '*.metainfo.xml' 2>/dev/null | head -n1)
check "one AppStream metainfo file" [ -n "$metainfo" ]
check "the executable is the only thing in games/" [ "$(ls "$prefix/games")" = tidewater ]
found_tools=$(find "$prefix" -type f \( -false $(printf -- '-o -name %s ' "${test_tools[@]}") \))
check "no test tool installed${found_tools:+ ($found_tools)}" [ -z "$found_tools" ]
for n in 64 128; do
  size=$(identify -format '%wx%h %m' "$prefix/share/icons/hicolor/${n}x${n}/apps/tidewater.png" 2>/dev/null)
  check "the ${n}x${n} icon is a PNG of that size (${size:-unreadable})" [ "$size" = "${n}x${n} PNG" ]
done

echo "=== validators"
check "desktop-file-validate accepts the menu entry" desktop-file-validate "$prefix/share/applications/tidewater.desktop"
check "appstreamcli accepts the metainfo file" appstreamcli validate --no-net "${metainfo:-/nonexistent}"
man --warnings -l "$prefix/share/man/man6/tidewater.6.gz" >"$tmp/man.txt" 2>"$tmp/man.err"
status=$?
cat "$tmp/man.err"
check "the manual page renders without a warning" test "$status" -eq 0 -a ! -s "$tmp/man.err"
tr -s ' \n' '  ' <"$tmp/man.txt" >"$tmp/man-words.txt"
check "the manual page names the ports" grep -q "port 60000.*60001 to 60100" "$tmp/man-words.txt"

echo "=== the installed game, started from another folder"
check "the installed game shows its main menu" timeout -k 10 120 python3 tests/install/installed_menu.py "$prefix"

echo "=== the Debian package"
if cpack -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/package" >"$tmp/cpack.log" 2>&1; then
  ok "cpack -G DEB"
else
  cat "$tmp/cpack.log"
  fail "cpack -G DEB"
fi
deb=$(ls "$tmp"/package/tidewater_*.deb 2>/dev/null | head -n1)
if [ -n "$deb" ]; then
  depends=$(dpkg-deb -f "$deb" Depends)
  echo "Depends: $depends"
  check "the package depends on no -dev package" no_dev "$depends"
  # The packages that own the libraries the game is linked with, as this system names them.
  for lib in liballeg libloadpng libfreetype libenet; do
    so=$(ldd "$prefix/games/tidewater" | awk -v l="$lib" '$1 ~ "^"l {print $3}')
    pkg=$(dpkg -S "$(readlink -f "${so:-/nonexistent}")" 2>/dev/null | head -n1 | cut -d: -f1)
    check "the package depends on ${pkg:-the package of $lib}" \
      grep -qE "(^|, )${pkg:-none}( |,|$)" <<<"$depends"
  done
  check "the package recommends xmessage's package, for start-up failures" \
    [ "$(dpkg-deb -f "$deb" Recommends)" = x11-utils ]
  check "the package's section is games" [ "$(dpkg-deb -f "$deb" Section)" = games ]
  dpkg-deb -c "$deb" | awk '{print $NF}' | sed 's|^\./|/|' >"$tmp/files"
  absent=()
  for f in /usr/games/tidewater /usr/share/applications/tidewater.desktop /usr/share/man/man6/tidewater.6.gz \
           /usr/share/icons/hicolor/128x128/apps/tidewater.png "${data_files[@]/#//usr/share/games/tidewater/}"; do
    grep -qxF "$f" "$tmp/files" || absent+=("$f")
  done
  check "the package holds the game, its data and its menu entry${absent[*]:+ (missing: ${absent[*]})}" \
    [ "${#absent[@]}" -eq 0 ]
  dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/applications/tidewater.desktop >"$tmp/package.desktop"
  check "the package's menu entry starts /usr/games/tidewater" \
    grep -qx 'Exec="/usr/games/tidewater"' "$tmp/package.desktop"
  check "the package holds no test tool" lacks -qE "/($(IFS='|'; echo "${test_tools[*]}"))$" "$tmp/files"
  check "the package installs nothing outside /usr" lacks -qvE '^/(usr(/.*)?)?$' "$tmp/files"
else
  fail "a package file was written"
fi

echo "=== the asset tool draws the same icons again"
mkdir -p "$tmp/assets1" "$tmp/assets2"
if "$build/make_assets" "$tmp/assets1" "$tmp/dist1" >/dev/null && \
   "$build/make_assets" "$tmp/assets2" "$tmp/dist2" >/dev/null 2>&1; then
  check "two runs write the same bytes" cmp -s "$tmp/dist1/icons/128x128/tidewater.png" "$tmp/dist2/icons/128x128/tidewater.png"
  for n in 64 128; do
    check "the committed ${n}x${n} icon is what the tool draws" \
      cmp -s "$tmp/dist1/icons/${n}x${n}/tidewater.png" "dist/icons/${n}x${n}/tidewater.png"
  done
  stale=()
  for f in "$tmp"/assets1/*; do
    cmp -s "$f" "data/$(basename "$f")" || stale+=("$(basename "$f")")
  done
  check "the committed images in data/ are what the tool draws${stale[*]:+ (differ: ${stale[*]})}" \
    [ "${#stale[@]}" -eq 0 ]
else
  fail "make_assets ran"
fi

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
