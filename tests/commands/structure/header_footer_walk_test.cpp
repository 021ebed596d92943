// Seeded random walks over headers and footers through the commands on a laid-out document of
// three sections: going into the header or footer of a page, linking it to the previous section
// and unlinking it, typing and deleting in it, a different first page and different odd and even
// pages, going to the footer and back, closing, and undo and redo at random. After every step the
// stories keep their invariants, a step makes one undo step at most (typing may extend the one
// before), and every undo gives back the document as it was before the step undone, every redo as
// it was after it: the main text, each section's header and footer indexes and settings and the
// text of every header and footer. QW_RANDOM_FIRST_SEED, QW_RANDOM_SEEDS and QW_RANDOM_STEPS walk
// other seeds or longer; QW_RANDOM_TRACE=1 prints every step.
#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "base/exception.h"
#include "base/utf.h"
#include "commands/editing/insert_commands.h"
#include "commands/structure/header_footer_commands.h"
#include "commands/structure/section_break_commands.h"
#include "model/core/history.h"
#include "model/document/document_model.h"
#include "model/document/document_selections.h"
#include "model/document/model_tiers.h"
#include "model/document/piece_table.h"
#include "model/document/section.h"
#include "model/document/section_collection.h"
#include "model/document/section_headers_footers.h"
#include "model/story/selection.h"
#include "model_dump.h"
#include "structure_fixture.h"
#include "support/walk_environment.h"

namespace qw {
namespace {

using HFType = RichEditHeaderFooterType;

class HeaderFooterWalkTest : public testing::StructureTest {
 protected:
  // Three sections over six pages: "ab" on the pages of the first, "cd" on those of the second
  // (from a next-page break), "ef" on those of the third.
  void OpenSections() {
    OpenWithHeaders(u"abcdef");
    for (int32_t at = 5; at >= 1; --at) {
      Select(at, at);
      if (at == 2 || at == 4) {
        InsertSectionBreakNextPageCommand(Control()).Execute();
      } else {
        InsertPageBreakCommand(Control()).Execute();
      }
    }
    Model().History().Clear();
    RelayoutAll();
  }

  // What undo and redo must give back: the main text with its structure, the indexes and
  // settings of every section's headers and footers, and the text of every header and footer.
  std::string Dump() const {
    std::string out =
        Utf16ToUtf8(testing_dump::DumpWithStructure(Model())) + " " + HeadersSnapshot();
    const SectionCollection& sections = Model().Sections();
    for (int32_t s = 0; s < sections.Count(); ++s) {
      const Section& section = *sections.GetItem(s);
      for (const SectionHeadersFootersBase* side :
           {static_cast<const SectionHeadersFootersBase*>(&section.Headers()),
            static_cast<const SectionHeadersFootersBase*>(&section.Footers())}) {
        for (const HFType type : {HFType::First, HFType::Odd, HFType::Even}) {
          const SectionHeaderFooterBase* object = side->GetObjectCore(type);
          if (object == nullptr) continue;
          out += " [" + std::to_string(side->GetObjectIndex(type)) + ":" +
                 Utf16ToUtf8(testing::StoryText(DocumentModel::PieceTableOf(*object))) + "]";
        }
      }
    }
    return out;
  }
  int32_t HistoryPosition() const { return Model().History().CurrentIndex() + 1; }
  // The test control has no change handler: every story is laid out again after a step, the
  // headers' and footers' too.
  void RelayoutAll() {
    for (CustomPieceTable* story : Model().GetPieceTables(false))
      if (story != Model().MainPieceTable())
        story->ResetParagraphs(0, story->Paragraphs().Count() - 1);
    Relayout();
  }
  PieceTable& Active() const { return *AsPieceTable(Model().ActivePieceTable()); }

  // Runs the command when it is enabled; says whether it ran.
  bool RunIfEnabled(Command&& command) {
    const std::unique_ptr<ICommandUIState> state = command.CreateDefaultCommandUIState();
    command.UpdateUIState(*state);
    if (!state->Enabled()) return false;
    command.Execute();
    return true;
  }

