#!/usr/bin/env python3
"""Sorts what a save as HTML and a read back change in the formatting of documents.

usage: formatting_diff.py ROUNDTRIP_DIFF FILE_OR_FOLDER... [--examples N] [--per-file] [--expected]

Runs `roundtrip_diff FILE --to html --diff` for every file and keeps the lines of paragraphs, of
runs with their formatting, of fields (hyperlinks) and of bookmarks. A run line is paired with
the other side's line of the same text, a paragraph line with any other side's paragraph line,
in each case the one that differs in the fewest properties; each property that differs in a
pair is one kind ("t FontName", "p LeftIndent", ...), and a line left without a partner is a
kind of its own ("t unpaired", "field unpaired", ...). Prints every kind with its number of
lines (a pair counts two, as roundtrip_diff counts them), the files it occurs in and a few
examples, and the total.
Paragraph styles and list membership are left out: HTML carries neither. With --expected, the
differences HTML makes by design (EXPECTED below) are applied to both sides first.
"""
import collections
import os
import re
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

ATTRIBUTE = re.compile(r" (\w+)=(\"[^\"]*\"|\S+)")


# What HTML holds differently by design, each with its reason; --expected applies these to both
# sides before comparing, so that what is left is what the writer or the reader gets wrong.
EXPECTED = [
    "an automatic text colour is written as explicit black (color:#000000)",
    "a transparent white background (0x00FFFFFF) is written as 'transparent', read as no colour",
    "underline and strikeout are written as text-decoration: their kind becomes single",
    "proofing, underline and strikeout colours, words-only lines, hyphenation, widow control, "
    "line numbering and paragraph borders have no CSS that is written",
    "indents and spacing are written in whole points, multiple line spacing with two decimals",
    "a first-line indent of 0 is written as text-indent:0pt, read as an indent of 0",
    "contextual spacing is written as margins of 0 above and below",
    "paragraph marks carry no formatting of their own in HTML: the mark takes the reader's",
    "exact line spacing is written with mso-line-height-rule:exactly, which the reader does not "
    "read: it comes back as at least; the stored value of single, one and a half and double "
    "spacing is not written (their CSS line heights 1, 1.5 and 2 give it when read)",
    "a paragraph's shading is written as background-color, which the reader gives to the "
    "characters only",
    "notes are written after the text with links and anchors (_ftn, _edn) between reference "
    "and note",
]
NOTE_LINK = re.compile(r'(HYPERLINK \\l "|^bookmark ")_(ftn|edn)')
DROPPED = {"NoProof", "UnderlineColor", "StrikeoutColor", "StrikeoutWordsOnly",
           "UnderlineWordsOnly", "SuppressHyphenation", "WidowOrphanControl",
           "SuppressLineNumbers", "LeftBorder", "RightBorder", "TopBorder", "BottomBorder"}


def whole_points(value):
    return str(int(round(int(value) / 20.0)) * 20)


def expected(kind, attrs):
    attrs = {k: v for k, v in attrs.items() if k not in DROPPED}
    if attrs.get("ForeColor") == "0":
        attrs["ForeColor"] = "4278190080"
    if attrs.get("BackColor") == "16777215":
        attrs["BackColor"] = "0"
    for name in ("FontUnderlineType", "FontStrikeoutType"):
        if attrs.get(name, "0") != "0":
            attrs[name] = "1"
    if kind == "p":
        attrs.pop("BackColor", None)
        if attrs.pop("ContextualSpacing", "0") == "1":
            attrs["SpacingBefore"] = attrs["SpacingAfter"] = "0"
        for name in ("LeftIndent", "RightIndent", "FirstLineIndent", "SpacingBefore",
                     "SpacingAfter"):
            attrs[name] = whole_points(attrs[name])
        if attrs["FirstLineIndent"] == "0":
            attrs["FirstLineIndentType"] = "0"
        if attrs.get("LineSpacingType") == "3":
            attrs["LineSpacing"] = f"{float(attrs['LineSpacing']):.2f}"
        if attrs.get("LineSpacingType") == "4":
            attrs["LineSpacingType"] = "5"
        if attrs.get("LineSpacingType") in ("0", "1", "2"):
            attrs["LineSpacing"] = "0"
    return attrs


USE_EXPECTED = False


