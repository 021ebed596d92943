#!/usr/bin/env python3
"""Checks the include graph of src/ against the project's layers (scripts/layers.json).

Every `#include "..."` of a file under src/ is an edge from the file's part to the included
file's part, in each view of the layers (the longest folder or file prefix names the part). An
edge is upward when the included part sits, through the arrows, on the including one, or when the
pair is listed under "never"; each upward edge is printed with the include that makes it, and the
check fails. Edges listed under "known" (not mended yet, each with its reason) do not fail it and
are printed with -v; a known edge that is gone fails it too, so that the list shrinks with the code.

With --readme the README's layer list (between the "layers:begin" and "layers:end" markers) is
checked against the file; --write-readme rewrites it.

Usage: scripts/check-layers.py [-v] [--readme | --write-readme] [ROOT]
"""
import json
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
BEGIN, END = '<!-- layers:begin -->', '<!-- layers:end -->'


def part_of(path, parts):
    best, length = None, -1
    for name, part in parts.items():
        for prefix in part['is']:
            if path.startswith(prefix) and len(prefix) > length:
                best, length = name, len(prefix)
    return best


def closure(arrows):
    above = {}
    for upper, lower in arrows:
        above.setdefault(upper, set()).add(lower)
    changed = True
    while changed:
        changed = False
        for upper, lowers in above.items():
            more = set().union(*(above.get(lower, set()) for lower in lowers)) - lowers
            if more:
                lowers |= more
                changed = True
    return above


def sources(root):
    for folder, _, files in os.walk(os.path.join(root, 'src')):
        for name in sorted(files):
            if name.endswith(('.h', '.cpp')):
                path = os.path.join(folder, name)
                yield os.path.relpath(path, root).replace(os.sep, '/'), path


def upward_edges(root, layers):
    edges = {}
    for rel, path in sources(root):
        with open(path, encoding='utf-8', errors='replace') as f:
            text = f.read()
        for included in INCLUDE.findall(text):
            target = 'src/' + included
            if not os.path.exists(os.path.join(root, target)):
                continue
            for view_name, view in layers['views'].items():
                source_part = part_of(rel, view['parts'])
                target_part = part_of(target, view['parts'])
                if source_part is None or target_part is None or source_part == target_part:
                    continue
                below = closure(view['arrows'])
                never = {(a, b): why for a, b, why in view['never']}
                why = never.get((source_part, target_part))
                if why is None and source_part in below.get(target_part, set()):
                    why = f'{target_part} sits on {source_part}'
                if why is not None:
                    edges.setdefault((rel, target), []).append(
                        f'{view_name}: {source_part} -> {target_part} ({why})')
    return edges


def readme_list(layers):
    lines = []
    for view_name, view in layers['views'].items():
        lines.append(f'The {view_name} layers, each part with the parts it stands on:')
        lines.append('')
        for name, part in view['parts'].items():
            on = [lower for upper, lower in view['arrows'] if upper == name]
            where = ', '.join(f'`{p}`' for p in part['is'])
            lines.append(f'- `{name}` ({where})' + (': on ' + ', '.join(f'`{o}`' for o in on)
                                                   if on else ''))
        lines.append('')
        lines.append('and the includes never allowed:')
        lines.append('')
        for upper, lower, why in view['never']:
            lines.append(f'- `{upper}` to `{lower}`: {why}')
        lines.append('')
    return '\n'.join(lines)


def main(argv):
    mode = None
    verbose = '-v' in argv
    argv = [a for a in argv if a != '-v']
    if argv and argv[0] in ('--readme', '--write-readme'):
        mode = argv.pop(0)
    root = argv[0] if argv else os.path.join(os.path.dirname(os.path.abspath(__file__)), '..')
    with open(os.path.join(root, 'scripts', 'layers.json'), encoding='utf-8') as f:
        layers = json.load(f)
    if mode:
        readme_path = os.path.join(root, 'README.md')
        with open(readme_path, encoding='utf-8') as f:
            readme = f.read()
        start, end = readme.find(BEGIN), readme.find(END)
        if start < 0 or end < start:
            print('check-layers: README.md has no layer list between the markers', file=sys.stderr)
            return 1
        wanted = BEGIN + '\n\n' + readme_list(layers) + END
        if mode == '--write-readme':
            with open(readme_path, 'w', encoding='utf-8') as f:
                f.write(readme[:start] + wanted + readme[end + len(END):])
            return 0
        if readme[start:end + len(END)] != wanted:
            print('check-layers: the README\'s layer list differs from scripts/layers.json; '
                  'run scripts/check-layers.py --write-readme', file=sys.stderr)
            return 1
    known = {(k['from'], k['to']) for k in layers.get('known', [])}
    edges = upward_edges(root, layers)
    failed = False
    known_count = 0
    for (source, target), reasons in sorted(edges.items()):
        tag = 'known' if (source, target) in known else 'upward'
        failed |= tag == 'upward'
        known_count += tag == 'known'
        if tag == 'upward' or verbose:
            print(f'{tag}: {source} includes {target}: ' + '; '.join(reasons))
    for source, target in sorted(known - set(edges)):
        print(f'gone: {source} no longer includes {target} upward: drop it from "known"')
        failed = True
    if failed:
        print('check-layers: upward includes (see scripts/layers.json)', file=sys.stderr)
    elif known_count:
        print(f'check-layers: no new upward include; {known_count} known ones left (-v lists them)')
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
