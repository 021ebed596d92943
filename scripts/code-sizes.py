#!/usr/bin/env python3
"""The sizes CI keeps in bounds: the lines of each library of src/ and the project headers a few
much-included headers pull in.

Usage: scripts/code-sizes.py BUILD_DIR

A library's lines are those of its sources as the configured build tree lists them (CMake's file
API; the query is written and the tree configured again when no reply is there), with the headers
beside them: a header a library lists is its own, else it goes with the .cpp of its name, else to
the library of its folder that lists no header (the one a folder's new files join). Headers are
counted through their project includes ("..." resolved against src/ or their own folder), each
once, whatever the preprocessor would skip.

Prints the five largest libraries and the header counts; exits 1 when a library is over its limit
or a header pulls in more than its own.
"""

import json
import os
import re
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SRC = os.path.join(ROOT, "src")
MAX_LIBRARY_LINES = 12000
# Headers included nearly everywhere, each with the most project headers it may pull in.
HEADER_LIMITS = {"model/document/piece_table.h": 30}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)


def file_api_targets(build_dir):
    """Each library target of the tree with its source paths (relative to the checkout)."""
    api = os.path.join(build_dir, ".cmake", "api", "v1")
    reply = os.path.join(api, "reply")
    if not os.path.isdir(reply):
        os.makedirs(os.path.join(api, "query"), exist_ok=True)
        open(os.path.join(api, "query", "codemodel-v2"), "w").close()
        subprocess.run(["cmake", build_dir], check=True, stdout=subprocess.DEVNULL)
    index = max(f for f in os.listdir(reply) if f.startswith("index-"))
    with open(os.path.join(reply, index)) as f:
        objects = json.load(f)["objects"]
    codemodel = next(o for o in objects if o["kind"] == "codemodel")
    with open(os.path.join(reply, codemodel["jsonFile"])) as f:
        configuration = json.load(f)["configurations"][0]
    targets = {}
    for entry in configuration["targets"]:
        with open(os.path.join(reply, entry["jsonFile"])) as f:
            target = json.load(f)
        if not target["type"].endswith("_LIBRARY"):
            continue
        sources = [s["path"] for s in target.get("sources", []) if s["path"].startswith("src/")]
        if sources:
            targets[target["name"]] = sources
    return targets


def count_lines(path):
    with open(path, "rb") as f:
        return f.read().count(b"\n")


def library_lines(targets):
    owner = {}
    for name, sources in targets.items():
        for path in sources:
            owner[path] = name
    by_folder = {}
    for name, sources in targets.items():
        for path in sources:
            by_folder.setdefault(os.path.dirname(path), set()).add(name)
    lines = {name: sum(count_lines(os.path.join(ROOT, p)) for p in sources)
             for name, sources in targets.items()}
    for folder, names in by_folder.items():
        for entry in sorted(os.listdir(os.path.join(ROOT, folder))):
            header = f"{folder}/{entry}"
            if not entry.endswith(".h") or header in owner:
                continue
            name = owner.get(header[:-2] + ".cpp")
            if name is None:
                plain = [n for n in names if not any(p.endswith(".h") for p in targets[n])]
                name = sorted(plain or names)[0]
            lines[name] += count_lines(os.path.join(ROOT, header))
    return lines


def project_headers(header):
    """The project headers `header` (relative to src/) reaches through its includes."""
    start = os.path.join(SRC, header)
    seen, todo = set(), [start]
    while todo:
        path = todo.pop()
        with open(path, errors="replace") as f:
            text = f.read()
        for name in INCLUDE.findall(text):
            for candidate in (os.path.join(SRC, name), os.path.join(os.path.dirname(path), name)):
                if os.path.isfile(candidate):
                    candidate = os.path.normpath(candidate)
                    if candidate != start and candidate not in seen:
                        seen.add(candidate)
                        todo.append(candidate)
                    break
    return seen


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    lines = library_lines(file_api_targets(os.path.abspath(sys.argv[1])))
    largest = sorted(lines.items(), key=lambda item: -item[1])
    ok = True
    print("code-sizes: largest libraries (lines, at most %d): %s" % (
        MAX_LIBRARY_LINES, ", ".join(f"{name} {count}" for name, count in largest[:5])))
    for name, count in largest:
        if count > MAX_LIBRARY_LINES:
            print(f"code-sizes: {name} has {count} lines, over {MAX_LIBRARY_LINES}: split it along "
                  "a seam of its dependencies", file=sys.stderr)
            ok = False
    for header, limit in HEADER_LIMITS.items():
        count = len(project_headers(header))
        print(f"code-sizes: {header} pulls in {count} project headers (at most {limit})")
        if count > limit:
            print(f"code-sizes: {header} pulls in more than {limit} project headers: declare "
                  "what it only names, and move bodies that need more to the .cpp", file=sys.stderr)
            ok = False
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
