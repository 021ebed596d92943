// A spell checker over the system's en_US (and, where asked, cs_CZ) Hunspell dictionaries, with
// a user word list in a temporary folder, recorded messages and a dialog stand-in that runs the
// test's script on the dialog check mode.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "spelling/core/spell_checker_position.h"
#include "spelling/core/spell_checker_registries.h"
#include "spelling/core/spell_checker_text_controller.h"
#include "spelling/editors/spell_checker.h"
#include "spelling/editors/spell_checker_adapters.h"
#include "spelling/editors/spell_checker_check_modes.h"
#include "spelling/editors/spell_checker_managers.h"
#include "spelling/hunspell/hunspell_dictionary.h"

namespace qw::testing {

// A control with a parent, children in tab order and a class chain.
class TestControl : public Control {
 public:
  explicit TestControl(Control* parent = nullptr, std::vector<std::string> chain = {"TestEdit"})
      : parent_(parent), chain_(std::move(chain)) {}
  // Announced here, while the members below still exist, so a listener can still ask for the
  // parent or the class chain.
  ~TestControl() override { NotifyDestroying(); }
  Control* Parent() const override { return parent_; }
  Control* OuterContainer() const override { return outer_; }
  bool HandleAllocated() const override { return true; }
  std::vector<std::string> ClassChain() const override { return chain_; }
  std::vector<Control*> TabOrderList() const override { return children_; }
  ISpellCheckerObject* SpellingInterfaces() override { return interfaces_; }

  // Passing a parent to the constructor does not enter the control here; a test that needs it in
  // the tab order adds it itself. Children are neither owned nor removed when they are destroyed.
  void AddChild(Control* child) { children_.push_back(child); }
  void SetOuter(Control* outer) { outer_ = outer; }
  void SetInterfaces(ISpellCheckerObject* interfaces) { interfaces_ = interfaces; }

 private:
  Control* parent_;
  Control* outer_ = nullptr;
  std::vector<std::string> chain_;
  std::vector<Control*> children_;
  ISpellCheckerObject* interfaces_ = nullptr;
};

// A box of fixed metrics that the tests type into: characters 8 pixels wide, lines 16 high (a
// line per '\n'), `visible_lines` lines shown from `first_visible_line`.
class TestBox final : public TestControl {
 public:
  static constexpr int32_t kCharWidth = 8;
  static constexpr int32_t kLineHeight = 16;

  explicit TestBox(Control* parent = nullptr) : TestControl(parent, {"TestBox"}) {}
  bool Focused() const override { return focused; }
  void Invalidate() override { ++invalidations; }

