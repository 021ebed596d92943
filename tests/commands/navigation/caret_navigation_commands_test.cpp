// The keyboard's caret moves and select commands over a real model, as tables of keys: the text,
// the selection before, the key, the selection after.
#include "commands/navigation/caret_navigation_commands.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "commands/navigation/select_commands.h"
#include "fake_control.h"
#include "model/core/api_enums.h"
#include "model/document/document_selections.h"
#include "model/document/piece_table.h"
#include "model/document/property_modifiers.h"
#include "model/document/section.h"
#include "model/document/section_collection.h"
#include "model/document/section_headers_footers.h"
#include "model/story/selection.h"
#include "model/story/text_runs.h"
#include "model/story_formatting/piece_table_formatting.h"
#include "support/walk_environment.h"

namespace qw {
namespace {

using testing::FakeControl;
using Factory = std::function<std::unique_ptr<Command>(IRichEditControl&)>;

// Here the factory is a std::function, so the key table calls Make<X>() with parentheses. The
// control is bound only when the key is pressed.
template <class T>
Factory Make() {
  return [](IRichEditControl& control) { return std::make_unique<T>(control); };
}

// Built on first use and shared by the tests. The map keeps its names sorted, and the random walk
// picks keys by index in that order, so adding or renaming a key changes what a given seed
// presses.
const std::map<std::string, Factory>& Keys() {
  static const std::map<std::string, Factory> kKeys = {
      {"Left", Make<PreviousCharacterCommand>()},
      {"Right", Make<NextCharacterCommand>()},
      {"Shift+Left", Make<ExtendPreviousCharacterCommand>()},
      {"Shift+Right", Make<ExtendNextCharacterCommand>()},
      {"Ctrl+Left", Make<PreviousWordCommand>()},
      {"Ctrl+Right", Make<NextWordCommand>()},
      {"Ctrl+Shift+Left", Make<ExtendPreviousWordCommand>()},
      {"Ctrl+Shift+Right", Make<ExtendNextWordCommand>()},
      {"Ctrl+Up", Make<PreviousParagraphCommand>()},
      {"Ctrl+Down", Make<NextParagraphCommand>()},
      {"Ctrl+Shift+Up", Make<ExtendPreviousParagraphCommand>()},
      {"Ctrl+Shift+Down", Make<ExtendNextParagraphCommand>()},
      {"Ctrl+Home", Make<StartOfDocumentCommand>()},
      {"Ctrl+End", Make<EndOfDocumentCommand>()},
      {"Ctrl+Shift+Home", Make<ExtendStartOfDocumentCommand>()},
      {"Ctrl+Shift+End", Make<ExtendEndOfDocumentCommand>()},
      {"Ctrl+A", Make<SelectAllCommand>()},
      {"Deselect", Make<DeselectAllCommand>()},
  };
  return kKeys;
}

struct HideModifier : RunPropertyModifierBase {
  void ModifyTextRun(RunBase& run, int32_t) override {
    // The cast is unchecked, so this modifier must only be applied to ranges whose runs derive
    // from TextRunBase.
    static_cast<TextRunBase&>(run).CharacterProperties().SetHidden(true);
  }
};

// A start greater than the end is a backward selection, and the expected pair keeps that
// direction: Shift+Left from 3 over an astral character gives 3, 1.
struct KeyCase {
  const char* name;
  std::u16string text;  // paragraphs split at '\r'
  int32_t start;
  int32_t end;
  const char* key;
  int32_t expected_start;
  int32_t expected_end;
};

class CaretNavigationTest : public ::testing::Test {
 protected:
  // Each call replaces the control and its model, so selection and options never carry over from
  // one table row to the next. Pointers and references taken from the earlier model are dangling
  // afterwards.
  void SetText(const std::u16string& text) {
    control_ = std::make_unique<FakeControl>(DocumentModel::Create());
    PieceTable& story = Story();
    int32_t position = 0;
    // Inserting unit by unit makes a story position equal to the index in the text. "ab\rcd" puts
    // the first mark at 2, "c" at 3 and the story end at 5, with the final mark between 5 and 6.
    // An astral character goes in as two separate halves.
    for (char16_t c : text) {
      if (c == u'\r')
        story.InsertParagraph(position);
      else
        story.InsertText(position, std::u16string(1, c));
      ++position;
    }
  }
  PieceTable& Story() { return *control_->GetDocumentModel().MainPieceTable(); }
  Selection& GetSelection() { return *control_->GetDocumentModel().Selections().Full(); }
  void Select(int32_t start, int32_t end) {
    GetSelection().SetStart(start);
    GetSelection().SetEnd(end);
  }
  // A new command is built for every press, so only the model and the control carry anything from
  // one key to the next.
  void Press(const std::string& key) {
    auto it = Keys().find(key);
    // An unknown key fails the test but returns from this helper only. The caller goes on with the
    // selection unchanged.
    ASSERT_NE(it, Keys().end()) << key;
    it->second(*control_)->Execute();
  }

