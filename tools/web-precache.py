#!/usr/bin/env python3
"""Writes the page's service worker: the worker's source with the list of the build's files and a
version made from their contents, so that the worker caches one whole build and a changed file makes a
new version.

    tools/web-precache.py <build folder> <worker source> [<worker out>]

The worker is written as <build folder>/sw.js unless <worker out> is given; it is left untouched when
nothing changed, so that the browser sees no new worker.
"""
import hashlib
import json
import os
import sys

PLACEHOLDER = "@QUARRO_PRECACHE@"
WORKER = "sw.js"


def build_files(root):
    """The build's files as page-relative paths with '/', sorted; the worker itself is not one."""
    found = []
    for folder, dirs, files in os.walk(root):
        dirs[:] = sorted(d for d in dirs if not d.startswith("."))
        for name in files:
            if name.startswith("."):
                continue
            relative = os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")
            if relative != WORKER and not relative.endswith(".part"):
                found.append(relative)
    return sorted(found)


def file_digest(path):
    content = hashlib.sha256()
    with open(path, "rb") as f:
        for block in iter(lambda: f.read(1 << 20), b""):
            content.update(block)
    return content.hexdigest()


def precache_of(root, files):
    """Each file with its SHA-256 (the worker checks what it fetches), and the version of them all."""
    entries = [{"path": relative, "sha256": file_digest(os.path.join(root, relative))} for relative in files]
    digest = hashlib.sha256()
    for entry in entries:
        digest.update(entry["path"].encode() + b"\0" + entry["sha256"].encode() + b"\n")
    return {"version": digest.hexdigest()[:16], "files": entries}


def main(argv):
    if len(argv) not in (3, 4):
        sys.stderr.write(__doc__)
        return 2
    root, source = argv[1], argv[2]
    out = argv[3] if len(argv) == 4 else os.path.join(root, WORKER)
    if not os.path.isfile(os.path.join(root, "index.html")):
        sys.stderr.write(f"web-precache: no index.html in {root}\n")
        return 1
    with open(source, encoding="utf-8") as f:
        template = f.read()
    if template.count(PLACEHOLDER) != 1:
        sys.stderr.write(f"web-precache: {source} must hold {PLACEHOLDER} once\n")
        return 1
    files = build_files(root)
    precache = precache_of(root, files)
    worker = template.replace(PLACEHOLDER, json.dumps(precache, indent=1))
    try:
        with open(out, encoding="utf-8") as f:
            if f.read() == worker:
                return 0
    except FileNotFoundError:
        pass
    with open(out + ".part", "w", encoding="utf-8") as f:
        f.write(worker)
    os.replace(out + ".part", out)
    print(f"web-precache: {out}: {len(files)} files, version {precache['version']}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
