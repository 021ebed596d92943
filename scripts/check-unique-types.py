#!/usr/bin/env python3
"""Fails when a class, struct, union or enumeration is defined in two files under one qualified name.

Two definitions of one name break the one-definition rule even when each library builds alone: the
linker keeps one inline function of the two, and the service registry, which keys services by
their type, hands one type's object to code that asks for the other. Only definitions count:
forward declarations, friend declarations, elaborated type names, template specialisations
(`Name<...>`), types in unnamed namespaces and types local to a function are not names of the
program. Classes nested in classes count under their full name (`qw::Outer::Inner`).

Usage: scripts/check-unique-types.py [ROOT]   (checks src, tests, bench and fuzz under ROOT)
       scripts/check-unique-types.py --files FILE...
"""

import os
import re
import sys

FOLDERS = ("src", "tests", "bench", "fuzz")
SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".inc")

# Comments, string and character literals (raw strings included) and preprocessor lines are
# blanked first, so that braces and keywords inside them do not count. Only the places where one
# of them may start are visited: a regular expression over every character is several times slower.
_LITERAL_START = re.compile(r"""//|/\*|"|'|^[ \t]*\#""", re.MULTILINE)
_IDENT_CHAR = re.compile(r"\w")
# The tokens that open and close scopes, end declarations or start a definition.
_SIGNIFICANT = re.compile(r"[{};]|\b(?:namespace|class|struct|union|enum|extern)\b")
_TOKEN = re.compile(r"[A-Za-z_]\w*|::|\[\[|\]\]|\d[\w.']*|\S")

_KEYWORDS = {"class", "struct", "union", "enum"}
# Words that may stand between the keyword and the name.
_SKIPPABLE = {"final", "alignas", "__attribute__", "__declspec"}


def _literal_end(text, start, quote):
    """The index after the literal whose opening quote is at `start`."""
    i = start + 1
    n = len(text)
    while i < n:
        c = text[i]
        if c == "\\":
            i += 2
        elif c == quote or c == "\n":
            return i + 1
        else:
            i += 1
    return n


def _strip(text):
    pieces = []
    last = 0
    pos = 0
    n = len(text)
    while True:
        match = _LITERAL_START.search(text, pos)
        if not match:
            break
        start = match.start()
        token = match.group(0)
        if token == "//":
            end = text.find("\n", start)
            end = n if end < 0 else end
        elif token == "/*":
            end = text.find("*/", start + 2)
            end = n if end < 0 else end + 2
        elif token == '"':
            prefix_start = start
            while prefix_start > 0 and _IDENT_CHAR.match(text[prefix_start - 1]):
                prefix_start -= 1
            prefix = text[prefix_start:start]
            if prefix in ("R", "u8R", "uR", "UR", "LR"):
                open_paren = text.find("(", start)
                delimiter = text[start + 1 : open_paren] if open_paren >= 0 else ""
                close = text.find(")" + delimiter + '"', open_paren)
                end = n if open_paren < 0 or close < 0 else close + len(delimiter) + 2
            else:
                end = _literal_end(text, start, '"')
        elif token == "'":
            before = text[start - 1] if start > 0 else ""
            prefix_start = start
            while prefix_start > 0 and _IDENT_CHAR.match(text[prefix_start - 1]):
                prefix_start -= 1
            prefix = text[prefix_start:start]
            if before and _IDENT_CHAR.match(before) and prefix not in ("u", "U", "L", "u8"):
                pos = start + 1  # a digit separator, as in 1'000
                continue
            end = _literal_end(text, start, "'")
        else:  # a preprocessor line, with its continuations
            end = start
            while True:
                end = text.find("\n", end)
                if end < 0:
                    end = n
                    break
                if text[end - 1] != "\\":
                    break
                end += 1
        pieces.append(text[last:start])
        pieces.append("".join("\n" if c == "\n" else " " for c in text[start:end]))
        last = pos = end
    pieces.append(text[last:])
    return "".join(pieces)


def _skip_attributes(tokens, i):
    n = len(tokens)
    while i < n:
        tok = tokens[i]
        if tok == "[[":
            while i < n and tokens[i] != "]]":
                i += 1
            i += 1
        elif tok in ("alignas", "__attribute__", "__declspec") and i + 1 < n and tokens[i + 1] == "(":
            depth = 0
            i += 1
            while i < n:
                if tokens[i] == "(":
                    depth += 1
                elif tokens[i] == ")":
                    depth -= 1
                    if depth == 0:
                        break
                i += 1
            i += 1
        else:
            return i
    return i


def _head(text, pos):
    """The tokens from `pos` up to and including the first "{" or ";", with the end of each."""
    tokens = []
    ends = []
    for match in _TOKEN.finditer(text, pos):
        tokens.append(match.group(0))
        ends.append(match.end())
        if match.group(0) in ("{", ";") or len(tokens) > 400:
            break
    return tokens, ends


def _is_name(tok):
    return tok[0].isalpha() or tok[0] == "_"


