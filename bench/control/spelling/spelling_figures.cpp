// spelling_figures [--patterns FILE] [--words FILE [--print-breaks]]
//
// Prints key=value lines: checkpages_words_per_s (the spell-checking controller over the en_US
// Hunspell dictionary on docx/poi-integration-stress010.docx, every page shown),
// error_boxes_per_page_us (underlining those pages once more, nothing checked), sentence_mb_ms
// (sentence ends over a 1 MB paragraph), hyphenate_100k_ms (100,000 words with the patterns file,
// UTF-16 lines; the small test patterns without --patterns) and autocorrect_long_token_us (a space
// typed after a 100,000-character token once it is laid out: the typing with its autocorrect
// look-up; autocorrect_lookup_long_token_us the look-up alone; settle_long_token_ms the layout and
// check of the token before; after_typing_pump_us what the control then does on its own
// thread). --words
// hyphenates the UTF-8 words of a file (one a line, repeated up to 100,000) instead of eight
// built-in ones; with --print-breaks it prints each distinct word and its break positions
// ("word<TAB>3,5") and nothing else.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "base/utf.h"
#include "commands/editing/insert_commands.h"
#include "control/server/recording_control.h"
#include "control/spelling/hyphenator.h"
#include "control/spelling/sentence_position_calculator.h"
#include "control/spelling/spell_checker_controller.h"
#include "formats/startup/document_engine_startup.h"
#include "layout/boxes/document_layout.h"
#include "model/core/rich_edit_options.h"
#include "model/document/auto_correct_service.h"
#include "model/document/document_model.h"
#include "model/document/document_options.h"
#include "model/document/piece_table.h"
#include "model/document/spell_check_state.h"
#include "model/story/piece_table_iterators.h"
#include "spelling/editors/spell_checker.h"
#include "spelling/hunspell/hunspell_dictionary.h"

namespace {

using Clock = std::chrono::steady_clock;
using qw::testing::RecordingControl;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

void Render(qw::InnerRichEditControl& inner) {
  inner.Formatter()->BeginDocumentRendering(nullptr);
  inner.Formatter()->EndDocumentRendering();
}

void CheckAllPages(qw::InnerRichEditControl& inner) {
  qw::BackgroundFormatter& formatter = *inner.Formatter();
  qw::DocumentLayout& layout = inner.ActiveView()->DocumentLayout();
  formatter.BeginDocumentUpdate();
  layout.SetFirstVisiblePageIndex(0);
  layout.SetLastVisiblePageIndex(layout.Pages().Count() - 1);
  for (int32_t i = 0; i < layout.Pages().Count(); ++i)
    layout.Pages().GetItem(i)->SetCheckSpellingComplete(false);
  formatter.SpellCheckerController().CheckPages(0);
  formatter.EndDocumentUpdate();
}

int32_t CountWords(const std::u16string& text) {
  int32_t words = 0;
  bool in_word = false;
  for (char16_t c : text) {
    const bool letter = qw::SpellCheckerWordIterator::IsLetterOrDigit(c);
    if (letter && !in_word) ++words;
    in_word = letter;
  }
  return words;
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path patterns =
      std::filesystem::path(QW_SOURCE_DIR) / "tests/control/spelling/data/hyphen-test-patterns.txt";
  std::filesystem::path words_file;
  bool print_breaks = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--print-breaks") == 0) print_breaks = true;
    if (i + 1 >= argc) continue;
    if (std::strcmp(argv[i], "--patterns") == 0) patterns = argv[i + 1];
    if (std::strcmp(argv[i], "--words") == 0) words_file = argv[i + 1];
  }

  const qw::Hyphenator hyphenator(patterns);
  std::vector<std::u16string> samples = {u"hyphenation", u"patterns",   u"computer",
                                         u"algorithm",   u"dictionary", u"exception",
                                         u"typesetting", u"paragraph"};
  if (!words_file.empty()) {
    samples.clear();
    std::ifstream in(words_file);
    for (std::string line; std::getline(in, line);)
      if (!line.empty()) samples.push_back(qw::Utf8ToUtf16(line));
    if (samples.empty()) return 1;
  }
  if (print_breaks) {
    for (const std::u16string& word : samples) {
      std::string positions;
      for (int32_t at : hyphenator.Hyphenate(word))
        positions += (positions.empty() ? "" : ",") + std::to_string(at);
      std::printf("%s\t%s\n", qw::Utf16ToUtf8(word).c_str(), positions.c_str());
    }
    return 0;
  }
  const Clock::time_point hyphenate = Clock::now();
  size_t breaks = 0;
  for (size_t i = 0; i < 100000; ++i)
    breaks += hyphenator.Hyphenate(samples[i % samples.size()]).size();
  std::printf("hyphenate_100k_ms=%.1f\nhyphenate_breaks=%zu\n",
              Seconds(Clock::now() - hyphenate) * 1e3, breaks);
  std::fflush(stdout);

