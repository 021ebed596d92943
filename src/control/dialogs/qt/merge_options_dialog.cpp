#include "control/dialogs/qt/qt_dialog_forms.h"

#include <memory>

#include "commands/search/find_replace_commands.h"
#include "control/dialogs/qt/dialog_strings.h"
#include "control/dialogs/qt/form_widgets.h"
#include "control/dialogs/rich_edit_dialog_requests.h"
#include "model/story/field.h"
#include "model/tables/table.h"
#include "platform/qt/window_focus.h"

namespace qw {
namespace {

using namespace form_widgets;

class RichEditMergeOptionsDialogForm final : public FormDialog {
 public:
  RichEditMergeOptionsDialogForm(QWidget* parent, MergeOptionsFormControllerParameters& p)
      : FormDialog(parent, Str(DialogStringId::DialogMergeOptionsCaption)),
        p_(p),
        records_(
            Rows(), "records",
            {Str(DialogStringId::DialogAllRecords), Str(DialogStringId::DialogSelectedRecords)},
            static_cast<int>(p.Parameters().merge_records)),
        destination_(
            Rows(), "destination",
            {Str(DialogStringId::DialogMergeToNewTab), Str(DialogStringId::DialogMergeToFile)},
            static_cast<int>(p.Parameters().merge_destination)) {}

 private:
  bool Apply() override {
    p_.Parameters().merge_records = static_cast<RichEditMergeRecords>(records_.Index());
    p_.Parameters().merge_destination = static_cast<MergeDestination>(destination_.Index());
    return true;
  }

  MergeOptionsFormControllerParameters& p_;
  ChoiceGroup records_;
  ChoiceGroup destination_;
};

}  // namespace

void RegisterMergeOptionsForms(QtDialogForms& forms) {
  forms.Register<MergeOptionsFormControllerParameters, RichEditMergeOptionsDialogForm>();
}

}  // namespace qw
