# Makes a deterministic test word list from a hunspell dictionary: stems, case variants,
# two-stem compounds, stems with suffix appends, and one-letter mutations.
import random, sys, re


def read_encoding(base):
    """The function that decodes the dictionary's bytes, by the SET line of its affix file."""
    aff = open(base + '.aff', 'rb').read()
    enc = 'utf-8'
    m = re.search(rb'^SET\s+(\S+)', aff, re.M)
    if m:
        e = m.group(1).decode('ascii').lower().replace('iso8859', 'iso8859-').replace('--', '-')
        enc = {'microsoft-cp1251': 'cp1251'}.get(e, e)
    return lambda b: b.decode(enc, errors='replace')


def main():
    base, out, n = sys.argv[1], sys.argv[2], int(sys.argv[3])
    aff = open(base + '.aff', 'rb').read()
    dec = read_encoding(base)
    rnd = random.Random(42)
    lines = open(base + '.dic', 'rb').read().split(b'\n')[1:]
    stems = []
    for l in lines:
        w = re.split(rb'(?<!\\)/|\t| ', l.strip())[0].replace(b'\\/', b'/')
        if w and not w.startswith(b'#'):
            stems.append(dec(w))
    appends = []
    for l in aff.split(b'\n'):
        f = l.split()
        if len(f) >= 5 and f[0] == b'SFX':
            a = re.split(rb'/', f[3])[0]
            if a != b'0':
                appends.append(dec(a))
    rnd.shuffle(stems)
    sample = stems[:n]
    words = []
    letters = sorted(set(''.join(sample[:500])) - set(' -.\''))
    for s in sample:
        words.append(s)
        r = rnd.random()
        if r < 0.2: words.append(s[:1].upper() + s[1:])
        elif r < 0.3: words.append(s.upper())
        if appends: words.append(s + rnd.choice(appends))
        t = rnd.choice(sample)
        words.append(s.lower() + t.lower())
        if appends and rnd.random() < 0.5: words.append(s.lower() + t.lower() + rnd.choice(appends))
        if len(s) > 3 and letters:
            i = rnd.randrange(len(s))
            words.append(s[:i] + rnd.choice(letters) + s[i + 1:])
    words = [w for w in words if w and '\ufffd' not in w and not w.isspace()]
    open(out, 'w', encoding='utf-8').write('\n'.join(words) + '\n')


if __name__ == '__main__':
    main()
