#!/usr/bin/env python3
"""Compares our spellcheck tool with the hunspell command on one dictionary and one word list.

Prints one line of key=value figures for both sides: agreement of the word checks, load time,
words checked per second, suggestion time p50/p99, top-1 suggestion agreement and peak memory.
The word checks are compared with the hunspell library word by word (hunspell_library.py): every
line of the list counts, in both directions (ours_only: accepted here and rejected by hunspell;
hunspell_only: the other way). With --check-only only the word checks are compared.

Usage: compare_with_hunspell.py [--check-only] SPELLCHECK DICTIONARY_BASE WORD_FILE [SUGGEST_COUNT]
"""
import os
import subprocess
import sys
import time


def timed(command, stdin_path):
    """Wall seconds and peak resident kB of one run, and its standard output and error."""
    with open(stdin_path, 'rb') as stdin:
        start = time.monotonic()
        done = subprocess.run(['/usr/bin/time', '-f', '%M'] + command, stdin=stdin,
                              capture_output=True)
        seconds = time.monotonic() - start
    err = done.stderr.decode('utf-8', 'replace').strip().split('\n')
    return seconds, int(err[-1]), done.stdout.decode('utf-8', 'replace'), '\n'.join(err[:-1])


def figures(text):
    out = {}
    for line in text.split('\n'):
        key, _, value = line.partition('=')
        if value:
            out[key] = value
    return out


def percentile(values, q):
    if not values:
        return 0.0
    values = sorted(values)
    return values[min(len(values) - 1, int(q * (len(values) - 1) + 0.5))]


def hunspell_pipe(base, lines):
    """Each line through `hunspell -a`: (records, seconds) per line, in order."""
    process = subprocess.Popen(['hunspell', '-i', 'UTF-8', '-a', '-d', base],
                               stdin=subprocess.PIPE, stdout=subprocess.PIPE)
    process.stdout.readline()  # the banner
    results = []
    for line in lines:
        start = time.monotonic()
        process.stdin.write(('^' + line + '\n').encode('utf-8'))
        process.stdin.flush()
        records = []
        while True:
            reply = process.stdout.readline().decode('utf-8', 'replace').rstrip('\n')
            if reply == '':
                break
            records.append(reply)
        results.append((records, time.monotonic() - start))
    process.stdin.close()
    process.wait()
    return results


def library_verdicts(base, lines):
    """Per line: True when the hunspell library accepts the line as one word, False when it rejects
    it. Each line goes to the library whole (hunspell_library.py), so that a trailing dot, an
    apostrophe or a hyphen reaches it as the program's checker gets it."""
    here = os.path.dirname(os.path.abspath(__file__))
    done = subprocess.run(['/usr/bin/python3', os.path.join(here, 'hunspell_library.py'), base],
                          input=''.join(l + '\n' for l in lines).encode('utf-8'),
                          capture_output=True)
    answers = done.stdout.decode('ascii', 'replace').split()
    if done.returncode != 0 or len(answers) != len(lines):
        sys.exit(f'{base}: the hunspell library did not answer (package python3-hunspell): '
                 + done.stderr.decode('utf-8', 'replace').strip())
    return [a == '1' for a in answers]


def agreement(base, lines, ours_rejected, word_file):
    """Word-by-word agreement with the library: (percent, accepted only here, accepted only by
    hunspell). The words that differ are left in WORD_FILE.differ, each with both answers."""
    ours_only, theirs_only = [], []
    for line, theirs in zip(lines, library_verdicts(base, lines)):
        ours = line not in ours_rejected
        if ours and not theirs:
            ours_only.append(line)
        elif theirs and not ours:
            theirs_only.append(line)
    differ = len(ours_only) + len(theirs_only)
    if differ:
        with open(word_file + '.differ', 'w', encoding='utf-8') as f:
            f.write(''.join(l + '\tours=1 hunspell=0\n' for l in ours_only))
            f.write(''.join(l + '\tours=0 hunspell=1\n' for l in theirs_only))
    percent = 100.0 * (len(lines) - differ) / max(len(lines), 1)
    return percent, ours_only, theirs_only


