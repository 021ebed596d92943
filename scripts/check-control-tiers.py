#!/usr/bin/env python3
"""Checks that the editing control's tiers do not declare one operation twice.

The control is three tiers: the widget (RichEditControlBase), the inner control
(InnerRichEditControl) and the document server (InnerRichEditDocumentServer, with the windowless
InternalRichEditDocumentServer that wraps it). A caller reaches the server through the widget
(`control.Document().LoadDocument(...)`); an operation that is declared again a tier up only
forwards and grows with every feature.

The check lists the public functions each class declares of its own (an `override` implements an
interface the class takes part in and belongs to that interface; constructors, destructors and
operators are not operations) and fails when one name is declared in two tiers. It also fails when
the widget declares more functions of its own (any access) than scripts/control-tiers.json allows,
or when one of its functions only forwards to the inner control: a body that is nothing but
`inner_control_->X(...)`, returned or not, behind a null test or not.

Entries under "known" and "known_forwarders" (not mended yet, each with its reason) do not fail the
check and are printed with -v; a known entry that is gone fails it too, and so does a budget above
the count, so that the lists and the budget shrink with the code.

Usage: scripts/check-control-tiers.py [-v] [--list] [ROOT]
"""
import json
import os
import re
import sys

LABELS = ('public', 'protected', 'private')
NOT_OPERATIONS = ('using ', 'typedef ', 'friend ', 'static_assert', 'enum ', 'class ', 'struct ',
                  'union ')


def strip_comments_and_strings(text):
    out, i, n = [], 0, len(text)
    while i < n:
        if text.startswith('//', i):
            i = text.find('\n', i)
            i = n if i < 0 else i
        elif text.startswith('/*', i):
            j = text.find('*/', i + 2)
            i = n if j < 0 else j + 2
        elif text[i] in '"\'':
            quote, j = text[i], i + 1
            while j < n and text[j] != quote:
                j += 2 if text[j] == '\\' else 1
            out.append(quote + quote)
            i = j + 1
        else:
            out.append(text[i])
            i += 1
    return ''.join(out)


def matching(text, i, open_char, close_char):
    """The index just past the bracket that closes the one at i."""
    depth = 0
    for j in range(i, len(text)):
        if text[j] == open_char:
            depth += 1
        elif text[j] == close_char:
            depth -= 1
            if depth == 0:
                return j + 1
    raise ValueError(f'unbalanced {open_char} at {i}')


def class_body(text, name):
    match = re.search(r'\bclass\s+' + re.escape(name) + r'\b[^;{]*\{', text)
    if not match:
        raise ValueError(f'class {name} not found')
    start = match.end() - 1
    return text[start + 1:matching(text, start, '{', '}') - 1]


def function_name(head):
    """The declared function's name when the statement head declares one, else None."""
    head = re.sub(r'^template\s*<[^;{]*?>\s*', '', head.strip())
    if not head or head.startswith(NOT_OPERATIONS) or 'operator' in head.split('(')[0]:
        return None
    angle = 0
    for i, c in enumerate(head):
        if c == '<':
            angle += 1
        elif c == '>' and angle:
            angle -= 1
        elif c == '=' and angle == 0:
            return None  # a data member's initializer
        elif c == '(' and angle == 0:
            match = re.search(r'(~?[A-Za-z_]\w*)\s*$', head[:i])
            return match.group(1) if match else None
    return None


def declarations(text, name):
    """(access, function name, whole declaration) for each function the class declares."""
    body = class_body(strip_comments_and_strings(text), name)
    access = 'private'
    result, start, i, paren = [], 0, 0, 0
    while i < len(body):
        c = body[i]
        if c == '(':
            paren += 1
        elif c == ')':
            paren -= 1
        elif c == ':' and paren == 0 and body[start:i].strip() in LABELS:
            access, start = body[start:i].strip(), i + 1
        elif c == '{' and paren == 0:
            head = body[start:i]
            end = matching(body, i, '{', '}')
            fn = function_name(head)
            if fn is not None:
                result.append((access, fn, head + body[i:end]))
                start = end
            i = end
            continue
        elif c == ';' and paren == 0:
            fn = function_name(body[start:i])
            if fn is not None:
                result.append((access, fn, body[start:i]))
            start = i + 1
        i += 1
    return result


def own(decls, class_name):
    for access, fn, decl in decls:
        head = decl.split('{', 1)[0]
        if fn in (class_name, '~' + class_name) or re.search(r'\boverride\b', head):
            continue
        yield access, fn