  // One step of the walk; `done` says what it was. Empty, or what went wrong.
  std::string Step(std::mt19937& engine, std::string& done) {
    const auto below = [&engine](uint32_t bound) {
      return std::uniform_int_distribution<uint32_t>(0, bound - 1)(engine);
    };
    const int32_t position_before = HistoryPosition();
    const std::string before = Dump();
    const uint32_t kind = below(100);
    const bool in_main = Model().ActivePieceTable() == Model().MainPieceTable();
    try {
      if (kind < 10) {
        done = "undo";
        Model().History().Undo();
      } else if (kind < 18) {
        done = "redo";
        Model().History().Redo();
      } else if (kind < 36 || in_main) {
        // The caret on a page of the main text, then into its header or footer.
        if (!in_main) ClosePageHeaderFooterCommand(Control()).Execute();
        RelayoutAll();
        const auto at = static_cast<int32_t>(
            below(static_cast<uint32_t>(Story().DocumentEndLogPosition()) + 1));
        Select(at, at);
        const bool header = below(2) == 0;
        done = std::string(header ? "header" : "footer") + " at " + std::to_string(at);
        if (header)
          EditPageHeaderCommand(Control()).Execute();
        else
          EditPageFooterCommand(Control()).Execute();
      } else if (kind < 50) {
        done = "link to previous";
        if (!RunIfEnabled(ToggleHeaderFooterLinkToPreviousCommand(Control()))) done += ": off";
      } else if (kind < 78) {
        // Typing and deleting in the active story go through the model: the test control has no
        // change handler to bring the header's layout up to date before a key command reads it.
        PieceTable& story = Active();
        const int32_t end = story.DocumentEndLogPosition();
        const auto at = static_cast<int32_t>(below(static_cast<uint32_t>(end) + 1));
        const uint32_t way = below(4);
        if (way < 2) {
          const std::u16string text = way == 0 ? u"ab" : u"x\r";
          done = "type " + std::string(way == 0 ? "ab" : "x and a paragraph") + " at " +
                 std::to_string(at);
          way == 0 ? story.InsertText(at, text) : story.InsertPlainText(at, text);
        } else {
          const auto length = static_cast<int32_t>(1 + below(static_cast<uint32_t>(end - at + 1)));
          done = "delete " + std::to_string(length) + " at " + std::to_string(at);
          if (at < end) story.DeleteContent(at, std::min(length, end - at));
        }
      } else if (kind < 85) {
        done = "different first page";
        if (!RunIfEnabled(ToggleDifferentFirstPageCommand(Control()))) done += ": off";
      } else if (kind < 90) {
        done = "different odd and even pages";
        if (!RunIfEnabled(ToggleDifferentOddAndEvenPagesCommand(Control()))) done += ": off";
      } else if (kind < 96) {
        const bool header = below(2) == 0;
        done = header ? "go to header" : "go to footer";
        const bool ran = header ? RunIfEnabled(GoToPageHeaderCommand(Control()))
                                : RunIfEnabled(GoToPageFooterCommand(Control()));
        if (!ran) done += ": off";
      } else {
        done = "close";
        ClosePageHeaderFooterCommand(Control()).Execute();
      }
    } catch (const Exception& error) {
      return "raised: " + Utf16ToUtf8(error.Message());
    }
    RelayoutAll();
    for (CustomPieceTable* story : Model().GetPieceTables(false))
      AsPieceTable(story)->CheckInvariants();
    const std::string now = Dump();
    const int32_t position = HistoryPosition();
    const auto differs = [](const std::string& want, const std::string& got, const char* what) {
      return std::string(what) + ":\n  expected " + want + "\n  got      " + got;
    };
    if (done == "undo") {
      if (position_before == 0) return now == before ? "" : differs(before, now, "empty undo");
      if (position != position_before - 1) return "undo moved the history wrongly";
      return now == states_[static_cast<size_t>(position)]
                 ? ""
                 : differs(states_[static_cast<size_t>(position)], now, "undo");
    }
    if (done == "redo") {
      if (position_before + 1 >= static_cast<int32_t>(states_.size()))
        return now == before ? "" : differs(before, now, "empty redo");
      if (position != position_before + 1) return "redo moved the history wrongly";
      return now == states_[static_cast<size_t>(position)]
                 ? ""
                 : differs(states_[static_cast<size_t>(position)], now, "redo");
    }
    if (position == position_before + 1) {
      states_.resize(static_cast<size_t>(position));
      states_.push_back(now);
      // Now and then the step is undone and done again at once.
      if (below(2) == 0) return UndoAndRedo(before, now);
      return "";
    }
    if (position != position_before) return "one step made more than one undo step";
    if (now == before) return "";
    // Typing goes on in the undo step before it.
    if (position == 0) return "a change without an undo step";
    states_.resize(static_cast<size_t>(position));
    states_.push_back(now);
    return "";
  }

  // Undoes the step just made and redoes it; the active story and caret come back after.
  std::string UndoAndRedo(const std::string& before, const std::string& after) {
    CustomPieceTable* active = Model().ActivePieceTable();
    Section* section = Model().Selections().ActiveSection();
    const int32_t start = GetSelection().Start();
    Model().History().Undo();
    RelayoutAll();
    if (Dump() != before) return "undo at once:\n  expected " + before + "\n  got      " + Dump();
    Model().History().Redo();
    RelayoutAll();
    if (Dump() != after) return "redo at once:\n  expected " + after + "\n  got      " + Dump();
    const std::vector<CustomPieceTable*> stories = Model().GetPieceTables(false);
    if (std::find(stories.begin(), stories.end(), active) != stories.end()) {
      try {
        Model().Selections().SetActivePieceTable(active, section);
        GetSelection().SetStart(start);
        GetSelection().SetEnd(start);
      } catch (const Exception&) {
        // The story no longer belongs to that section: the walk goes on where redo left it.
      }
    }
    RelayoutAll();
    return "";
  }

  std::vector<std::string> states_;
};

TEST_F(HeaderFooterWalkTest, EveryUndoGivesBackTheDocumentBeforeTheStep) {
  const testing::WalkRange range = testing::WalkFromEnvironment(1, 6, 60);
  int failures = 0;
  for (const uint32_t seed : range.Seeds()) {
    OpenSections();
    states_ = {Dump()};
    std::mt19937 engine(seed);
    for (uint32_t step = 1; step <= range.steps; ++step) {
      std::string done;
      const std::string fault = Step(engine, done);
      if (range.trace) std::cout << seed << "." << step << ": " << done << std::endl;
      if (fault.empty()) continue;
      ADD_FAILURE() << "seed " << seed << ", step " << step << " (" << done << "): " << fault;
      ++failures;
      break;
    }
    if (failures >= 5) break;
  }
}

}  // namespace
}  // namespace qw
