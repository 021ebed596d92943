// The Qt dialogs are found by the type of the request's parameters record: each password request
// reaches the password dialog of its kind, the hyperlink request's title reaches the caption, a
// record type with no dialog of its own gets none, and a registration replaces the dialog.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <memory>
#include <string>
#include <vector>

#include "commands/structure/hyperlink_form_commands.h"
#include "commands/structure/protection_commands.h"
#include "control/dialogs/qt/qt_dialog_forms.h"
#include "control/dialogs/rich_edit_dialog_requests.h"
#include "fake_control.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"

namespace qw {
namespace {

using testing::FakeControl;

// Notes each dialog's caption and whether it asks for the password twice, then cancels it.
class RecordingForms : public QtDialogForms {
 public:
  RecordingForms() : QtDialogForms(nullptr) {}
  bool Exec(QDialog& dialog) override {
    shown.push_back(dialog.windowTitle().toStdString() +
                    (dialog.findChild<QLineEdit*>("repeatPassword") != nullptr ? " (twice)" : ""));
    return false;
  }
  std::vector<std::string> shown;
};

class QtFormTableTest : public ::testing::Test {
 protected:
  FakeControl control_{DocumentModel::Create()};
  RecordingForms forms_;
  RichEditDialogRequests requests_{control_, forms_};
};

TEST_F(QtFormTableTest, EachRequestReachesTheDialogOfItsRecordType) {
  requests_.Send(DocumentEncryptQueryNewPasswordRequest{u"pre", nullptr});
  requests_.Send(DocumentProtectionQueryNewPasswordRequest{u"", nullptr});
  requests_.Send(DocumentProtectionQueryPasswordRequest{u"", nullptr});
  RunInfo run_info(control_.GetDocumentModel().MainPieceTable());
  requests_.Send(HyperlinkRequest{{}, run_info, u"Edit Hyperlink", nullptr});
  requests_.Send(HyperlinkRequest{{}, run_info, u"", nullptr});
  EXPECT_EQ(forms_.shown, (std::vector<std::string>{
                              "Encrypt File Contents (twice)", "Start Enforcing Protection (twice)",
                              "Unprotect Document", "Edit Hyperlink", "Hyperlink"}));
}

TEST_F(QtFormTableTest, RecordTypeWithoutADialogGetsNoneUntilOneIsRegistered) {
  // The password records' base has no dialog of its own: only its three kinds do.
  PasswordFormControllerParameters any(control_, u"");
  EXPECT_EQ(forms_.CreateDialog(any), nullptr);
  DocumentProtectionGetPasswordFormControllerParameters query(control_, u"");
  ASSERT_NE(forms_.CreateDialog(query), nullptr);
  forms_.Register<DocumentProtectionGetPasswordFormControllerParameters>(
      [this](DocumentProtectionGetPasswordFormControllerParameters& p) {
        return forms_.CreateDialog(p, PasswordFormKind::EncryptNewPassword);
      });
  EXPECT_EQ(forms_.CreateDialog(query)->windowTitle(), "Encrypt File Contents");
  requests_.Send(DocumentProtectionQueryPasswordRequest{u"", nullptr});
  EXPECT_EQ(forms_.shown, std::vector<std::string>{"Encrypt File Contents (twice)"});
}

}  // namespace
}  // namespace qw
