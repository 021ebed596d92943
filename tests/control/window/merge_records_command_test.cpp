// "Merge to New Document" over the recording control and dialogs of the command tests, with a
// data source of two records.
#include "control/window/merge_records_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "api/native_document.h"
#include "api/sections.h"
#include "base/utf.h"
#include "fake_control.h"
#include "formats/core/document_content.h"
#include "formats/core/file_dialogs.h"
#include "formats/startup/document_engine_startup.h"
#include "model/core/control_event_args.h"
#include "model/core/display_options.h"
#include "model/document/document_mail_merge.h"
#include "model/document/piece_table.h"
#include "model/fields/field_calculator_service.h"
#include "model/fields/mail_merge_data_service.h"
#include "recording_dialog_requests.h"

namespace qw::testing {
namespace {

// The save dialog answers with the name it is given.
class AnsweringFileDialogs final : public IFileDialogs {
 public:
  std::optional<FileDialogChoice> ShowOpenFileDialog(const OpenFileDialogSettings&) override {
    return std::nullopt;
  }
  std::optional<FileDialogChoice> ShowSaveFileDialog(const SaveFileDialogSettings&) override {
    // An empty answer stands for a cancelled dialog; otherwise the path is returned with filter
    // index 1.
    if (answer.empty()) return std::nullopt;
    return FileDialogChoice{answer, 1};
  }
  bool ConfirmWarning(const std::u16string&) override { return true; }
  std::u16string answer;
};

std::u16string StoryText(PieceTable& story) {
  // The range stops before the final paragraph mark, so an empty document gives an empty string
  // and the merged text can end in "Dear Bob".
  return story.GetPlainText(0, story.DocumentEndLogPosition());
}

std::string FileStart(const std::filesystem::path& file) {
  // Starts as five zero bytes: a missing or shorter file leaves the rest zero, and the comparison
  // fails without an exception.
  std::string start(5, '\0');
  std::ifstream(file, std::ios::binary).read(start.data(), 5);
  return start;
}

// Executing the command only records a dialog request with its preset choices. The merge itself
// runs when the test calls the stored callback, which it does once per destination, as a user
// confirming the dialog would.
TEST(MergeRecordsCommand, MergesTheRecordsIntoTheSuppliedDocumentOrTheChosenFile) {
  InitializeDocumentEngine();
  FakeControl control(DocumentModel::Create());
  DocumentModel& model = control.GetDocumentModel();
  AddDocumentFormatServices(model);
  AddFieldServices(model);
  RecordingDialogRequests dialogs;
  control.SetDialogRequests(&dialogs);
  AnsweringFileDialogs files;
  control.SetFileDialogs(&files);
  PieceTable& story = *model.MainPieceTable();
  story.InsertText(0, u"Dear MERGEFIELD Name");
  // "Dear " fills positions 0 to 4, so the field code starts at 5; "MERGEFIELD Name" is 10 + 1 + 4
  // = 15 characters long.
  story.CreateField(5, 15);
  model.History().Clear();

  ShowMergeDatabaseRecordsFormCommand command(control);
  EXPECT_FALSE(command.CanExecute()) << "no data source";
  // The first CSV row names the field, which leaves two records, Ann and Bob. The control is
  // handed a raw pointer, so this local has to stay alive while it is set.
  const auto records = InMemoryMailMergeDataSource::FromCsv(u"Name\nAnn\nBob\n");
  control.Options().MailMerge()->SetDataSource(records.get());
  ASSERT_TRUE(command.CanExecute());
  // Text and history position are taken before the command runs, to show later that merging leaves
  // the template untouched.
  const std::u16string template_text = StoryText(story);
  const int32_t steps = model.History().CurrentIndex();
  command.Execute();
  ASSERT_EQ(dialogs.Requests(), std::vector<std::string>{"ShowMergeDatabaseRecordsForm"});
  EXPECT_EQ(dialogs.merge_records.merge_destination, MergeDestination::NewTab);
  EXPECT_EQ(dialogs.merge_records.merge_records, RichEditMergeRecords::All);

  // A new tab: the document the target-document event supplies, one section per record.
  FakeControl target_control(DocumentModel::Create());
  AddDocumentFormatServices(target_control.GetDocumentModel());
  const std::shared_ptr<NativeDocument> target =
      NativeDocument::Create(target_control.GetDocumentModel());
  // Called before a handler is added, so there is no document to merge into and the target has to
  // stay empty.
  dialogs.merge_records_callback({MergeDestination::NewTab, RichEditMergeRecords::All});
  EXPECT_EQ(StoryText(*target_control.GetDocumentModel().MainPieceTable()), u"")
      << "no handler supplies a document";
  model.MailMerge().MailMergeGetTargetDocument().Add(
      [&](DocumentModel*, MailMergeGetTargetDocumentEventArgs& args) {
        args.SetTargetDocument(target);
      });
  dialogs.merge_records_callback({MergeDestination::NewTab, RichEditMergeRecords::All});
  const std::u16string merged = StoryText(*target_control.GetDocumentModel().MainPieceTable());
  // Only the two ends are compared, so the check does not depend on how the section break between
  // the records appears in plain text.
  EXPECT_TRUE(merged.starts_with(u"Dear Ann\r\n") && merged.ends_with(u"\r\nDear Bob"))
      << Utf16ToUtf8(merged);
  EXPECT_EQ(target->Sections()->Count(), 2);
  EXPECT_EQ(StoryText(story), template_text);
  EXPECT_EQ(model.History().CurrentIndex(), steps) << "the template records no undo step";

  // A file: its extension names the format, case ignored; without one RTF is written.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("qw_merge_command_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  // Each pair holds a file name and the first bytes expected in it: a DOCX is a ZIP package, which
  // starts with PK and the bytes 3 and 4, while RTF opens with a brace and \rtf.
  for (const auto& [name, start] :
       {std::pair{"X.DOCX", "PK\x03\x04"}, std::pair{"plain", "{\\rtf"}}) {
    SCOPED_TRACE(name);
    files.answer = Utf8ToUtf16((folder / name).string());
    dialogs.merge_records_callback({MergeDestination::File, RichEditMergeRecords::All});
    // FileStart returns five bytes but the ZIP mark has four, so the result is cut to the expected
    // length before comparing.
    EXPECT_EQ(FileStart(folder / name).substr(0, std::string(start).size()), start);
  }
  files.answer.clear();  // cancelled: nothing is written
  dialogs.merge_records_callback({MergeDestination::File, RichEditMergeRecords::All});
  std::filesystem::remove_all(folder);
  target->Finalize();
  // Locals are destroyed in reverse order, the records before the control, so the control's
  // pointer is cleared first.
  control.Options().MailMerge()->SetDataSource(nullptr);
}

}  // namespace
}  // namespace qw::testing
