#!/usr/bin/env bash
# Installs the build tree into a fresh folder, as `cmake --install` does for a user (no root
# needed), and checks what the desktop and the shell find there: exactly the programs, the menu
# entry, the icons and the manual page; the entry valid and pointing at an installed program and
# icon; every icon size what its folder says; a manual page that documents every option the
# installed tool has; the batch tool's modules found where it was installed.
# Usage: check_install.sh CMAKE BUILD-DIR VERSION WITH-WINDOWS(1|0) PICTURE
set -euo pipefail
cmake=$1
build=$2
version=$3
windows=$4
picture=$5

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

"$cmake" --install "$build" --prefix "$prefix" >/dev/null

sizes=(32 48 64 128 256)
expected=(bin/tilemond-batch share/man/man1/tilemond-batch.1.gz
  lib/tilemond/libtilemond-photo.so lib/tilemond/libtilemond-documents.so
  lib/tilemond/libtilemond-exact.so)
if [ "$windows" = 1 ]; then
  expected+=(bin/tilemond share/applications/tilemond.desktop
    share/icons/hicolor/scalable/apps/tilemond.svg share/mime/packages/tilemond.xml)
  for size in "${sizes[@]}"; do
    expected+=("share/icons/hicolor/${size}x${size}/apps/tilemond.png")
  done
fi
installed=$(cd "$prefix" && find . -type f -printf '%P\n' | sort)
wanted=$(printf '%s\n' "${expected[@]}" | sort)
[ "$installed" = "$wanted" ] ||
  fail "installed files differ from the expected ones:"$'\n'"$(diff <(echo "$wanted") <(echo "$installed"))"

# The programs run from the install tree and say their version.
[ "$("$prefix/bin/tilemond-batch" --version)" = "tilemond-batch $version" ] ||
  fail "bin/tilemond-batch --version does not print 'tilemond-batch $version'"

# The photo road and the documents are loaded from lib/tilemond/ beside bin/.
"$prefix/bin/tilemond-batch" "$picture" --studs 12 --preview "$prefix/preview.png" ||
  fail "the installed tool cannot run the photo road and the preview"
rm "$prefix/preview.png"
# And the exact solver of the fewest-bricks layout.
"$prefix/bin/tilemond-batch" "$picture" --layout fewest --csv "$prefix/parts.csv" ||
  fail "the installed tool cannot run the fewest-bricks layout"
rm "$prefix/parts.csv"

# The manual page: valid gzip, titled for section 1, and naming every option of --help.
man=$prefix/share/man/man1/tilemond-batch.1.gz
gzip -t "$man" || fail "the manual page is no valid gzip file"
page=$(gzip -dc "$man" | sed 's/\\-/-/g')
grep -q '^\.TH TILEMOND-BATCH "1"' <<<"$page" || fail "the manual page has no .TH for section 1"
options=$("$prefix/bin/tilemond-batch" --help | grep -oE '^  (-h, )?--[a-z-]+' | grep -oE -- '--[a-z-]+')
[ -n "$options" ] || fail "no options found in --help"
for option in $options; do
  grep -q -- "$option" <<<"$page" || fail "the manual page does not name $option"
done

if [ "$windows" = 1 ]; then
  [ "$("$prefix/bin/tilemond" --version)" = "tilemond $version" ] ||
    fail "bin/tilemond --version does not print 'tilemond $version'"
  entry=$prefix/share/applications/tilemond.desktop
  desktop-file-validate "$entry" || fail "desktop-file-validate refuses the menu entry"
  field() { sed -n "s/^$1=//p" "$entry"; }
  exec_line=$(field Exec)
  [ -x "$prefix/bin/${exec_line%% *}" ] || fail "Exec names no installed program: $exec_line"
  [[ " $exec_line " == *" %f "* ]] || fail "Exec does not pass the file: $exec_line"
  for type in image/jpeg image/bmp application/x-tilemond-project; do
    [[ ";$(field MimeType)" == *";$type;"* ]] || fail "MimeType lacks $type"
  done
  # The project type the entry opens is registered with its extension.
  mime=$prefix/share/mime/packages/tilemond.xml
  grep -q '<mime-type type="application/x-tilemond-project">' "$mime" &&
    grep -q '<glob pattern="\*.tilemond"/>' "$mime" ||
    fail "share/mime/packages/tilemond.xml does not register *.tilemond"
  icon=$(field Icon)
  [ -f "$prefix/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "no scalable icon '$icon'"
  for size in "${sizes[@]}"; do
    png=$prefix/share/icons/hicolor/${size}x${size}/apps/$icon.png
    [ "$(identify -format '%wx%h %m' "$png")" = "${size}x${size} PNG" ] ||
      fail "$png is not a ${size} px PNG"
  done
fi
echo "install tree of $version: ${#expected[@]} files as expected"
