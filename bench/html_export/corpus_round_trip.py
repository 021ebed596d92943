#!/usr/bin/env python3
"""Writes every corpus DOCX and RTF file as HTML through docconv and checks what came out.

For each file: docconv writes IN as HTML and as text; html5lib (strict parse errors) and
`tidy -errors` look at the HTML, and the list errors among their reports are counted (tidy's
"missing <li>" and "<li> isn't allowed", html5lib's unexpected-start-tag-implies-end-tag around
lists); docconv reads the HTML back and writes it as text. The original's text and the read-back
text are compared line by line (difflib ratio), and the number labels the text writer puts before
list paragraphs are compared as a list.

Usage: corpus_round_trip.py DOCCONV CORPUS_DIR OUT_DIR
Prints one line per file that falls short and a summary. Needs tidy and python3-html5lib (Debian's
python3, /usr/bin/python3, has the module).
"""
import difflib
import pathlib
import re
import subprocess
import sys

try:
    import html5lib
except ImportError:  # pyenv's python lacks Debian's module
    html5lib = None

LIST_TIDY = re.compile(r"missing <li>|<li> isn't allowed|inserting implicit <ul>|"
                       r"discarding unexpected </?[ou]l>|<[ou]l> .*lacks", re.I)
NUMBER = re.compile(r"^\s*((?:[0-9]+|[ivxlcdm]+|[a-z])(?:[.)][0-9a-z]*)*[.)]?|[0-9]+(?:st|nd|rd|th))\t",
                    re.I)


def run(args, timeout=120):
    return subprocess.run(args, capture_output=True, timeout=timeout)


def text_of(docconv, source, target):
    done = run([docconv, str(source), str(target), "--encoding", "utf-8"])
    if done.returncode != 0 or not target.exists():
        return None
    return target.read_text(encoding="utf-8", errors="replace")


LABEL = re.compile(r"^[^\t\n]{0,12}\t", re.M)


def without_labels(text):
    return LABEL.sub("", text)


def labels(text):
    return [m.group(1) for m in (NUMBER.match(line) for line in text.splitlines()) if m]


def html5lib_list_errors(path):
    if html5lib is None:
        return -1
    parser = html5lib.HTMLParser(strict=False)
    with open(path, "rb") as f:
        parser.parse(f)
    errors = 0
    for _pos, code, data in parser.errors:
        tag = (data or {}).get("name", "") if isinstance(data, dict) else ""
        if tag in ("li", "ol", "ul"):
            errors += 1
        elif code.startswith("unexpected-end-tag") and tag in ("li", "ol", "ul"):
            errors += 1
    return errors


def main():
    docconv, corpus, out = sys.argv[1], pathlib.Path(sys.argv[2]), pathlib.Path(sys.argv[3])
    out.mkdir(parents=True, exist_ok=True)
    files = sorted(list((corpus / "docx").glob("*.docx")) + list((corpus / "rtf").glob("*.rtf")))
    written = tidy_bad = html5_bad = text_low = numbers_differ = failed = 0
    for source in files:
        html = out / (source.name + ".html")
        done = run([docconv, str(source), str(html)])
        if done.returncode != 0 or not html.exists():
            failed += 1
            # docconv's own reason: the source may be refused before any HTML is made.
            reason = done.stderr.decode("utf-8", "replace").strip().splitlines()
            print(f"{source.name}: not written ({reason[-1] if reason else 'no reason given'})")
            continue
        written += 1
        tidy = run(["tidy", "-errors", "-q", str(html)]).stderr.decode("utf-8", "replace")
        tidy_list = [l for l in tidy.splitlines() if LIST_TIDY.search(l)]
        h5 = html5lib_list_errors(html)
        original = text_of(docconv, source, out / (source.name + ".txt"))
        back = text_of(docconv, html, out / (source.name + ".back.txt"))
        ratio = 0.0
        if original is not None and back is not None:
            # The text without the labels of numbered and bulleted paragraphs, which are compared
            # apart (a bullet's character may differ between the two).
            a, b = without_labels(original).split(), without_labels(back).split()
            ratio = difflib.SequenceMatcher(None, a, b, autojunk=False).ratio() if a or b else 1.0
        same_numbers = original is not None and back is not None and labels(original) == labels(back)
        notes = []
        if tidy_list:
            tidy_bad += 1
            notes.append(f"tidy: {len(tidy_list)} list errors ({tidy_list[0].strip()})")
        if h5 > 0:
            html5_bad += 1
            notes.append(f"html5lib: {h5} list errors")
        if ratio < 0.9:
            text_low += 1
            notes.append(f"text {ratio:.2f}")
        if not same_numbers:
            numbers_differ += 1
            la, lb = labels(original or ""), labels(back or "")
            first = next((i for i in range(min(len(la), len(lb))) if la[i] != lb[i]), min(len(la), len(lb)))
            notes.append(f"numbers {len(la)} vs {len(lb)}, first difference at {first}: "
                         f"{la[first:first + 3]} vs {lb[first:first + 3]}")
        if notes:
            print(f"{source.name}: " + "; ".join(notes))
    print(f"files={len(files)} written={written} failed={failed} tidy_list_errors={tidy_bad} "
          f"html5lib_list_errors={html5_bad} text_below_0.9={text_low} numbers_differ={numbers_differ}")


if __name__ == "__main__":
    main()
