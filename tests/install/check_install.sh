#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks that a desktop finds the program there:
# the binary, the desktop entry, the AppStream metainfo and every icon size, each valid.
# check_install.sh <build folder>
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
id=app.pellwick.Pellwick
failed=0
fail() { echo "FAIL: $*"; failed=1; }

cmake --install "$build" --prefix "$prefix" >/dev/null

[[ -x $prefix/bin/pellwick ]] || fail "no executable bin/pellwick"
desktop=$prefix/share/applications/$id.desktop
metainfo=$prefix/share/metainfo/$id.metainfo.xml
[[ -f $desktop ]] || fail "no desktop entry"
[[ -f $metainfo ]] || fail "no metainfo"
[[ -f $prefix/share/icons/hicolor/scalable/apps/$id.svg ]] || fail "no scalable icon"
for size in 16 22 24 32 48 64 128 256 512; do
  png=$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png
  if [[ ! -f $png ]]; then fail "no ${size} px icon"; continue; fi
  # The PNG header holds the width and height as big-endian numbers at bytes 16 and 20.
  read -r width height < <(od -An -tu1 -j16 -N8 "$png" |
    awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
  [[ $width == "$size" && $height == "$size" ]] || fail "the ${size} px icon is ${width}x${height}"
done

# The entry starts the installed binary by name and names the installed icon.
grep -qx "Exec=pellwick" "$desktop" || fail "the entry does not start pellwick"
grep -qx "Icon=$id" "$desktop" || fail "the entry does not name the icon $id"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" || fail "metainfo does not launch the entry"
# Both carry the one version of CMakeLists.txt's project().
version=$("$prefix/bin/pellwick" --version)
grep -q "<release version=\"${version#Pellwick }\"" "$metainfo" || fail "metainfo has no release for $version"

if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$desktop" || fail "desktop-file-validate"
else
  echo "desktop-file-validate not installed: skipped"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$metainfo" >/dev/null || fail "appstreamcli validate"
else
  echo "appstreamcli not installed: skipped"
fi

((failed == 0)) && echo "installed layout is complete and valid"
exit $failed
