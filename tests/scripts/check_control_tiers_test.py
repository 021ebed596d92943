#!/usr/bin/env python3
"""Cases for scripts/check-control-tiers.py: each writes the three tiers' headers (and the widget's
source) and says whether the check passes and what it must print."""

import json
import os
import subprocess
import sys
import tempfile

CHECKER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts",
                       "check-control-tiers.py")

TIERS = [
    {"name": "widget", "classes": [{"name": "Widget", "files": ["w.h", "w.cpp"]}]},
    {"name": "inner", "classes": [{"name": "Inner", "files": ["i.h"]}]},
    {"name": "server", "classes": [{"name": "Server", "files": ["s.h"]},
                                   {"name": "Internal", "files": ["n.h"]}]},
]

WIDGET = """class Widget : public ControlWidget, public IHost {
 public:
  using Handler = std::function<void(Widget& sender)>;
  explicit Widget(QWidget* parent = nullptr);
  ~Widget() override;
  Inner& Server() const { return *inner_; }
  void Paint(int x) { paint_ = x; }
  %s
 protected:
  virtual void Hook() {}
 private:
  std::unique_ptr<Inner> inner_;
  std::function<void(int)> paint_ = nullptr;
};
"""
INNER = """class Inner : public Server, public IInner {
 public:
  bool Modified() const override { return Server::Modified(); }
  void Undo();
 private:
  void Helper();
};
"""
SERVER = """class Server {
 public:
  virtual bool Modified() const;
  void Load(const std::u16string& name);
  void MailMerge(Stream& stream);
  void MailMerge(const std::u16string& name);
};
"""
INTERNAL = """class Internal : public IServer {
 public:
  // The same tier as the server: it may offer the server's operations again.
  void Load(const std::u16string& name);
};
"""

# (case, widget's extra declarations, widget's source, known, known forwarders, budget, passes,
#  text the output must hold)
CASES = [
    ("each operation in one tier passes", "", "", [], [], 3, True, "declares 3 functions"),
    ("an operation of a lower tier declared again fails", "void Undo();", "", [], [], 4, False,
     "doubled: Undo is declared in inner, widget"),
    ("an overload set counts once, and an override is the interface's",
     "void MailMerge(int a, int b);\n  bool Modified() const override;", "", [], [], 4, False,
     "doubled: MailMerge is declared in server, widget"),
    ("a private function of the same name is not an operation", "void Helper();", "", [], [], 4,
     True, ""),
    ("a function that only calls the inner control fails", "void Cut();",
     "void Widget::Cut() {\n  if (inner_control_) inner_control_->Cut();\n}\n", [], [], 4, False,
     "forwarder: Widget::Cut"),
    ("a function that does more than call the inner control passes", "void Cut();",
     "void Widget::Cut() {\n  if (!inner_control_) return;\n  Hook();\n"
     "  inner_control_->Cut();\n}\n", [], [], 4, True, ""),
    ("a known forwarder passes, a known one that is gone fails", "void Cut();",
     "void Widget::Cut() { return inner_control_->Cut(); }\n", [],
     [{"name": "Cut", "why": "later"}, {"name": "Copy", "why": "later"}], 4, False,
     "gone: Widget::Copy"),
    ("a known double passes", "void Undo();", "", [{"name": "Undo", "why": "later"}], [], 4,
     True, "1 known doubles"),
    ("a known double that is gone fails", "", "", [{"name": "Undo", "why": "later"}], [], 4,
     False, "gone: Undo"),
    ("more functions than the budget fails", "void Extra();", "", [], [], 3, False,
     "too many: Widget declares 4"),
    ("fewer functions than the budget asks for the lower budget", "", "", [], [], 5, False,
     "lower \"widget_budget\" from 5 to 3"),
]


def run(extra, source, known, known_forwarders, budget):
    with tempfile.TemporaryDirectory() as root:
        files = {"w.h": WIDGET % extra, "w.cpp": source, "i.h": INNER, "s.h": SERVER,
                 "n.h": INTERNAL}
        for name, text in files.items():
            with open(os.path.join(root, name), "w", encoding="utf-8") as f:
                f.write(text)
        os.makedirs(os.path.join(root, "scripts"))
        with open(os.path.join(root, "scripts", "control-tiers.json"), "w",
                  encoding="utf-8") as f:
            json.dump({"tiers": TIERS, "widget_budget": budget, "known": known,
                       "known_forwarders": known_forwarders}, f)
        return subprocess.run([sys.executable, CHECKER, root], capture_output=True, text=True)


def main():
    failures = []
    for case, extra, source, known, known_forwarders, budget, passes, expected in CASES:
        result = run(extra, source, known, known_forwarders, budget)
        output = result.stdout + result.stderr
        if (result.returncode == 0) != passes or expected not in output:
            failures.append(f"{case}: rc {result.returncode}\n{output}")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
