#!/usr/bin/env bash
# Installs the build into a temporary DESTDIR, runs the installed program headless from another folder,
# and checks the installed files with the desktop's own validators.
# usage: install_test.sh CMAKE BUILD_DIR SOURCE_DIR VERSION
set -euo pipefail
cmake=$1 build=$2 source=$3 version=$4
app_id=org.quarro.Quarro
icon_sizes=(16 24 32 48 64 128 256 512)

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
. "$source/tools/desktop_checks.sh"

DESTDIR="$tmp/root" "$cmake" --install "$build" --prefix /usr >"$tmp/install.log" || {
  cat "$tmp/install.log" >&2
  exit 1
}
usr="$tmp/root/usr"
quarro="$usr/bin/quarro"
unset QUARRO_ASSETS

# Files in the usual places.
[ -x "$quarro" ] || fail "no program at bin/quarro"
data="$usr/share/games/quarro"
# Every asset but the developers' notes on how the pictures are drawn.
(cd "$source/assets" && find . -type f ! -name README.md | sort) >"$tmp/source-assets"
(cd "$data" && find . -type f | sort) >"$tmp/installed-assets" || true
diff -u "$tmp/source-assets" "$tmp/installed-assets" >&2 || fail "installed assets differ from the source tree's"
desktop="$usr/share/applications/$app_id.desktop"
metainfo="$usr/share/metainfo/$app_id.metainfo.xml"
manpage="$usr/share/man/man6/quarro.6.gz"
for f in "$desktop" "$metainfo" "$manpage" "$usr/share/doc/quarro/copyright" "$usr/share/doc/quarro/changelog.gz"; do [ -f "$f" ] || fail "missing ${f#"$tmp/root"}"; done
for n in "${icon_sizes[@]}"; do
  png="$usr/share/icons/hicolor/${n}x${n}/apps/$app_id.png"
  # The PNG header's own width and height (IHDR), so a mislabelled size is caught too.
  size=$(od -An -tu1 -j16 -N8 "$png" 2>/dev/null | awk '{print ($1*16777216+$2*65536+$3*256+$4) "x" ($5*16777216+$6*65536+$7*256+$8)}')
  [ "$size" = "${n}x${n}" ] || fail "icon ${n}x${n}: found '${size:-nothing}'"
done

# The desktop's validators, and the entry's and the metainfo's texts in every language of the game.
validate_desktop_entry "$desktop" || fail "desktop-file-validate"
validate_metainfo "$metainfo" "$source/data/screenshots" 2>"$tmp/appstream.log" || {
  cat "$tmp/appstream.log" >&2
  fail "appstreamcli validate"
}
for lang in es pt; do
  for key in Name GenericName Comment Keywords; do
    grep -q "^$key\[$lang\]=" "$desktop" || fail "the desktop entry has no $key[$lang]"
  done
  for element in name summary; do
    grep -q "<$element xml:lang=\"$lang\">" "$metainfo" || fail "the metainfo has no $element in $lang"
  done
done
grep -qx "SingleMainWindow=true" "$desktop" || fail "the desktop entry does not say it has a single main window"
grep -q "<project_license>MIT</project_license>" "$metainfo" || fail "the metainfo names no project licence"
grep -q '<url type="homepage">https://' "$metainfo" || fail "the metainfo names no homepage"

# The copyright file is machine-readable and carries LICENSE's permission notice.
check_copyright "$usr/share/doc/quarro/copyright" "$source/LICENSE" || fail "the copyright file"
grep -q "<release version=\"$version\"" "$metainfo" || fail "metainfo names no release $version"
grep -qx "Icon=$app_id" "$desktop" || fail "desktop entry does not name the installed icon"

# The manual page renders without a warning, and documents every option and script line of --help.
zcat "$manpage" >"$tmp/quarro.6"
groff -man -ww -z "$tmp/quarro.6" 2>"$tmp/groff.log"
[ ! -s "$tmp/groff.log" ] || { cat "$tmp/groff.log" >&2; fail "groff warnings in the manual page"; }
LC_ALL=C MANWIDTH=200 man --warnings -l "$tmp/quarro.6" 2>"$tmp/man.log" | col -b >"$tmp/man.txt"
[ ! -s "$tmp/man.log" ] || { cat "$tmp/man.log" >&2; fail "man warnings"; }
grep -q "^QUARRO(6)" "$tmp/man.txt" || fail "man did not render the page"

