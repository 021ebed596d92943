#include "control/dialogs/qt/qt_dialog_forms.h"

#include <QLineEdit>
#include <memory>
#include <string>

#include "control/dialogs/qt/dialog_strings.h"
#include "control/dialogs/qt/form_widgets.h"
#include "control/dialogs/rich_edit_dialog_requests.h"
#include "control/dialogs/spelling/qt_spelling_control.h"
#include "model/tables/table.h"
#include "platform/qt/window_focus.h"

namespace qw {
namespace {

using namespace form_widgets;

// ---- Hyperlink: the address is stored as typed; opening it is the follow command's business.

class RichEditHyperlinkDialogForm final : public FormDialog {
 public:
  RichEditHyperlinkDialogForm(QWidget* parent, HyperlinkFormControllerParameters& p)
      : FormDialog(parent, Str(DialogStringId::DialogHyperlinkCaption)), p_(p) {
    const HyperlinkInfo& info = p.GetHyperlinkInfo();
    text_ = AddText(Rows(), "textToDisplay", Str(DialogStringId::DialogTextToDisplay),
                    p.TextToDisplay());
    address_ = AddText(Rows(), "address", Str(DialogStringId::DialogAddress), info.navigate_uri);
    anchor_ = AddText(Rows(), "bookmark", Str(DialogStringId::DialogPlaceInDocument), info.anchor);
    tip_ = AddText(Rows(), "screenTip", Str(DialogStringId::DialogScreenTip), info.tool_tip);
    // The text shown and the tip are prose: spelling is checked as they are typed.
    qt::MarkEditBox(*text_, qt::kEditBoxKindText);
    qt::MarkEditBox(*tip_, qt::kEditBoxKindText);
    target_ = AddText(Rows(), "targetFrame", Str(DialogStringId::DialogTargetFrame), info.target);
    if (!p.Title().empty()) setWindowTitle(Q(p.Title()));
  }

 private:
  bool Apply() override {
    HyperlinkInfo& info = p_.GetHyperlinkInfo();
    info.navigate_uri = U(address_->text());
    info.anchor = U(anchor_->text());
    info.tool_tip = U(tip_->text());
    info.target = U(target_->text());
    const std::u16string text = U(text_->text());
    if (text != p_.TextToDisplay()) {
      p_.SetTextSource(TextToDisplaySource::NewText);
      p_.SetTextToDisplay(text);
    }
    return !info.navigate_uri.empty() || !info.anchor.empty();
  }

  HyperlinkFormControllerParameters& p_;
  QLineEdit* text_;
  QLineEdit* address_;
  QLineEdit* anchor_;
  QLineEdit* tip_;
  QLineEdit* target_;
};

}  // namespace

void RegisterHyperlinkForms(QtDialogForms& forms) {
  forms.Register<HyperlinkFormControllerParameters, RichEditHyperlinkDialogForm>();
}

std::unique_ptr<FormDialog> QtDialogForms::CreateDialog(HyperlinkFormControllerParameters& p,
                                                        const std::u16string& title) {
  p.SetTitle(title);
  return CreateDialog(p);
}

}  // namespace qw