def first_suggestion(record):
    if not record.startswith('&'):
        return ''
    return record.partition(': ')[2].split(', ')[0]


def main():
    args = sys.argv[1:]
    check_only = args[:1] == ['--check-only']
    if check_only:
        args = args[1:]
    tool, base, word_file = args[:3]
    suggest_count = int(args[3]) if len(args) > 3 else 100
    aff_dic = ['--aff', base + '.aff', '--dic', base + '.dic']
    lines = [l for l in open(word_file, encoding='utf-8').read().split('\n') if l]

    ours_load_s, _, _, _ = timed([tool] + aff_dic, '/dev/null')
    _, ours_rss, ours_out, ours_err = timed([tool] + aff_dic, word_file)
    ours = figures(ours_err)
    if 'words' not in ours:
        print(f'{base}: ours failed: {ours_err}')
        return 1
    ours_rejected = set(ours_out.split('\n')) - {''}
    name = base.rsplit('/', 1)[-1]
    if check_only:
        agree, ours_only, theirs_only = agreement(base, lines, ours_rejected, word_file)
        print(f'{name:<15} words={len(lines):<6} agree={agree:7.3f}% ours_only={len(ours_only)} '
              f'hunspell_only={len(theirs_only)}')
        return 0

    hun_load_s, _, _, _ = timed(['hunspell', '-i', 'UTF-8', '-l', '-d', base], '/dev/null')
    _, hun_rss, _, _ = timed(['hunspell', '-i', 'UTF-8', '-l', '-d', base], word_file)
    # The command reports no times of its own: its check time is that of the list read five
    # times over, less the load.
    repeated_file = word_file + '.repeated'
    with open(repeated_file, 'w', encoding='utf-8') as f:
        f.write(''.join(l + '\n' for l in lines) * 5)
    hun_total_s, _, _, _ = timed(['hunspell', '-i', 'UTF-8', '-l', '-d', base], repeated_file)
    hun_words_per_s = 5 * len(lines) / max(hun_total_s - hun_load_s, 1e-3)

    agree, ours_only, theirs_only = agreement(base, lines, ours_rejected, word_file)

    # Suggestions for the first words both reject.
    both = [l for l in lines if l in ours_rejected][:suggest_count * 3]
    hun_results = hunspell_pipe(base, both)
    sample = [(l, r) for l, r in zip(both, hun_results) if len(r[0]) == 1 and r[0][0][0] in '&#']
    sample = sample[:suggest_count]
    sample_file = word_file + '.suggest'
    with open(sample_file, 'w', encoding='utf-8') as f:
        f.write(''.join(l + '\n' for l, _ in sample))
    _, _, sugg_out, sugg_err = timed([tool, '--suggest'] + aff_dic, sample_file)
    sugg = figures(sugg_err)
    ours_first = {}
    for row in sugg_out.split('\n'):
        word, _, rest = row.partition(':')
        ours_first[word] = rest.strip().split(', ')[0] if rest.strip() else ''
    hun_times = [1000 * r[1] for _, r in sample]
    with_hun = [(l, first_suggestion(r[0][0])) for l, r in sample if first_suggestion(r[0][0])]
    top1 = sum(1 for l, h in with_hun if ours_first.get(l) == h)
    top1_pct = 100.0 * top1 / max(len(with_hun), 1)

    print(f'{name:<15} words={len(lines):<6} agree={agree:7.3f}% ours_only={len(ours_only)} '
          f'hunspell_only={len(theirs_only)} '
          f'load_s={ours_load_s:.2f}/{hun_load_s:.2f} '
          f'words_per_s={float(ours["words_per_s"]):.0f}/{hun_words_per_s:.0f} '
          f'suggest_p50_ms={float(sugg.get("suggest_ms_p50", 0)):.1f}/{percentile(hun_times, .5):.1f} '
          f'suggest_p99_ms={float(sugg.get("suggest_ms_p99", 0)):.1f}/{percentile(hun_times, .99):.1f} '
          f'top1={top1_pct:.0f}%({len(with_hun)}) '
          f'peak_rss_kb={ours_rss}/{hun_rss}')
    return 0


if __name__ == '__main__':
    sys.exit(main())
