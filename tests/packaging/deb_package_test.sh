#!/bin/sh
# Builds the Debian package from the build folder, reads its control fields
# and contents, unpacks it into a throw-away root and runs its markleaf.
set -eu
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

arch=$(dpkg --print-architecture)
(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1) ||
  { cat "$work/cpack.log" >&2; fail "cpack failed"; }
deb="$work/out/markleaf_0.1.4_${arch}.deb"
[ -f "$deb" ] || fail "no $(basename "$deb"): $(ls "$work/out")"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = markleaf ] || fail "Package: $(field Package)"
[ "$(field Version)" = 0.1.4 ] || fail "Version: $(field Version)"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture: $(field Architecture)"
# Derived from the linked libraries, not written by hand.
for library in libc6 libstdc++6 libgtk-3-0 libwebkit2gtk-4.1-0 libbrotli1; do
  field Depends | tr ',' '\n' | grep -q "^ *$library\b" || fail "Depends lacks $library: $(field Depends)"
done

contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
for file in ./usr/bin/markleaf ./usr/libexec/markleaf/markleaf-app ./usr/share/applications/net.markleaf.app.desktop \
            ./usr/share/metainfo/net.markleaf.app.metainfo.xml ./usr/share/man/man1/markleaf.1.gz \
            ./usr/share/icons/hicolor/scalable/apps/net.markleaf.app.svg \
            ./usr/share/icons/hicolor/256x256/apps/net.markleaf.app.png; do
  printf '%s\n' "$contents" | grep -qx "$file" || fail "the package lacks $file"
done
if printf '%s\n' "$contents" | grep -q '^\./usr/local'; then fail "the package installs under /usr/local"; fi
dpkg-deb -c "$deb" | awk '$6 == "./usr/bin/markleaf" {print $1, $2}' | grep -qx -e '-rwxr-xr-x root/root' ||
  fail "usr/bin/markleaf is not 0755 root:root"

dpkg -x "$deb" "$work/root"
file "$work/root/usr/bin/markleaf" | grep -q 'stripped' && ! file "$work/root/usr/bin/markleaf" | grep -q 'not stripped' ||
  fail "the packaged markleaf carries its debug symbols"
# Run from outside the source and build trees: the page is in the executable.
version=$(cd "$work" && env -i PATH=/usr/bin:/bin "$work/root/usr/bin/markleaf" --version)
[ "$version" = "markleaf 0.1.4" ] || fail "the packaged markleaf --version said: $version"
status=0
(cd "$work" && "$work/root/usr/bin/markleaf" --no-such-option >/dev/null 2>&1) || status=$?
[ "$status" = 2 ] || fail "an unknown option exited with $status"
echo "deb package: ok ($(du -k "$deb" | cut -f1) KiB)"
