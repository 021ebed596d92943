// Field commands: showing the codes or the results of every field, toggling and updating the field
// at the caret, wrapping the selection in a new field, updating the fields a selection touches and
// inserting a field from its code (page number, page count, merge field). A field-based command
// acts on the field it was given, else on the field around the caret, and does nothing without
// one: its state never looks at the field.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "commands/core/command_texts.h"
#include "commands/core/simple_command.h"
#include "commands/editing/insert_commands.h"
#include "commands/navigation/selection_command.h"
#include "commands/structure/dialog_support.h"
#include "view/options/dialog_requests.h"

namespace qw {

class CustomDocumentModel;
class Field;

// The modeless insert merge field dialog over the data source's columns.
struct InsertMergeFieldRequest {};

class ShowAllFieldCodesCommand final : public RichEditMenuItemSimpleCommand {
 public:
  using RichEditMenuItemSimpleCommand::RichEditMenuItemSimpleCommand;
  RichEditCommandId Id() const override { return RichEditCommandId::ShowAllFieldCodes; }
  std::u16string GetDescription() const override;
  std::u16string GetMenuCaption() const override;
  std::u16string GetImageName() const override { return u"RichEdit\\ShowAllFieldCodes.png"; }

 protected:
  void ExecuteCore() override;
  // Off in a comment, whose story holds no fields.
  void UpdateUIStateCore(ICommandUIState& state) override;
};

class ShowAllFieldResultsCommand final : public RichEditMenuItemSimpleCommand {
 public:
  using RichEditMenuItemSimpleCommand::RichEditMenuItemSimpleCommand;
  RichEditCommandId Id() const override { return RichEditCommandId::ShowAllFieldResults; }
  std::u16string GetDescription() const override;
  std::u16string GetMenuCaption() const override;
  std::u16string GetImageName() const override { return u"RichEdit\\ShowAllFieldResults.png"; }

 protected:
  void ExecuteCore() override;
  void UpdateUIStateCore(ICommandUIState& state) override;
};

// A command on one field: the one given, else the one around the caret when it runs.
class FieldBasedRichEditMenuItemSimpleCommand : public RichEditMenuItemSimpleCommand {
 public:
  explicit FieldBasedRichEditMenuItemSimpleCommand(IRichEditControl& control,
                                                   Field* field = nullptr)
      : RichEditMenuItemSimpleCommand(control), field_(field) {}
  // Runs only when there is a field to act on.
  void ForceExecute(ICommandUIState& state) override;
  Field* GetField() const { return field_; }

 protected:
  // Finds the field around the caret when none was given; whether there is one.
  virtual bool TryFindField();
  // Enabled on an editable control.
  void UpdateUIStateCore(ICommandUIState& state) override;

  Field* field_;  // not owned: the story's
};

class ToggleFieldCodesCommand final : public FieldBasedRichEditMenuItemSimpleCommand {
 public:
  using FieldBasedRichEditMenuItemSimpleCommand::FieldBasedRichEditMenuItemSimpleCommand;
  RichEditCommandId Id() const override { return RichEditCommandId::ToggleFieldCodes; }
  std::u16string GetDescription() const override;
  std::u16string GetMenuCaption() const override;
  std::u16string GetImageName() const override { return u"RichEdit\\ToggleFieldCodes.png"; }

 protected:
  void ExecuteCore() override;
};

class UpdateFieldCommand final : public FieldBasedRichEditMenuItemSimpleCommand {
 public:
  using FieldBasedRichEditMenuItemSimpleCommand::FieldBasedRichEditMenuItemSimpleCommand;
  RichEditCommandId Id() const override { return RichEditCommandId::UpdateField; }
  std::u16string GetDescription() const override;
  std::u16string GetMenuCaption() const override;
  std::u16string GetImageName() const override { return u"RichEdit\\UpdateField.png"; }

 protected:
  void ExecuteCore() override;
};

class IFieldUpdater;
// The story's field updater, made from the document's field calculator when the story has none
// yet; null without a calculator.
IFieldUpdater* StoryFieldUpdater(PieceTable& piece_table);
// Updates `field` with everything nested in it, through its story's updater.
void UpdateFieldAndNestedFields(PieceTable& piece_table, Field& field);

// The selection becomes the code of a new field; an empty selection gets a code of two blanks
// with the caret between them. One undo step.
class CreateFieldCommand final : public RichEditMenuItemSimpleCommand {
 public:
  using RichEditMenuItemSimpleCommand::RichEditMenuItemSimpleCommand;
  RichEditCommandId Id() const override { return RichEditCommandId::CreateField; }
  std::u16string GetDescription() const override;
  std::u16string GetMenuCaption() const override;

 protected:
  void ExecuteCore() override;
  virtual Field* CreateFieldCore(bool force_visible, int32_t start, int32_t length);
  void UpdateUIStateCore(ICommandUIState& state) override;
};

// Updates every top-level field from the one around (or after) the selection's start to the one
// around (or before) its end, in one call.
class UpdateFieldsCommand final : public SelectionBasedPropertyChangeCommandBase {
 public:
  using SelectionBasedPropertyChangeCommandBase::SelectionBasedPropertyChangeCommandBase;
  RichEditCommandId Id() const override { return RichEditCommandId::UpdateFields; }
  std::u16string GetDescription() const override;
  std::u16string GetMenuCaption() const override;

