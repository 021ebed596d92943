// The list commands: Bullets, Numbering and Multilevel list, removing numbering, moving list
// paragraphs one level down or up, and shifting a whole list's indent.
//
// Applying a list takes every selected paragraph out of its old list, then continues a list of
// the same kind that ends just before or starts just after the selection, or makes a new list
// from the template of its kind. Each paragraph's level comes from where its first visible
// character stands in the laid-out document, matched against the levels' text positions; the
// leading white space the list indent replaces is deleted (from the last paragraph back, so the
// positions found in the layout stay valid). The selection stays as it was.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "commands/core/command_texts.h"
#include "commands/formatting/paragraph_indent_commands.h"
#include "commands/navigation/selection_command.h"
#include "model/numbering/numbering_list.h"
#include "view/options/dialog_requests.h"

namespace qw {

class AbstractNumberingList;
class Box;
class BoxCollection;
class Paragraph;
class Row;

// Paragraph indices, both ends inclusive.
struct ParagraphInterval {
  int32_t start = 0;
  int32_t end = 0;
};

enum class InsertListMode : uint8_t {
  KeepLevelIndex,
  CalculateLevelIndexByIndent,
  ChangeLevelIndex
};

// Where a paragraph's first run stands in the layout: its row, the row's boxes and the box that
// starts the paragraph's text, with the left of the text area the row sits in (layout units).
struct ParagraphLayoutPosition {
  Row* row = nullptr;
  int32_t box_index = 0;
  int32_t text_area_left = 0;
};

class NumberingListCommandBase : public InPlaceSelectionCommand {
 public:
  using InPlaceSelectionCommand::InPlaceSelectionCommand;

 protected:
  bool CanChangePosition(const DocumentModelPosition& current) const override;
  // Enabled on an editable control, whole paragraphs editable under protection.
  void UpdateUIStateCore(ICommandUIState& state) override;
  // The change in a model update of its own; then the visible area is laid out.
  void PerformModifyModel() override;
  void ChangeSelection(Selection& /*selection*/) override {}
  virtual void ModifyModel();
  // One interval per selection item, sorted by start.
  std::vector<ParagraphInterval> SelectedIntervals() const;
  virtual void ProcessIntervals(const std::vector<ParagraphInterval>& intervals);
  virtual void ProcessParagraphRange(int32_t first, int32_t last) = 0;
  virtual void ClearParagraphData();

  // The layout of the paragraph's first run; false when the layout does not hold it.
  bool LocateParagraph(int32_t paragraph_index, ParagraphLayoutPosition& position) const;
  // The first box from `box_index` on that is not white space, else that box.
  static int32_t FirstVisibleBox(int32_t box_index, const BoxCollection& boxes);
  bool ParagraphsShareTextPosition() const;
  NumberingType GetParagraphLevelType(const Paragraph& paragraph) const;

  int32_t list_index_ = -1;
  std::map<int32_t, int32_t> paragraphs_level_index_;
  std::map<int32_t, ParagraphLayoutPosition> paragraph_layout_position_;
  bool continue_list_ = false;
};

class DeleteNumerationFromParagraphCommand final
    : public CommandWithTexts<
          NumberingListCommandBase,
          CommandStringId::RichEditCommandDeleteNumerationFromParagraphDescription,
          CommandStringId::RichEditCommandDeleteNumerationFromParagraphMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;

 protected:
  void ProcessParagraphRange(int32_t first, int32_t last) override;
};

// Levels run 0 to 8; a paragraph already at the last level (or the first) stays.
class IncrementNumerationFromParagraphCommand final
    : public CommandWithTexts<
          NumberingListCommandBase,
          CommandStringId::RichEditCommandIncrementNumerationFromParagraphDescription,
          CommandStringId::RichEditCommandIncrementNumerationFromParagraphMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  RichEditCommandId Id() const override {
    return RichEditCommandId::IncrementNumerationFromParagraph;
  }

 protected:
  void ProcessParagraphRange(int32_t first, int32_t last) override;
};

class DecrementNumerationFromParagraphCommand final
    : public CommandWithTexts<
          NumberingListCommandBase,
          CommandStringId::RichEditCommandDecrementNumerationFromParagraphDescription,
          CommandStringId::RichEditCommandDecrementNumerationFromParagraphMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  RichEditCommandId Id() const override {
    return RichEditCommandId::DecrementNumerationFromParagraph;
  }

 protected:
  void ProcessParagraphRange(int32_t first, int32_t last) override;
};

