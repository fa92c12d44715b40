#!/usr/bin/env python3
"""What editing one header costs: the CPU of every translation unit that includes it, directly or not.

    bench/build/header_cost.py <build dir> <tu log> [--prefix host/core/] [--top N]

<tu log> is written by bench/build/tu_time.sh during a clean build ("<CPU s> <object>" per compile);
the header -> object map is ninja's own dependency log (`ninja -t deps`). Prints, per header of the
source tree (or those under --prefix), the objects that include it, their CPU and its share of the
clean build's compile CPU."""
import argparse
import os
import subprocess
import sys


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("log")
    parser.add_argument("--prefix", default="")
    parser.add_argument("--top", type=int, default=30)
    parser.add_argument("--source", default=os.getcwd())
    args = parser.parse_args()
    source = os.path.realpath(args.source) + "/"

    cpu = {}
    with open(args.log) as log:
        for line in log:
            seconds, obj = line.split(maxsplit=1)
            cpu[obj.strip()] = cpu.get(obj.strip(), 0.0) + float(seconds)
    total = sum(cpu.values())

    deps = subprocess.run(["ninja", "-C", args.build, "-t", "deps"], check=True, capture_output=True,
                          text=True).stdout
    users = {}  # header -> objects
    obj = None
    for line in deps.splitlines():
        if line and not line[0].isspace():
            obj = line.split(":")[0]
            continue
        path = line.strip()
        if not path or obj is None:
            continue
        full = os.path.realpath(path if os.path.isabs(path) else os.path.join(args.build, path))
        if not full.startswith(source) or not full.endswith((".h", ".hpp")):
            continue
        rel = full[len(source):]
        if rel.startswith("build/"):
            continue
        users.setdefault(rel, set()).add(obj)

    rows = []
    for header, objs in users.items():
        if not header.startswith(args.prefix):
            continue
        seconds = sum(cpu.get(o, 0.0) for o in objs)
        rows.append((seconds, len(objs), header))
    rows.sort(reverse=True)
    print(f"clean build: {len(cpu)} compiles, {total:.0f} s CPU")
    print(f"{'header':48} {'TUs':>5} {'CPU s':>7} {'share':>6}")
    for seconds, count, header in rows[: args.top]:
        print(f"{header:48} {count:5} {seconds:7.0f} {100 * seconds / total:5.1f}%")


if __name__ == "__main__":
    sys.exit(main())