  // Tests write these fields directly and nothing is reported by that, so they must tell the
  // checker about a change themselves.
  std::u16string text;
  int32_t sel_start = 0;
  int32_t sel_length = 0;
  bool read_only = false;
  bool focused = true;
  int32_t first_visible_line = 0;
  int32_t visible_lines = 1;
  // Independent of visible_lines: it only decides between a straight and a wavy underline.
  int32_t height = kLineHeight;  // of the formatting rectangle
  int32_t invalidations = 0;
};

// Keeps no copy of the box's state: each call reads the box as it is now, so the box must outlive
// the adapter.
class TestBoxAdapter final : public SpellCheckerCustomEditAdapter,
                             public ISpellCheckerCheckAsYouTypeAdapter {
 public:
  explicit TestBoxAdapter(TestBox& box) : SpellCheckerCustomEditAdapter(&box), box_(box) {}

  bool GetReadOnly() override { return box_.read_only; }
  int32_t SelStart() override { return box_.sel_start; }
  void SetSelStart(int32_t value) override { box_.sel_start = value; }
  int32_t SelLength() override { return box_.sel_length; }
  void SetSelLength(int32_t value) override { box_.sel_length = value; }
  // Replaces the selection: with "a Ths b", start 2 and length 3, the value "This" gives "a This
  // b". The start stays at 2, so the caret ends up before the inserted text.
  void SetSelText(const std::u16string& value) override {
    const std::u16string before = box_.text;
    box_.text = before.substr(0, static_cast<size_t>(box_.sel_start)) + value +
                before.substr(static_cast<size_t>(box_.sel_start + box_.sel_length));
    // Cleared before the report, so that whoever handles it does not see a selection measured on
    // the old text.
    box_.sel_length = 0;
    SpellCheckerInstance::TextChanged(&box_);  // as a box reports its change
  }

  // Gives one rectangle per line that the half-open range touches. For "ab\ncd" and the range 1 to
  // 5 these are {8, 0, 16, 16} and {0, 16, 16, 32}. Rectangles are not clipped to the visible
  // lines.
  void GetWordRects(const SpellCheckerPositionPtr& start, const SpellCheckerPositionPtr& finish,
                    const RectConsumer& consumer) override {
    for (int32_t i = start->ToInteger(); i < finish->ToInteger();) {
      const int32_t line = LineOf(i);
      int32_t end = i;
      while (end < finish->ToInteger() && box_.text[static_cast<size_t>(end)] != u'\n') ++end;
      const int32_t column = i - LineStart(i);
      // Relative to the first line shown, so a line scrolled out above gets a negative top.
      const int32_t top = (line - box_.first_visible_line) * TestBox::kLineHeight;
      consumer({column * TestBox::kCharWidth, top, (column + end - i) * TestBox::kCharWidth,
                top + TestBox::kLineHeight});
      // Steps over the line break, which has no width; without the extra 1 the loop would stay on
      // it forever.
      i = end + 1;
    }
  }
  bool IsLineDrawStyleNeeded() override { return TestBox::kLineHeight >= box_.height; }
  bool IsMultiLine() override { return box_.text.find(u'\n') != std::u16string::npos; }
  void GetVisibleRange(SpellCheckerPositionPtr& first, SpellCheckerPositionPtr& last) override {
    int32_t line = 0;
    int32_t first_index = -1;
    // Stays at the text's end when the text has fewer lines than the box can show.
    int32_t last_index = static_cast<int32_t>(box_.text.size());
    for (int32_t i = 0; i <= static_cast<int32_t>(box_.text.size()); ++i) {
      if (line == box_.first_visible_line && first_index < 0) first_index = i;
      if (i == static_cast<int32_t>(box_.text.size())) break;
      if (box_.text[static_cast<size_t>(i)] == u'\n') {
        if (line == box_.first_visible_line + box_.visible_lines - 1) {
          last_index = i;
          break;
        }
        ++line;
      }
    }
    // Scrolled beyond the last line, no start was found and the range falls back to the whole
    // text.
    first = SpellCheckerIntegerPosition::Make(std::max(0, first_index));
    last = SpellCheckerIntegerPosition::Make(last_index);
  }
  bool UpdateMetrics() override { return IsLineDrawStyleNeeded(); }

 protected:
  std::u16string GetText() override { return box_.text; }
  int32_t GetTextLength() override { return static_cast<int32_t>(box_.text.size()); }

 private:
  int32_t LineStart(int32_t index) const {
    // The search starts before the index, so a break counts as part of the line it ends: in
    // "ab\ncd" index 2 gives 0 and index 3 gives 3. Index 0 is handled apart, because a text that
    // begins with a break would otherwise give 1.
    const size_t found = box_.text.rfind(u'\n', static_cast<size_t>(std::max(0, index - 1)));
    return index == 0 || found == std::u16string::npos ? 0 : static_cast<int32_t>(found) + 1;
  }
  int32_t LineOf(int32_t index) const {
    return static_cast<int32_t>(std::count(box_.text.begin(), box_.text.begin() + index, u'\n'));
  }

  TestBox& box_;
};

class CheckerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Needed before AddHunspell, which picks the dictionary type by its registered name.
    hunspell::RegisterHunspellDictionaryType();
    checker_ = std::make_unique<SpellChecker>(dispatcher_);
    checker_->Ui().show_information = [this](const std::u16string& text) {
      messages_.push_back(text);
    };
    // The answer is read when the question is asked, so a test can change it at any time before.
    checker_->Ui().confirm = [this](const std::u16string& text) {
      messages_.push_back(text);
      return confirm_answer_;
    };
    checker_->Ui().show_outlook_spelling_dialog = [this](CustomSpellChecker& checker) {
      ++dialogs_;
      // With no script set the dialog counts as cancelled.
      return dialog_ ? dialog_(*checker.DialogCheckMode()) : kModalResultCancel;
    };
    // Both dialogs run the same script and add to the same counter.
    checker_->Ui().show_word_spelling_dialog = checker_->Ui().show_outlook_spelling_dialog;
    // The process too: suites run as parallel processes, whose fixtures may share an address.
    folder_ = std::filesystem::temp_directory_path() /
              ("qw_spelling_" + std::to_string(::getpid()) + "_" +
               std::to_string(reinterpret_cast<uintptr_t>(this)));
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override {
    // The checker goes first, then the tasks it left in the queue run without it, and the folder
    // is removed last, when nothing is left to use the files in it.
    checker_.reset();
    dispatcher_.RunPending();
    std::filesystem::remove_all(folder_);
  }

