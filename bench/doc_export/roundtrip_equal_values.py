#!/usr/bin/python3
# Reads the .diff files roundtrip_doc.sh left in OUT_DIR and counts, per folder, the files whose
# models differ only in values that mean the same:
# - single, one-and-a-half and double line spacing with a stored multiple of 0 or of 1, 1.5 and 2
#   (the type alone sets the spacing; the DOCX reader stores none, the DOC and RTF readers the
#   multiple);
# - picture scales that differ by less than the file can hold (a per-mille factor of a size in
#   twips: within 0.15 of a per cent);
# - back colours without opacity (0 and 0x00FFFFFF are both no colour);
# - a HYPERLINK field whose reader gave it no link and the same field with the link its code
#   names (the update of fields after loading gives it that link);
# - notes numbered apart from the separators a DOCX file keeps in front of them (the k-th note
#   the text refers to is the same note whatever its number).
# Usage: /usr/bin/python3 bench/doc_export/roundtrip_equal_values.py OUT_DIR
import collections, os, re, sys

out = sys.argv[1]
NAMED = {'0': '1.000000', '1': '1.500000', '2': '2.000000'}


def transparent(match):
    return 'BackColor=none' if int(match.group(1)) >> 24 == 0 else match.group(0)


def normal(line):
    match = re.search(r'LineSpacing=([0-9.]+) LineSpacingType=(\d+)', line)
    if match and match.group(2) in NAMED and match.group(1) in ('0.000000', NAMED[match.group(2)]):
        line = line[:match.start(1)] + 'named' + line[match.end(1):]
    line = re.sub(r'BackColor=(\d+)', transparent, line)
    link = re.match(r'(.*field code="[\x00-\x20]*HYPERLINK\s+"([^"]*)".*link=)""$', line, re.I)
    if link:
        # The code writes every backslash of the address twice.
        line = link.group(1) + '"' + link.group(2).replace('\\\\', '\\') + '"'
    return re.sub(r' scale [0-9.]+x[0-9.]+$', ' scale', line)


def renumber_notes(lines):
    numbers = sorted({int(n) for l in lines for n in re.findall(r'^(?:story )?note (\d+)', l)})
    order = {n: k for k, n in enumerate(numbers)}
    return [re.sub(r'^((?:story )?note )(\d+)', lambda m: m.group(1) + str(order[int(m.group(2))]), l)
            for l in lines]


def scales(lines):
    found = []
    for line in lines:
        match = re.search(r' scale ([0-9.]+)x([0-9.]+)$', line)
        if match:
            found.append((normal(line), float(match.group(1)), float(match.group(2))))
    return sorted(found)


counts = collections.defaultdict(lambda: [0, 0])
for name in sorted(os.listdir(out)):
    if not name.endswith('.diff'):
        continue
    folder = name.split('-', 1)[0]
    lines = open(os.path.join(out, name), encoding='utf-8', errors='replace').read().splitlines()
    minus = renumber_notes([l[2:] for l in lines if l.startswith('- ')])
    plus = renumber_notes([l[2:] for l in lines if l.startswith('+ ')])
    removed = collections.Counter(normal(l) for l in minus)
    added = collections.Counter(normal(l) for l in plus)
    close = all(a[0] == b[0] and abs(a[1] - b[1]) <= 0.15 and abs(a[2] - b[2]) <= 0.15
                for a, b in zip(scales(minus), scales(plus)))
    counts[folder][0] += 1
    if removed == added and close:
        counts[folder][1] += 1
    else:
        print(f'file={name[:-5]} differing_lines={sum((removed - added).values()) + sum((added - removed).values())}')
for folder, (files, equal) in sorted(counts.items()):
    print(f'folder={folder} compared={files} equal_values_only={equal}')