def definitions(path, text):
    """Yields (qualified name, line) for each named type defined at namespace or class scope."""
    text = _strip(text)
    # Each open brace pushes what it opens: ("namespace", name or None), ("class", name),
    # ("extern", None) or ("other", None) for bodies, initialisers and enumerator lists.
    scopes = []
    pending = None  # what the next "{" opens, set by a namespace or type head
    pos = 0
    previous_end = 0  # where the token before the current one ends

    def named_scope():
        """The qualified prefix, or None where a definition is not a name of the program."""
        parts = []
        for kind, name in scopes:
            if kind == "other":
                return None
            if kind == "namespace" and name is None:
                return None  # an unnamed namespace: each file has its own
            if name:
                parts.append(name)
        return parts

    while True:
        match = _SIGNIFICANT.search(text, pos)
        if not match:
            break
        tok = match.group(0)
        start = match.start()
        if tok == "{":
            scopes.append(pending if pending else ("other", None))
            pending = None
            pos = match.end()
            continue
        if tok == "}":
            if scopes:
                scopes.pop()
            pending = None
            pos = match.end()
            continue
        if tok == ";":
            pending = None
            pos = match.end()
            continue
        tokens, ends = _head(text, start)
        n = len(tokens)
        if tok == "namespace":
            j = _skip_attributes(tokens, 1)
            name_parts = []
            while j < n and (_is_name(tokens[j]) or tokens[j] == "::"):
                if tokens[j] not in ("::", "inline"):
                    name_parts.append(tokens[j])
                j += 1
            if j < n and tokens[j] == "{":
                pending = ("namespace", "::".join(name_parts) if name_parts else None)
                pos = ends[j - 1] if j > 0 else match.end()
            else:
                pos = match.end()  # a namespace alias or using-directive
            continue
        if tok == "extern":
            if n > 1 and tokens[1] == "{":
                pending = ("extern", None)  # extern "C" { ... }: transparent for names
            pos = match.end()
            continue
        # class, struct, union or enum
        before = text[max(0, start - 64) : start].split()
        prev = before[-1] if before else ""
        j = 1
        if tok == "enum" and j < n and tokens[j] in ("class", "struct"):
            j += 1
        j = _skip_attributes(tokens, j)
        name_parts = []
        while j < n and _is_name(tokens[j]) and tokens[j] not in _SKIPPABLE:
            name_parts.append(tokens[j])
            j += 1
            if j < n and tokens[j] == "::":
                j += 1
            else:
                break
        j = _skip_attributes(tokens, j)
        specialisation = j < n and tokens[j] == "<"
        while j < n and tokens[j] == "final":
            j += 1
        head_end = j
        # A base list or an enumeration's underlying type runs up to the body or the ";".
        if head_end < n and tokens[head_end] == ":" and not specialisation:
            depth = 0
            k = head_end
            while k < n:
                t = tokens[k]
                if t in ("(", "<", "["):
                    depth += 1
                elif t in (")", ">", "]"):
                    depth -= 1
                elif depth <= 0 and t in ("{", ";"):
                    break
                k += 1
            head_end = k
        is_body = head_end < n and tokens[head_end] == "{"
        if not is_body:
            pos = match.end()
            continue
        if prev != "friend" and not specialisation:
            prefix = named_scope()
            if name_parts and prefix is not None:
                yield "::".join(prefix + name_parts), text.count("\n", 0, start) + 1
            # An enumerator list, or the body of a type that is no name of the program, holds no
            # names of its own.
            named = tok != "enum" and name_parts and prefix is not None
            pending = ("class", "::".join(name_parts)) if named else ("other", None)
        else:
            pending = ("other", None)  # a specialisation's members are no names of their own
        pos = ends[head_end - 1] if head_end > 0 else match.end()


def source_files(root):
    for folder in FOLDERS:
        base = os.path.join(root, folder)
        for dirpath, dirnames, filenames in os.walk(base):
            dirnames[:] = sorted(d for d in dirnames if d not in ("corpus", "build"))
            for name in sorted(filenames):
                if name.endswith(SUFFIXES):
                    yield os.path.join(dirpath, name)


def check(paths, root=None):
    """Maps each name defined in more than one file to its (file, line) places."""
    places = {}
    for path in paths:
        try:
            with open(path, encoding="utf-8", errors="replace") as f:
                text = f.read()
        except OSError as error:
            print(f"check-unique-types: {error}", file=sys.stderr)
            continue
        shown = os.path.relpath(path, root) if root else path
        for name, line in definitions(path, text):
            places.setdefault(name, {}).setdefault(shown, line)
    return {name: files for name, files in places.items() if len(files) > 1}


def main(argv):
    if len(argv) > 1 and argv[1] == "--files":
        paths, root = argv[2:], None
    else:
        root = os.path.abspath(argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
        paths = list(source_files(root))
    duplicates = check(paths, root)
    for name in sorted(duplicates):
        where = ", ".join(f"{f}:{line}" for f, line in sorted(duplicates[name].items()))
        print(f"check-unique-types: {name} is defined more than once: {where}", file=sys.stderr)
    return 1 if duplicates else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
