#include "control/dialogs/qt/qt_dialog_forms.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <memory>
#include <string>
#include <vector>

#include "base/culture.h"
#include "commands/structure/bookmark_commands.h"
#include "control/dialogs/qt/dialog_strings.h"
#include "control/dialogs/qt/form_widgets.h"
#include "control/dialogs/rich_edit_dialog_requests.h"
#include "model/core/history.h"
#include "model/document/document_selections.h"
#include "model/document/model_tiers.h"
#include "model/document/piece_table.h"
#include "model/fields/toc_field.h"
#include "model/marks/bookmark.h"
#include "model/marks/piece_table_marks.h"
#include "model/story/field.h"
#include "model/story/selection.h"
#include "model/tables/table.h"
#include "platform/qt/window_focus.h"
#include "view/core/rich_edit_control.h"

namespace qw {
namespace {

using namespace form_widgets;

// ---- Bookmarks: the active story's bookmarks in document order and a name. Add creates the
// bookmark (replacing one of the same name once the user agrees) and closes the dialog; Delete and
// Go To act on the chosen bookmark and keep it open.

class RichEditBookmarkDialogForm final : public FormDialog {
 public:
  RichEditBookmarkDialogForm(QWidget* parent, BookmarkFormControllerParameters& p)
      : FormDialog(parent, Str(DialogStringId::DialogBookmarkCaption)), control_(p.Control()) {
    name_ = AddText(Rows(), "bookmarkName", Str(DialogStringId::DialogBookmarkName), u"");
    list_ = new QListWidget;
    list_->setObjectName("bookmarks");
    Rows().addRow(list_);
    auto* buttons = findChild<QDialogButtonBox*>("buttons");
    add_ = buttons->button(QDialogButtonBox::Ok);
    add_->setText(Q(Str(DialogStringId::DialogBookmarkAdd)));
    buttons->button(QDialogButtonBox::Cancel)->setText(Q(Str(DialogStringId::DialogBookmarkClose)));
    delete_ = buttons->addButton(Q(Str(DialogStringId::DialogBookmarkDelete)),
                                 QDialogButtonBox::ActionRole);
    delete_->setObjectName("delete");
    go_to_ = buttons->addButton(Q(Str(DialogStringId::DialogBookmarkGoTo)),
                                QDialogButtonBox::ActionRole);
    go_to_->setObjectName("goTo");
    connect(name_, &QLineEdit::textChanged, this, [this] { UpdateButtons(); });
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
      if (row >= 0) name_->setText(list_->item(row)->text());
      UpdateButtons();
    });
    connect(delete_, &QPushButton::clicked, this, [this] { DeleteChosen(); });
    connect(go_to_, &QPushButton::clicked, this, [this] {
      if (Bookmark* bookmark = Chosen()) GoToBookmark(control_, *bookmark);
    });
    Fill();
  }

 private:
  std::vector<Bookmark*> Bookmarks() const {
    IInnerControl* inner = control_.InnerControl();
    if (inner == nullptr) return {};
    return AsPieceTable(inner->GetDocumentModel().ActivePieceTable())->Marks().GetBookmarks(true);
  }
  void Fill() {
    list_->clear();
    for (const Bookmark* bookmark : Bookmarks()) list_->addItem(Q(bookmark->Name()));
    UpdateButtons();
  }
  // The listed bookmark of the chosen row, looked up again: a command may have changed the list.
  Bookmark* Chosen() const {
    const int row = list_->currentRow();
    if (row < 0) return nullptr;
    const std::u16string name = U(list_->item(row)->text());
    for (Bookmark* bookmark : Bookmarks())
      if (bookmark->Name() == name) return bookmark;
    return nullptr;
  }
  void DeleteChosen() {
    if (Bookmark* bookmark = Chosen()) DeleteBookmarkCommand(control_, *bookmark).Execute();
    Fill();
  }
  void UpdateButtons() {
    add_->setEnabled(CanAddBookmark(U(name_->text())));
    const bool chosen = list_->currentRow() >= 0;
    delete_->setEnabled(chosen);
    go_to_->setEnabled(chosen);
  }
  // Declined (the user kept the bookmark of that name): the dialog stays open.
  bool Apply() override {
    return AddBookmarkReplacing(control_, U(name_->text())) == AddBookmarkResult::Added;
  }

  IRichEditControl& control_;
  QLineEdit* name_;
  QListWidget* list_;
  QPushButton* add_;
  QPushButton* delete_;
  QPushButton* go_to_;
};

}  // namespace

void RegisterBookmarkForms(QtDialogForms& forms) {
  forms.Register<BookmarkFormControllerParameters, RichEditBookmarkDialogForm>();
}

}  // namespace qw