# The installed program, run from an unrelated folder with none of the build around.
mkdir "$tmp/elsewhere"
cd "$tmp/elsewhere"
"$quarro" --version >"$tmp/version.txt" || fail "--version exited $?"
[ "$(head -n 1 "$tmp/version.txt")" = "quarro $version" ] || fail "--version: $(cat "$tmp/version.txt")"
grep -q '^License: MIT\.' "$tmp/version.txt" || fail "--version names no licence: $(cat "$tmp/version.txt")"
"$quarro" --help >"$tmp/help.txt" || fail "--help exited $?"
options=$(grep -oE -- '--[a-z][a-z-]*' "$tmp/help.txt" | sort -u)
[ -n "$options" ] || fail "--help lists no option"
script_lines=$(sed -n '/^Input script lines/,/^$/p' "$tmp/help.txt" | grep -oE '<frame> [a-z]+' | sort -u)
[ -n "$script_lines" ] || fail "--help lists no input-script line"
for o in $options; do
  grep -qe "$o" "$source/README.md" || fail "README does not document $o"
  grep -qe "$o" "$tmp/man.txt" || fail "the manual page does not document $o"
done
while read -r _ kind; do
  grep -q "<frame> $kind" "$source/README.md" || fail "README does not document script line '$kind'"
  grep -q "^ *frame $kind" "$tmp/man.txt" || fail "the manual page does not document script line '$kind'"
done <<<"$script_lines"

"$quarro" --headless --frames 90 --data-dir "$tmp/data" >"$tmp/run.out" 2>"$tmp/run.err" || {
  cat "$tmp/run.err" >&2
  fail "headless run exited $?"
}
grep -q '^{"frames":90,' "$tmp/run.out" || fail "headless run printed no summary: $(cat "$tmp/run.out")"
[ -f "$tmp/data/save.db" ] || fail "headless run kept no save file in --data-dir"
[ -z "$(ls -A "$tmp/elsewhere")" ] || fail "the run left files in the current folder: $(ls -A "$tmp/elsewhere")"

# Assets where earlier versions installed them are still found.
mkdir -p "$usr/share/quarro"
mv "$data" "$usr/share/quarro/assets"
"$quarro" --headless --frames 5 --data-dir "$tmp/data" >"$tmp/earlier.out" || fail "assets in share/quarro/assets: exit $?"
grep -q '^{"frames":5,' "$tmp/earlier.out" || fail "assets in share/quarro/assets: no summary"

# Assets elsewhere: QUARRO_ASSETS is followed, and a folder without assets is refused with exit 2.
cp -r "$usr/share/quarro/assets" "$tmp/moved-assets"
mv "$usr/share/quarro/assets" "$usr/share/quarro/assets.away"
code=0
"$quarro" --headless --frames 1 --data-dir "$tmp/data" >/dev/null 2>"$tmp/missing.err" || code=$?
[ "$code" = 2 ] || fail "without assets: exit $code, expected 2"
grep -qF "$data" "$tmp/missing.err" || fail "without assets, the message names no searched folder: $(cat "$tmp/missing.err")"
grep -qF "$usr/share/quarro/assets" "$tmp/missing.err" || fail "without assets, the message names no earlier folder: $(cat "$tmp/missing.err")"
QUARRO_ASSETS="$tmp/moved-assets" "$quarro" --headless --frames 5 --data-dir "$tmp/data" >"$tmp/moved.out" ||
  fail "with QUARRO_ASSETS: exit $?"
grep -q '^{"frames":5,' "$tmp/moved.out" || fail "with QUARRO_ASSETS: no summary"
code=0
QUARRO_ASSETS="$tmp/elsewhere" "$quarro" --headless --frames 1 >/dev/null 2>"$tmp/wrong.err" || code=$?
[ "$code" = 2 ] && grep -qF "$tmp/elsewhere" "$tmp/wrong.err" || fail "QUARRO_ASSETS without assets: exit $code, $(cat "$tmp/wrong.err")"

if [ "$failures" -gt 0 ]; then
  echo "install test: $failures check(s) failed" >&2
  exit 1
fi
echo "install test: program, assets, desktop entry, metainfo, ${#icon_sizes[@]} icons and manual page check out"
