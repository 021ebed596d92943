#include "control/dialogs/qt/qt_dialog_forms.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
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

class FloatingObjectLayoutDialogForm final : public FormDialog {
 public:
  FloatingObjectLayoutDialogForm(QWidget* parent,
                                 FloatingInlineObjectLayoutOptionsFormControllerParameters& p)
      : FormDialog(parent, Str(DialogStringId::DialogLayoutCaption)), p_(p) {
    const FloatingObjectLayoutValues& v = p.Values();
    // The order of DrawingObjectTextWrapType.
    wrap_ = AddCombo(Rows(), "wrapType", Str(DialogStringId::DialogWrappingStyle),
                     {Str(DialogStringId::DialogWrapBehindOrInFront),
                      Str(DialogStringId::DialogWrapTopAndBottom),
                      Str(DialogStringId::DialogWrapTight), Str(DialogStringId::DialogWrapThrough),
                      Str(DialogStringId::DialogWrapSquare), Str(DialogStringId::DialogWrapInline)},
                     static_cast<int>(v.text_wrap_type));
    x_ = AddLength(Rows(), "offsetX", Str(DialogStringId::DialogHorizontalPosition),
                   -kMaxLengthTwips, kMaxLengthTwips, v.offset_x);
    y_ = AddLength(Rows(), "offsetY", Str(DialogStringId::DialogVerticalPosition), -kMaxLengthTwips,
                   kMaxLengthTwips, v.offset_y);
    width_ = AddLength(Rows(), "width", Str(DialogStringId::DialogWidth), 1, kMaxLengthTwips,
                       std::max(1, v.width));
    height_ = AddLength(Rows(), "height", Str(DialogStringId::DialogHeight), 1, kMaxLengthTwips,
                        std::max(1, v.height));
    lock_ = AddCheck(Rows(), "lockAspectRatio", Str(DialogStringId::DialogLockAspectRatio),
                     v.lock_aspect_ratio);
  }

 private:
  bool Apply() override {
    FloatingObjectLayoutValues& v = p_.Values();
    v.text_wrap_type = static_cast<DrawingObjectTextWrapType>(wrap_->currentIndex());
    v.offset_x = Twips(*x_);
    v.offset_y = Twips(*y_);
    v.width = Twips(*width_);
    v.height = Twips(*height_);
    v.lock_aspect_ratio = lock_->isChecked();
    return true;
  }

  FloatingInlineObjectLayoutOptionsFormControllerParameters& p_;
  QComboBox* wrap_;
  QDoubleSpinBox* x_;
  QDoubleSpinBox* y_;
  QDoubleSpinBox* width_;
  QDoubleSpinBox* height_;
  QCheckBox* lock_;
};

}  // namespace

void RegisterObjectLayoutForms(QtDialogForms& forms) {
  forms.Register<FloatingInlineObjectLayoutOptionsFormControllerParameters,
                 FloatingObjectLayoutDialogForm>();
}

}  // namespace qw
