#!/usr/bin/env python3
"""Cases for scripts/check-layers.py: each writes a small tree and its layers and says whether the
check passes and which include it must print."""

import json
import os
import subprocess
import sys
import tempfile

CHECKER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts",
                       "check-layers.py")

LAYERS = {
    "views": {"only": {
        "parts": {"Low": {"is": ["src/low/"]}, "High": {"is": ["src/high/"]},
                  "Side": {"is": ["src/side/"]}, "Face": {"is": ["src/low/face/"]}},
        "arrows": [["High", "Low"], ["Face", "High"]],
        "never": [["Side", "Low", "the side knows nothing low"]]}},
    "known": []}

# (case, {file: text}, known edges, passes, text the output must hold)
CASES = [
    ("downward and sideways includes pass",
     {"src/high/a.h": '#include "low/b.h"\n', "src/low/b.h": "",
      "src/high/c.h": '#include "side/d.h"\n', "src/side/d.h": ""}, [], True, ""),
    ("an include of a part above fails, through the arrows",
     {"src/low/b.h": '#include "high/a.h"\n', "src/high/a.h": ""}, [], False,
     "upward: src/low/b.h includes src/high/a.h"),
    ("the longest prefix names the part",
     {"src/low/face/f.cpp": '#include "high/a.h"\n', "src/high/a.h": "",
      "src/high/g.h": '#include "low/face/f.h"\n', "src/low/face/f.h": ""}, [], False,
     "upward: src/high/g.h includes src/low/face/f.h"),
    ("a pair listed as never fails",
     {"src/side/d.cpp": '#include "low/b.h"\n', "src/low/b.h": ""}, [], False,
     "the side knows nothing low"),
    ("a known edge passes",
     {"src/low/b.h": '#include "high/a.h"\n', "src/high/a.h": ""},
     [{"from": "src/low/b.h", "to": "src/high/a.h", "why": "later"}], True, "1 known"),
    ("a known edge that is gone fails",
     {"src/low/b.h": "", "src/high/a.h": ""},
     [{"from": "src/low/b.h", "to": "src/high/a.h", "why": "later"}], False,
     "gone: src/low/b.h"),
]


def run(files, known, *args):
    with tempfile.TemporaryDirectory() as root:
        for name, text in files.items():
            os.makedirs(os.path.dirname(os.path.join(root, name)), exist_ok=True)
            with open(os.path.join(root, name), "w", encoding="utf-8") as f:
                f.write(text)
        os.makedirs(os.path.join(root, "scripts"), exist_ok=True)
        with open(os.path.join(root, "scripts", "layers.json"), "w", encoding="utf-8") as f:
            json.dump(dict(LAYERS, known=known), f)
        with open(os.path.join(root, "README.md"), "w", encoding="utf-8") as f:
            f.write("# x\n<!-- layers:begin -->\nold\n<!-- layers:end -->\nafter\n")
        result = subprocess.run([sys.executable, CHECKER, *args, root], capture_output=True,
                                text=True)
        readme = open(os.path.join(root, "README.md"), encoding="utf-8").read()
        return result, readme


def main():
    failures = []
    for case, files, known, passes, expected in CASES:
        result, _ = run(files, known)
        output = result.stdout + result.stderr
        if (result.returncode == 0) != passes or expected not in output:
            failures.append(f"{case}: rc {result.returncode}\n{output}")
    # The README's list is checked against the file, and rewritten to match it.
    result, _ = run({}, [], "--readme")
    if result.returncode == 0:
        failures.append("a stale README list passed")
    result, readme = run({}, [], "--write-readme")
    if result.returncode != 0 or "- `High` (`src/high/`): on `Low`" not in readme or "after" not in readme:
        failures.append(f"the README list was not written:\n{readme}")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