FORWARDER = re.compile(
    r'^(?:if\s*\(\s*!?\s*inner_control_\s*(?:[!=]=\s*nullptr\s*)?\)\s*(?:return\b[^;]*)?;?\s*)*'
    r'(?:return\s+)?(?:inner_control_\s*\?\s*)?inner_control_\s*->\s*\w+\s*\([^;]*\)'
    r'(?:\s*:\s*[^;]*)?\s*;\s*(?:return\b[^;]*;)?$')


def function_bodies(text, class_name):
    """(name, body) for each function of the class defined in the text, out of line or inline."""
    text = strip_comments_and_strings(text)
    for match in re.finditer(r'\b' + re.escape(class_name) + r'::(~?\w+)\s*\(', text):
        close = matching(text, match.end() - 1, '(', ')')
        rest = re.match(r'\s*(?:const\s*)?(?:noexcept\s*)?(?:->[^{;]*)?\{', text[close:])
        if not rest:
            continue
        open_brace = close + rest.end() - 1
        yield match.group(1), text[open_brace + 1:matching(text, open_brace, '{', '}') - 1]


def forwarders(root, tier):
    found = set()
    class_name = tier['classes'][0]['name']
    for path in tier['classes'][0]['files']:
        with open(os.path.join(root, path), encoding='utf-8') as f:
            text = f.read()
        bodies = list(function_bodies(text, class_name))
        if path.endswith('.h'):
            bodies += [(fn, decl[decl.index('{') + 1:decl.rindex('}')])
                       for _, fn, decl in declarations(text, class_name) if '{' in decl]
        for fn, body in bodies:
            if FORWARDER.match(' '.join(body.split())):
                found.add(fn)
    return found


def main(argv):
    verbose = '-v' in argv
    listing = '--list' in argv
    argv = [a for a in argv if a not in ('-v', '--list')]
    root = argv[0] if argv else os.path.join(os.path.dirname(os.path.abspath(__file__)), '..')
    with open(os.path.join(root, 'scripts', 'control-tiers.json'), encoding='utf-8') as f:
        config = json.load(f)
    public = {}  # name -> tiers declaring it
    widget_own = 0
    for index, tier in enumerate(config['tiers']):
        for cls in tier['classes']:
            with open(os.path.join(root, cls['files'][0]), encoding='utf-8') as f:
                decls = declarations(f.read(), cls['name'])
            mine = list(own(decls, cls['name']))
            if index == 0:
                widget_own += len(mine)
            names = sorted({fn for access, fn in mine if access == 'public'})
            if listing:
                print(f"{tier['name']} {cls['name']}: {len(mine)} own functions, "
                      f"{len(names)} public names: {' '.join(names)}")
            for fn in names:
                public.setdefault(fn, set()).add(tier['name'])
    failed = False
    known = {k['name']: k['why'] for k in config.get('known', [])}
    doubled = {fn: tiers for fn, tiers in public.items() if len(tiers) > 1}
    for fn in sorted(doubled):
        tag = 'known' if fn in known else 'doubled'
        failed |= tag == 'doubled'
        if tag == 'doubled' or verbose:
            print(f"{tag}: {fn} is declared in {', '.join(sorted(doubled[fn]))}"
                  + (f': {known[fn]}' if fn in known else ''))
    for fn in sorted(set(known) - set(doubled)):
        print(f'gone: {fn} is declared in one tier now: drop it from "known"')
        failed = True
    widget = config['tiers'][0]
    widget_name = widget['classes'][0]['name']
    known_forwarders = {k['name']: k['why'] for k in config.get('known_forwarders', [])}
    found = forwarders(root, widget)
    for fn in sorted(found):
        tag = 'known forwarder' if fn in known_forwarders else 'forwarder'
        failed |= tag == 'forwarder'
        if tag == 'forwarder' or verbose:
            print(f'{tag}: {widget_name}::{fn} only calls the inner control'
                  + (f': {known_forwarders[fn]}' if fn in known_forwarders else ''))
    for fn in sorted(set(known_forwarders) - found):
        print(f'gone: {widget_name}::{fn} no longer only forwards: drop it from "known_forwarders"')
        failed = True
    budget = config['widget_budget']
    if widget_own > budget:
        print(f"too many: {widget_name} declares {widget_own} functions of its "
              f'own, more than the {budget} allowed')
        failed = True
    elif widget_own < budget:
        print(f"check-control-tiers: {widget_name} declares {widget_own} "
              f'functions of its own: lower "widget_budget" from {budget} to {widget_own}')
        failed = True
    if failed:
        print('check-control-tiers: an operation is declared in two tiers of the control, or the '
              'widget forwards or grows (see scripts/control-tiers.json)', file=sys.stderr)
    else:
        print(f'check-control-tiers: each operation in one tier; the widget declares '
              f'{widget_own} functions of its own; {len(known)} known doubles and '
              f'{len(known_forwarders)} known forwarders left (-v lists them)')
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
