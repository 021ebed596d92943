#!/usr/bin/python3
# Opens every DOC file given (or every .doc of the folders given) with python3-olefile, failing on
# any defect it calls incorrect, and checks the streams: "1Table" and "WordDocument" always,
# "Data" only when it is not empty. Prints one line per file and exits non-zero on a failure.
import os, sys
import olefile

failed = 0
paths = []
for arg in sys.argv[1:]:
    if os.path.isdir(arg):
        paths += [os.path.join(arg, n) for n in sorted(os.listdir(arg)) if n.endswith('.doc')]
    else:
        paths.append(arg)
for path in paths:
    try:
        ole = olefile.OleFileIO(path, raise_defects=olefile.DEFECT_INCORRECT)
        streams = sorted('/'.join(entry) for entry in ole.listdir())
        ok = '1Table' in streams and 'WordDocument' in streams
        if 'Data' in streams and ole.get_size('Data') == 0:
            ok = False
        print(f'file={os.path.basename(path)} streams={",".join(streams)} ok={int(ok)}')
        failed += not ok
    except Exception as error:  # olefile raises its own and IOError kinds
        print(f'file={os.path.basename(path)} error={error}')
        failed += 1
print(f'files={len(paths)} failed={failed}')
sys.exit(1 if failed else 0)