def parse(line):
    """(kind, key, attributes) of a dump line, or None for lines of other kinds."""
    if line.startswith("p style="):
        at = line.find(" AfterAutoSpacing=")
        attrs = dict(ATTRIBUTE.findall(line[at:]))
        return "p", "", expected("p", attrs) if USE_EXPECTED else attrs
    if line.startswith("  t \""):
        end = line.rfind("\" AllCaps=")
        text = line[4:end + 1]
        attrs = dict(ATTRIBUTE.findall(line[end + 1:]))
        if USE_EXPECTED:
            # The mark goes; a piece that was the mark alone is no line.
            if text.endswith("\r\n\""):
                text = text[:-3] + "\""
                if text == "\"\"":
                    return None
            attrs = expected("t", attrs)
        return "t", text, attrs
    if line.startswith("field ") or line.startswith("bookmark "):
        if USE_EXPECTED and NOTE_LINK.search(line):
            return None
        return line.split(" ", 1)[0], line, {}
    return None


def differences(path, tool):
    # Bytes: a paragraph mark's CR must not become a line break.
    out = subprocess.run([tool, path, "--to", "html", "--diff"],
                         capture_output=True).stdout.decode("utf-8", "replace")
    minus, plus = [], []
    # A paragraph mark's text goes on into the next line of the output.
    lines = []
    for line in out.split("\n"):
        if lines and lines[-1][:2] in ("- ", "+ ") and not line[:2] in ("- ", "+ "):
            lines[-1] += "\n" + line
        else:
            lines.append(line)
    for line in lines:
        if line.startswith("- ") or line.startswith("+ "):
            parsed = parse(line[2:])
            if parsed:
                (minus if line[0] == "-" else plus).append(parsed)
    if out.startswith("error="):
        return [("load or save failed", out.strip())]
    kinds = []
    # Runs and marks by their text; paragraphs by the fewest differing properties.
    rest = list(plus)
    for kind, key, attrs in minus:
        if kind == "p":
            candidates = [i for i, r in enumerate(rest) if r[0] == "p"]
            if candidates:
                best = min(candidates,
                           key=lambda i: sum(attrs.get(k) != v for k, v in rest[i][2].items()))
                other = rest.pop(best)[2]
                for name in sorted(attrs):
                    if attrs[name] != other.get(name):
                        kinds.append((f"p {name}", f"{attrs[name]} -> {other.get(name)}"))
                continue
        else:
            # The same text can stand twice (a heading and its contents entry): the partner is
            # the line of that text that differs in the fewest properties.
            candidates = [i for i, r in enumerate(rest) if r[0] == kind and r[1] == key]
            match = min(candidates,
                        key=lambda i: sum(attrs.get(k) != v for k, v in rest[i][2].items()),
                        default=None)
            if match is not None:
                other = rest.pop(match)[2]
                for name in sorted(attrs):
                    if attrs[name] != other.get(name):
                        kinds.append((f"{kind} {name}", f"{key[:40]} {attrs[name]} -> "
                                      f"{other.get(name)}"))
                continue
        kinds.append((f"{kind} unpaired", f"- {key[:60]}"))
    for kind, key, _ in rest:
        kinds.append((f"{kind} unpaired", f"+ {key[:60]}"))
    return kinds


def main():
    args = sys.argv[1:]
    examples = 3
    if "--examples" in args:
        at = args.index("--examples")
        examples = int(args[at + 1])
        del args[at:at + 2]
    per_file = "--per-file" in args
    if per_file:
        args.remove("--per-file")
    global USE_EXPECTED
    USE_EXPECTED = "--expected" in args
    if USE_EXPECTED:
        args.remove("--expected")
        print("left out, as HTML holds them differently:")
        for reason in EXPECTED:
            print(f"  - {reason}")
    tool, targets = args[0], args[1:]
    files = []
    for target in targets:
        if os.path.isdir(target):
            files += sorted(os.path.join(target, f) for f in os.listdir(target))
        else:
            files.append(target)
    with ThreadPoolExecutor(max_workers=2) as pool:
        results = list(pool.map(lambda f: (f, differences(f, tool)), files))
    counts = collections.Counter()
    where = collections.defaultdict(collections.Counter)
    shown = collections.defaultdict(list)
    for path, kinds in results:
        name = os.path.basename(path)
        if per_file and kinds:
            print(f"{name}: {len(kinds)}")
        for kind, example in kinds:
            # A property differing in a pair is a line on each side.
            weight = 1 if kind.endswith("unpaired") else 2
            counts[kind] += weight
            where[kind][name] += weight
            if len(shown[kind]) < examples:
                shown[kind].append(f"{name}: {example}")
    for kind, count in counts.most_common():
        files_text = ", ".join(f"{n} {c}" for n, c in where[kind].most_common(4))
        print(f"{count:6d}  {kind}  [{len(where[kind])} files: {files_text}]")
        for example in shown[kind]:
            print(f"          {example}")
    print(f"files={len(files)} total={sum(counts.values())}")


if __name__ == "__main__":
    main()