// Applies a list of its kind (Multilevel here). `template_list_index` -1 takes the first template
// of the kind, found on the first run and kept.
class InsertMultiLevelListCommand : public NumberingListCommandBase {
 public:
  explicit InsertMultiLevelListCommand(IRichEditControl& control, int32_t template_list_index = -1)
      : NumberingListCommandBase(control), template_list_index_(template_list_index) {}
  std::u16string GetDescription() const override;
  std::u16string GetMenuCaption() const override;
  virtual NumberingType GetNumberingType() const { return NumberingType::MultiLevel; }
  // Every selected paragraph sits on a level of this kind (a bullet or a numbered level).
  bool SelectionHasListOfType() const;

 protected:
  // Leaving the old lists and joining the new one are one undo step.
  void ExecuteCore() override;
  void UpdateUIStateCore(ICommandUIState& state) override;
  void BeforeUpdate() override;
  void ProcessIntervals(const std::vector<ParagraphInterval>& intervals) override;
  void ProcessParagraphRange(int32_t /*first*/, int32_t /*last*/) override {}
  virtual bool ShouldApplyList(const std::vector<ParagraphInterval>& intervals);
  virtual int32_t ObtainListIndex(const std::vector<ParagraphInterval>& intervals);
  virtual void CalculateLevels(const std::vector<ParagraphInterval>& intervals);
  virtual int32_t CalculateLevelIndex(const Paragraph& paragraph, int32_t offset);
  virtual void AddParagraphToNumberingList(int32_t paragraph_index, int32_t list_index,
                                           int32_t level_index);
  int32_t LevelIndexForIndent(int32_t indent, int32_t list_index) const;
  void AlignListToParagraph(int32_t paragraph_index);
  void ApplyList(const std::vector<ParagraphInterval>& intervals);
  int32_t GetTemplateListIndex();
  int32_t LastSelectedParagraphIndex() const;
  // The template the paragraph's list was copied from, -1 when none.
  int32_t FindTemplateIndex(const Paragraph& paragraph) const;
  void ApplyCapabilityRule(ICommandUIState& state, DocumentCapabilityOption option,
                           bool keep_enabled);

  int32_t nesting_level_ = 0;
  int32_t template_list_index_;
};

// Simple and bulleted lists: paragraphs whose text starts line up all go to level 0, and a new
// list moves right to the first paragraph's indent.
class InsertSimpleListCommand : public InsertMultiLevelListCommand {
 public:
  using InsertMultiLevelListCommand::InsertMultiLevelListCommand;
  std::u16string GetDescription() const override;
  std::u16string GetMenuCaption() const override;
  NumberingType GetNumberingType() const override { return NumberingType::Simple; }

 protected:
  void UpdateUIStateCore(ICommandUIState& state) override;
  void CalculateLevels(const std::vector<ParagraphInterval>& intervals) override;
};

class InsertBulletListCommand final : public InsertSimpleListCommand {
 public:
  using InsertSimpleListCommand::InsertSimpleListCommand;
  std::u16string GetDescription() const override;
  std::u16string GetMenuCaption() const override;
  NumberingType GetNumberingType() const override { return NumberingType::Bullet; }

 protected:
  void UpdateUIStateCore(ICommandUIState& state) override;
};

// The numbering dialog's choice: always a new list copied from `list`.
class InsertListFormCommand final : public InsertMultiLevelListCommand {
 public:
  InsertListFormCommand(IRichEditControl& control, AbstractNumberingList& list, int32_t level_index,
                        InsertListMode mode)
      : InsertMultiLevelListCommand(control), list_(list), level_index_(level_index), mode_(mode) {}

 protected:
  bool ShouldApplyList(const std::vector<ParagraphInterval>& /*intervals*/) override {
    return true;
  }
  int32_t ObtainListIndex(const std::vector<ParagraphInterval>& intervals) override;
  int32_t CalculateLevelIndex(const Paragraph& paragraph, int32_t offset) override;
  void AddParagraphToNumberingList(int32_t paragraph_index, int32_t list_index,
                                   int32_t level_index) override;

 private:
  AbstractNumberingList& list_;  // not owned
  const int32_t level_index_;
  const InsertListMode mode_;
};

// The ribbon's list buttons: checked, they remove the numbering; unchecked, they apply their
// kind of list. The state is the insert command's.
class ToggleListCommandBase : public RichEditMenuItemSimpleCommand {
 public:
  explicit ToggleListCommandBase(IRichEditControl& control);
  ~ToggleListCommandBase() override;
  void ForceExecute(ICommandUIState& state) override;
  void UpdateUIState(ICommandUIState& state) override;

 protected:
  void ExecuteCore() override {}
  void UpdateUIStateCore(ICommandUIState& /*state*/) override {}
  virtual Command& GetInsertNumerationCommand() = 0;

 private:
  std::unique_ptr<DeleteNumerationFromParagraphCommand> delete_numeration_command_;
};

