// Check as you type for one editing control: after each final layout pass the background
// formatter hands the controller the pages laid out, and for every visible page not yet checked
// it checks the unchecked parts of the page's stories (header, footer, text boxes, main text),
// records the misspellings in each story's spell-checker manager and underlines them.
//
// Threads: CheckPages runs on the formatter's worker; Reset, the checker's change events and the
// ignore list run on the interface thread and take the formatter's token first, so that the
// two never touch a story's intervals at once.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/multicast_event.h"
#include "model/core/document_model_position.h"
#include "spelling/core/spell_checked_editor_service.h"
#include "spelling/core/spell_checker_control.h"
#include "spelling/core/spell_checker_core.h"
#include "view/core/background_formatter.h"

namespace qw {

class CheckAsYouTypeTextController;
class CustomDocumentModel;
class DocumentLayout;
class IgnoredList;
class InnerRichEditControl;
class MisspelledIntervalCollection;
class Page;
class PageArea;
class PieceTable;
class AutoCorrectService;
class SpellCheckerErrorBoxCalculator;
class UncheckedInterval;

// The key under which the spell checker knows the control: its ignore-once list, its checks and
// the adapter of the spelling dialog, which finds the control through it. Offered to the
// document's commands as its own service.
class SpellingControlKey final : public Control, public ISpellCheckedEditorService {
 public:
  static constexpr const char* kClassName = "RichEditControl";
  explicit SpellingControlKey(InnerRichEditControl& control) : control_(control) {}
  ~SpellingControlKey() override { NotifyDestroying(); }
  InnerRichEditControl& InnerControl() const { return control_; }
  Control* Parent() const override { return nullptr; }
  bool HandleAllocated() const override { return true; }
  std::vector<std::string> ClassChain() const override { return {kClassName}; }
  Control* SpellCheckedEditor() override { return this; }

 private:
  InnerRichEditControl& control_;
};

// A grammar checker a host may register in the document model's services.
class ISyntaxCheckService {
 public:
  struct Interval {
    DocumentModelPosition start;
    DocumentModelPosition end;
  };
  virtual ~ISyntaxCheckService() = default;
  virtual std::vector<Interval> Check(const DocumentModelPosition& start,
                                      const DocumentModelPosition& end) = 0;
};

class SpellCheckerCustomController : public SpellCheckerControllerBase {
 public:
  explicit SpellCheckerCustomController(InnerRichEditControl& control);
  ~SpellCheckerCustomController() override;

  InnerRichEditControl& Control() const { return control_; }
  PieceTable& GetPieceTable() const { return *piece_table_; }
  void SetPieceTable(PieceTable& value);
  DocumentLayout* GetDocumentLayout() const { return document_layout_; }

  void CheckPages(int32_t first_page_index) override;
  void Reset() override {}
  void ResetCore() override {}

  std::unique_ptr<SpellCheckerErrorBoxCalculator> GetErrorBoxCalculator();
  virtual void CheckPage(Page& page, int32_t page_index);
  virtual bool CanCheck();
  void CheckPageArea(PageArea& area, int32_t page_index);
  virtual void CheckRange(const DocumentModelPosition& start, const DocumentModelPosition& end,
                          int32_t page_index) = 0;

 protected:
  virtual void OnPieceTableChanged() {}

 private:
  void CheckTextBoxes(Page& page);

  InnerRichEditControl& control_;
  PieceTable* piece_table_;
  DocumentLayout* document_layout_;
};

// Controls which word lists decide: the spell checker's.
class SpellCheckerController final : public SpellCheckerCustomController {
 public:
  // A story holding more misspellings than this gets no new checking; a running check stops
  // beyond twice as many.
  static constexpr int32_t kMaxMisspelledIntervals = 1000;
  static constexpr int32_t kStopMisspelledIntervals = 2000;

  // The checker must be the process-wide one and outlive the controller.
  SpellCheckerController(InnerRichEditControl& control, ISpellChecker3& spell_checker);
  ~SpellCheckerController() override;

  ISpellChecker3& SpellChecker() const { return spell_checker_; }
  SpellingControlKey& ControlKey() { return control_key_; }
  CheckAsYouTypeTextController& TextController() const { return *text_controller_; }