  std::unique_ptr<FakeControl> control_;
};

// On a range, the plain arrows only collapse it and do not move further: 2 to 5 becomes 2 for Left
// and 5 for Right. Extending keys leave the start alone and move the end. The last caret position
// lies before the final mark, so in "ab\rcd" Ctrl+End and Ctrl+Shift+End stop at 5, while Ctrl+A
// and Ctrl+Shift+Down reach 6.
TEST_F(CaretNavigationTest, KeysMoveAndExtendAsTheTableSays) {
  // "word, word": w0 o1 r2 d3 ,4 space5 w6 ...; "a😀b": a0 high1 low2 b3.
  const KeyCase cases[] = {
      {"Left collapses to the start", u"abcdef", 2, 5, "Left", 2, 2},
      {"Left collapses a backward selection to its start", u"abcdef", 5, 2, "Left", 2, 2},
      {"Right collapses to the end", u"abcdef", 2, 5, "Right", 5, 5},
      {"Ctrl+Left collapses to the start", u"abcdef", 2, 5, "Ctrl+Left", 2, 2},
      {"Ctrl+Right collapses to the start too", u"abcdef", 2, 5, "Ctrl+Right", 2, 2},
      {"Left at the story start stays", u"ab", 0, 0, "Left", 0, 0},
      {"Right at the story end stays", u"ab", 2, 2, "Right", 2, 2},
      {"Shift+Right at the end selects the final mark", u"ab", 2, 2, "Shift+Right", 2, 3},
      {"Shift+Right never goes past the final mark", u"ab", 2, 3, "Shift+Right", 2, 3},
      {"Shift+Right before a mark takes the mark", u"ab\rcd", 1, 1, "Shift+Right", 1, 2},
      {"Ctrl+Right stops before the comma", u"word, word", 1, 1, "Ctrl+Right", 4, 4},
      {"Ctrl+Right then stops at the second word", u"word, word", 4, 4, "Ctrl+Right", 6, 6},
      {"Ctrl+Left from the second word stops before the comma", u"word, word", 6, 6, "Ctrl+Left", 4,
       4},
      {"Ctrl+Right over a tab is one step", u"a\tb", 1, 1, "Ctrl+Right", 2, 2},
      {"Ctrl+Right over a line break is one step", u"a\vb", 1, 1, "Ctrl+Right", 2, 2},
      {"Ctrl+Right over a paragraph mark is one step", u"a\rb", 1, 1, "Ctrl+Right", 2, 2},
      {"Ctrl+Left stops before a tab", u"a\tb", 2, 2, "Ctrl+Left", 1, 1},
      {"Ctrl+Down goes to the next paragraph", u"ab\rcd\ref", 1, 1, "Ctrl+Down", 3, 3},
      {"Ctrl+Down on the last paragraph goes to the story end", u"ab\rcd", 4, 4, "Ctrl+Down", 5, 5},
      {"Ctrl+Shift+Down on the last paragraph takes the final mark", u"ab\rcd", 4, 4,
       "Ctrl+Shift+Down", 4, 6},
      {"Ctrl+Up goes to its paragraph's start", u"ab\rcd", 4, 4, "Ctrl+Up", 3, 3},
      {"Ctrl+Up at a paragraph's start goes to the previous one", u"ab\rcd", 3, 3, "Ctrl+Up", 0, 0},
      {"Ctrl+Home", u"ab\rcd", 4, 4, "Ctrl+Home", 0, 0},
      {"Ctrl+End", u"ab\rcd", 1, 1, "Ctrl+End", 5, 5},
      {"Ctrl+Shift+End", u"ab\rcd", 1, 1, "Ctrl+Shift+End", 1, 5},
      {"Ctrl+Shift+Home", u"ab\rcd", 4, 4, "Ctrl+Shift+Home", 4, 0},
      {"Right steps over a whole astral character", u"a😀b", 1, 1, "Right", 3, 3},
      {"Left steps back over it", u"a😀b", 3, 3, "Left", 1, 1},
      {"Shift+Right selects it whole", u"a😀b", 1, 1, "Shift+Right", 1, 3},
      {"Shift+Left selects it whole", u"a😀b", 3, 3, "Shift+Left", 3, 1},
      {"Ctrl+A takes the final mark", u"ab\rcd", 1, 1, "Ctrl+A", 0, 6},
      {"Deselect goes to 0", u"ab\rcd", 1, 4, "Deselect", 0, 0},
  };
  for (const KeyCase& c : cases) {
    SetText(c.text);
    Select(c.start, c.end);
    Press(c.key);
    EXPECT_EQ(GetSelection().Start(), c.expected_start) << c.name;
    EXPECT_EQ(GetSelection().End(), c.expected_end) << c.name;
    // Every update a command opens on the control must be closed again when it returns, even when
    // the key had nowhere to go.
    EXPECT_EQ(control_->UpdateDepth(), 0) << c.name;
  }
}

TEST_F(CaretNavigationTest, HiddenTextIsSkippedWhileItIsNotShown) {
  SetText(u"abcdef");
  HideModifier hide;
  Story().Formatting().ApplyCharacterFormatting(2, 2, hide);  // "cd"
  // The caret passes one visible character per step; 2 and 4 stand at the same place, around
  // the hidden text, and 3 lies inside it.
  auto walk = [this](const char* key, int32_t from) {
    std::vector<int32_t> positions;
    // Six presses are more than the four visible characters, so the list also shows the caret
    // staying put at the edge.
    Select(from, from);
    for (int i = 0; i < 6; ++i) {
      Press(key);
      positions.push_back(GetSelection().Start());
    }
    return positions;
  };
  // From 2 the next step jumps over the hidden "cd" and passes "e", landing on 5. Going left, the
  // step from 4 skips "cd" and passes "b", landing on 1. Position 3 never appears in either list.
  EXPECT_EQ(walk("Right", 0), (std::vector<int32_t>{1, 2, 5, 6, 6, 6}));
  EXPECT_EQ(walk("Left", 6), (std::vector<int32_t>{5, 4, 1, 0, 0, 0}));
  // Shown, hidden text is stepped through one character at a time.
  control_->Options().SetShowHiddenText(true);
  EXPECT_EQ(walk("Right", 1), (std::vector<int32_t>{2, 3, 4, 5, 6, 6}));
}

TEST_F(CaretNavigationTest, SelectAllAndDeselectAllNeverScroll) {
  SetText(u"ab");
  Press("Ctrl+A");
  Press("Deselect");
  EXPECT_EQ(control_->CaretScrolls(), 0);
  // The ampersand marks the menu's access key and is part of the caption.
  EXPECT_EQ(SelectAllCommand(*control_).GetMenuCaption(), u"Select &All");
  EXPECT_EQ(DeselectAllCommand(*control_).GetDescription(), u"Reset document selection.");
  EXPECT_EQ(PreviousCharacterCommand(*control_).GetMenuCaption(), u"MoveBackward");
  // The extending command shares the caption of the plain move, so a caption does not tell the two
  // apart.
  EXPECT_EQ(ExtendPreviousCharacterCommand(*control_).GetMenuCaption(), u"MoveBackward");
  EXPECT_EQ(ExtendEndOfDocumentCommand(*control_).Id(), RichEditCommandId::ExtendEndOfDocument);
}

// A seeded walk of every key over text with astral characters, marks and hidden runs: no key
// leaves a position inside a surrogate pair or beyond the story.
TEST_F(CaretNavigationTest, ARandomWalkOfKeysNeverSplitsACharacterNorLeavesTheStory) {
  const std::u16string text = u"x😀y, z\t😀😀\rw\vq😀\rlast";
  std::vector<std::string> names;
  for (const auto& [name, factory] : Keys()) names.push_back(name);
  uint32_t state = 0;
  // A small linear congruential generator, relying on unsigned wraparound, gives the same keys for
  // a seed on every platform. It returns bits 16 to 30, because the low bits of such a generator
  // repeat after short cycles.
  auto next = [&state] {
    state = state * 1103515245U + 12345U;
    return (state >> 16) & 0x7FFF;
  };
  SetText(text);
  HideModifier hide;
  // Positions 6 and 7 are "z" and the tab, so the hidden run lies directly before the astral
  // character at 8.
  Story().Formatting().ApplyCharacterFormatting(6, 2, hide);
  std::u16string plain;
  // A mark reads as two characters; only the first counts.
  for (int32_t p = 0; p <= Story().DocumentEndLogPosition(); ++p)
    plain += Story().GetPlainText(p, 1).substr(0, 1);
  // The text has 23 units and the final mark adds one, giving 24. The match matters because the
  // surrogate test below uses story positions as indexes into this string.
  ASSERT_EQ(plain.size(), text.size() + 1);
  // A position is inside a pair when the unit before it is a high surrogate. The first astral
  // character takes units 1 and 2, so 2 is inside while 1 and 3 are not.
  auto inside_pair = [&plain](int32_t p) {
    return p > 0 && p < static_cast<int32_t>(plain.size()) && plain[p - 1] >= 0xD800 &&
           plain[p - 1] <= 0xDBFF;
  };
  // QW_RANDOM_FIRST_SEED, QW_RANDOM_SEEDS and QW_RANDOM_STEPS walk other seeds or longer, each
  // from where the one before left the caret.
  const testing::WalkRange range = testing::WalkFromEnvironment(12345, 1, 2000);
  for (const uint32_t seed : range.Seeds()) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    // Restarting the generator makes the key sequence depend on the seed alone. The text, the
    // hidden run and the selection are not reset.
    state = seed;
    for (uint32_t step = 0; step < range.steps; ++step) {
      const std::string& key = names[next() % names.size()];
      Press(key);
      const int32_t start = GetSelection().Start();
      const int32_t end = GetSelection().End();
      // A fatal check stops at the first bad position, since later steps would start from it. The
      // message gives the step and the key.
      ASSERT_FALSE(inside_pair(start)) << step << " " << key << " start " << start;
      ASSERT_FALSE(inside_pair(end)) << step << " " << key << " end " << end;
      ASSERT_GE(std::min(start, end), 0) << step << " " << key;
      // One past the story end is allowed, because selecting everything or extending at the end
      // takes in the final mark. Minimum and maximum are used because the selection may run
      // backward.
      ASSERT_LE(std::max(start, end), Story().DocumentEndLogPosition() + 1) << step << " " << key;
    }
  }
}

}  // namespace
}  // namespace qw

