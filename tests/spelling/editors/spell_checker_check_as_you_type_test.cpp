// Checking as you type in an edit box, headless: the worker's passes over a box of fixed metrics,
// driven by the test's dispatcher queue and a clock the test moves, the underlines the painter
// draws and the spelling menu of an underlined word.
#include "spelling/editors/spell_checker_check_as_you_type_mode.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "base/clock_random.h"
#include "base/utf.h"
#include "checker_fixture.h"
#include "spelling/core/spell_checker_strings.h"
#include "spelling/editors/spell_checker_painter.h"

namespace qw::testing {
namespace {

using namespace std::chrono_literals;

// What the painter drew: straight rows and wavy lines, with their colours.
class RecordingCanvas final : public ISpellCheckerUnderlineCanvas {
 public:
  void FillRect(const SpellCheckerRect& rect, uint32_t color) override {
    rows.push_back(rect);
    colors.push_back(color);
  }
  void Polyline(std::span<const ScreenPoint> points, uint32_t color,
                const SpellCheckerRect& clip) override {
    waves.push_back(clip);
    wave_points.push_back(static_cast<int32_t>(points.size()));
    colors.push_back(color);
  }
  std::vector<SpellCheckerRect> rows;
  std::vector<SpellCheckerRect> waves;
  std::vector<int32_t> wave_points;
  std::vector<uint32_t> colors;
};

class CheckAsYouType : public CheckerTest {
 protected:
  void SetUp() override {
    CheckerTest::SetUp();
    clock_ = std::make_shared<FixedClock>(std::chrono::system_clock::time_point(1000h));
    SetCurrentClock(clock_);
    AddHunspell("en_US");
    AddUser();
    SpellCheckerAdapters::Register("TestBox", [this](Control&) -> SpellCheckerAdapterPtr {
      return std::make_shared<TestBoxAdapter>(box_);
    });
    checker_->Ui().focused_control = [this] { return &box_; };
    checker_->Ui().show_popup_menu = [this](PopupMenu*,
                                            const std::vector<SpellCheckerMenuEntry>& entries,
                                            ScreenPoint) -> std::optional<int32_t> {
      menus_.push_back(entries);
      return menu_choice_;
    };
    box_.visible_lines = 100;
    checker_->CheckAsYouTypeOptions().SetActive(true);
  }
  void TearDown() override {
    checker_->CheckAsYouTypeManager().CheckFinish();
    SpellCheckerAdapters::Unregister("TestBox");
    CheckerTest::TearDown();
    SetCurrentClock(nullptr);
  }

  SpellCheckerCheckAsYouTypeManager& Manager() {
    return static_cast<SpellCheckerCheckAsYouTypeManager&>(checker_->CheckAsYouTypeManager());
  }
  SpellCheckerCheckAsYouTypeMode& Mode() {
    SpellCheckerCheckAsYouTypeMode* mode = Manager().AsYouTypeMode();
    EXPECT_NE(mode, nullptr);
    return *mode;
  }

  // Types: the box's text and caret change, then the box reports the change.
  void Type(const std::u16string& text, int32_t caret = -1) {
    box_.text = text;
    box_.sel_start = caret < 0 ? static_cast<int32_t>(text.size()) : caret;
    box_.sel_length = 0;
    checker_->TextChanged(&box_);
  }
  void MoveCaret(int32_t caret, int32_t length = 0) {
    box_.sel_start = caret;
    box_.sel_length = length;
    checker_->SelectionChanged(&box_);
  }
  // Lets the worker finish the passes it was asked for.
  void Settle() {
    ASSERT_TRUE(dispatcher_.PumpUntil([this] { return Mode().Idle(); }, 30s));
  }
  // Moves the clock and lets the delay timer tick.
  void Wait(std::chrono::milliseconds by) {
    clock_->Advance(by);
    Mode().TimerTick();
  }
  // The words the box shows underlined, in text order, with their codes.
  std::vector<std::pair<std::u16string, SpellCheckerSpellingCode>> Underlined() {
    std::vector<std::pair<std::u16string, SpellCheckerSpellingCode>> words;
    auto lock = Mode().Lock();
    const SpellCheckerMisspelledWordList& list = Mode().MisspelledWords();
    if (!list.Valid()) return words;
    for (int32_t i = 0; i < list.Count(); ++i) {
      if (list.At(i).ShowSquiggle())
        words.emplace_back(list.At(i).Word(), list.At(i).SpellingCode());
    }
    return words;
  }
  std::vector<std::u16string> UnderlinedWords() {
    std::vector<std::u16string> words;
    for (const auto& [word, code] : Underlined()) words.push_back(word);
    return words;
  }

