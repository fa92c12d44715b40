#!/usr/bin/env bash
# On a nearly full ext4 file system with 1 KB blocks the game never dies of a signal: it plays, and says
# so when it cannot save (exit 1 headless), or refuses a folder it cannot make its save file in (exit 2).
# Needs root (a loop mount); skipped (77) otherwise. Usage: full_disk_test.sh <quarro>
set -u
quarro=$1
if [ "$(id -u)" -ne 0 ] || ! command -v mkfs.ext4 >/dev/null || ! command -v losetup >/dev/null; then
    echo "full disk: skipped (needs root, mkfs.ext4 and loop devices)"
    exit 77
fi
work=$(mktemp -d)
mnt="$work/mnt"
mkdir -p "$mnt"
cleanup() {
    umount "$mnt" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
truncate -s 8M "$work/fs.img"
mkfs.ext4 -q -b 1024 -F "$work/fs.img" || exit 77
mount -o loop "$work/fs.img" "$mnt" 2>/dev/null || { echo "full disk: skipped (no loop mount)"; exit 77; }
failures=0

# Fills the file system (root's reserved blocks too), then frees $1 KB.
fill_leaving() {
    rm -f "$mnt/filler"
    sync
    dd if=/dev/zero of="$mnt/filler" bs=1024 2>/dev/null
    sync
    local size
    size=$(stat -c %s "$mnt/filler")
    truncate -s $((size - $1 * 1024)) "$mnt/filler"
    sync
}

for seeded in no yes; do
    for free in 4 8 16 24 32 40 48 64 96; do
        rm -rf "$mnt/data" "$mnt/filler"
        mkdir -p "$mnt/data"
        # A save made while there was room: the run then meets the full disk at its first commit.
        [ "$seeded" = yes ] && "$quarro" --headless --frames 1 --data-dir "$mnt/data" >/dev/null 2>&1
        fill_leaving "$free"
        "$quarro" --headless --autoplay --levels 2 --data-dir "$mnt/data" >"$work/out" 2>"$work/err"
        code=$?
        case $code in
            0) ;;
            1) grep -q "progress could not be saved" "$work/err" ||
                { echo "FAIL: seeded=$seeded free=${free}K: exit 1 without saying why: $(cat "$work/err")"; failures=$((failures + 1)); } ;;
            2) grep -q "cannot save in the data folder" "$work/err" ||
                { echo "FAIL: seeded=$seeded free=${free}K: exit 2 without saying why: $(cat "$work/err")"; failures=$((failures + 1)); } ;;
            *) echo "FAIL: seeded=$seeded free=${free}K: exit $code: $(tail -3 "$work/err")"; failures=$((failures + 1)) ;;
        esac
    done
done
[ "$failures" -eq 0 ] && echo "full disk: no run died, each said what it could not save"
exit "$failures"
