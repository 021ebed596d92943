#!/usr/bin/env python3
"""Cases for scripts/check-unique-types.py: each writes a few files and names the types that must be
reported as defined twice (none for the near-misses that must pass)."""

import os
import subprocess
import sys
import tempfile

CHECKER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts",
                       "check-unique-types.py")

# (case, {file: text}, names reported)
CASES = [
    ("one class in two headers",
     {"a.h": "namespace qw {\nclass Table {\n int x;\n};\n}\n",
      "b.h": "namespace qw {\nclass Table final : public Base<int, 2> {\n};\n}  // namespace qw\n"},
     {"qw::Table"}),
    ("nested namespace written both ways",
     {"a.h": "namespace qw::rtf {\nstruct State {};\n}\n",
      "b.cpp": "namespace qw {\nnamespace rtf {\nstruct State { int depth = 0; };\n}\n}\n"},
     {"qw::rtf::State"}),
    ("enumeration, union and class template",
     {"a.h": "namespace qw {\nenum class Kind : uint8_t { A, B };\nunion Value { int i; };\n"
             "template <typename T>\nclass Box {\n T t;\n};\n}\n",
      "b.h": "namespace qw {\nenum Kind { C };\nunion Value { float f; };\n"
             "template <class T> class Box { };\n}\n"},
     {"qw::Kind", "qw::Value", "qw::Box"}),
    ("nested class defined inside and out of line",
     {"a.h": "namespace qw {\nclass Outer {\n public:\n  class Inner {\n  };\n};\n}\n",
      "b.cpp": "namespace qw {\nclass Outer::Inner {\n};\n}\n"},
     {"qw::Outer::Inner"}),
    ("attributes do not hide a definition",
     {"a.h": "namespace qw {\nstruct [[nodiscard]] Result { };\n}\n",
      "b.h": "namespace qw {\nstruct alignas(16) Result { };\n}\n"},
     {"qw::Result"}),
    ("forward declarations and elaborated names",
     {"a.h": "namespace qw {\nclass Table;\nstruct Row;\nenum class Kind : int;\n"
             "class Grid {\n  friend class Table;\n  struct Row* row;\n};\n"
             "void Take(class Table* table);\n}\n",
      "b.h": "namespace qw {\nclass Table {\n};\nstruct Row {};\nenum class Kind : int { A };\n}\n"},
     set()),
    ("one name in different namespaces",
     {"a.h": "namespace qw {\nclass Exporter {};\n}\n",
      "b.h": "namespace qw::rtf {\nclass Exporter {};\n}\n",
      "c.h": "namespace qw {\nnamespace docx {\nclass Exporter {};\n}\n}\n"},
     set()),
    ("nested class of one name in two classes",
     {"a.h": "namespace qw {\nclass Table {\n  struct Item { int a; };\n};\n}\n",
      "b.h": "namespace qw {\nclass Row {\n  struct Item { int b; };\n};\n}\n"},
     set()),
    ("specialisations",
     {"a.h": "namespace qw {\ntemplate <typename T> struct Traits {};\n}\n",
      "b.h": "namespace qw {\ntemplate <> struct Traits<int> {\n  struct Inner {};\n};\n"
             "template <typename T> struct Traits<T*> {};\n}\n"
             "template <>\nstruct std::hash<qw::Key> {\n};\n",
      "c.h": "namespace std {\ntemplate <> struct hash<qw::Other> {};\n}\n"},
     set()),
    ("unnamed namespaces and local classes",
     {"a.cpp": "namespace qw {\nnamespace {\nclass Helper {};\n}\n"
               "void Run() {\n  struct Scope { ~Scope() {} };\n}\n}\n",
      "b.cpp": "namespace qw {\nnamespace {\nclass Helper {};\n}\n"
               "template <typename T> void Walk(T t) {\n  struct Scope {};\n}\n"
               "auto f = [] { struct Scope {}; };\n}\n"},
     set()),
    ("comments, strings and preprocessor lines",
     {"a.h": "namespace qw {\n// class Ghost {};\n/* struct Ghost { */\n"
             "const char* text = \"class Ghost {\";\nconst char* raw = R\"x(struct Ghost {)x\";\n"
             "#define DECLARE class Ghost {\nconst int n = 1'000;\n}\n",
      "b.h": "namespace qw {\nclass Ghost {};\nchar brace = '{';\n}\n"},
     set()),
    ("branches of one file count once",
     {"a.h": "namespace qw {\n#if defined(A)\nstruct Port { int a; };\n#else\n"
             "struct Port { long a; };\n#endif\n}\n"},
     set()),
    ("template parameters and extern blocks",
     {"a.h": "extern \"C\" {\nstruct handle { int fd; };\n}\n"
             "namespace qw {\ntemplate <class T, class U = int> void Use();\n}\n",
      "b.h": "struct handle;\nnamespace qw {\ntemplate <class T> class Holder {};\n}\n"},
     set()),
]


def run(files):
    with tempfile.TemporaryDirectory() as folder:
        paths = []
        for name, text in files.items():
            path = os.path.join(folder, name)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
            paths.append(path)
        result = subprocess.run([sys.executable, CHECKER, "--files", *paths],
                                capture_output=True, text=True)
    reported = set()
    for line in result.stderr.splitlines():
        if " is defined more than once" in line:
            reported.add(line.split(": ", 1)[1].split(" is defined")[0])
    return result.returncode, reported


def main():
    failures = 0
    for case, files, expected in CASES:
        code, reported = run(files)
        if reported != expected or code != (1 if expected else 0):
            failures += 1
            print(f"FAIL {case}: exit {code}, reported {sorted(reported)}, "
                  f"expected {sorted(expected)}")
        else:
            print(f"ok   {case}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