template <class Insert, RichEditCommandId kId, auto kDescription, auto kCaption, const auto& kImage>
class ToggleListCommand final
    : public CommandWithTexts<ToggleListCommandBase, kDescription, kCaption> {
 public:
  explicit ToggleListCommand(IRichEditControl& control)
      : CommandWithTexts<ToggleListCommandBase, kDescription, kCaption>(control),
        insert_numeration_command_(std::make_unique<Insert>(control)) {}
  RichEditCommandId Id() const override { return kId; }
  std::u16string GetImageName() const override { return kImage; }

 protected:
  Command& GetInsertNumerationCommand() override { return *insert_numeration_command_; }

 private:
  std::unique_ptr<Insert> insert_numeration_command_;
};

inline constexpr char16_t kListBulletsImage[] = u"Format\\ListBullets.png";
inline constexpr char16_t kListNumbersImage[] = u"Format\\ListNumbers.png";
inline constexpr char16_t kListMultilevelImage[] = u"Format\\ListMultilevel.png";

using ToggleBulletedListCommand =
    ToggleListCommand<InsertBulletListCommand, RichEditCommandId::ToggleBulletedListItem,
                      CommandStringId::RichEditCommandInsertBulletListDescription,
                      CommandStringId::RichEditCommandInsertBulletListMenuCaption,
                      kListBulletsImage>;
using ToggleSimpleNumberingListCommand =
    ToggleListCommand<InsertSimpleListCommand, RichEditCommandId::ToggleNumberingListItem,
                      CommandStringId::RichEditCommandInsertSimpleListDescription,
                      CommandStringId::RichEditCommandInsertSimpleListMenuCaption,
                      kListNumbersImage>;
// Never checked: a paragraph's level is a bullet or a numbered one, so the button always
// applies a list.
using ToggleMultiLevelListCommand =
    ToggleListCommand<InsertMultiLevelListCommand, RichEditCommandId::ToggleMultilevelListItem,
                      CommandStringId::RichEditCommandInsertMultilevelListDescription,
                      CommandStringId::RichEditCommandInsertMultilevelListMenuCaption,
                      kListMultilevelImage>;

// The bullets and numbering dialog over the selected paragraphs; it applies its choice itself.
struct NumberingListRequest {
  ParagraphList paragraphs;
  NumberingListFormCallback callback;
};

// The Bullets and Numbering dialog over the selected paragraphs. The dialog applies its choice to
// them itself (through InsertListFormCommand, or DeleteNumerationFromParagraphCommand for no
// list), so the command passes no callback. Shown only where the control has dialogs and some
// kind of list is not hidden; enabled on editable content that allows some kind of list.
class ShowNumberingListFormCommand final
    : public CommandWithTexts<SelectionBasedCommandBase,
                              CommandStringId::RichEditCommandShowNumberingListDescription,
                              CommandStringId::RichEditCommandShowNumberingListMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  RichEditCommandId Id() const override { return RichEditCommandId::ShowNumberingListForm; }
  std::u16string GetImageName() const override { return kListBulletsImage; }
  void ForceExecute(ICommandUIState& state) override;

 protected:
  void UpdateUIStateCore(ICommandUIState& state) override;
};

// Moves every level of the first selected paragraph's list by the step its level 0's text
// position makes to the next (or previous) stop. The levels belong to the abstract list, so
// every list over it moves.
class NumerationParagraphIndentCommandBase : public ChangeParagraphIndentCommandBase {
 public:
  using ChangeParagraphIndentCommandBase::ChangeParagraphIndentCommandBase;

 protected:
  void ModifyDocumentModelCore(ICommandUIState& state) override;
  virtual int32_t ChangeListIndent(int32_t text_position) = 0;
  void ShiftListLevels(AbstractNumberingList& list, int32_t target);
};

class IncrementNumerationParagraphIndentCommand final
    : public CommandWithTexts<
          NumerationParagraphIndentCommandBase,
          CommandStringId::RichEditCommandIncrementParagraphLeftIndentDescription,
          CommandStringId::RichEditCommandIncrementParagraphLeftIndentMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;

 protected:
  void CollectTabStops() override;
  int32_t ChangeListIndent(int32_t text_position) override;
  std::unique_ptr<ParagraphPropertyModifier<int32_t>> CreateParagraphModifier(
      const ICommandUIState& state) override;
};

class DecrementNumerationParagraphIndentCommand final
    : public CommandWithTexts<
          NumerationParagraphIndentCommandBase,
          CommandStringId::RichEditCommandDecrementParagraphLeftIndentDescription,
          CommandStringId::RichEditCommandDecrementParagraphLeftIndentMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;

 protected:
  int32_t ChangeListIndent(int32_t text_position) override;
  std::unique_ptr<ParagraphPropertyModifier<int32_t>> CreateParagraphModifier(
      const ICommandUIState& state) override;
};

}  // namespace qw