namespace qw {
namespace {

class StorySwitchTest : public CaretNavigationTest {
 protected:
  StorySwitchTest() {
    // This must come first, since it creates the control the following lines use. Calling it again
    // in a test would leave both stored pointers dangling.
    SetText(u"body text");
    Section& section = *control_->GetDocumentModel().Sections().First();
    // The odd header has to be added before its story can be fetched and filled below.
    section.Headers().Add(RichEditHeaderFooterType::Odd);
    header_ = static_cast<PieceTable*>(
        section.Headers().GetObject(RichEditHeaderFooterType::Odd)->PieceTable());
    header_->InsertText(0, u"head");
    section_ = &section;
  }
  // Both pointers are borrowed from the control's document, which owns the header and the section.
  PieceTable* header_ = nullptr;
  Section* section_ = nullptr;
};

TEST_F(StorySwitchTest, AHeaderIsEnteredOnlyInPrintLayoutAndEscReturnsToTheMainText) {
  // The command and its state are built anew on each call, so the two answers differ only through
  // the active view type.
  auto state_of = [this] {
    ChangeActivePieceTableCommand command(*control_, header_, section_, 0);
    DefaultCommandUIState state;
    command.UpdateUIState(state);
    return state.Enabled();
  };
  control_->SetActiveViewType(RichEditViewType::Draft);
  EXPECT_FALSE(state_of());
  control_->SetActiveViewType(RichEditViewType::PrintLayout);
  EXPECT_TRUE(state_of());

  // The view is still print layout here, which the command needs in order to be enabled. Running
  // it makes the header's story the active one.
  ChangeActivePieceTableCommand(*control_, header_, section_, 0).Execute();
  DocumentModel& model = control_->GetDocumentModel();
  EXPECT_EQ(model.ActivePieceTable(), header_);
  {
    // The inner block ends this command and its state before the same names are used again for the
    // main text.
    SelectUpperLevelObjectCommand esc(*control_);
    DefaultCommandUIState state;
    esc.UpdateUIState(state);
    EXPECT_TRUE(state.Enabled());
    esc.Execute();
  }
  EXPECT_EQ(model.ActivePieceTable(), model.MainPieceTable());
  // In the main text with nothing selected there is no upper level.
  SelectUpperLevelObjectCommand esc(*control_);
  // A new state is used so that the enabled flag from the header cannot carry over into this
  // check.
  DefaultCommandUIState state;
  esc.UpdateUIState(state);
  EXPECT_FALSE(state.Enabled());
}

}  // namespace
}  // namespace qw
