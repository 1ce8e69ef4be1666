#!/usr/bin/env bash
# Builds the Debian package from the build folder into a temporary folder and checks what it
# declares and holds. Usage: deb_package.sh BUILD_DIR VERSION
set -euo pipefail
build=$(realpath "$1")
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 || {
  cat "$work/cpack.log"
  exit 1
}
shopt -s nullglob
debs=("$work"/ov-md-viewer_*.deb)
[[ ${#debs[@]} -eq 1 ]] || { echo "expected one ov-md-viewer_*.deb, found: ${debs[*]-none}"; exit 1; }
deb=${debs[0]}

failed=0
fail() { echo "FAIL: $*"; failed=1; }

[[ $(dpkg-deb -f "$deb" Package) == ov-md-viewer ]] || fail "package name"
[[ $(dpkg-deb -f "$deb" Version) == "$version" ]] || fail "package version $(dpkg-deb -f "$deb" Version)"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for library in 'libwebkit2gtk-4\.1-0' 'libgtk-3-0'; do
  grep -Eq "(^|, )$library( |,|$)" <<<"$depends" || fail "Depends does not name $library"
done

contents=$(dpkg-deb -c "$deb" | awk '{print $NF}')
for file in \
  ./usr/bin/ov-md-viewer \
  ./usr/libexec/ov-md-viewer/ov-md-viewer-window \
  ./usr/share/applications/cz.ovmdviewer.Viewer.desktop \
  ./usr/share/metainfo/cz.ovmdviewer.Viewer.metainfo.xml \
  ./usr/share/icons/hicolor/32x32/apps/cz.ovmdviewer.Viewer.png \
  ./usr/share/icons/hicolor/128x128/apps/cz.ovmdviewer.Viewer.png \
  ./usr/share/icons/hicolor/256x256/apps/cz.ovmdviewer.Viewer.png \
  ./usr/share/icons/hicolor/scalable/apps/cz.ovmdviewer.Viewer.svg \
  ./usr/share/man/man1/ov-md-viewer.1.gz \
  ./usr/share/doc/ov-md-viewer/copyright; do
  grep -qxF "$file" <<<"$contents" || fail "the package lacks $file"
done
# Everything lives under /usr: nothing in /etc or /var that removal could leave behind.
if grep -v '^\./usr/' <<<"$contents" | grep -vxF './' | grep -q .; then
  fail "files outside /usr: $(grep -v '^\./usr/' <<<"$contents" | grep -vxF './' | tr '\n' ' ')"
fi

# The packed metainfo and desktop entry are the ones that validate.
mkdir "$work/root"
dpkg-deb -x "$deb" "$work/root"
desktop-file-validate "$work/root/usr/share/applications/cz.ovmdviewer.Viewer.desktop" || fail "desktop entry"
appstreamcli validate --no-net --pedantic "$work/root/usr/share/metainfo/cz.ovmdviewer.Viewer.metainfo.xml" ||
  fail "metainfo"
"$work/root/usr/bin/ov-md-viewer" --version | grep -qxF "ov-md-viewer $version" || fail "packed binary --version"
exit $failed
