#include "view/options/dialog_requests.h"

#include <gtest/gtest.h>

#include <memory>

#include "fake_control.h"
#include "recording_dialog_requests.h"

namespace qw {
namespace {

using testing::FakeControl;
using testing::RecordingDialogRequests;

// The commands show their dialog items only when the control has dialogs and says it shows them.
TEST(DialogRequestsTest, SupportsDialogsNeedsRequestsThatShowDialogs) {
  FakeControl control(DocumentModel::Create());
  EXPECT_FALSE(control.SupportsDialogs());
  RecordingDialogRequests dialogs;
  control.SetDialogRequests(&dialogs);
  EXPECT_TRUE(control.SupportsDialogs());
  dialogs.SetSupportsDialogs(false);
  EXPECT_FALSE(control.SupportsDialogs());
}

// A password record leaves nothing of the password in its string, which may be reused.
TEST(DialogRequestsTest, PasswordWipeOverwritesAndEmpties) {
  std::u16string password = u"secret";
  const char16_t* data = password.data();
  PasswordFormControllerParameters::WipePassword(password);
  EXPECT_TRUE(password.empty());
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(data[i], u'\0');
}

}  // namespace
}  // namespace qw
