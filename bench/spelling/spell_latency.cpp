// Check as you type in Qt edit boxes, timed: from a typed word to its underline (p50 and p99),
// opening the spelling menu of an underlined word (its suggestions), and one pass over a
// QPlainTextEdit of 10,000 words. The system's en_US dictionary; the offscreen platform.
//
//   spell_latency [repetitions]
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/ui_dispatcher.h"
#include "control/dialogs/spelling/qt_spelling_control.h"
#include "control/dialogs/spelling/spell_checker_application.h"
#include "control/dialogs/spelling/spell_checker_edit_adapters.h"
#include "spelling/core/spell_checker_registries.h"
#include "spelling/editors/spell_checker.h"
#include "spelling/editors/spell_checker_check_as_you_type_mode.h"
#include "spelling/editors/spell_checker_managers.h"
#include "spelling/hunspell/hunspell_dictionary.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct Percentiles {
  double p50 = 0;
  double p99 = 0;
};

// Takes a copy so that sorting leaves the caller's samples in order. The index is q times the
// count, cut to a whole number: 200 samples give indexes 100 and 198, while 10 give 5 and 9, so
// p99 is then simply the slowest. There must be at least one sample.
Percentiles Of(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  auto at = [&values](double q) {
    return values[std::min(values.size() - 1, static_cast<size_t>(q * values.size()))];
  };
  return {at(0.5), at(0.99)};
}

// The Hunspell type has to be registered before this runs, and the class name set before the cast,
// which throws std::bad_cast for an item of another type.
void AddHunspell(qw::SpellChecker& checker, const char16_t* name) {
  qw::SpellCheckerDictionaryItem& item = checker.DictionaryItems().Add();
  item.SetDictionaryTypeClassName("Hunspell");
  auto& dictionary = dynamic_cast<qw::hunspell::HunspellDictionary&>(*item.DictionaryType());
  const std::u16string base = std::u16string(u"/usr/share/hunspell/") + name;
  dictionary.SetGrammarPath(base + u".aff");
  dictionary.SetDictionaryPath(base + u".dic");
  dictionary.Load(qw::SpellCheckerDictionaryLoadMode::DirectLoad);
}

}  // namespace

