#!/usr/bin/python3
"""Checks words with the hunspell library, one word at a time, the way a program calls it.

Reads words from standard input (UTF-8, one a line) and prints for each, in order, "1" when
Hunspell::spell accepts it and "0" when it rejects it. The words go to the library whole: no
tokenizer drops a trailing dot, splits at an apostrophe or reads a line as several words, as the
hunspell command does. A word the dictionary's character set cannot hold is rejected.

Uses Debian's binding of the library (package python3-hunspell), so it runs under the system's
python3 whatever python runs the scripts that call it.

Usage: hunspell_library.py DICTIONARY_BASE < words
"""
import sys

import hunspell


def main():
    base = sys.argv[1]
    checker = hunspell.HunSpell(base + '.dic', base + '.aff')
    out = []
    for line in sys.stdin.buffer.read().decode('utf-8').split('\n'):
        if not line:
            continue
        try:
            out.append('1' if checker.spell(line) else '0')
        except UnicodeError:
            out.append('0')
    sys.stdout.write('\n'.join(out) + ('\n' if out else ''))
    return 0


if __name__ == '__main__':
    sys.exit(main())