  // Takes a bare name such as "en_US", which must be ASCII as it is widened character by
  // character. The dictionary belongs to the checker, so the reference ends with it.
  hunspell::HunspellDictionary& AddHunspell(const std::string& name) {
    SpellCheckerDictionaryItem& item = checker_->DictionaryItems().Add();
    item.SetDictionaryTypeClassName("Hunspell");
    // The type name has to be set first, since it decides which dictionary the item holds; the
    // cast throws if it is another kind.
    auto& dictionary = dynamic_cast<hunspell::HunspellDictionary&>(*item.DictionaryType());
    const std::u16string base = u"/usr/share/hunspell/" + std::u16string(name.begin(), name.end());
    dictionary.SetGrammarPath(base + u".aff");
    dictionary.SetDictionaryPath(base + u".dic");
    dictionary.Load(SpellCheckerDictionaryLoadMode::DirectLoad);
    return dictionary;
  }
  UserSpellCheckerDictionary& AddUser() {
    SpellCheckerDictionaryItem& item = checker_->DictionaryItems().Add();
    item.SetDictionaryTypeClassName("UserSpellCheckerDictionary");
    auto& user = dynamic_cast<UserSpellCheckerDictionary&>(*item.DictionaryType());
    // The path is the same on each call, so a second user dictionary in one test would share the
    // file.
    const std::string path = (folder_ / "user.dic").string();
    user.SetDictionaryPath(std::u16string(path.begin(), path.end()));
    user.Load(SpellCheckerDictionaryLoadMode::DirectLoad);
    return user;
  }

  // Every error CheckRange reports over the text.
  std::vector<std::pair<std::u16string, SpellingError>> Errors(Control* control,
                                                               const std::u16string& text,
                                                               const std::u16string& prev_word = {},
                                                               bool* result = nullptr,
                                                               bool stop_at_first = false) {
    auto controller = std::make_shared<SpellCheckerTextController>(text);
    auto start = controller->CreatePosition(0);
    auto finish = controller->CreatePosition(static_cast<int32_t>(text.size()));
    // The spelling area spans the whole text, with the finish one past its last character.
    controller->SetSpellingArea(start, finish);
    std::vector<std::pair<std::u16string, SpellingError>> errors;
    const bool done = checker_->CheckRange(
        control, controller, start, finish,
        [&](const SpellingErrorInfoPtr& error) {
          errors.emplace_back(error->GetWord(), error->GetError());
          // Returning false asks CheckRange to stop, and the value it then returns reaches the
          // caller through result.
          return !stop_at_first;
        },
        prev_word);
    if (result != nullptr) *result = done;
    return errors;
  }

  // Declared before the checker, which is built on it, so that it is destroyed after it.
  QueueUiDispatcher dispatcher_;
  std::unique_ptr<SpellChecker> checker_;
  // Notices and questions together, in the order they were shown.
  std::vector<std::u16string> messages_;
  bool confirm_answer_ = false;
  int dialogs_ = 0;
  std::function<int32_t(SpellCheckerDialogCheckMode&)> dialog_;
  std::filesystem::path folder_;
};

}  // namespace qw::testing
