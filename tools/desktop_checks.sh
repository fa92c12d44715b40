# Sourced by the install test and tools/package.sh: the desktop's validators over an installed desktop
# entry and metainfo, and the copyright file against LICENSE.

# validate_desktop_entry FILE: desktop-file-validate, less what a validator older than the entry's
# version of the format (1.5: SingleMainWindow) says about that version. Prints the rest; fails on it.
validate_desktop_entry() {
  local report
  report=$(desktop-file-validate "$1" 2>&1 |
    grep -vF -e 'value "1.5" for key "Version" in group "Desktop Entry" is not a known version' \
      -e 'file contains key "SingleMainWindow" in group "Desktop Entry", but keys extending the format should start with "X-"')
  [ -z "$report" ] || { echo "$report" >&2; return 1; }
}

# validate_metainfo FILE SCREENSHOTS: appstreamcli validate, and every screenshot the metainfo names is a
# picture in SCREENSHOTS (the folder published under the homepage) of the size it states.
validate_metainfo() {
  local metainfo=$1 shots=$2 ok=0 line url width height size
  appstreamcli validate --no-net --no-color "$metainfo" >&2 || ok=1
  while read -r line; do
    width=$(sed -n 's/.*width="\([0-9]*\)".*/\1/p' <<<"$line")
    height=$(sed -n 's/.*height="\([0-9]*\)".*/\1/p' <<<"$line")
    url=$(sed -n 's/.*>\(.*\)<\/image>.*/\1/p' <<<"$line")
    size=$(od -An -tu1 -j16 -N8 "$shots/$(basename "$url")" 2>/dev/null |
      awk '{print ($1*16777216+$2*65536+$3*256+$4) "x" ($5*16777216+$6*65536+$7*256+$8)}')
    [ "$size" = "${width}x${height}" ] || { echo "screenshot $url: $size, not ${width}x${height}" >&2; ok=1; }
  done < <(grep '<image' "$metainfo")
  grep -q '<image' "$metainfo" || { echo "the metainfo shows no screenshot" >&2; ok=1; }
  return $ok
}

# check_copyright COPYRIGHT LICENSE: the copyright file is in Debian's machine-readable format, its MIT
# licence paragraph is LICENSE's permission notice, and it says where the font comes from.
check_copyright() {
  local copyright=$1 license=$2 ok=0
  head -n 1 "$copyright" | grep -qx "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ||
    { echo "$copyright is not in Debian's copyright format" >&2; ok=1; }
  # The stand-alone licence paragraph: the one that starts with its License line.
  diff -u <(sed -n '/^Permission is hereby granted/,$p' "$license") \
    <(awk -v RS= '/^License: MIT\n/' "$copyright" | tail -n +2 | sed 's/^ //; s/^\.$//') >&2 ||
    { echo "the licence in $copyright differs from LICENSE" >&2; ok=1; }
  grep -q "fonts-dejavu-core" "$copyright" || { echo "$copyright does not say where the font comes from" >&2; ok=1; }
  return $ok
}
