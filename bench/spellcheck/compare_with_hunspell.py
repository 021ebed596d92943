#!/usr/bin/env python3
"""Compares our spellcheck tool with the hunspell command on one dictionary and one word list.

Prints one line of key=value figures for both sides: agreement of the word checks, load time,
words checked per second, suggestion time p50/p99, top-1 suggestion agreement and peak memory.

Usage: compare_with_hunspell.py SPELLCHECK DICTIONARY_BASE WORD_FILE [SUGGEST_COUNT]
"""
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


def tokens_between(base, option, lines, sentinel):
    """The tokens `hunspell OPTION` prints for each line, lines fed with a sentinel after each."""
    text = ''.join(line + '\n' + sentinel + '\n' for line in lines)
    done = subprocess.run(['hunspell', '-i', 'UTF-8', option, '-d', base],
                          input=text.encode('utf-8'), capture_output=True)
    groups = [[]]
    for token in done.stdout.decode('utf-8', 'replace').split('\n'):
        if token == sentinel:
            groups.append([])
        elif token:
            groups[-1].append(token)
    return groups[:len(lines)] if len(groups) > len(lines) else None


def hunspell_verdicts(base, lines):
    """Per line: True when the command accepts it as one word, False when it rejects it as one
    word, None when it reads the line as several words (or not as itself)."""
    misspelt_sentinel = 'qzxqzxqzxq'
    fed = [l for l in lines if l != misspelt_sentinel]
    misspelt = tokens_between(base, '-l', fed, misspelt_sentinel)
    if misspelt is None:
        sys.exit(f'{base}: the command did not keep the sentinels apart')
    # A line of letters only that holds no misspelt word is one correct word; the lines equal to
    # it are left out, so that only the sentinels part the groups.
    correct_sentinel = next((l for l, bad in zip(fed, misspelt) if l.isalpha() and not bad), None)
    fed = [l for l in fed if l != correct_sentinel]
    misspelt = tokens_between(base, '-l', fed, misspelt_sentinel)
    correct = tokens_between(base, '-G', fed, correct_sentinel) if correct_sentinel else None
    if misspelt is None or correct is None:
        sys.exit(f'{base}: the command did not keep the sentinels apart')
    verdict_of = {}
    for line, bad, good in zip(fed, misspelt, correct):
        if bad == [line] and not good:
            verdict_of[line] = False
        elif good == [line] and not bad:
            verdict_of[line] = True
    return [verdict_of.get(line) for line in lines]


def first_suggestion(record):
    if not record.startswith('&'):
        return ''
    return record.partition(': ')[2].split(', ')[0]


def main():
    tool, base, word_file = sys.argv[1:4]
    suggest_count = int(sys.argv[4]) if len(sys.argv) > 4 else 100
    aff_dic = ['--aff', base + '.aff', '--dic', base + '.dic']
    lines = [l for l in open(word_file, encoding='utf-8').read().split('\n') if l]

    ours_load_s, _, _, _ = timed([tool] + aff_dic, '/dev/null')
    _, ours_rss, ours_out, ours_err = timed([tool] + aff_dic, word_file)
    ours = figures(ours_err)
    if 'words' not in ours:
        print(f'{base}: ours failed: {ours_err}')
        return 1
    ours_rejected = set(ours_out.split('\n')) - {''}

    hun_load_s, _, _, _ = timed(['hunspell', '-i', 'UTF-8', '-l', '-d', base], '/dev/null')
    _, hun_rss, _, _ = timed(['hunspell', '-i', 'UTF-8', '-l', '-d', base], word_file)
    # The command reports no times of its own: its check time is that of the list read five
    # times over, less the load.
    repeated_file = word_file + '.repeated'
    with open(repeated_file, 'w', encoding='utf-8') as f:
        f.write(''.join(l + '\n' for l in lines) * 5)
    hun_total_s, _, _, _ = timed(['hunspell', '-i', 'UTF-8', '-l', '-d', base], repeated_file)
    hun_words_per_s = 5 * len(lines) / max(hun_total_s - hun_load_s, 1e-3)

    # Agreement over the lines the command reads as one word.
    verdicts = hunspell_verdicts(base, lines)
    compared = 0
    differ = []
    for line, verdict in zip(lines, verdicts):
        if verdict is None:
            continue
        compared += 1
        if verdict == (line in ours_rejected):
            differ.append(line)
    agreement = 100.0 * (compared - len(differ)) / max(compared, 1)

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

    name = base.rsplit('/', 1)[-1]
    print(f'{name:<15} words={compared:<6} agree={agreement:7.3f}% differ={len(differ):<4} '
          f'load_s={ours_load_s:.2f}/{hun_load_s:.2f} '
          f'words_per_s={float(ours["words_per_s"]):.0f}/{hun_words_per_s:.0f} '
          f'suggest_p50_ms={float(sugg.get("suggest_ms_p50", 0)):.1f}/{percentile(hun_times, .5):.1f} '
          f'suggest_p99_ms={float(sugg.get("suggest_ms_p99", 0)):.1f}/{percentile(hun_times, .99):.1f} '
          f'top1={top1_pct:.0f}%({len(with_hun)}) '
          f'peak_rss_kb={ours_rss}/{hun_rss}')
    if differ:
        with open(word_file + '.differ', 'w', encoding='utf-8') as f:
            f.write(''.join(l + '\n' for l in differ))
    return 0


if __name__ == '__main__':
    sys.exit(main())
