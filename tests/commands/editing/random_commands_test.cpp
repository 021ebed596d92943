// Seeded random walks over the editing keys with undo and redo at random. After every step the
// story keeps its invariants, the selection lies inside it, each key that changed the document
// added one undo step (or extended the typing step before it), undo gives back the state before
// the undone step exactly and redo the state after it. CTest runs a few seeds;
// QW_RANDOM_FIRST_SEED, QW_RANDOM_SEEDS and QW_RANDOM_STEPS run more (or replay one) without a
// rebuild, QW_RANDOM_TRACE=1 prints every step and QW_RANDOM_TRACE=2 the story after each.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "editing_fixture.h"
#include "model/editing/field_hyperlink_operations.h"
#include "model/images/office_image.h"
#include "model/numbering/piece_table_numbering.h"
#include "model/story/field.h"
#include "model/story/field_hyperlink_info.h"
#include "model/story/inline_picture_run.h"
#include "model/story/selection.h"
#include "model/story/simple_paragraph.h"
#include "model/tables/piece_table_tables.h"
#include "model_dump.h"
#include "platform/images/picture.h"

namespace qw {
namespace {

uint32_t FromEnvironment(const char* name, uint32_t fallback) {
  const char* value = std::getenv(name);
  if (!value || !*value) return fallback;
  return static_cast<uint32_t>(std::strtoul(value, nullptr, 10));
}

const char* const kKeys[] = {
    "Type:a",
    "Type:xy ",
    "Type:\xF0\x9F\x98\x80",
    "Type:. ",
    "Overtype:ab",
    "Overtype:Q",
    "Delete",
    "Backspace",
    "Ctrl+Delete",
    "Ctrl+Backspace",
    "Enter",
    "Shift+Enter",
    "Ctrl+Enter",
    "Ctrl+Shift+Enter",
    "Ctrl+Shift+Space",
    "Ctrl+Num-",
    "Ctrl+Alt+.",
    "Ctrl+Tab",
    "Tab",
    "Shift+Tab",
    "Paragraph",
    "SectionBreak",
    "Insert",
};

class RandomCommandsWalk : public testing::EditingTest {
 protected:
  // Four paragraphs with a picture, a field, a list, a hyperlink and an astral character, then a
  // table.
  void BuildDocument() {
    SetText(u"alpha beta gamma\rdelta \U0001F600 epsilon\r\rzeta eta");
    PieceTable& story = Story();
    story.InsertText(6, u"XYrs");
    story.CreateFieldWithResult(6, 8, 2)->SetIsCodeView(false);
    const int32_t list = testing::AddList(Model());
    story.Numbering().AddParagraphToList(1, list, 0);
    story.Numbering().AddParagraphToList(2, list, 1);
    HyperlinkInfo info;
    info.navigate_uri = u"https://example.org";
    const int32_t third = story.Paragraphs()[3]->LogPosition();
    FieldHyperlinkOperations(story).CreateHyperlink(third, 4, info);
    InsertTable(story, story.Paragraphs()[story.Paragraphs().Count() - 1]->LogPosition(), 2, 2);
    InsertInlinePicture(
        story, 2, OfficeImage::CreateImage(EncodePng(Bitmap::Create(2, 2, PixelFormat::Rgb24))));
    Model().History().Clear();
  }

  std::u16string Take() const {
    std::u16string state = testing::Describe(Story()) + u" " +
                           testing_dump::DumpWithStructure(Model()) + u" " +
                           testing_dump::DumpFormatting(Model()) + u" levels";
    for (int32_t p = 0; p < Story().Paragraphs().Count(); ++p)
      state += u" " + testing_dump::Number(Story().Paragraphs()[p]->GetListLevelIndex());
    state += u" fields " + testing_dump::Number(Story().Fields().Count());
    return state;
  }
  int32_t HistoryPosition() const { return Model().History().CurrentIndex() + 1; }

