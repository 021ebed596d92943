// Seeded walk over corpus documents: drag moves and copies and clipboard copy and paste between
// random and edge positions, with and without an enforced protection whose one editable range
// lies somewhere in the document. After every step that changed the document, undo must give the
// document before it back exactly and redo the one after it; a move loses no letter (as one that
// deleted its text and inserted it nowhere would), and nothing is refused with an internal error.
//
// A field copied whole and pasted into its own result doubles the document; past 200,000
// characters the walk undoes its steps until the document is below that again, as a user's session
// stays within a size, and checks that each undo gives the state before its step back.
//
// CTest runs a few seeds of each document; QW_RANDOM_SEEDS and QW_RANDOM_STEPS run more, and
// QW_RANDOM_FIRST_SEED starts elsewhere (to share a long walk between processes); QW_RANDOM_TRACE=1
// prints every step with the document's size and the time it took.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "base/exception.h"
#include "base/stream.h"
#include "base/utf.h"
#include "clipboard_test_support.h"
#include "commands/clipboard/clipboard_commands.h"
#include "commands/clipboard/drag_drop_commands.h"
#include "model/core/document_model_position.h"
#include "model/core/history.h"
#include "model/document/document_model.h"
#include "model/formatting/range_permission_properties.h"
#include "model/marks/document_protection.h"
#include "model/marks/piece_table_marks.h"
#include "model/story/field.h"
#include "model_dump.h"
#include "support/walk_environment.h"

namespace qw {
namespace {

namespace fs = std::filesystem;

constexpr int32_t kLengthBound = 200000;

class DragAndPasteWalkTest : public testing::ClipboardTest,
                             public ::testing::WithParamInterface<const char*> {
 protected:
  void Load(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    MemoryStream in(std::vector<uint8_t>(std::istreambuf_iterator<char>(file), {}));
    Open(u"");
    // A seed starts on an empty clipboard, as it does alone in a process: a copy of an empty
    // selection writes nothing, and the paste after it would paste what the seed before copied.
    clipboard_.Clear();
    LoadDocument(Model(), in, RichEditDocumentFormat::Undefined, u"");
    Model().History().Clear();
    steps_before_.clear();
  }
  // The story's runs, paragraphs, sections and formatting; it starts with the runs' text.
  std::u16string State() const {
    return testing_dump::DumpWithStructure(Model()) + u" " + testing_dump::DumpFormatting(Model());
  }
  int32_t Length() const { return Story().DocumentEndLogPosition(); }
  // How often each letter and digit occurs in the story whose State() is `state`. A move of text
  // across cells may clear cells and insert rows, and one of hidden field code copies what the
  // deletion of the visible text leaves, so the story's length may change; but no letter may go.
  static std::map<char16_t, int32_t> Letters(const std::u16string& state) {
    std::map<char16_t, int32_t> counts;
    // The runs' text ends where the structure after it begins.
    const size_t text_end = state.rfind(u" paragraphs=");
    for (size_t i = 0; i < text_end && i < state.size(); ++i) {
      const char16_t c = state[i];
      if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9'))
        ++counts[c];
    }
    return counts;
  }
  static std::string Lost(const std::map<char16_t, int32_t>& before,
                          const std::map<char16_t, int32_t>& after) {
    std::string lost;
    for (const auto& [c, count] : before) {
      const auto found = after.find(c);
      const int32_t now = found == after.end() ? 0 : found->second;
      if (now < count) lost += std::to_string(count - now) + " x '" + static_cast<char>(c) + "' ";
    }
    return lost;
  }

  // One step from the document that `state` shows, which then shows the document after it; a
  // description of a fault, or empty.
  std::string Step(std::mt19937& random, uint32_t step, std::string& what, std::u16string& state) {
    const int32_t length = Length();
    const auto position = [&] {
      switch (random() % 4) {
        case 0:
          return 0;
        case 1:
          return length;
        default:
          return static_cast<int32_t>(random() % static_cast<uint32_t>(length + 1));
      }
    };
    const int32_t start = position();
    const int32_t end = std::min(
        length, start + static_cast<int32_t>(random() % 40) * (random() % 5 == 0 ? 20 : 1));
    const int32_t target = position();
    const uint32_t kind = random() % 3;
    what = std::string(kind == 0   ? "move "
                       : kind == 1 ? "drag copy "
                                   : "paste ") +
           std::to_string(start) + "-" + std::to_string(end) + " to " + std::to_string(target);
    const std::u16string before = std::move(state);
    const std::map<char16_t, int32_t> letters =
        kind == 0 ? Letters(before) : std::map<char16_t, int32_t>();
    DocumentHistory& history = Model().History();
    const int32_t index = history.CurrentIndex();
    try {
      Select(start, end);
      if (kind == 2) {
        CopySelectionCommand(*control_).Execute();
        Select(target, target);
        PasteSelectionCommand(*control_).Execute();
      } else {
        DocumentModelPosition drop = DocumentModelPosition::FromLogPosition(&Story(), target);
        if (kind == 0) {
          DragMoveContentCommand(*control_, drop).Execute();
        } else {
          DragCopyContentCommand(*control_, drop).Execute();
        }
      }
    } catch (const Exception& error) {
      const std::string message = Utf16ToUtf8(error.Message());
      if (message.find("internal") != std::string::npos) return what + ": " + message;
    }
    state = State();
    const std::u16string& after = state;
    if (kind == 0) {
      const std::string lost = Lost(letters, Letters(after));
      if (!lost.empty()) return what + ": the move lost " + lost;
    }
    if (history.CurrentIndex() == index) {
      if (after != before) return what + ": changed the document without an undo step";
      return {};
    }
    if (history.CurrentIndex() != index + 1) return what + ": made more than one undo step";
    steps_before_.resize(static_cast<size_t>(index + 1));
    steps_before_.push_back({.step = step, .state = std::hash<std::u16string>()(before)});
    history.Undo();
    if (State() != before) return what + ": undo differs";
    history.Redo();
    if (State() != after) return what + ": redo differs";
    return {};
  }

  // Past kLengthBound, undoes steps until the document is below it again; each undo must give
  // the state before its step back. `state` shows the document then. A fault, or empty.
  std::string KeepWithinBound(std::u16string& state) {
    DocumentHistory& history = Model().History();
    while (Length() > kLengthBound && history.CanUndo()) {
      const auto index = static_cast<size_t>(history.CurrentIndex());
      if (index >= steps_before_.size()) return "an undo step the walk did not make";
      history.Undo();
      state = State();
      if (std::hash<std::u16string>()(state) != steps_before_[index].state)
        return "undo of step " + std::to_string(steps_before_[index].step) +
               ", back to a smaller document, differs";
    }
    return {};
  }

  // One seed's walk of `steps` steps on the test's document, from the document as it loads; with
  // `trace` each step is printed. `steps_taken`, when given, receives each step and the state after
  // it, to compare two runs of one seed.
  void Walk(uint32_t seed, uint32_t steps, bool trace, std::vector<std::string>* steps_taken) {
    Load(fs::path(QW_CORPUS_DIR) / GetParam());
    std::mt19937 random(seed);
    // Every other seed under protection, with one editable range somewhere.
    if (seed % 2 == 0 && Length() > 2) {
      const int32_t from = static_cast<int32_t>(random() % static_cast<uint32_t>(Length() - 1));
      const int32_t to = from + 1 + static_cast<int32_t>(random() % 200);
      RangePermissionInfo everyone;
      everyone.SetGroup(u"Everyone");
      Story().Marks().ApplyDocumentPermission(from, std::min(to, Length()), everyone);
      Model().Protection().EnforceDocumentProtection(u"pw");
      Model().History().Clear();
    }
    std::u16string state = State();
    for (uint32_t step = 0; step < steps; ++step) {
      const auto start = std::chrono::steady_clock::now();
      std::string what;
      const std::string fault = Step(random, step, what, state);
      ASSERT_TRUE(fault.empty()) << GetParam() << " seed " << seed << " step " << step << ": "
                                 << fault;
      const std::string bound = KeepWithinBound(state);
      ASSERT_TRUE(bound.empty()) << GetParam() << " seed " << seed << " after step " << step << ": "
                                 << bound;
      if (steps_taken != nullptr) {
        steps_taken->push_back(what + ": " + std::to_string(std::hash<std::u16string>()(state)));
      }
      if (trace) {
        const auto taken = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - start);
        std::printf("seed %u step %u %s: %d characters, %d runs, %d fields, %lld ms\n", seed, step,
                    what.c_str(), Length(), Story().Runs().Count(), Story().Fields().Count(),
                    static_cast<long long>(taken.count()));
      }
    }
  }

