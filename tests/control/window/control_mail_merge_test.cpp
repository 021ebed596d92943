// The control's mail merge and the document servers it makes: a merge into the document of a
// server of the control's kind, the merge's steps reaching the application's handlers with the
// control as sender, and an encrypted document on such a server asking the password dialog.
// Offscreen.
#include <gtest/gtest.h>

#include <QApplication>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "api/mail_merge_options.h"
#include "api/native_document.h"
#include "base/stream.h"
#include "base/utf.h"
#include "control/window/control_document_servers.h"
#include "control/window/rich_edit_control.h"
#include "formats/startup/document_engine_startup.h"
#include "model/core/control_event_args.h"
#include "model/fields/mail_merge_data_service.h"
#include "qt_application_environment.h"

namespace qw {
namespace {

// "Dear «Name» of «City»".
constexpr std::string_view kLetter =
    "{\\rtf1\\ansi Dear {\\field{\\*\\fldinst MERGEFIELD Name}{\\fldrslt N}} of "
    "{\\field{\\*\\fldinst MERGEFIELD City}{\\fldrslt C}}\\par}";

class ControlMailMergeTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { InitializeDocumentEngine(); }
};

// The server the control makes is the control's kind, with the control's merge options and a
// document API object of the same class; the merge into its document raises each step once, in
// order, with the control as sender, and leaves the template as it was.
TEST_F(ControlMailMergeTest, AMergeIntoANewDocumentRunsOnTheControlsServerAndRaisesItsSteps) {
  const std::unique_ptr<RichEditControl> owned_control = RichEditControl::Create();
  RichEditControl& control = *owned_control;
  MemoryStream letter(kLetter);
  control.DocumentServer().LoadDocument(letter, RichEditDocumentFormat::Rtf);
  const std::u16string template_text = control.DocumentServer().Text();

  const std::shared_ptr<IRichEditDocumentServer> server = control.CreateDocumentServer();
  auto* internal = dynamic_cast<RichEditInternalDocumentServer*>(server.get());
  ASSERT_NE(internal, nullptr);
  EXPECT_NE(dynamic_cast<RichEditInnerDocumentServer*>(&internal->InnerServer()), nullptr);
  EXPECT_NE(
      dynamic_cast<NativeMailMergeOptions*>(internal->InnerServer().CreateMailMergeOptions().get()),
      nullptr);
  EXPECT_NE(dynamic_cast<NativeMailMergeOptions*>(
                control.DocumentServer().CreateMailMergeOptions().get()),
            nullptr);
  const std::shared_ptr<IRichEditDocument> target = internal->Document();
  ASSERT_NE(target, nullptr);
  EXPECT_NE(dynamic_cast<NativeDocument*>(target.get()), nullptr);

  std::vector<std::string> steps;
  const auto step = [&](const char* name) {
    return [&steps, &control, name](RichEditControlBase& sender, auto& /*args*/) {
      EXPECT_EQ(&sender, &control) << name;
      steps.emplace_back(name);
    };
  };
  control.Handlers().SetOnMailMergeStarted(step("started"));
  control.Handlers().SetOnMailMergeRecordStarted(step("record started"));
  control.Handlers().SetOnMailMergeRecordFinished(step("record finished"));
  control.Handlers().SetOnMailMergeFinished(step("finished"));

  const auto records =
      InMemoryMailMergeDataSource::FromCsv(u"Name,City\nAnn,Oslo\nBob,Rome\nCid,Lima\n");
  const std::shared_ptr<IRichEditMailMergeOptions> options =
      control.DocumentServer().CreateMailMergeOptions();
  options->SetDataSource(records.get());
  control.DocumentServer().MailMerge(options, target);

  EXPECT_EQ(internal->Text(), u"Dear Ann of Oslo\r\nDear Bob of Rome\r\nDear Cid of Lima");
  EXPECT_EQ(steps, (std::vector<std::string>{"started", "record started", "record finished",
                                             "record started", "record finished", "record started",
                                             "record finished", "finished"}));
  EXPECT_EQ(control.DocumentServer().Text(), template_text);
}

// A document opened on the control's kind of server asks the password dialog (there is no
// application handler to ask first); a cancelled dialog opens nothing.
TEST_F(ControlMailMergeTest, AnEncryptedDocumentOnTheControlsServerAsksThePasswordDialog) {
  const std::u16string file = Utf8ToUtf16(
      (std::filesystem::path(QW_CORPUS_DIR) / "encrypted" / "tika-testWORD_protected_passtika.docx")
          .string());
  for (const std::optional<std::u16string>& answer :
       {std::optional<std::u16string>(u"tika"), std::optional<std::u16string>()}) {
    int asked = 0;
    const std::shared_ptr<RichEditInternalDocumentServer> server =
        RichEditInternalDocumentServer::Create(nullptr, [&] {
          ++asked;
          return answer;
        });
    server->SetText(u"Kept");
    if (answer) {
      server->LoadDocument(file);
      EXPECT_NE(server->Text(), u"Kept");
      EXPECT_FALSE(server->Text().empty());
    } else {
      EXPECT_NO_THROW(server->LoadDocument(file));
      EXPECT_EQ(server->Text(), u"Kept");
    }
    EXPECT_EQ(asked, 1);
  }
}

}  // namespace
}  // namespace qw