  qw::InitializeDocumentEngine();
  qw::hunspell::RegisterHunspellDictionaryType();
  qw::RegisterSpellCheckerControllers();
  qw::QueueUiDispatcher dispatcher;
  auto checker = std::make_unique<qw::SpellChecker>(dispatcher);
  qw::SpellCheckerDictionaryItem& item = checker->DictionaryItems().Add();
  item.SetDictionaryTypeClassName("Hunspell");
  auto& dictionary = dynamic_cast<qw::hunspell::HunspellDictionary&>(*item.DictionaryType());
  dictionary.SetGrammarPath(u"/usr/share/hunspell/en_US.aff");
  dictionary.SetDictionaryPath(u"/usr/share/hunspell/en_US.dic");
  dictionary.Load(qw::SpellCheckerDictionaryLoadMode::DirectLoad);
  checker->CheckAsYouTypeOptions().SetActive(true);

  {
    auto control = std::make_unique<RecordingControl>();
    qw::InnerRichEditControl& inner = *control->inner;
    const std::filesystem::path document =
        std::filesystem::path(QW_SOURCE_DIR) / "tests/corpus/docx/poi-integration-stress010.docx";
    inner.LoadDocument(qw::Utf8ToUtf16(document.string()));
    control->Pump();
    Render(inner);
    const int32_t words = CountWords(inner.Text());
    // What the worker checked while laying the document out is checked again.
    inner.Formatter()->BeginDocumentUpdate();
    for (qw::CustomPieceTable* story : inner.GetDocumentModel().GetPieceTables(false)) {
      qw::RichEditSpellCheckerManager& manager =
          static_cast<qw::PieceTable*>(story)->SpellCheckerManager();
      manager.ClearIntervals();
      manager.InitializeUncheckedInterval();
    }
    inner.Formatter()->EndDocumentUpdate();
    const Clock::time_point start = Clock::now();
    CheckAllPages(inner);
    const double check = Seconds(Clock::now() - start);
    std::printf("checkpages_words_per_s=%.0f\ncheckpages_words=%d\ncheckpages_misspelled=%d\n",
                check > 0 ? words / check : 0.0, words,
                inner.GetDocumentModel()
                    .MainPieceTable()
                    ->SpellCheckerManager()
                    .MisspelledIntervals()
                    .Count());
    std::fflush(stdout);
    // Everything is checked now: a second pass only underlines.
    const Clock::time_point again = Clock::now();
    CheckAllPages(inner);
    const int32_t pages = inner.ActiveView()->DocumentLayout().Pages().Count();
    std::printf("error_boxes_per_page_us=%.1f\n",
                pages > 0 ? Seconds(Clock::now() - again) * 1e6 / pages : 0.0);

    // A space after a very long token, typed once the token is laid out: the walk back gives up
    // early, so the time stays the same for a ten times shorter token. The look-up alone is the
    // autocorrect service asked again with the caret after the space; settle_ms is how long the
    // control took to lay out and check the token before (its rows, not the typing).
    // Web addresses are looked for, so that the walk back over the token runs to its limit.
    inner.GetDocumentModel().Options().AutoCorrectOptions().SetDetectUrls(true);
    for (const size_t length : {size_t{10000}, size_t{100000}}) {
      inner.SetText(std::u16string(length, u'x'));
      control->Pump();
      const Clock::time_point loaded = Clock::now();
      inner.Formatter()->WaitForPrimaryLayoutComplete();
      Render(inner);
      const double settle = Seconds(Clock::now() - loaded);
      qw::InsertTextCommand command(*control, u" ");
      command.SetCommandSourceType(qw::CommandSourceType::Keyboard);
      const Clock::time_point typed = Clock::now();
      command.Execute();
      const Clock::time_point executed = Clock::now();
      const std::shared_ptr<qw::IAutoCorrectService> service =
          inner.GetDocumentModel().Services()->GetService<qw::IAutoCorrectService>();
      const Clock::time_point asked = Clock::now();
      if (service) (void)service->CalculateAutoCorrectInfo();
      const double lookup = Seconds(Clock::now() - asked);
      const Clock::time_point pumped = Clock::now();
      control->Pump();
      const char* suffix = length == 100000 ? "long_token" : "10k_token";
      std::printf(
          "autocorrect_%s_us=%.0f\nautocorrect_lookup_%s_us=%.1f\nsettle_%s_ms=%.1f\n"
          "after_typing_pump_us=%.0f\n",
          suffix, Seconds(executed - typed) * 1e6, suffix, lookup * 1e6, suffix, settle * 1e3,
          Seconds(Clock::now() - pumped) * 1e6);
      std::fflush(stdout);
    }

    std::u16string paragraph;
    while (paragraph.size() < 1000000) paragraph += u"Wait... then J. Smith went on. ";
    inner.SetText(paragraph);
    control->Pump();
    qw::PieceTable& story = *inner.GetDocumentModel().MainPieceTable();
    qw::SpellCheckerWordIterator words_iterator(&story, story.GetVisibleTextFilter());
    qw::SentencePositionCalculator sentences(words_iterator);
    const Clock::time_point walk = Clock::now();
    qw::DocumentModelPosition position = qw::DocumentModelPosition::FromLogPosition(&story, 0);
    const qw::DocumentModelPosition end = qw::DocumentModelPosition::FromDocumentEnd(&story);
    while (position < end) {
      const qw::DocumentModelPosition next = sentences.GetSentenceEndPosition(position);
      if (next <= position) break;
      position = next;
    }
    std::printf("sentence_mb_ms=%.1f\n", Seconds(Clock::now() - walk) * 1e3);
  }

  return 0;
}