  // Empty, or what went wrong.
  std::string Step(std::mt19937& engine, std::string& done) {
    auto below = [&engine](uint32_t bound) {
      return std::uniform_int_distribution<uint32_t>(0, bound - 1)(engine);
    };
    const int32_t position_before = HistoryPosition();
    const std::u16string before = Take();
    const uint32_t kind = below(100);
    if (kind < 15) {
      done = "undo";
      Model().History().Undo();
    } else if (kind < 27) {
      done = "redo";
      Model().History().Redo();
    } else {
      // A caret stands at most before the final mark; a range may take the mark.
      const int32_t last = Story().DocumentEndLogPosition();
      auto start = static_cast<int32_t>(below(static_cast<uint32_t>(last) + 2));
      int32_t finish = start;
      if (below(3) == 0) finish = static_cast<int32_t>(below(static_cast<uint32_t>(last) + 2));
      if (start == finish && start > last) start = finish = last;
      Select(start, finish);
      // Now and then a second range, as a Ctrl+drag adds one.
      std::string second;
      if (below(8) == 0) {
        const auto from = static_cast<int32_t>(below(static_cast<uint32_t>(last) + 1));
        const auto to = std::min(last + 1, from + static_cast<int32_t>(below(4)) + 1);
        auto item = std::make_unique<SelectionItem>(&Story());
        item->SetStart(from);
        item->SetEnd(to);
        GetSelection().AddSelection(std::move(item));
        second = " and " + std::to_string(from) + "-" + std::to_string(to);
      }
      const char* key = kKeys[below(sizeof(kKeys) / sizeof(kKeys[0]))];
      done =
          std::string(key) + " at " + std::to_string(start) + "-" + std::to_string(finish) + second;
      try {
        Press(key);
      } catch (const std::exception& e) {
        return std::string("raised: ") + e.what();
      }
    }
    Story().CheckInvariants();
    Story().CheckFieldInvariants();
    const Selection& selection = GetSelection();
    if (selection.NormalizedEnd() > Story().DocumentEndLogPosition() + 1 ||
        selection.NormalizedStart() < 0)
      return "the selection left the story";
    const std::u16string now = Take();
    const int32_t position = HistoryPosition();
    auto differs = [](const std::u16string& a, const std::u16string& b, const char* what) {
      return std::string(what) + ":\n  expected " + std::string(a.begin(), a.end()) +
             "\n  got      " + std::string(b.begin(), b.end());
    };
    if (done == "undo") {
      if (position_before == 0) return now == before ? "" : differs(before, now, "empty undo");
      if (position != position_before - 1) return "undo moved the history wrongly";
      return now == states_[position] ? "" : differs(states_[position], now, "undo");
    }
    if (done == "redo") {
      if (position_before + 1 >= static_cast<int32_t>(states_.size()))
        return now == before ? "" : differs(before, now, "empty redo");
      if (position != position_before + 1) return "redo moved the history wrongly";
      return now == states_[position] ? "" : differs(states_[position], now, "redo");
    }
    if (position == position_before + 1) {
      states_.resize(static_cast<size_t>(position));
      states_.push_back(now);
      return "";
    }
    if (position != position_before) return "one key made more than one undo step";
    if (now == before) return "";
    // Typing goes on in the step before it.
    if (position == 0) return "a change without an undo step";
    states_.resize(static_cast<size_t>(position));
    states_.push_back(now);
    return "";
  }

  std::vector<std::u16string> states_;
};

// Seeds past the default range that once found faults, replayed on every run: 188 and 291 typed
// over a multiple selection holding a caret, whose delete took a character at the caret; 170 and
// 265 deleted two ranges where the later deletion took a whole field or table, so the earlier
// range reached past the shortened story; 13412 redid a step whose typing had extended the run
// of the step before, after an edit that made no step had reset the record of the last insertion
// (the redo read the empty record); 30499 redid the deletion of a table while the selection still
// held one of its cells, and Shift+Tab then moved from that cell.
TEST_F(RandomCommandsWalk, SeedsThatFoundFaultsPass) {
  for (const uint32_t seed : {170u, 188u, 265u, 291u, 13412u, 30499u}) {
    BuildDocument();
    states_ = {Take()};
    std::mt19937 engine(seed);
    for (uint32_t step = 1; step <= 100; ++step) {
      std::string done;
      const std::string fault = Step(engine, done);
      ASSERT_TRUE(fault.empty()) << "seed " << seed << ", step " << step << " (" << done
                                 << "): " << fault;
    }
  }
}

TEST_F(RandomCommandsWalk, UndoAndRedoGiveBackEveryStateExactly) {
  const uint32_t first = FromEnvironment("QW_RANDOM_FIRST_SEED", 1);
  const uint32_t seeds = FromEnvironment("QW_RANDOM_SEEDS", 12);
  const uint32_t steps = FromEnvironment("QW_RANDOM_STEPS", 60);
  const uint32_t trace = FromEnvironment("QW_RANDOM_TRACE", 0);
  int failures = 0;
  for (uint32_t seed = first; seed < first + seeds && failures < 5; ++seed) {
    BuildDocument();
    states_ = {Take()};
    std::mt19937 engine(seed);
    for (uint32_t step = 1; step <= steps; ++step) {
      std::string done;
      const std::string fault = Step(engine, done);
      if (trace) std::cout << seed << "." << step << ": " << done << std::endl;
      if (trace > 1) {
        const std::u16string state = testing::Describe(Story());
        std::cout << "  " << std::string(state.begin(), state.end()) << " sel " << SelectionText()
                  << "\n";
      }
      if (fault.empty()) continue;
      ADD_FAILURE() << "seed " << seed << ", step " << step << " (" << done << "): " << fault;
      ++failures;
      break;
    }
  }
}

}  // namespace
}  // namespace qw
