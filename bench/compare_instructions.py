#!/usr/bin/env python3
# Counts the instructions each benchmark function executes under callgrind (one run of each
# benchmark: its fixed iteration count, or a single iteration) in two folders of benchmark
# binaries, "before" and "after", and prints both counts and their ratio. Unlike times, the counts
# do not move with the load of the machine. Usage: compare_instructions.py BEFORE AFTER [JOBS]
import concurrent.futures, os, re, subprocess, sys, tempfile
before, after = sys.argv[1], sys.argv[2]
jobs = int(sys.argv[3]) if len(sys.argv) > 3 else 4
benches = {
    'bench_typing': '.',
    'bench_model_document': '.',
    'bench_plain_text_load': 'EmptyLines/500000$|OrdinaryText/10000000$',
    'bench_model_fields': 'InARow/1000$|InsideOneField/1000$|FromTheEndBack/2000$|DeleteAllFieldsAndUndo/2000$|NumericPictures|DatePictures|Formulas|ScanFieldCodes|UpdateSequenceFields/2000$|UpdateSequenceCaptions/2000$|UpdateIfShowingFields/1000$|UpdateTableOfContents/1000$',
}
def names(binary, flt):
    out = subprocess.run([binary, '--benchmark_list_tests=true', f'--benchmark_filter={flt}'],
                         capture_output=True, text=True).stdout
    return [l.strip() for l in out.splitlines() if l.strip() and 'Iconv' not in l]
def count(binary, name):
    func = name.split('/')[0]
    with tempfile.TemporaryDirectory() as d:
        out = os.path.join(d, 'cg.out')
        subprocess.run(['valgrind', '--tool=callgrind', f'--callgrind-out-file={out}',
                        f'--toggle-collect=*{func}(*', binary,
                        '--benchmark_filter=^' + re.escape(name) + '$', '--benchmark_min_time=0'],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for line in open(out):
            if line.startswith(('summary:', 'totals:')):
                return int(line.split()[1])
    return None
tasks = []
for b, flt in benches.items():
    for n in names(f'{before}/{b}', flt):
        tasks.append((b, n))
with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
    res = {t: (pool.submit(count, f'{before}/{t[0]}', t[1]), pool.submit(count, f'{after}/{t[0]}', t[1]))
           for t in tasks}
    worst = 0
    for (b, n), (fb, fa) in res.items():
        x, y = fb.result(), fa.result()
        if not x or not y:
            print(f'{b:22} {n:52} missing'); continue
        r = y / x; worst = max(worst, r)
        print(f'{b:22} {n:52} {x:15,d} {y:15,d} {r:6.3f}')
    print(f'largest ratio {worst:.3f}')
