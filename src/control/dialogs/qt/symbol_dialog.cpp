/*
 * Builds the form for picking a symbol by font name and character code, and registers it for its
 * request type. The form opens with the values in the request, redraws a large sample as the code
 * changes, and Apply writes both values back into the request.
 */
#include "control/dialogs/qt/qt_dialog_forms.h"

#include <QLabel>
#include <QLineEdit>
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

// ---- Symbol: a font and a character code (shown in hexadecimal).

class RichEditSymbolDialogForm final : public FormDialog {
 public:
  RichEditSymbolDialogForm(QWidget* parent, RichEditInsertSymbolControllerParameters& p)
      : FormDialog(parent, Str(DialogStringId::DialogSymbolCaption)), p_(p) {
    const SymbolProperties& s = p.GetSymbolProperties();
    font_ = AddText(Rows(), "fontName", Str(DialogStringId::DialogFontName), s.font_name);
    // Surrogates are halves of a character, not characters of their own.
    code_ = AddSpin(Rows(), "characterCode", Str(DialogStringId::DialogCharacterCode), 0x20, 0xD7FF,
                    std::clamp<int>(s.unicode_char, 0x20, 0xD7FF));
    // Changes the display alone: code 65 reads as 41, while value() still returns 65 for the
    // preview and Apply.
    code_->setDisplayIntegerBase(16);
    preview_ = new QLabel;
    preview_->setObjectName("preview");
    QFont big = preview_->font();
    big.setPointSize(28);
    preview_->setFont(big);
    Rows().addRow(preview_);
    // The signal is connected afterwards and fires on changes alone, so this call draws the
    // character the form opens with.
    UpdatePreview();
    connect(code_, &QSpinBox::valueChanged, this, [this] { UpdatePreview(); });
  }

 private:
  // The cast to char16_t loses nothing, since the field's range ends at 0xD7FF.
  void UpdatePreview() { preview_->setText(QString(QChar(static_cast<char16_t>(code_->value())))); }
  bool Apply() override {
    p_.GetSymbolProperties().unicode_char = static_cast<char16_t>(code_->value());
    p_.GetSymbolProperties().font_name = U(font_->text());
    return true;
  }

  RichEditInsertSymbolControllerParameters& p_;
  QLineEdit* font_;
  QSpinBox* code_;
  QLabel* preview_;
};

}  // namespace

void RegisterSymbolForms(QtDialogForms& forms) {
  forms.Register<RichEditInsertSymbolControllerParameters, RichEditSymbolDialogForm>();
}

}  // namespace qw
