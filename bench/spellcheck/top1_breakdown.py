#!/usr/bin/env python3
"""Splits the top-1 suggestion agreement with the hunspell command into what the time budget
costs and what the engine answers differently even without a budget.

For the misspellings of SAMPLE_FILE (the WORD_FILE.suggest that compare_with_hunspell.py leaves),
prints: raw top-1 agreement at the budget; the same without a budget; how often the answer at the
budget equals the one without; and the agreement at the budget leaving out the words where the
engine, given all the time it needs, answers differently from the command by its own order of
steps and scores, and answers the same at the budget (a word whose answer the budget changes
stays in). "Without a budget" is a budget of UNHURRIED_MS (default 20 times BUDGET_MS): some
misspellings take minutes with none. The command's answers and ours without a budget are kept in
CACHE_DIR, since both are slow to make and neither depends on our speed.

Usage: top1_breakdown.py SPELLCHECK DICTIONARY_BASE SAMPLE_FILE CACHE_DIR [BUDGET_MS [UNHURRIED_MS]]
"""
import json
import os
import subprocess
import sys

from compare_with_hunspell import first_suggestion, hunspell_pipe


def ours_first(tool, base, sample_file, budget_ms):
    done = subprocess.run([tool, '--suggest', '--time-out', str(budget_ms), '--aff', base + '.aff',
                           '--dic', base + '.dic'], stdin=open(sample_file, 'rb'),
                          capture_output=True, check=True)
    first = {}
    for row in done.stdout.decode('utf-8').split('\n'):
        word, _, rest = row.partition(':')
        if word:
            first[word] = rest.strip().split(', ')[0] if rest.strip() else ''
    return first


def cached(path, make):
    if os.path.exists(path):
        return json.load(open(path, encoding='utf-8'))
    value = make()
    json.dump(value, open(path, 'w', encoding='utf-8'), ensure_ascii=False)
    return value


def main():
    tool, base, sample_file, cache_dir = sys.argv[1:5]
    budget_ms = int(sys.argv[5]) if len(sys.argv) > 5 else 250
    unhurried_ms = int(sys.argv[6]) if len(sys.argv) > 6 else 20 * budget_ms
    name = base.rsplit('/', 1)[-1]
    os.makedirs(cache_dir, exist_ok=True)
    words = [l for l in open(sample_file, encoding='utf-8').read().split('\n') if l]
    theirs = cached(os.path.join(cache_dir, name + '.hunspell.json'), lambda: {
        w: first_suggestion(r[0][0]) for w, r in zip(words, hunspell_pipe(base, words))})
    unhurried = cached(os.path.join(cache_dir, f'{name}.unhurried{unhurried_ms}.json'),
                       lambda: ours_first(tool, base, sample_file, unhurried_ms))
    budgeted = ours_first(tool, base, sample_file, budget_ms)
    with_theirs = [w for w in words if theirs.get(w)]
    raw = sum(budgeted.get(w) == theirs[w] for w in with_theirs)
    raw_unhurried = sum(unhurried.get(w) == theirs[w] for w in with_theirs)
    same = sum(budgeted.get(w) == unhurried.get(w) for w in words)
    counted = [w for w in with_theirs
               if unhurried.get(w) == theirs[w] or budgeted.get(w) != unhurried.get(w)]
    kept = sum(budgeted.get(w) == theirs[w] for w in counted)
    count = max(len(with_theirs), 1)
    print(f'{name:<15} top1={100 * raw / count:.0f}% top1_unhurried={100 * raw_unhurried / count:.0f}% '
          f'({len(with_theirs)}) same_as_unhurried={100 * same / max(len(words), 1):.0f}% '
          f'top1_without_own_order={100 * kept / max(len(counted), 1):.0f}%({len(counted)})')
    lost = [w for w in counted if budgeted.get(w) != theirs[w]]
    if lost:
        print('  differ at the budget only: ' + ', '.join(lost))
    return 0


if __name__ == '__main__':
    sys.exit(main())