int main(int argc, char** argv) {
  // Qt picks its platform while QApplication is constructed, so this comes first; the final 0
  // keeps a value already in the environment.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication application(argc, argv);
  // Text that is not a number reads as 0 and is raised to 10, so the percentiles always have
  // samples.
  const int repetitions = argc > 1 ? std::max(10, std::atoi(argv[1])) : 200;
  qw::hunspell::RegisterHunspellDictionaryType();
  qw::qt::RegisterEditAdapters();
  qw::QueueUiDispatcher dispatcher;
  qw::SpellChecker checker(dispatcher);
  qw::qt::InstallSpellCheckerUi(checker);
  checker.Ui().create_timer = nullptr;  // the passes below are started by typing
  qw::qt::SpellCheckerApplicationHook hook;
  AddHunspell(checker, u"en_US");
  checker.CheckAsYouTypeOptions().SetActive(true);
  auto& manager =
      static_cast<qw::SpellCheckerCheckAsYouTypeManager&>(checker.CheckAsYouTypeManager());

  // The window owns both edit boxes as their parent. Declared after the checker, it is destroyed
  // before it.
  QWidget window;
  window.resize(800, 600);
  auto* line = new QLineEdit(&window);
  qw::qt::MarkEditBox(*line, qw::qt::kEditBoxKindText);
  line->setGeometry(0, 0, 800, 30);
  auto* plain = new QPlainTextEdit(&window);
  qw::qt::MarkEditBox(*plain, qw::qt::kEditBoxKindText);
  plain->setGeometry(0, 40, 800, 560);
  window.show();
  QApplication::setActiveWindow(&window);

  // Waits until more than `published` passes are out and the mode is idle, pumping both the
  // dispatcher's queue and Qt's events without sleeping, so no sleep interval enters the timings.
  // Callers read the count before changing the text; read afterwards, it could already include the
  // awaited pass and the loop would not end. With -1 a count of 0 is enough.
  auto settle = [&](int32_t published) {
    while (manager.AsYouTypeMode() == nullptr ||
           manager.AsYouTypeMode()->PublishedPassCount() <= published ||
           !manager.AsYouTypeMode()->Idle()) {
      dispatcher.RunPending();
      QApplication::processEvents();
    }
  };

  // A typed misspelling and the space after it, to the published pass that underlines it.
  line->setFocus();
  QApplication::processEvents();
  line->setText("The quick brown fox jumps over the lazy dog and then");
  settle(-1);
  std::vector<double> keystroke;
  for (int i = 0; i < repetitions; ++i) {
    const int32_t published = manager.AsYouTypeMode()->PublishedPassCount();
    const auto start = Clock::now();
    // Even rounds write "wroldx" and odd ones "wrold", so the text really changes each time.
    line->setText(QString("The quick brown fox jumps over the lazy dog and then wrold%1 ")
                      .arg(i % 2 ? "" : "x"));
    settle(published);
    keystroke.push_back(Ms(Clock::now() - start));
  }
  const Percentiles typed = Of(keystroke);
  std::printf("keystroke to underline (QLineEdit, 11 words): p50 %.2f ms  p99 %.2f ms\n", typed.p50,
              typed.p99);

  // The menu of an underlined word: finding it and building the entries with its suggestions
  // (a new word each time, so that no suggestion comes from the cache).
  std::vector<double> menu;
  for (int i = 0; i < repetitions; ++i) {
    // The two letters run "aa", "ba" and so on, with "ab" at round 26; they repeat after 676
    // rounds.
    const QString word = QString("wrold") + QChar('a' + i % 26) + QChar('a' + (i / 26) % 26);
    const int32_t published = manager.AsYouTypeMode()->PublishedPassCount();
    line->setText("The quick brown fox " + word + " jumps ");
    settle(published);
    // "The quick brown fox " is 20 characters long, so position 21 lies just inside the misspelt
    // word.
    line->setCursorPosition(21);
    const auto start = Clock::now();
    if (!manager.FindMisspelledItem(qw::kSpellCheckerKeyboardPoint)) {
      std::fprintf(stderr, "no underlined word at the caret\n");
      return 1;
    }
    const std::vector<qw::SpellCheckerMenuEntry> entries = manager.CreateInternalPopupMenu();
    menu.push_back(Ms(Clock::now() - start));
    if (entries.empty()) return 1;
  }
  const Percentiles opened = Of(menu);
  std::printf("spelling menu with suggestions (1 dictionary): p50 %.2f ms  p99 %.2f ms\n",
              opened.p50, opened.p99);

  // One pass over a box of 10,000 words, at its start and scrolled to its end.
  QString text;
  const char* words[] = {"spelling", "checks", "only", "the", "visible", "wordz", "of", "a", "box"};
  // "wordz" is every ninth word, and a line break follows every twelfth.
  for (int i = 0; i < 10000; ++i) {
    text += words[i % 9];
    text += (i % 12 == 11) ? "\n" : " ";
  }
  plain->setFocus();
  QApplication::processEvents();
  std::vector<double> pass;
  for (int i = 0; i < std::max(10, repetitions / 10); ++i) {
    // The focus has just moved to another box, so a missing mode is allowed for here.
    const int32_t published =
        manager.AsYouTypeMode() != nullptr ? manager.AsYouTypeMode()->PublishedPassCount() : -1;
    const auto start = Clock::now();
    plain->setPlainText(i % 2 ? text : text + " ");
    // Rounds 0 and 1 of each four stay at the start, 2 and 3 go to the end. Scrolling follows the
    // text change because the maximum depends on the new text.
    if (i % 4 >= 2) plain->verticalScrollBar()->setValue(plain->verticalScrollBar()->maximum());
    settle(published);
    pass.push_back(Ms(Clock::now() - start));
  }
  const Percentiles passes = Of(pass);
  std::printf(
      "pass over a 10,000-word QPlainTextEdit (text set to underlines): p50 %.2f ms  p99 %.2f ms\n",
      passes.p50, passes.p99);
  // Counts after the last round only: with the default 20 rounds that is round 19, scrolled to the
  // end.
  std::printf("underlined in the box's view: %d words\n",
              manager.AsYouTypeMode()->MisspelledWords().Count());
  // Work still queued runs while the checker, the boxes and their adapters exist.
  checker.CheckFinish();
  dispatcher.RunPending();
  qw::qt::UnregisterEditAdapters();
  return 0;
}
