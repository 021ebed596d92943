// "Merge to New Document": asks in the merge dialog where the merged document goes and which
// records it takes, then merges the control's document with the control's data source through
// the document API, one section per record with headers and footers of their own, into the
// document a handler of the merge's target-document event supplies or into a file chosen in the
// save dialog.
#pragma once

#include "commands/structure/dialog_support.h"
#include "model/ui_values/ui_property_records.h"
#include "view/options/dialog_requests.h"

namespace qw {

struct MergeRecordsRequest {
  MergeRecordsParameters parameters;
  MergeDatabaseRecordsFormCallback callback;
};

class ShowMergeDatabaseRecordsFormCommand final : public DialogCommandBase {
 public:
  explicit ShowMergeDatabaseRecordsFormCommand(IRichEditControl& control)
      : DialogCommandBase(control) {}

  RichEditCommandId Id() const override { return RichEditCommandId::ShowMergeDatabaseRecordsForm; }
  std::u16string GetMenuCaption() const override { return u"Merge to New Document"; }
  std::u16string GetDescription() const override { return u"Merge to New Document"; }
  std::u16string GetImageName() const override { return u"RichEdit\\MailMerge.png"; }

  // What the dialog's OK does with the chosen destination and records; nothing on a control
  // without a document server.
  static void ApplyFormResult(IRichEditControl& control, const MergeRecordsParameters& parameters);

 protected:
  // Enabled while the control's data source has records.
  void UpdateUIStateCore(ICommandUIState& state) override;
  void ExecuteCore() override;
};

}  // namespace qw
