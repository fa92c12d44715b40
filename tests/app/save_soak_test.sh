#!/usr/bin/env bash
# Gives the save soak (SaveSoak in the game tests) a tiny file system of its own: an 8 MB ext4 with 1 KB
# blocks on a loop device as root, else a 2 MB tmpfs in a user namespace of our own; skipped (77) when
# neither can be made. Usage: save_soak_test.sh <game_tests>
set -u
tests=$1
run() {
    QUARRO_SOAK_DIR="$1" "$tests" --gtest_filter='SaveSoak.*'
}
if [ "${QUARRO_SOAK_INNER:-}" ]; then
    # Inside the namespace: the mount is ours alone and goes with it.
    mount -t tmpfs -o size=2m tmpfs "$QUARRO_SOAK_INNER" || exit 77
    run "$QUARRO_SOAK_INNER"
    exit $?
fi
work=$(mktemp -d)
mnt="$work/mnt"
mkdir -p "$mnt"
trap 'umount "$mnt" 2>/dev/null; rm -rf "$work"' EXIT
if [ "$(id -u)" -eq 0 ] && command -v mkfs.ext4 >/dev/null; then
    truncate -s 8M "$work/fs.img"
    if mkfs.ext4 -q -b 1024 -F "$work/fs.img" && mount -o loop "$work/fs.img" "$mnt" 2>/dev/null; then
        echo "save soak: ext4 with 1 KB blocks on a loop device"
        run "$mnt"
        exit $?
    fi
fi
if unshare -rm true 2>/dev/null; then
    echo "save soak: a 2 MB tmpfs in a user namespace"
    QUARRO_SOAK_INNER="$mnt" unshare -rm bash "$0" "$tests"
    exit $?
fi
echo "save soak: skipped (no loop mount, no user namespace)"
exit 77