 protected:
  DocumentModelChangeActions ModifyDocumentModel(const DocumentModelPosition& /*start*/,
                                                 const DocumentModelPosition& /*end*/,
                                                 ICommandUIState& /*state*/) override {
    return {};
  }
  void ModifyDocumentModelCore(ICommandUIState& state) override;
  void UpdateUIStateCore(ICommandUIState& state) override;
};

// Inserts " code " at the caret, makes it the code of a new field and shows its result at once.
class InsertFieldCoreCommand : public InsertTextCoreBaseCommand {
 public:
  InsertFieldCoreCommand(IRichEditControl& control, std::u16string field_code)
      : InsertTextCoreBaseCommand(control), field_code_(std::move(field_code)) {}
  const std::u16string& FieldCode() const { return field_code_; }
  void SetFieldCode(std::u16string value) { field_code_ = std::move(value); }
  void ModifyModelAtCaret() override;
  std::u16string GetDescription() const override { return u"InsertField"; }
  std::u16string GetMenuCaption() const override { return u"InsertField"; }

 protected:
  std::u16string GetInsertedText() const override { return u" " + field_code_ + u" "; }
  bool ShouldApplyAutoCorrect() const override { return false; }
  virtual void UpdateInsertedField(Field& field);

 private:
  std::u16string field_code_;
};

// Deletes a selection and inserts the field, in one undo step.
class InsertFieldCommand : public TransactedInsertObjectCommand {
 public:
  explicit InsertFieldCommand(IRichEditControl& control, std::u16string field_code = {});
  std::u16string FieldCode() const;
  void SetFieldCode(std::u16string value);

 protected:
  std::unique_ptr<Command> CreateInsertChildCommand() override;

 private:
  std::u16string initial_code_;
};

// PAGE and NUMPAGES go into headers and footers of the print layout only.
class InsertPageFieldCommandBase : public InsertFieldCommand {
 public:
  using InsertFieldCommand::InsertFieldCommand;
  void UpdateUIState(ICommandUIState& state) override;
};

class InsertPageNumberFieldCommand final : public InsertPageFieldCommandBase {
 public:
  explicit InsertPageNumberFieldCommand(IRichEditControl& control)
      : InsertPageFieldCommandBase(control, u"PAGE") {}
  RichEditCommandId Id() const override { return RichEditCommandId::InsertPageNumberField; }
  std::u16string GetDescription() const override;
  std::u16string GetMenuCaption() const override;
  std::u16string GetImageName() const override { return u"RichEdit\\InsertPageNumber.png"; }
  std::u16string GetObjectDescription() const override { return GetDescription(); }
  std::u16string GetObjectMenuCaption() const override { return GetMenuCaption(); }
};

class InsertPageCountFieldCommand final : public InsertPageFieldCommandBase {
 public:
  explicit InsertPageCountFieldCommand(IRichEditControl& control)
      : InsertPageFieldCommandBase(control, u"NUMPAGES") {}
  RichEditCommandId Id() const override { return RichEditCommandId::InsertPageCountField; }
  std::u16string GetDescription() const override;
  std::u16string GetMenuCaption() const override;
  std::u16string GetImageName() const override { return u"RichEdit\\InsertPageCount.png"; }
  std::u16string GetObjectDescription() const override { return GetDescription(); }
  std::u16string GetObjectMenuCaption() const override { return GetMenuCaption(); }
};

// The code of a merge field for `field_name`. A name holding a blank, a double quote or a
// backslash is quoted, and its quotes and backslashes escaped, so that a name from a data source
// cannot change the rest of the code.
std::u16string MergeFieldCode(std::u16string_view field_name);

// Inserts a merge field; a string value in the state it runs with replaces the name given at
// creation unless it is empty.
class InsertMergeFieldCommand final : public RichEditMenuItemSimpleCommand {
 public:
  explicit InsertMergeFieldCommand(IRichEditControl& control, std::u16string field_name = {})
      : RichEditMenuItemSimpleCommand(control), field_name_(std::move(field_name)) {}
  RichEditCommandId Id() const override { return RichEditCommandId::InsertMailMergeField; }
  std::u16string GetDescription() const override;
  std::u16string GetMenuCaption() const override;
  std::unique_ptr<ICommandUIState> CreateDefaultCommandUIState() override;
  void ForceExecute(ICommandUIState& state) override;
  const std::u16string& FieldName() const { return field_name_; }

 protected:
  void ExecuteCore() override;
  void UpdateUIStateCore(ICommandUIState& state) override;

 private:
  std::u16string field_name_;
};

// The modeless form that lists the data source's fields; a second request shows the one open.
// Needs a ready data source.
class ShowInsertMergeFieldFormCommand final
    : public CommandWithTexts<DialogCommandBase,
                              CommandStringId::RichEditCommandShowInsertMergeFieldFormDescription,
                              CommandStringId::RichEditCommandShowInsertMergeFieldFormMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  RichEditCommandId Id() const override { return RichEditCommandId::ShowInsertMergeFieldForm; }
  std::u16string GetImageName() const override { return u"RichEdit\\InsertDataField.png"; }

 protected:
  void ExecuteCore() override;
  void UpdateUIStateCore(ICommandUIState& state) override;
};

// Merge fields show the current record's values instead of their names; checked while they do,
// enabled only with a ready data source.
class ToggleViewMergedDataCommand final
    : public CommandWithTexts<RichEditMenuItemSimpleCommand,
                              CommandStringId::RichEditCommandToggleViewMergedDataDescription,
                              CommandStringId::RichEditCommandToggleViewMergedDataMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  RichEditCommandId Id() const override { return RichEditCommandId::ToggleViewMergedData; }
  std::u16string GetImageName() const override { return u"RichEdit\\ViewMergedData.png"; }

 protected:
  void ExecuteCore() override;
  void UpdateUIStateCore(ICommandUIState& state) override;
};

// Whether the document's merge data source is open and has a field.
bool IsMailMergeDataReady(const CustomDocumentModel& model);

}  // namespace qw
