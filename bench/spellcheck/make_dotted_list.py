#!/usr/bin/env python3
"""Makes a word list from a hunspell dictionary's entries that end in a dot (abbreviations such as
"Inc." or "Dr."): each entry as listed, lower-case, upper-case and capitalized, each with its dot
and without it. Without the dot such an entry must not make a word correct; the list holds both, so
that a comparison sees both directions.

Usage: make_dotted_list.py DICTIONARY_BASE OUT_FILE
Prints the number of dotted entries and of words written.
"""
import re
import sys

from make_word_list import read_encoding


def main():
    base, out = sys.argv[1:3]
    decode = read_encoding(base)
    lines = open(base + '.dic', 'rb').read().split(b'\n')[1:]
    entries = []
    for line in lines:
        stem = re.split(rb'(?<!\\)/|\t| ', line.strip())[0].replace(b'\\/', b'/')
        if not stem or stem.startswith(b'#'):
            continue
        word = decode(stem)
        if word.endswith('.') and any(c.isalpha() for c in word) and '\ufffd' not in word:
            entries.append(word)
    words = []
    seen = set()
    for entry in entries:
        bare = entry.rstrip('.')
        for form in (bare, bare.lower(), bare.upper(), bare[:1].upper() + bare[1:].lower()):
            for word in (form + '.', form):
                if word and word not in seen:
                    seen.add(word)
                    words.append(word)
    open(out, 'w', encoding='utf-8').write(''.join(w + '\n' for w in words))
    print(f'dotted_entries={len(entries)} words={len(words)}')
    return 0


if __name__ == '__main__':
    sys.exit(main())
