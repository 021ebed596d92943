#include "control/dialogs/qt/qt_dialog_forms.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QSpinBox>
#include <algorithm>
#include <memory>

#include "control/dialogs/qt/dialog_strings.h"
#include "control/dialogs/qt/form_widgets.h"
#include "control/dialogs/rich_edit_dialog_requests.h"
#include "model/tables/table.h"
#include "platform/qt/window_focus.h"

namespace qw {
namespace {

using namespace form_widgets;

// ---- Columns

class RichEditColumnsSetupDialogForm final : public FormDialog {
 public:
  RichEditColumnsSetupDialogForm(QWidget* parent, ColumnsSetupFormControllerParameters& p)
      : FormDialog(parent, Str(DialogStringId::DialogColumnsCaption)), p_(p) {
    const ColumnsInfoUI& info = p.ColumnsInfo();
    count_ = AddSpin(Rows(), "columnCount", Str(DialogStringId::DialogNumberOfColumns), 1,
                     std::max(1, info.MaxColumnCount()), info.ColumnCount().ValueOr(1));
    equal_ = AddCheck(Rows(), "equalColumnWidth", Str(DialogStringId::DialogEqualColumnWidth),
                      info.EqualColumnWidth().ValueOr(true));
    int spacing = ColumnsInfoUI::kDefaultSpacing;
    if (!info.Columns().empty()) spacing = info.Columns().front().spacing.ValueOr(spacing);
    spacing_ = AddLength(Rows(), "spacing", Str(DialogStringId::DialogSpacing), 0,
                         std::max(0, info.PageWidth()), spacing);
  }

 private:
  bool Apply() override {
    ColumnsInfoUI& info = p_.ColumnsInfo();
    info.ChangeColumnCount(count_->value());
    info.SetEqualColumnWidth(equal_->isChecked());
    if (equal_->isChecked()) info.CalculateUniformColumnsByColumnSpacing(Twips(*spacing_));
    return true;
  }

  ColumnsSetupFormControllerParameters& p_;
  QSpinBox* count_;
  QCheckBox* equal_;
  QDoubleSpinBox* spacing_;
};

}  // namespace

void RegisterColumnsForms(QtDialogForms& forms) {
  forms.Register<ColumnsSetupFormControllerParameters, RichEditColumnsSetupDialogForm>();
}

}  // namespace qw
