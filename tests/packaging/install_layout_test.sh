#!/bin/sh
# Installs the build into a fresh prefix and checks that every file lands
# where the desktop looks for it, and nothing else does.
set -eu
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null

expected="bin/markleaf
libexec/markleaf/markleaf-app
share/applications/net.markleaf.app.desktop
share/icons/hicolor/128x128/apps/net.markleaf.app.png
share/icons/hicolor/16x16/apps/net.markleaf.app.png
share/icons/hicolor/22x22/apps/net.markleaf.app.png
share/icons/hicolor/24x24/apps/net.markleaf.app.png
share/icons/hicolor/256x256/apps/net.markleaf.app.png
share/icons/hicolor/32x32/apps/net.markleaf.app.png
share/icons/hicolor/48x48/apps/net.markleaf.app.png
share/icons/hicolor/512x512/apps/net.markleaf.app.png
share/icons/hicolor/64x64/apps/net.markleaf.app.png
share/icons/hicolor/scalable/apps/net.markleaf.app.svg
share/man/man1/markleaf.1.gz
share/metainfo/net.markleaf.app.metainfo.xml"
actual=$(cd "$prefix" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
if [ "$actual" != "$expected" ]; then
  printf '%s\n' "$expected" >"$prefix.expected"
  printf '%s\n' "$actual" | diff "$prefix.expected" - >&2 || true
  rm -f "$prefix.expected"
  fail "the installed files differ from the expected list (- expected, + installed)"
fi

[ -x "$prefix/bin/markleaf" ] || fail "bin/markleaf is not executable"
[ -x "$prefix/libexec/markleaf/markleaf-app" ] || fail "libexec/markleaf/markleaf-app is not executable"
# The command starts no toolkit and no web engine of its own.
if ldd "$prefix/bin/markleaf" | grep -Eq 'libgtk|libwebkit'; then fail "bin/markleaf links the toolkit or the engine"; fi
for size in 16 22 24 32 48 64 128 256 512; do
  icon="$prefix/share/icons/hicolor/${size}x${size}/apps/net.markleaf.app.png"
  dims=$(od -An -tu1 -j16 -N8 "$icon" | awk '{print $3*256+$4 "x" $7*256+$8}')
  [ "$dims" = "${size}x${size}" ] || fail "the ${size}x${size} icon is $dims"
done
gzip -t "$prefix/share/man/man1/markleaf.1.gz" || fail "the manual page is not gzip"
zcat "$prefix/share/man/man1/markleaf.1.gz" | grep -q '^\.TH MARKLEAF 1 .*0\.1\.4' || fail "the manual page has no 0.1.4 title"

# The names that tie the files together agree.
desktop="$prefix/share/applications/net.markleaf.app.desktop"
grep -qx 'Icon=net.markleaf.app' "$desktop" || fail "the entry names another icon"
grep -qx 'Exec=markleaf %F' "$desktop" || fail "the entry runs something else"
grep -q '<launchable type="desktop-id">net.markleaf.app.desktop</launchable>' \
  "$prefix/share/metainfo/net.markleaf.app.metainfo.xml" || fail "the metainfo launches another entry"

"$prefix/bin/markleaf" --version | grep -qx 'markleaf 0.1.4' || fail "the installed markleaf --version"
echo "install layout: ok"
