#include "control/dialogs/qt/qt_dialog_forms.h"

#include <memory>

#include "commands/formatting/numbering_list_commands.h"
#include "control/dialogs/qt/dialog_strings.h"
#include "control/dialogs/qt/form_widgets.h"
#include "control/dialogs/rich_edit_dialog_requests.h"
#include "model/core/history.h"
#include "model/document/document_model.h"
#include "model/document/document_selections.h"
#include "model/document/piece_table.h"
#include "model/formatting/styles.h"
#include "model/marks/bookmark.h"
#include "model/numbering/document_numbering.h"
#include "model/story/field.h"
#include "model/story/selection.h"
#include "model/tables/table.h"
#include "platform/qt/window_focus.h"
#include "view/core/rich_edit_control.h"

namespace qw {
namespace {

using namespace form_widgets;

// ---- Lists: the kind of list the paragraphs get. The choice the dialog opens with is the list of
// the first paragraph; OK with another choice runs the list command of that kind over the
// selection (the paragraphs the request carries), as one undo step. The command's callback then
// gets the same paragraphs back.

class RichEditNumberingListDialogForm final : public FormDialog {
 public:
  RichEditNumberingListDialogForm(QWidget* parent, NumberingListFormControllerParameters& p)
      : FormDialog(parent, Str(DialogStringId::DialogBulletsAndNumberingCaption)),
        p_(p),
        initial_(CurrentKind(p)),
        kinds_(Rows(), "listType",
               {Str(DialogStringId::DialogListNone), Str(DialogStringId::DialogBulleted),
                Str(DialogStringId::DialogNumbered), Str(DialogStringId::DialogOutlineNumbered)},
               static_cast<int>(initial_)) {}

 private:
  // The order of the choices.
  enum class Kind : uint8_t { None, Bulleted, Numbered, Outline };

  static Kind CurrentKind(const NumberingListFormControllerParameters& p) {
    IInnerControl* inner = p.Control().InnerControl();
    if (inner == nullptr || p.Paragraphs().empty()) return Kind::None;
    const Paragraph* first = p.Paragraphs().front();
    if (first == nullptr || !first->IsInList()) return Kind::None;
    const NumberingListCollection& lists = inner->GetDocumentModel().Numbering().NumberingLists();
    const int32_t index = first->GetNumberingListIndex();
    if (index < 0 || index >= lists.Count()) return Kind::None;
    switch (lists[index]->GetLevelType(first->GetListLevelIndex())) {
      case NumberingType::Bullet:
        return Kind::Bulleted;
      case NumberingType::Simple:
        return Kind::Numbered;
      case NumberingType::MultiLevel:
        break;
    }
    return Kind::Outline;
  }
  bool Apply() override {
    const auto kind = static_cast<Kind>(kinds_.Index());
    if (kind == initial_ || p_.Paragraphs().empty()) return true;
    IRichEditControl& control = p_.Control();
    IInnerControl* inner = control.InnerControl();
    if (inner == nullptr) return true;
    std::unique_ptr<Command> command;
    switch (kind) {
      case Kind::None:
        command = std::make_unique<DeleteNumerationFromParagraphCommand>(control);
        break;
      case Kind::Bulleted:
        command = std::make_unique<InsertBulletListCommand>(control);
        break;
      case Kind::Numbered:
        command = std::make_unique<InsertSimpleListCommand>(control);
        break;
      case Kind::Outline:
        command = std::make_unique<InsertMultiLevelListCommand>(control);
        break;
    }
    AsOneStep(inner->GetDocumentModel(), [&command] { command->Execute(); });
    return true;
  }

  NumberingListFormControllerParameters& p_;
  Kind initial_;
  ChoiceGroup kinds_;
};

}  // namespace

void RegisterNumberingListForms(QtDialogForms& forms) {
  forms.Register<NumberingListFormControllerParameters, RichEditNumberingListDialogForm>();
}

}  // namespace qw
