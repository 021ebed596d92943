// Seeded random walks of find, replace and replace all in both directions, plain and regular,
// with the dialog's answers at random and undo and redo after every step that changed the text.
// After each step: the story's invariants hold; one undo gives back the text before the step and
// one redo the text after it; a plain find selects text that reads as the search string; and a
// replace all over the whole document from its edge, without hidden text, equals a naive
// replacement of every non-overlapping occurrence in the search's direction.
//
// QW_RANDOM_FIRST_SEED, QW_RANDOM_SEEDS and QW_RANDOM_STEPS run more (or replay one seed) without
// a rebuild; QW_RANDOM_TRACE=1 prints every step.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "base/utf.h"
#include "commands/search/search_steps.h"
#include "model/core/history.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "search_test_control.h"
#include "support/rtf_document.h"

namespace qw {
namespace {

uint32_t FromEnvironment(const char* name, uint32_t fallback) {
  const char* value = std::getenv(name);
  if (!value || !*value) return fallback;
  return static_cast<uint32_t>(std::strtoul(value, nullptr, 10));
}

// Every non-overlapping occurrence replaced, left to right (or right to left).
std::u16string NaiveReplaceAll(std::u16string text, const std::u16string& find,
                               const std::u16string& replacement, bool forward) {
  if (forward) {
    for (size_t at = text.find(find); at != std::u16string::npos;
         at = text.find(find, at + replacement.size())) {
      text.replace(at, find.size(), replacement);
    }
    return text;
  }
  size_t limit = text.size();
  while (limit >= find.size()) {
    const size_t at = text.rfind(find, limit - find.size());
    if (at == std::u16string::npos) break;
    text.replace(at, find.size(), replacement);
    limit = at;
  }
  return text;
}

class Walk {
 public:
  Walk(uint32_t seed, bool trace) : random_(seed), trace_(trace) {
    std::string body;
    const int pieces = 1 + Pick(12);
    hidden_ = false;
    for (int i = 0; i < pieces; ++i) {
      std::string piece;
      for (int n = 1 + Pick(6); n > 0; --n) piece += "ab cA"[Pick(5)];
      switch (Pick(8)) {
        case 0:
          body += "{\\b " + piece + "}";
          break;
        case 1:
          body += "{\\v " + piece + "}";
          hidden_ = true;
          break;
        case 2:
          body += piece + "\\par ";
          break;
        default:
          body += piece;
      }
    }
    control_ = std::make_unique<testing::SearchTestControl>(
        ReadRtfDocument("{\\rtf1\\ansi " + body + "\\par}"));
  }

  // One step; an empty string when every check held.
  std::string Step() {
    DocumentModel& model = control_->GetDocumentModel();
    PieceTable& story = *model.MainPieceTable();
    SearchParameters& parameters = model.SearchParameters();
    const int32_t end = story.DocumentEndLogPosition();
    // One step in four is a plain replace all over the whole document, which a naive
    // replacement can check.
    const bool reference_step = Pick(4) == 0;
    // Sometimes the user moves the selection between two commands.
    const bool from_edge = reference_step || Pick(4) == 0;
    const bool forward = Pick(2) == 0;
    if (from_edge) {
      testing::SelectRange(model, forward ? 0 : end, forward ? 0 : end);
    } else if (Pick(3) == 0) {
      const int32_t a = Pick(end + 1);
      const int32_t b = Pick(end + 1);
      testing::SelectRange(model, a, Pick(2) ? a : b);
    }
    const bool regex = !reference_step && Pick(3) == 0;
    static const std::vector<std::u16string> kPatterns = {
        u"a+", u"b?c", u"(a)(b)", u"x*", u"\\bab", u"[ab]{2}", u"a|", u"(?<=a)b", u"c$", u"^a"};
    std::u16string find;
    if (regex) {
      find = kPatterns[static_cast<size_t>(Pick(static_cast<int32_t>(kPatterns.size())))];
    } else {
      for (int n = 1 + Pick(3); n > 0; --n) find += u"abcA"[Pick(4)];
    }
    std::u16string replacement;
    for (int n = Pick(4); n > 0; --n) replacement += u"ab$1-"[Pick(regex ? 5 : 3)];
    parameters.SetSearchString(find);
    parameters.SetReplaceString(replacement);
    parameters.SetUseRegularExpression(regex);
    parameters.SetCaseSensitive(reference_step || Pick(2) == 0);
    parameters.SetFindWholeWord(!reference_step && Pick(5) == 0);
    parameters.SetFindInSelection(!reference_step && Pick(5) == 0);
    const int direction = Pick(3);
    control_->Handler().SetDirection(direction == 0   ? TextSearchDirection::All
                                     : direction == 1 ? TextSearchDirection::Down
                                                      : TextSearchDirection::Up);
    if ((reference_step || direction == 0) && !forward)
      control_->Handler().SetDirection(TextSearchDirection::Up);
    if (reference_step && forward) control_->Handler().SetDirection(TextSearchDirection::All);
    const bool backward = control_->Handler().Direction() == TextSearchDirection::Up;
    control_->Boxes().answers.clear();
    for (int n = 0; n < 8; ++n) control_->Boxes().answers.push_back(Pick(4) != 0);
    const SearchAction action =
        reference_step ? SearchAction::ReplaceAll : static_cast<SearchAction>(Pick(3));

    std::ostringstream describe;
    static const char* kActions[] = {"find", "replace", "replace all"};
    describe << kActions[static_cast<int>(action)] << (backward ? " up" : " down/all") << " '"
             << Utf16ToUtf8(find) << "' -> '" << Utf16ToUtf8(replacement) << "'"
             << (regex ? " regex" : "") << (parameters.CaseSensitive() ? " case" : "")
             << (parameters.FindWholeWord() ? " word" : "")
             << (parameters.FindInSelection() ? " in-selection" : "") << " selection ["
             << model.Selection().Start() << ", " << model.Selection().End() << ") in '"
             << Shown(Text()) << "'";
    last_step_ = describe.str();
    if (trace_) std::cout << "  " << last_step_ << std::endl;

    const std::u16string before = Text();
    const int32_t selected_start = model.Selection().NormalizedStart();
    const int32_t selected_end = model.Selection().NormalizedEnd();
    const int32_t done_before = model.History().CurrentIndex();
    // A replace all from the document's edge in its direction, answered yes, covers it all.
    const bool covers_all = action == SearchAction::ReplaceAll && from_edge &&
                            forward == !backward && !parameters.FindInSelection();
    if (reference_step && !hidden_) ++plain_references_;
    if (covers_all) control_->Boxes().answers.assign(8, true);
    std::unique_ptr<SearchCommandBase> command =
        control_->Handler().CreateCommand(*control_, action);
    control_->Handler().Execute(*command, regex);
    story.CheckInvariants();
    const std::u16string after = Text();

    if (covers_all && !regex && parameters.CaseSensitive() && !parameters.FindWholeWord() &&
        !hidden_) {
      const std::u16string expected = NaiveReplaceAll(before, find, replacement, forward);
      ++compared_;
      if (after != expected)
        return "replace all gave '" + Shown(after) + "', expected '" + Shown(expected) + "'";
    }
    // A find that moved the selection and goes on selected a match (one that ended the search
    // gave the starting selection back instead).
    const SimpleSelection& selection = model.Selection();
    const bool moved =
        selection.NormalizedStart() != selected_start || selection.NormalizedEnd() != selected_end;
    if (action == SearchAction::Find && !regex && moved &&
        model.SearchContext().LogicalAction() != SearchLogicalAction::None) {
      if (selection.Length() != 0 &&
          !VisibleTextEqualsIgnoringCase(story, selection.NormalizedStart(),
                                         selection.NormalizedEnd(), find))
        return "the find selected [" + std::to_string(selection.NormalizedStart()) + ", " +
               std::to_string(selection.NormalizedEnd()) + "), not the search string";
    }
    if (action == SearchAction::Find && after != before) return "a find changed the text";
    if (model.History().CurrentIndex() != done_before) {
      model.Undo();
      story.CheckInvariants();
      if (Text() != before) return "undo gave '" + Utf16ToUtf8(Text()) + "'";
      model.Redo();
      story.CheckInvariants();
      if (Text() != after) return "redo gave '" + Utf16ToUtf8(Text()) + "'";
      ++undone_;
    }
    return {};
  }