  void Reset() override;
  void ResetCore() override;
  bool CanCheck() override;
  void CheckRange(const DocumentModelPosition& start, const DocumentModelPosition& end,
                  int32_t page_index) override;

  // The whole of each story unchecked again, unless a dialog check runs.
  void ResetRange(int32_t start_run_index, int32_t end_run_index);
  bool IsTooManyErrors() const;
  void AddMisspelling(const DocumentModelPosition& start, const DocumentModelPosition& end,
                      const std::u16string& word, SpellingError error_type);

 protected:
  void OnPieceTableChanged() override;

 private:
  void SubscribeToEvents();
  void UnsubscribeToEvents();
  void ReleaseTypedWords();
  void OnDialogCheckModeChanged();
  void OnSpellCheckerChanged();
  // Runs `action` holding the formatter's token.
  template <typename Action>
  void WithFormatterToken(Action action);
  bool CheckInterval(const UncheckedInterval& interval);
  void CalculateErrorBoxes(const DocumentModelPosition& start, const DocumentModelPosition& end,
                           int32_t page_index);
  void ClearErrorBoxesInRange(int32_t start, int32_t end);

  ISpellChecker3& spell_checker_;
  SpellingControlKey control_key_;
  // Registered in the model's services while the controller lives.
  std::shared_ptr<AutoCorrectService> auto_correct_service_;
  // The checker as the context menu and the spelling commands find it; an owner of its own tells
  // this controller's entry from the next controller's, which shares the checker.
  std::shared_ptr<ISpellChecker3> checker_service_;
  SpellCheckerIgnoreListPtr ignore_list_manager_;
  std::shared_ptr<CheckAsYouTypeTextController> text_controller_;
  EventToken spelling_options_token_ = 0;
  EventToken check_as_you_type_options_token_ = 0;
  EventToken dialog_check_mode_token_ = 0;
};

// Marks what the registered syntax-check service reports.
class SyntaxCheckController final : public SpellCheckerCustomController {
 public:
  SyntaxCheckController(InnerRichEditControl& control,
                        std::shared_ptr<ISyntaxCheckService> syntax_checker)
      : SpellCheckerCustomController(control), syntax_checker_(std::move(syntax_checker)) {}
  void CheckRange(const DocumentModelPosition& start, const DocumentModelPosition& end,
                  int32_t page_index) override;

 private:
  std::shared_ptr<ISyntaxCheckService> syntax_checker_;
};

// The spell checker's ignore list of one control, kept in the active story's intervals.
class IgnoreListManager final : public ISpellCheckerIgnoreList {
 public:
  // `guard` runs each change with the formatter's token held.
  IgnoreListManager(CustomDocumentModel& document_model,
                    std::function<void(const std::function<void()>&)> guard)
      : document_model_(document_model), guard_(std::move(guard)) {}

  PieceTable& GetPieceTable() const;
  qw::IgnoredList& IgnoredList() const;
  MisspelledIntervalCollection& MisspelledIntervals() const;

  // Ignore once: a misspelled interval spanning exactly the range moves to the ignored list.
  void IgnoreInterval(int32_t start, int32_t end);
  void UnignoreInterval(int32_t start, int32_t end);

  void Add(const std::u16string& word) override;
  void Add(const SpellCheckerPositionPtr& start, const SpellCheckerPositionPtr& end,
           const std::u16string& word) override;
  void Clear() override;
  bool Contains(const std::u16string& word) override;
  bool Contains(const SpellCheckerPositionPtr& start, const SpellCheckerPositionPtr& end,
                const std::u16string& word) override;
  void Remove(const std::u16string& word) override;
  void Remove(const SpellCheckerPositionPtr& start, const SpellCheckerPositionPtr& end,
              const std::u16string& word) override;

 private:
  CustomDocumentModel& document_model_;
  std::function<void(const std::function<void()>&)> guard_;
};

// What the inner control makes for its formatter: the syntax-check controller when the model's
// services hold a syntax checker, the spell-checking one when a process-wide checker exists and
// the control is editable, else the empty one.
std::unique_ptr<SpellCheckerControllerBase> CreateSpellCheckerControllerFor(
    InnerRichEditControl& control);
// Makes every inner control create its controller with the function above.
void RegisterSpellCheckerControllers();

}  // namespace qw
