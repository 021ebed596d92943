#!/usr/bin/env python3
"""Runs clang-tidy over the project's translation units, skipping those whose verdict is known.

A file's verdict is kept when clang-tidy passed it. Its key is a digest of everything that can
change that verdict: clang-tidy's version, the repository's .clang-tidy, the compile command (with
the checkout's own path taken out, so that work trees share verdicts), the source, and every header
of the checkout it includes (from Ninja's dependency log, which the build just wrote). Verdicts live
beside the compiler cache, so a CI run on a machine that has built before checks only what changed.

Usage: tidy-cached.py BUILD_DIR REGEX [--jobs N] [--changed LIST]
Prints the diagnostics of the files that fail and exits 1 when any does.

A cold cache (a new machine, or a new compiler or .clang-tidy) would have every file checked, some
1,700 of them, the longest stage of a CI run. With --changed, a file naming the checkout's files
that changed since a commit that passed (scripts/check-style.sh finds one), and more than half of
the verdicts unknown, only the changed source files and one file including each changed header are
checked: the rest passed with that commit, and the check says the same of a header's names from
any file that includes it.
"""
import argparse
import concurrent.futures
import hashlib
import json
import os
import re
import subprocess
import sys


def cache_dir():
    configured = os.environ.get("QW_TIDY_CACHE")
    if configured:
        return configured
    try:
        ccache = subprocess.run(["ccache", "-k", "cache_dir"], capture_output=True, text=True,
                                check=True).stdout.strip()
    except (OSError, subprocess.CalledProcessError):
        ccache = os.path.join(os.path.expanduser("~"), ".cache", "ccache")
    return os.path.join(ccache, "qw-clang-tidy")


def ninja_deps(build_dir):
    """Maps each object file to the files it was compiled from, as Ninja recorded them."""
    out = subprocess.run(["ninja", "-C", build_dir, "-t", "deps"], capture_output=True, text=True,
                         check=False).stdout
    deps, current = {}, None
    for line in out.splitlines():
        if not line.strip():
            current = None
        elif not line.startswith(" "):
            name, _, status = line.partition(": ")
            current = name if "(VALID)" in status else None
            if current:
                deps[current] = []
        elif current:
            deps[current].append(line.strip())
    return deps


def object_of(command):
    match = re.search(r"\s-o\s+(\S+)", command)
    return match.group(1) if match else None


class Digests:
    def __init__(self):
        self.known = {}

    def of(self, path):
        if path not in self.known:
            try:
                with open(path, "rb") as f:
                    self.known[path] = hashlib.sha256(f.read()).hexdigest()
            except OSError:
                self.known[path] = "missing"
        return self.known[path]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build_dir")
    parser.add_argument("regex")
    parser.add_argument("--jobs", type=int, default=os.cpu_count())
    parser.add_argument("--changed", help="file listing the paths changed since a passing commit")
    args = parser.parse_args()

    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    build_dir = os.path.abspath(args.build_dir)
    with open(os.path.join(build_dir, "compile_commands.json")) as f:
        entries = [e for e in json.load(f) if re.search(args.regex, e["file"])]
    # A file built into several targets has one entry per target, but clang-tidy checks a file
    # with the first command the database holds for it: check it once, keyed on that command.
    firsts = {}
    for e in entries:
        firsts.setdefault(e["file"], e)
    entries = list(firsts.values())
    version = subprocess.run(["clang-tidy", "--version"], capture_output=True, text=True).stdout
    digests = Digests()
    base = hashlib.sha256((version + digests.of(os.path.join(root, ".clang-tidy"))).encode())
    deps = ninja_deps(build_dir)
    store = cache_dir()
    os.makedirs(store, exist_ok=True)

    def key(entry):
        obj = object_of(entry["command"])
        inputs = deps.get(obj) if obj else None
        if inputs is None:
            return None  # not built yet: no reliable list of headers, so always check it
        h = base.copy()
        h.update(entry["command"].replace(root, "<root>").replace(build_dir, "<build>").encode())
        h.update(digests.of(entry["file"]).encode())
        for dep in sorted(inputs):
            path = os.path.normpath(os.path.join(entry["directory"], dep))
            if path.startswith(root + os.sep) and not path.startswith(build_dir + os.sep):
                h.update(path[len(root):].encode())
                h.update(digests.of(path).encode())
        return h.hexdigest()

    todo = []
    skipped = 0
    for entry in entries:
        k = key(entry)
        if k is None or not os.path.exists(os.path.join(store, k)):
            todo.append((entry, k))

    if args.changed and len(todo) * 2 > len(entries):
        with open(args.changed) as f:
            changed = {os.path.normpath(os.path.join(root, line.strip())) for line in f if line.strip()}

        def inputs_of(entry):
            obj = object_of(entry["command"])
            inputs = deps.get(obj) if obj else None
            if inputs is None:
                return None
            return {os.path.normpath(os.path.join(entry["directory"], dep)) for dep in inputs}

        # Every changed source file, and for each changed header one file that includes it (the
        # source beside it where there is one): the naming check says the same of a header's
        # names from any file that includes it. A file not built yet is checked, its headers
        # being unknown.
        unknown = len(todo)
        chosen, rest, covered = [], [], set()
        for item in todo:
            inputs = inputs_of(item[0])
            if inputs is None or os.path.normpath(item[0]["file"]) in changed:
                chosen.append(item)
                covered |= (inputs or set()) & changed
            else:
                rest.append((item, inputs))
        headers = sorted(path for path in changed - covered if path.endswith(".h"))
        for header in headers:
            if header in covered:
                continue
            includers = [(item, inputs) for item, inputs in rest if header in inputs]
            if not includers:
                continue  # included by no file of this tree (or only by files known clean)
            stem = os.path.splitext(header)[0]
            item, inputs = next(((i, d) for i, d in includers
                                 if os.path.splitext(i[0]["file"])[0] == stem), includers[0])
            chosen.append(item)
            covered |= inputs & changed
            rest.remove((item, inputs))
        todo = chosen
        print(f"tidy: {unknown} of {len(entries)} verdicts unknown (a cold cache): checking the "
              f"{len(todo)} files that changed, and one file including each changed header",
              file=sys.stderr)
        skipped = unknown - len(todo)

    def check(item):
        entry, k = item
        cmd = ["clang-tidy", "-p", build_dir, "--quiet", entry["file"]]
        run = subprocess.run(cmd, capture_output=True, text=True)
        text = run.stdout + run.stderr
        failed = run.returncode != 0 or "readability-identifier-naming" in text
        if not failed and k is not None:
            open(os.path.join(store, k), "w").close()
        return entry["file"], failed, text

    failures = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        for name, failed, text in pool.map(check, todo):
            if failed:
                failures.append((name, text))
    print(f"tidy: {len(entries)} files, {len(entries) - len(todo) - skipped} known clean, "
          f"{skipped} unchanged since a passing commit, {len(todo)} checked, "
          f"{len(failures)} failed", file=sys.stderr)
    if failures:
        lines = set()
        for _, text in failures:
            for line in re.sub(r"\x1b\[[0-9;]*m", "", text).splitlines():
                if ("error:" in line or "warning:" in line) and "unknown-warning" not in line:
                    lines.add(line)
        print("\n".join(sorted(lines)[:40]), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