  const std::string& LastStep() const { return last_step_; }
  int Undone() const { return undone_; }
  int Compared() const { return compared_; }
  // Reference steps in a document without hidden text: each is compared.
  int PlainReferences() const { return plain_references_; }

 private:
  int32_t Pick(int32_t count) {
    return static_cast<int32_t>(random_() % static_cast<uint32_t>(std::max(1, count)));
  }
  std::u16string Text() { return testing::StoryText(control_->GetDocumentModel()); }
  // Paragraph marks shown as pilcrows.
  static std::string Shown(std::u16string text) {
    for (char16_t& c : text)
      if (c == u'\r' || c == u'\n') c = u'\u00B6';
    return Utf16ToUtf8(text);
  }

  std::mt19937 random_;
  bool trace_;
  std::unique_ptr<testing::SearchTestControl> control_;
  bool hidden_ = false;
  std::string last_step_;
  int undone_ = 0;
  int compared_ = 0;
  int plain_references_ = 0;
};

TEST(RandomFindReplace, EveryStepUndoesAndRedoesExactly) {
  const uint32_t first = FromEnvironment("QW_RANDOM_FIRST_SEED", 1);
  const uint32_t seeds = FromEnvironment("QW_RANDOM_SEEDS", 30);
  const uint32_t steps = FromEnvironment("QW_RANDOM_STEPS", 40);
  const uint32_t trace = FromEnvironment("QW_RANDOM_TRACE", 0);
  int failures = 0;
  int undone = 0;
  int compared = 0;
  int plain_references = 0;
  for (uint32_t seed = first; seed < first + seeds && failures < 10; ++seed) {
    Walk walk(seed, trace != 0);
    for (uint32_t step = 1; step <= steps; ++step) {
      std::string fault;
      try {
        fault = walk.Step();
      } catch (const std::exception& e) {
        fault = std::string("raised: ") + e.what();
      }
      if (trace) std::cout << seed << "." << step << ": " << walk.LastStep() << std::endl;
      if (fault.empty()) continue;
      ADD_FAILURE() << "seed " << seed << ", step " << step << " (" << walk.LastStep()
                    << "): " << fault;
      ++failures;
      break;
    }
    undone += walk.Undone();
    compared += walk.Compared();
    plain_references += walk.PlainReferences();
  }
  // The walks did change the document, and undid it. Hidden text keeps a document from the
  // naive reference (about half the documents have some, so a few seeds may all have it), but
  // every reference step in a document without it was compared (other steps may be too).
  EXPECT_GT(undone, static_cast<int>(seeds));
  if (failures == 0) {
    EXPECT_GE(compared, plain_references);
  }
  std::cout << "walked " << seeds << " seeds of " << steps << " steps: " << undone
            << " steps undone and redone, " << compared << " replace-alls against the reference\n";
}

}  // namespace
}  // namespace qw
