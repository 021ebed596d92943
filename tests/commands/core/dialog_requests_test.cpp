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

// A request goes to the one handler of its type, which may take what the request holds; a type
// nobody handles is dropped and Send says so; a second registration replaces the first.
TEST(DialogRequestsTest, EachRequestTypeHasOneHandler) {
  struct Owned {
    std::unique_ptr<int> value;
  };
  struct Unhandled {};
  DialogRequestHandlers handlers;
  std::unique_ptr<int> taken;
  handlers.Handle<Owned>([&](Owned& request) { taken = std::move(request.value); });
  EXPECT_FALSE(handlers.Send(Unhandled{}));
  EXPECT_FALSE(handlers.Handles<Unhandled>());
  ASSERT_TRUE(handlers.Send(Owned{std::make_unique<int>(7)}));
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(*taken, 7);
  int second = 0;
  handlers.Handle<Owned>([&](Owned& request) { second = *request.value; });
  EXPECT_TRUE(handlers.Send(Owned{std::make_unique<int>(9)}));
  EXPECT_EQ(second, 9);
  EXPECT_EQ(*taken, 7);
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