  // For each undo step of the history, the walk's step that made it and the hash of the state
  // before it.
  struct StepBefore {
    uint32_t step = 0;
    size_t state = 0;
  };
  std::vector<StepBefore> steps_before_;
};

TEST_P(DragAndPasteWalkTest, EveryStepUndoesAndRedoesExactly) {
  const testing::WalkRange range = testing::WalkFromEnvironment(1, 2, 25);
  for (const uint32_t seed : range.Seeds()) {
    ASSERT_NO_FATAL_FAILURE(Walk(seed, range.steps, range.trace != 0, nullptr));
  }
}

// A seed walks the same steps through the same documents whatever ran before it in the process,
// so that a seed that failed inside a batch fails again when it is replayed alone. Seeds 5 and 9
// paste after copying an empty selection before they copy anything: after the seed before them
// they pasted what that seed had left on the clipboard.
TEST_P(DragAndPasteWalkTest, ASeedWalksAloneAsItDoesAfterTheOneBeforeIt) {
  for (const uint32_t seed : {5u, 9u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::vector<std::string> alone;
    ASSERT_NO_FATAL_FAILURE(Walk(seed, 25, false, &alone));
    ASSERT_NO_FATAL_FAILURE(Walk(seed - 1, 25, false, nullptr));
    std::vector<std::string> after;
    ASSERT_NO_FATAL_FAILURE(Walk(seed, 25, false, &after));
    EXPECT_EQ(after, alone);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Corpus, DragAndPasteWalkTest,
    ::testing::Values("docx/pandoc-golden-tables.docx", "docx/pandoc-golden-lists.docx",
                      "docx/pandoc-golden-notes.docx", "docx/pandoc-golden-links.docx",
                      "docx/pandoc-table_header_rowspan.docx", "rtf/lo-poi-Bug54849.rtf"));

}  // namespace
}  // namespace qw