  TestBox box_;
  std::shared_ptr<FixedClock> clock_;
  std::vector<std::vector<SpellCheckerMenuEntry>> menus_;
  std::optional<int32_t> menu_choice_;
};

using Words = std::vector<std::u16string>;

TEST_F(CheckAsYouType, AWordIsUnderlinedOnlyOnceTheCaretLeftItAndTheDelayPassed) {
  Type(u"a Ths");  // the caret at the word's end: it is being typed
  Settle();
  EXPECT_EQ(UnderlinedWords(), Words{});
  ASSERT_TRUE(Mode().CurrentWordInfo().is_misspelled);

  MoveCaret(0);  // out of the word
  EXPECT_TRUE(Mode().DelayTimerEnabled());
  Wait(100ms);
  Settle();
  EXPECT_EQ(UnderlinedWords(), Words{});  // not yet: 200 ms have not passed
  Wait(100ms);
  EXPECT_FALSE(Mode().DelayTimerEnabled());
  Settle();
  EXPECT_EQ(UnderlinedWords(), Words{u"Ths"});

  RecordingCanvas canvas;
  Manager().DrawMisspellingsOn(&box_, canvas);
  // Under "Ths" (characters 2 .. 5): the middle row of the band from the line's bottom - 2.
  ASSERT_EQ(canvas.rows.size(), 1u);  // a box one line high gets a straight line
  EXPECT_EQ(canvas.rows[0], (SpellCheckerRect{16, 15, 40, 16}));
  EXPECT_EQ(canvas.colors[0], kSpellCheckerRed);
}

TEST_F(CheckAsYouType, TwoRequestsWithin200MillisecondsMakeOnePass) {
  Type(u"one tw0 thre");
  Settle();
  const int32_t passes = Mode().PublishedPassCount();
  checker_->LayoutChanged(&box_);
  Wait(150ms);
  checker_->LayoutChanged(&box_);
  Wait(150ms);  // 150 ms after the second request: nothing starts
  Settle();
  EXPECT_EQ(Mode().PublishedPassCount(), passes);
  Wait(50ms);
  Settle();
  EXPECT_EQ(Mode().PublishedPassCount(), passes + 1);
}

TEST_F(CheckAsYouType, OnlyTheLastOfOverlappingPassesPublishes) {
  Type(u"Ths is frst");
  Type(u"Thiss is the secnd", 7);  // the caret in "is"
  Settle();
  EXPECT_EQ(Mode().PublishedPassCount(), 1);
  EXPECT_EQ(UnderlinedWords(), (Words{u"Thiss", u"secnd"}));
}

TEST_F(CheckAsYouType, ABoxThatMayNotBeCheckedLosesItsUnderlines) {
  struct Case {
    const char* name;
    std::function<void()> forbid;
    std::function<void()> allow;
  };
  const Case cases[] = {
      {"read-only",
       [this] {
         box_.read_only = true;
         checker_->LayoutChanged(&box_);
       },
       [this] { box_.read_only = false; }},
      {"a spelling dialog runs", [this] { Manager().BeginManualCheck(); },
       [this] { Manager().EndManualCheck(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Type(u"Ths box ");
    Settle();
    ASSERT_EQ(UnderlinedWords(), Words{u"Ths"});
    const int32_t invalidations = box_.invalidations;
    c.forbid();
    Wait(200ms);
    Settle();
    EXPECT_EQ(UnderlinedWords(), Words{});
    EXPECT_GT(box_.invalidations, invalidations);
    Type(u"Ths box again ");  // typing underlines nothing either
    Settle();
    EXPECT_EQ(UnderlinedWords(), Words{});
    c.allow();
    dispatcher_.RunPending();
  }

  // A box inside a parent that turns spelling off is never connected.
  class Disabled final : public IDisabledSpellChecking {
  } disabled;
  TestControl parent;
  parent.SetInterfaces(&disabled);
  TestBox inner(&parent);
  checker_->CheckFinish();
  checker_->CheckStart(&inner);
  EXPECT_EQ(Manager().AsYouTypeMode(), nullptr);
}

TEST_F(CheckAsYouType, ARepeatedWordIsUnderlinedWithItsOwnCodeAndOffersDelete) {
  Type(u"I saw the the cat ");
  Settle();
  EXPECT_EQ(Underlined(), (std::vector<std::pair<std::u16string, SpellCheckerSpellingCode>>{
                              {u"the", SpellCheckerSpellingCode::RepeatedWords}}));
  // The menu over the second "the" (characters 10 .. 13 on the first line).
  menu_choice_ = spell_menu_tag::kDelete;
  ASSERT_TRUE(checker_->QueryPopup(nullptr, {10 * TestBox::kCharWidth + 1, 5}));
  ASSERT_EQ(menus_.size(), 1u);
  std::vector<int32_t> tags;
  for (const SpellCheckerMenuEntry& entry : menus_[0]) {
    if (!entry.separator) tags.push_back(entry.tag);
  }
  EXPECT_EQ(tags, (std::vector<int32_t>{spell_menu_tag::kDelete, spell_menu_tag::kSpelling}));
  EXPECT_EQ(box_.text, u"I saw the  cat ");  // as the dialog does: the spaces around it stay
}

TEST_F(CheckAsYouType, ScrollingALongBoxChecksTheWordsThatCameIntoView) {
  std::u16string text;
  for (int i = 0; i < 40; ++i) text += u"fine words here\n";
  text += u"a wrongg word\n";
  box_.visible_lines = 10;
  Type(text, 0);
  Settle();
  EXPECT_EQ(UnderlinedWords(), Words{});
  box_.first_visible_line = 35;
  checker_->LayoutChanged(&box_);
  Wait(200ms);
  Settle();
  EXPECT_EQ(UnderlinedWords(), Words{u"wrongg"});
  // Its band is drawn where its line is shown now (line 40, the sixth one shown).
  auto lock = Mode().Lock();
  const SpellCheckerMisspelledWord& word = Mode().MisspelledWords().At(0);
  ASSERT_EQ(word.UnderlineRectCount(), 1);
  EXPECT_EQ(word.GetUnderlineRect(0).bottom, 5 * TestBox::kLineHeight + TestBox::kLineHeight + 1);
}

TEST_F(CheckAsYouType, TheMenuOfAMisspelledWordListsItsSuggestionsAndItsActions) {
  checker_->CheckAsYouTypeOptions().SetSuggestionCount(2);
  checker_->AutoCorrectOptions().SetActive(true);
  Type(u"Ths box ");
  Settle();
  // Outside every underlined word the box keeps its own menu.
  EXPECT_FALSE(checker_->QueryPopup(nullptr, {5 * TestBox::kCharWidth, 5}));
  ASSERT_TRUE(checker_->QueryPopup(nullptr, {9, 5}));
  ASSERT_EQ(menus_.size(), 1u);
  std::vector<int32_t> tags;
  for (const SpellCheckerMenuEntry& entry : menus_[0]) {
    tags.push_back(entry.separator ? 100 : entry.tag);
    for (const SpellCheckerMenuEntry& inner : entry.entries) {
      tags.push_back(inner.separator ? 100 : inner.tag);
    }
  }
  EXPECT_EQ(tags, (std::vector<int32_t>{7, 8, 100, 6, 3, 0, 100, -1, -2, -3, 100, 1, 100, 4, 100}));

  // The keyboard asks for the word at the caret.
  MoveCaret(1);
  EXPECT_TRUE(checker_->QueryPopup(nullptr, kSpellCheckerKeyboardPoint));
  // Without menu groups no menu is ever taken.
  checker_->CheckAsYouTypeOptions().SetPopupMenuItems({});
  EXPECT_FALSE(checker_->QueryPopup(nullptr, {9, 5}));
}

TEST_F(CheckAsYouType, MenuChoicesChangeTheBoxAndTheUnderlines) {
  Type(u"Ths Quobrantish Zorbly ");
  Settle();
  ASSERT_EQ(UnderlinedWords(), (Words{u"Ths", u"Quobrantish", u"Zorbly"}));

  // Add to the dictionary, and ignore all: neither word is underlined any more.
  menu_choice_ = spell_menu_tag::kAdd;
  ASSERT_TRUE(checker_->QueryPopup(nullptr, {4 * TestBox::kCharWidth + 1, 5}));
  Settle();
  EXPECT_EQ(UnderlinedWords(), (Words{u"Ths", u"Zorbly"}));
  menu_choice_ = spell_menu_tag::kIgnoreAll;
  ASSERT_TRUE(checker_->QueryPopup(nullptr, {16 * TestBox::kCharWidth + 1, 5}));
  Settle();
  EXPECT_EQ(UnderlinedWords(), Words{u"Ths"});

  // The first suggestion, remembered for autocorrect: an existing entry is redefined only
  // when the user agrees.
  const std::vector<std::u16string> suggestions = checker_->GetSuggestions(u"Ths");
  ASSERT_FALSE(suggestions.empty());
  checker_->AutoCorrectOptions().SetActive(true);
  checker_->AutoCorrectOptions().Replacements().Add(u"Ths", u"Tis");
  confirm_answer_ = false;
  menu_choice_ = spell_menu_tag::kFirstAutoCorrectSuggestion;
  ASSERT_TRUE(checker_->QueryPopup(nullptr, {1, 5}));
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0],
            u"An AutoCorrect entry for Ths already exists. Do you want to redefine it?");
  EXPECT_EQ(checker_->AutoCorrectOptions().Replacements().FindReplacement(u"Ths")->Replacement(),
            u"Tis");
  EXPECT_EQ(box_.text, suggestions[0] + u" Quobrantish Zorbly ");
  Settle();
  EXPECT_EQ(UnderlinedWords(), Words{});
}

TEST_F(CheckAsYouType, TheUnderlineFollowsTheBoxHeightAndTheOptions) {
  struct Case {
    SpellCheckerUnderlineStyle style;
    int32_t height;
    bool straight;
  };
  const Case cases[] = {
      {SpellCheckerUnderlineStyle::Auto, TestBox::kLineHeight, true},  // too low for a wave
      {SpellCheckerUnderlineStyle::Auto, 4 * TestBox::kLineHeight, false},
      {SpellCheckerUnderlineStyle::WavyLine, TestBox::kLineHeight, false},
      {SpellCheckerUnderlineStyle::Line, 4 * TestBox::kLineHeight, true},
  };
  Type(u"Thiss");
  MoveCaret(0);
  Wait(200ms);
  Settle();
  ASSERT_EQ(UnderlinedWords(), Words{u"Thiss"});
  checker_->CheckAsYouTypeOptions().SetUnderlineColor(0x00FF00);
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.style));
    checker_->CheckAsYouTypeOptions().SetUnderlineStyle(c.style);
    box_.height = c.height;
    RecordingCanvas canvas;
    Manager().DrawMisspellingsOn(&box_, canvas);
    EXPECT_EQ(canvas.rows.size(), c.straight ? 1u : 0u);
    EXPECT_EQ(canvas.waves.size(), c.straight ? 0u : 1u);
    // A band 40 pixels wide: 40 / 2 + 2 points.
    EXPECT_EQ(canvas.wave_points, c.straight ? std::vector<int32_t>{} : std::vector<int32_t>{22});
    EXPECT_EQ(canvas.colors, std::vector<uint32_t>{0x00FF00});
  }
}

TEST_F(CheckAsYouType, LeavingTheBoxWhileAPassWaitsForTheInterfaceThreadReturnsAtOnce) {
  for (int round = 0; round < 20; ++round) {
    Type(u"Ths is a tst of leaving ");
    // The worker waits for the pass's start to run here; the box goes first.
    checker_->CheckFinish();
    EXPECT_EQ(Manager().AsYouTypeMode(), nullptr);
    dispatcher_.RunPending();  // the pass's start, for a mode that is gone: nothing
    checker_->CheckStart(&box_);
  }
  Type(u"Ths ");
  Settle();
  EXPECT_EQ(UnderlinedWords(), Words{u"Ths"});
}

}  // namespace
}  // namespace qw::testing
