#!/usr/bin/env python3
"""pdfgen's files as other programs read them.

  check_readers.py PDFGEN WORKDIR

Runs pdfgen with a private set of fonts: the families the samples name (Arial, Times New Roman,
Calibri, Cambria through fontconfig's metric aliases to Liberation, Carlito and Caladea) and, as
the only fonts that have the characters those lack, Debian's URW fonts (OpenType with CFF
outlines). Then poppler (pdftoppm), Ghostscript and MuPDF must render every file without a word,
pdffonts must list every font embedded, subset and with a ToUnicode map, the URW fallbacks as
CID-keyed CFF, and pdftotext must give back every word of the samples (text.txt) with no "?".
Exits non-zero and says why on the first file that fails; a missing tool or font is a failure.
"""
import os
import re
import shutil
import subprocess
import sys

FONT_DIRS = [
    "/usr/share/fonts/truetype/liberation2",
    "/usr/share/fonts/truetype/crosextra",
    "/usr/share/fonts/opentype/urw-base35",
]
ALIASES = "/usr/share/fontconfig/conf.avail/30-metric-aliases.conf"
URW_FAMILIES = re.compile(r"\+(C059|D050000L|Nimbus|P052|Standard Symbols|URW|Z003)")


def fail(message):
    print("check_readers: " + message, file=sys.stderr)
    sys.exit(1)


def run(args, env=None):
    if shutil.which(args[0]) is None:
        fail(args[0] + " is not installed (scripts/install-deps.sh installs it)")
    return subprocess.run(args, capture_output=True, env=env)


def write_font_config(work):
    for path in FONT_DIRS + [ALIASES]:
        if not os.path.exists(path):
            fail(path + " is missing (scripts/install-deps.sh installs its package)")
    config = os.path.join(work, "fonts.conf")
    with open(config, "w", encoding="utf-8") as out:
        out.write('<?xml version="1.0"?>\n<fontconfig>\n')
        for folder in FONT_DIRS:
            out.write("  <dir>%s</dir>\n" % folder)
        out.write("  <include>%s</include>\n" % ALIASES)
        out.write("  <cachedir>%s</cachedir>\n</fontconfig>\n" % os.path.join(work, "cache"))
    return config


# The user password pdfgen's encrypted sample is written with (a sample's, not a secret).
SAMPLE_PASSWORD = "user"


def check_readers_quiet(pdf, work):
    readers = [
        ["pdftoppm", "-upw", SAMPLE_PASSWORD, "-r", "20", "-png", pdf,
         os.path.join(work, "poppler")],
        ["gs", "-q", "-dSAFER", "-dNOPAUSE", "-dBATCH", "-sDEVICE=nullpage",
         "-sPDFPassword=" + SAMPLE_PASSWORD, pdf],
        ["mutool", "draw", "-q", "-N", "-p", SAMPLE_PASSWORD, "-r", "20", "-o",
         os.path.join(work, "mupdf%d.png"), pdf],
    ]
    for reader in readers:
        result = run(reader)
        said = (result.stdout + result.stderr).decode("utf-8", "replace")
        if result.returncode != 0 or said:
            fail("%s on %s (exit %d): %s" % (reader[0], pdf, result.returncode, said[:2000]))


def check_fonts(pdf):
    listing = run(["pdffonts", pdf]).stdout.decode("utf-8", "replace").splitlines()[2:]
    if not listing:
        fail("pdffonts lists no font in " + pdf)
    fallbacks = 0
    for line in listing:
        # name, type, encoding, emb, sub, uni, object, generation
        fields = line.split()
        if fields[-5:-2] != ["yes", "yes", "yes"]:
            fail("not embedded, subset and with ToUnicode: " + line)
        if URW_FAMILIES.search(fields[0]):
            fallbacks += 1
            if "CID Type 0C" not in line:
                fail("a URW font that is not CID-keyed CFF: " + line)
    if fallbacks == 0:
        fail("no URW fallback font in " + pdf + ":\n" + "\n".join(listing))


def check_text(pdf, expected_words):
    result = run(["pdftotext", pdf, "-"])
    text = (result.stdout + result.stderr).decode("utf-8", "replace")
    if result.returncode != 0:
        fail("pdftotext on %s (exit %d): %s" % (pdf, result.returncode, text[:2000]))
    if "?" in text or "\ufffd" in text:
        fail("pdftotext gives a replacement character in " + pdf)
    missing = expected_words - set(text.split())
    if missing:
        fail("pdftotext does not give back these words of %s: %s" % (pdf, " ".join(sorted(missing))))


def main():
    if len(sys.argv) != 3:
        fail("usage: check_readers.py PDFGEN WORKDIR")
    pdfgen, work = sys.argv[1], sys.argv[2]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    env = dict(os.environ, FONTCONFIG_FILE=write_font_config(work))
    out = os.path.join(work, "out")
    result = run([pdfgen, out], env=env)
    if result.returncode != 0:
        fail("pdfgen (exit %d): %s" % (result.returncode, result.stderr.decode("utf-8", "replace")))
    with open(os.path.join(out, "text.txt"), encoding="utf-8") as samples:
        expected_words = set(samples.read().split())
    pdfs = sorted(name for name in os.listdir(out) if name.endswith(".pdf"))
    if not pdfs:
        fail("pdfgen wrote no file")
    for name in pdfs:
        check_readers_quiet(os.path.join(out, name), work)
    for name in ("text.pdf", "big.pdf"):
        check_fonts(os.path.join(out, name))
    check_text(os.path.join(out, "text.pdf"), expected_words)
    print("check_readers: %d files read without a word; the text comes back whole" % len(pdfs))


if __name__ == "__main__":
    main()
