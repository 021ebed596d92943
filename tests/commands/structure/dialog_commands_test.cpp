/*
 * Drives the structure commands against a real document model and checks three things: their texts
 * and UI states, the dialog each one asks for, and what the document looks like once the dialog's
 * answer arrives. No window opens: a recording object stands in for the dialogs, notes each
 * request by name and keeps the callback, which the test then calls as a user's OK would. A dialog
 * test therefore runs the command first, checks the request and the values offered, and then calls
 * the callback. Undo behaviour is checked through the history index before and after. The fixtures
 * share one starting text, so the numeric positions in the tests are offsets into it.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "base/exception.h"
#include "base/utf.h"
#include "commands/structure/bookmark_commands.h"
#include "commands/structure/hyperlink_form_commands.h"
#include "commands/structure/protection_commands.h"
#include "commands/structure/structure_command_factory.h"
#include "commands/structure/style_dialog_commands.h"
#include "formats/core/document_content.h"
#include "formats/docx/export/open_xml_export_format.h"
#include "model/core/document_capabilities_options.h"
#include "model/core/history.h"
#include "model/editing/field_hyperlink_operations.h"
#include "model/formatting/document_info.h"
#include "model/formatting/document_protection_properties.h"
#include "model/formatting/styles.h"
#include "model/marks/document_protection.h"
#include "model/marks/piece_table_marks.h"
#include "model/story/field.h"
#include "model/story/selection.h"
#include "model/story/simple_paragraph.h"
#include "model/story/text_runs.h"
#include "model/tables/piece_table_tables.h"
#include "model/tables/story_tables.h"
#include "model/tables/table_styles.h"
#include "recording_dialog_requests.h"
#include "structure_fixture.h"
#include "support/run_tool.h"

namespace qw {
namespace {

using testing::Describe;
using testing::RecordingDialogRequests;

// The shared text puts "one" at 0-3, "two" at 4-7 and "three" at 8-13, ends exclusive. Changing
// the string in SetUp shifts the positions used by nearly every test below.
class DialogCommandsTest : public testing::StructureTest {
 protected:
  void SetUp() override {
    OpenWithHeaders(u"one two three four five six seven eight nine");
    // The control is given the address of the fixture's recorder, so whatever a command requests
    // can be read back through dialogs_. Without this the dialog commands would be hidden, as the
    // last check of the Find and Replace test shows.
    Control().SetDialogRequests(&dialogs_);
  }
  // Builds a new command for each query, so the answer reflects the control's present options and
  // protection. The result has three slots, with "-" for one that is off: "- visible -" is a
  // command that is shown but disabled.
  std::string State(RichEditCommandId id) {
    std::unique_ptr<RichEditCommand> command = CreateStructureCommand(Control(), id);
    return UiState(*command);
  }
  // The command is a temporary and is destroyed at the end of this statement. Callbacks left in
  // dialogs_ are called later, so they must not depend on the command object still existing.
  void Run(RichEditCommandId id) { CreateStructureCommand(Control(), id)->Execute(); }
  // Adds a further range beside the one made by Select, which gives a selection of several
  // separate pieces. The selection takes ownership of the item.
  void AddRange(int32_t start, int32_t end) {
    auto item = std::make_unique<SelectionItem>(&Story());
    item->SetStart(start);
    item->SetEnd(end);
    GetSelection().AddSelection(std::move(item));
  }
  // Flattens the story's bookmarks to "name start-end;" so that one string comparison covers
  // names, ranges, order and count at once. A bookmark created with start 8 and length 5 prints as
  // 8-13.
  std::string Bookmarks() const {
    std::string text;
    for (Bookmark* bookmark : Story().Marks().GetBookmarks(true)) {
      text += Utf16ToUtf8(bookmark->Name()) + " " + std::to_string(bookmark->Start()) + "-" +
              std::to_string(bookmark->End()) + ";";
    }
    return text;
  }
  void SetCapability(DocumentCapabilityOption option, DocumentCapability value) {
    Control().Options().DocumentCapabilities()->Set(option, value);
  }
  // Reads the flag in the model, independent of what any command reports about its own state.
  bool Protected() const { return Model().Protection().ProtectionProperties().EnforceProtection(); }
  std::string Log() { return Utf16ToUtf8(Control().EditLog()); }

  RecordingDialogRequests dialogs_;
};

// Identifier, caption, description and picture of each command the table makes here.
TEST_F(DialogCommandsTest, EachCommandReportsItsTexts) {
  struct Row {
    RichEditCommandId id;
    const char16_t* caption;
    const char16_t* description;
    const char16_t* image;
  };
  using Id = RichEditCommandId;
  // The form and the create variants of the bookmark command share all their texts, so in those
  // rows the identifier check is what tells the two apart.
  static const Row kRows[] = {
      {Id::ShowBookmarkForm, u"Bookmark...", u"Bookmark...", u"Actions\\Bookmark.png"},
      {Id::CreateBookmark, u"Bookmark...", u"Bookmark...", u"Actions\\Bookmark.png"},
      {Id::ShowHyperlinkForm, u"Hyperlink",
       u"Create a link to a Web page, a picture, an e-mail address, or a program.",
       u"RichEdit\\Hyperlink.png"},
      {Id::EditHyperlink, u"Edit hyperlink...", u"Edit hyperlink...", u"RichEdit\\Hyperlink.png"},
      {Id::CreateHyperlink, u"Hyperlink...", u"Hyperlink...", u"RichEdit\\Hyperlink.png"},
      {Id::Find, u"Find", u"Find text in the document.", u"Find\\Find.png"},
      {Id::Replace, u"Replace", u"Replace text in the document.", u"Format\\Replace.png"},
      {Id::ProtectDocument, u"Protect Document",
       u"Help restrict people from editing the document by specifying a password.",
       u"RichEdit\\ProtectDocument.png"},
      {Id::UnprotectDocument, u"Unprotect Document", u"Enable users to edit the document.",
       u"RichEdit\\UnprotectDocument.png"},
      {Id::ShowRangeEditingPermissionsForm, u"Range Editing Permissions",
       u"Grant user permissions to edit the selected part of the document.",
       u"RichEdit\\EditRangePermission.png"},
      {Id::EncryptDocument, u"Encrypt with Password", u"Password-protect this document.",
       u"SpreadSheet\\Encrypt.png"},
  };
  for (const Row& row : kRows) {
    std::unique_ptr<RichEditCommand> command = CreateStructureCommand(Control(), row.id);
    // Stops the test on a null command, because the checks after it dereference the pointer. The
    // caption in the message names the row that failed.
    ASSERT_NE(command, nullptr) << Utf16ToUtf8(row.caption);
    EXPECT_EQ(command->Id(), row.id);
    EXPECT_EQ(command->GetMenuCaption(), row.caption);
    EXPECT_EQ(command->GetDescription(), row.description);
    EXPECT_EQ(command->GetImageName(), row.image);
  }
}

// ---- Bookmarks

TEST_F(DialogCommandsTest, CreateBookmarkSpansTheWholeSelection) {
  // An empty selection is valid input: it gives a bookmark of zero length at the caret, 5-5.
  Select(5, 5);
  CreateBookmarkCommand(Control(), u"caret").Execute();
  Select(10, 15);
  // The second range leaves a gap from 15 to 30. The bookmark is a single interval, so it runs
  // from the lowest start to the highest end, 10-40, and takes in the unselected gap.
  AddRange(30, 40);
  CreateBookmarkCommand(Control(), u"span").Execute();
  EXPECT_EQ(Bookmarks(), "caret 5-5;span 10-40;");
}

TEST_F(DialogCommandsTest, SelectBookmarkTakesExactlyItsRangeAndScrolls) {
  // The arguments are start and length, so this covers 8-13, the word "three".
  Story().Marks().CreateBookmark(8, 5, u"mark");
  Select(0, 2);
  // Two ranges are selected beforehand so that the count check below proves that selecting a
  // bookmark replaces the whole selection and does not merely add to it or change one range.
  AddRange(20, 22);
  SelectBookmarkCommand select(Control(), *Story().Marks().Bookmarks().GetItem(0));
  select.Execute();
  EXPECT_EQ(GetSelection().Count(), 1);
  EXPECT_EQ(GetSelection().NormalizedStart(), 8);
  EXPECT_EQ(GetSelection().NormalizedEnd(), 13);
}

// Creating and the form follow both the capability and the read-only flag. Selecting changes no
// content, so it stays enabled in a read-only control; a hidden capability disables it but, unlike
// the other two, leaves it visible.
TEST_F(DialogCommandsTest, BookmarkCapabilityAndReadOnlyDecideTheStates) {
  Story().Marks().CreateBookmark(8, 5, u"mark");
  const Bookmark& mark = *Story().Marks().Bookmarks().GetItem(0);
  struct Row {
    DocumentCapability capability;
    bool read_only;
    const char* create;
    const char* form;
    const char* select;
  };
  static const Row kRows[] = {
      {DocumentCapability::Default, false, "enabled visible -", "enabled visible -",
       "enabled visible -"},
      {DocumentCapability::Disabled, false, "- visible -", "- visible -", "- visible -"},
      {DocumentCapability::Hidden, false, "- - -", "- - -", "- visible -"},
      {DocumentCapability::Default, true, "- visible -", "- visible -", "enabled visible -"},
  };
  for (const Row& row : kRows) {
    // Both settings are written for every row, so no row inherits a value from the one before it.
    SetCapability(DocumentCapabilityOption::Bookmarks, row.capability);
    Control().SetReadOnly(row.read_only);
    CreateBookmarkCommand create(Control(), u"x");
    SelectBookmarkCommand select(Control(), mark);
    EXPECT_EQ(UiState(create), row.create);
    EXPECT_EQ(State(RichEditCommandId::ShowBookmarkForm), row.form);
    EXPECT_EQ(UiState(select), row.select);
  }
}

TEST_F(DialogCommandsTest, DeletingABookmarkNoLongerInItsStoryRaisesAndChangesNothing) {
  Story().Marks().CreateBookmark(8, 5, u"mark");
  Story().Marks().CreateBookmark(0, 3, u"kept");
  Bookmark& mark = *Story().Marks().Bookmarks().FindByName(u"mark");
  // Both commands are built while the bookmark is still in the story. The second one therefore
  // becomes stale between construction and Execute, which shows that the membership check happens
  // at execution.
  DeleteBookmarkCommand first(Control(), mark);
  DeleteBookmarkCommand stale(Control(), mark);
  first.Execute();
  EXPECT_EQ(Bookmarks(), "kept 0-3;");
  try {
    stale.Execute();
    FAIL() << "no exception";
  } catch (const RichEditException& error) {
    EXPECT_EQ(error.Message(), u"'Bookmark' is not a valid value for 'Bookmark'");
  }
  // Compared again after the exception: the failed delete must leave the remaining bookmark alone.
  EXPECT_EQ(Bookmarks(), "kept 0-3;");
}

TEST_F(DialogCommandsTest, TheDialogsAddAsksBeforeReplacingAndOneUndoBringsTheOldOneBack) {
  // Surrounding blanks are trimmed before the name is judged, so a name of blanks alone counts as
  // empty and is refused, while " name_2 " passes. A leading digit is refused as well.
  EXPECT_FALSE(CanAddBookmark(u"  "));
  EXPECT_FALSE(CanAddBookmark(u"1st"));
  EXPECT_TRUE(CanAddBookmark(u" name_2 "));
  Story().Marks().CreateBookmark(0, 3, u"mark");
  Select(8, 13);
  Control().SetQuestionAnswer(false);
  // Answering no must leave the old bookmark at 0-3, although the selection is already at 8-13.
  EXPECT_EQ(AddBookmarkReplacing(Control(), u"mark"), AddBookmarkResult::Declined);
  EXPECT_EQ(Bookmarks(), "mark 0-3;");
  EXPECT_EQ(Log(), "question: Bookmark with the same name already exists. Replace?\n");
  Control().SetQuestionAnswer(true);
  const int32_t index = Model().History().CurrentIndex();
  // The name is given with blanks around it and still replaces "mark", so trimming also comes
  // before the search for an existing name.
  EXPECT_EQ(AddBookmarkReplacing(Control(), u" mark "), AddBookmarkResult::Added);
  EXPECT_EQ(Bookmarks(), "mark 8-13;");
  // Removing the old bookmark and adding the new one have to be grouped into one history step. As
  // two steps, the single Undo below would leave the story without either of them.
  EXPECT_EQ(Model().History().CurrentIndex(), index + 1);
  Model().History().Undo();
  EXPECT_EQ(Bookmarks(), "mark 0-3;");
  // Another case is another name: no question.
  EXPECT_EQ(AddBookmarkReplacing(Control(), u"Mark"), AddBookmarkResult::Added);
  EXPECT_EQ(AddBookmarkReplacing(Control(), u"9"), AddBookmarkResult::Invalid);
}

TEST_F(DialogCommandsTest, ShowBookmarkFormAsksForTheDialogAndHidesWithoutDialogs) {
  Run(RichEditCommandId::ShowBookmarkForm);
  EXPECT_EQ(dialogs_.Requests(), (std::vector<std::string>{"ShowBookmarkForm"}));
  // The recorder is still attached here but declares that it cannot show dialogs, which is enough
  // to hide the command.
  dialogs_.SetSupportsDialogs(false);
  EXPECT_EQ(State(RichEditCommandId::ShowBookmarkForm), "- - -");
}

// ---- Protection and encryption

TEST_F(DialogCommandsTest, ProtectingWithoutPasswordUnprotectsWithoutAsking) {
  // Disabled at first because nothing is protected yet.
  EXPECT_EQ(State(RichEditCommandId::UnprotectDocument), "- visible -");
  Run(RichEditCommandId::ProtectDocument);
  ASSERT_EQ(dialogs_.Requests(),
            (std::vector<std::string>{"ShowDocumentProtectionQueryNewPasswordForm"}));
  EXPECT_EQ(dialogs_.password, u"");
  // An empty password is an accepted answer: protection is enforced all the same, and just the
  // later password question falls away.
  dialogs_.password_callback(u"");
  EXPECT_TRUE(Protected());
  // Once protection is on, it cannot be applied again and the range permissions cannot be changed.
  // Both commands stay visible.
  EXPECT_EQ(State(RichEditCommandId::ProtectDocument), "- visible -");
  EXPECT_EQ(State(RichEditCommandId::ShowRangeEditingPermissionsForm), "- visible -");
  dialogs_.Clear();
  Run(RichEditCommandId::UnprotectDocument);
  EXPECT_TRUE(dialogs_.Requests().empty());
  EXPECT_FALSE(Protected());
}

TEST_F(DialogCommandsTest, AWrongPasswordIsReportedAndKeepsTheProtection) {
  Model().Protection().EnforceDocumentProtection(u"secret");
  Run(RichEditCommandId::UnprotectDocument);
  // A fatal assertion, because without a recorded request there would be no callback from this
  // command to call below.
  ASSERT_EQ(dialogs_.Requests(),
            (std::vector<std::string>{"ShowDocumentProtectionQueryPasswordForm"}));
  EXPECT_EQ(dialogs_.password, u"");
  dialogs_.password_callback(u"wrong");
  EXPECT_TRUE(Protected());
  EXPECT_EQ(Log(), "error: The password is incorrect!\n");
  // The same callback is used a second time: a wrong answer does not use it up, so the dialog can
  // stay open for another try.
  dialogs_.password_callback(u"secret");
  EXPECT_FALSE(Protected());
}

// Replace and the protection commands change the document and go grey in a read-only control. Find
// and encryption keep their state.
TEST_F(DialogCommandsTest, AReadOnlyControlDisablesProtectionButNotEncryptionOrFind) {
  using Id = RichEditCommandId;
  struct Row {
    Id id;
    const char* editable;
    const char* read_only;
  };
  static const Row kRows[] = {
      {Id::ProtectDocument, "enabled visible -", "- visible -"},
      {Id::ShowRangeEditingPermissionsForm, "enabled visible -", "- visible -"},
      {Id::EncryptDocument, "enabled visible -", "enabled visible -"},
      {Id::Find, "enabled visible -", "enabled visible -"},
      {Id::Replace, "enabled visible -", "- visible -"},
  };
  for (const Row& row : kRows) {
    Control().SetReadOnly(false);
    EXPECT_EQ(State(row.id), row.editable) << static_cast<int>(row.id);
    Control().SetReadOnly(true);
    EXPECT_EQ(State(row.id), row.read_only) << static_cast<int>(row.id);
  }
  // The loop leaves the control read-only. The document is now protected, so the disabled state
  // checked next comes from the read-only flag and not from a lack of protection.
  Model().Protection().EnforceDocumentProtection(u"");
  EXPECT_EQ(State(Id::UnprotectDocument), "- visible -");
}

TEST_F(DialogCommandsTest, EncryptionStartsWithTheCurrentPasswordAndAnEmptyOneSwitchesItOff) {
  Run(RichEditCommandId::EncryptDocument);
  EXPECT_EQ(dialogs_.password, u"");
  const int32_t index = Model().History().CurrentIndex();
  dialogs_.password_callback(u"pass");
  EXPECT_TRUE(Model().EncryptionProperties().IsEncrypted());
  // Encryption is a property of the document outside the undo history, so undoing an edit cannot
  // switch it on or off.
  EXPECT_EQ(Model().History().CurrentIndex(), index) << "no undo step";
  Run(RichEditCommandId::EncryptDocument);
  // The second dialog is offered the password now in force. This is why confirming it unchanged
  // keeps the encryption, while clearing the field ends it.
  EXPECT_EQ(dialogs_.password, u"pass");
  dialogs_.password_callback(u"");
  EXPECT_FALSE(Model().EncryptionProperties().IsEncrypted());
}

// What python-docx reads from a saved file: "zip=<0|1>", then its paragraphs, decrypting a
// compound file first with msoffcrypto and the password, or why that failed.
constexpr const char* kReadSavedFileScript = R"(
import io, sys, zipfile
import docx, msoffcrypto, olefile
with open(sys.argv[1], 'rb') as f:
    data = f.read()
print('zip=%d' % zipfile.is_zipfile(io.BytesIO(data)))
package = io.BytesIO(data)
if olefile.isOleFile(io.BytesIO(data)):
    try:
        office = msoffcrypto.OfficeFile(io.BytesIO(data))
        office.load_key(password=sys.argv[2], verify_password=True)
        package = io.BytesIO()
        office.decrypt(package)
    except Exception as error:
        print('not decrypted: %s' % type(error).__name__)
        sys.exit(0)
print('|'.join(p.text for p in docx.Document(package).paragraphs))
)";

// The password the dialog gives encrypts the saved DOCX so that msoffcrypto-tool decrypts it with
// that password; after the dialog gives an empty one, the next save is a plain package again.
TEST_F(DialogCommandsTest, APasswordFromTheDialogEncryptsTheSavedFileAndAnEmptyOneSavesItPlain) {
  // Probes for all three Python modules in one run. Without them the checks of the file's first
  // bytes still run and the decryption checks are left out.
  const bool python =
      testing::RunTool({"/usr/bin/python3", "-c", "import msoffcrypto, olefile, docx"}).exit_code ==
      0;
  RegisterOpenXmlExportFormat();
  // Undoes the registration in a destructor, so it also happens when a fatal assertion leaves the
  // test early.
  struct Unregister {
    ~Unregister() { UnregisterOpenXmlExportFormat(); }
  } unregister;
  AddDocumentFormatServices(Model());
  // The process id in the name keeps test processes that run at the same time from overwriting
  // each other's file.
  const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                     ("qw_encrypt_command_" + std::to_string(::getpid()) + ".docx");
  struct Remove {
    std::filesystem::path path;
    ~Remove() { std::filesystem::remove(path); }
  } cleanup{file};
  // The first four bytes of the saved file: a compound file or a zip package.
  auto save = [&] {
    SaveDocument(Model(), file, RichEditDocumentFormat::OpenXml);
    std::ifstream in(file, std::ios::binary);
    // Starts as four zero bytes, so a file that is too short leaves zeros behind and fails the
    // comparison.
    std::string head(4, '\0');
    in.read(head.data(), 4);
    return head;
  };
  // Whether msoffcrypto-tool finds the file encrypted, then what the script above reads.
  auto read = [&](const std::string& password) {
    const testing::ToolResult test =
        testing::RunTool({"/usr/bin/python3", "-m", "msoffcrypto", "--test", file.string()});
    const testing::ToolResult result =
        testing::RunTool({"/usr/bin/python3", "-c", kReadSavedFileScript, file.string(), password});
    // The script also exits with 0 when decryption fails and prints the reason, so a wrong
    // password passes this check. A non-zero code means that the script itself broke.
    EXPECT_EQ(result.exit_code, 0) << result.output;
    return std::string(test.exit_code == 0 ? "encrypted " : "not encrypted ") + result.output;
  };
  // The body is a single paragraph, so no "|" separator appears; the line break comes from
  // Python's print. The paragraphs list of python-docx covers the body and not the headers.
  const std::string text = "one two three four five six seven eight nine\n";

  Run(RichEditCommandId::EncryptDocument);
  dialogs_.password_callback(u"pass");
  EXPECT_EQ(save(), "\xD0\xCF\x11\xE0");
  if (python) {
    EXPECT_EQ(read("pass"), "encrypted zip=0\n" + text);
    // The key is verified when it is loaded, so a wrong password gives a named error and not
    // unreadable output.
    EXPECT_EQ(read("wrong"), "encrypted zip=0\nnot decrypted: InvalidKeyError\n");
  }

  Run(RichEditCommandId::EncryptDocument);
  ASSERT_EQ(dialogs_.password, u"pass");
  dialogs_.password_callback(u"");
  EXPECT_EQ(save(), "PK\x03\x04");
  if (python) {
    // The same password is passed once more, but the script does not use it for a plain package.
    EXPECT_EQ(read("pass"), "not encrypted zip=1\n" + text);
  }
  // Placed last so that the byte checks above have already run; the skip makes it visible that the
  // Python half did not.
  if (!python) GTEST_SKIP() << "python3-msoffcrypto-tool or python3-docx is not installed";
}

TEST_F(DialogCommandsTest, FindAndReplaceAskForTheirPage) {
  Run(RichEditCommandId::Replace);
  Run(RichEditCommandId::Find);
  EXPECT_EQ(dialogs_.Requests(), (std::vector<std::string>{"ShowReplaceForm", "ShowSearchForm"}));
  // With no dialog object at all the command is hidden, just as with one that does not support
  // dialogs.
  Control().SetDialogRequests(nullptr);
  EXPECT_EQ(State(RichEditCommandId::Find), "- - -");
}

// ---- The hyperlink dialog

class HyperlinkFormTest : public DialogCommandsTest {
 protected:
  std::string Text() const { return Utf16ToUtf8(Describe(Story())); }
  HyperlinkInfo Web(const char16_t* uri) {
    HyperlinkInfo info;
    info.navigate_uri = uri;
    return info;
  }
  // A field stores its result as a range of runs, while text is read by log position. The end run
  // is exclusive, so the position where it starts is where the result stops, and the difference is
  // the length.
  std::u16string ResultOf(int32_t field) const {
    const Field& f = *Story().Fields()[field];
    const int32_t from =
        DocumentModelPosition::FromRunStart(&Story(), f.Result().Start()).LogPosition();
    const int32_t to =
        DocumentModelPosition::FromRunStart(&Story(), f.Result().End()).LogPosition();
    return Story().GetPlainText(from, to - from);
  }
  // Also the place where the caret is expected once a link has been inserted or edited.
  int32_t ResultEnd(int32_t field) const {
    return DocumentModelPosition::FromRunStart(&Story(), Story().Fields()[field]->Result().End())
        .LogPosition();
  }
};

TEST_F(HyperlinkFormTest, InsideAWordTheDialogOffersTheWordAndWrapsIt) {
  Select(5, 5);  // in "two"
  Run(RichEditCommandId::ShowHyperlinkForm);
  ASSERT_EQ(dialogs_.Requests(), (std::vector<std::string>{"ShowHyperlinkForm"}));
  EXPECT_EQ(dialogs_.hyperlink_title, u"Insert Hyperlink");
  // Running the command has already widened the caret at 5 to the word at 4-7, before any answer
  // from the dialog.
  EXPECT_EQ(GetSelection().NormalizedStart(), 4);
  EXPECT_EQ(GetSelection().NormalizedEnd(), 7);
  const int32_t index = Model().History().CurrentIndex();
  dialogs_.hyperlink_callback(Web(u"https://example.org"), TextToDisplaySource::ExistingText,
                              *dialogs_.hyperlink_run_info, u"two");
  // The index is taken after the dialog was opened, so this counts the steps of the callback
  // alone.
  EXPECT_EQ(Model().History().CurrentIndex(), index + 1);
  ASSERT_EQ(Story().Fields().Count(), 1);
  EXPECT_EQ(ResultOf(0), u"two");
  // The caret ends up collapsed behind the link, so that typing goes on after it.
  EXPECT_EQ(GetSelection().Length(), 0);
  EXPECT_EQ(GetSelection().NormalizedStart(), ResultEnd(0));
}

TEST_F(HyperlinkFormTest, ANewTextToDisplayReplacesTheSelectionInOneUndoStep) {
  const std::string before = Text();
  Select(4, 7);
  Run(RichEditCommandId::ShowHyperlinkForm);
  const int32_t index = Model().History().CurrentIndex();
  dialogs_.hyperlink_callback(Web(u"https://example.org"), TextToDisplaySource::NewText,
                              *dialogs_.hyperlink_run_info, u"link");
  // Deleting "two", inserting "link" and creating the field count as one step; the Undo below must
  // restore the text from before all three.
  EXPECT_EQ(Model().History().CurrentIndex(), index + 1);
  ASSERT_EQ(Story().Fields().Count(), 1);
  EXPECT_EQ(ResultOf(0), u"link");
  EXPECT_EQ(GetSelection().NormalizedStart(), ResultEnd(0));
  Model().History().Undo();
  EXPECT_EQ(Text(), before);
}

TEST_F(HyperlinkFormTest, InsideALinkTheEditDialogChangesItAndTwoLinksDisableIt) {
  // The later range is linked first. A link adds the field's own characters to the story, so
  // linking "one" first would move "three" away from 8. In story order the link on "one" is still
  // field 0.
  FieldHyperlinkOperations(Story()).CreateHyperlink(8, 5, Web(u"https://a.example"));
  FieldHyperlinkOperations(Story()).CreateHyperlink(0, 3, Web(u"https://b.example"));
  Model().History().Clear();
  Select(1, 1);
  Run(RichEditCommandId::EditHyperlink);
  ASSERT_EQ(dialogs_.Requests(), (std::vector<std::string>{"ShowHyperlinkForm"}));
  EXPECT_EQ(dialogs_.hyperlink_title, u"Edit Hyperlink");
  EXPECT_EQ(dialogs_.hyperlink_info.navigate_uri, u"https://b.example");
  dialogs_.hyperlink_callback(Web(u"https://c.example"), TextToDisplaySource::NewText,
                              *dialogs_.hyperlink_run_info, u"uno");
  EXPECT_EQ(ResultOf(0), u"uno");
  // The field holds an index into the story's hyperlink infos, so the new address is looked up
  // through it and not read from the field.
  EXPECT_EQ(Story().HyperlinkInfos().GetItem(Story().Fields()[0]->Index()).navigate_uri,
            u"https://c.example");
  EXPECT_EQ(GetSelection().NormalizedStart(), ResultEnd(0));
  // The history was cleared after the setup, so index 0 is the first recorded step. Changing the
  // address and the text together must not go beyond it.
  EXPECT_EQ(Model().History().CurrentIndex(), 0) << "one undo step";
  // The range now touches both links, so there is no single one to edit.
  Select(0, Story().DocumentEndLogPosition());
  EXPECT_EQ(State(RichEditCommandId::EditHyperlink), "- visible -");
}

// A range from a table's second row to after the table splits the table before that row, and
// the link takes the new paragraph mark between the tables: one character more. A range in one
// cell splits nothing and keeps its length.
TEST_F(HyperlinkFormTest, ALinkFromACellPastTheTableSplitsItAndTakesTheNewMark) {
  struct Case {
    int32_t start, length;
    int32_t tables, result;
  };
  // Two rows of one cell over "ab" and "cd", then "one two ...": "ab" 0-2, "cd" 3-5, "one" 6-9.
  const Case kCases[] = {{3, 6, 2, 7}, {3, 2, 1, 2}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.start);
    // Each case needs a new document, because the first one splits the table and leaves a field
    // behind.
    OpenWithHeaders(u"ab\rcd\rone two three");
    ConvertParagraphsToTable(Story(), 0, 2, 1);
    Model().History().Clear();
    ASSERT_EQ(TablesOf(Story()).Count(), 1);
    const int32_t index = Model().History().CurrentIndex();
    CreateHyperlinkCommand(Control(), Web(u"https://example.org"), c.start, c.length).Execute();
    EXPECT_EQ(Model().History().CurrentIndex(), index + 1);
    EXPECT_EQ(TablesOf(Story()).Count(), c.tables);
    ASSERT_EQ(Story().Fields().Count(), 1);
    const int32_t from =
        DocumentModelPosition::FromRunStart(&Story(), Story().Fields()[0]->Result().Start())
            .LogPosition();
    EXPECT_EQ(ResultEnd(0) - from, c.result);
  }
}

// ---- Modify style and symbol

TEST_F(HyperlinkFormTest, ModifyStyleEditsTheCommonCharacterStyleElseTheParagraphStyle) {
  OpenWithHeaders(u"one two\rthree");
  // Attaches the recorder again after the document is reopened, as SetUp does.
  Control().SetDialogRequests(&dialogs_);
  FieldHyperlinkOperations(Story()).CreateHyperlink(0, 3, Web(u"https://a.example"));
  Relayout();
  // Computed and not written as 0, because the field's code comes before its result in the story.
  const int32_t link_start =
      DocumentModelPosition::FromRunStart(&Story(), Story().Fields()[0]->Result().Start())
          .LogPosition();
  struct Row {
    int32_t start;
    int32_t end;
    const char* request;
  };
  const Row rows[] = {
      {link_start, link_start + 2, "ShowEditCharacterStyleForm"},    // all "Hyperlink"
      {link_start, ResultEnd(0) + 2, "ShowEditParagraphStyleForm"},  // plain text too
  };
  for (const Row& row : rows) {
    // Cleared for each row so that the comparison sees the request of this row alone.
    dialogs_.Clear();
    Select(row.start, row.end);
    ShowEditStyleFormCommand show(Control());
    EXPECT_EQ(UiState(show), "enabled visible -");
    show.Execute();
    EXPECT_EQ(dialogs_.Requests(), (std::vector<std::string>{row.request}));
  }
  ASSERT_NE(dialogs_.paragraph_style, nullptr);
  EXPECT_EQ(dialogs_.paragraph_style->StyleName(), u"Normal");
  // Over two paragraphs of different styles nothing opens.
  Story().Paragraphs()[1]->SetParagraphStyleIndex(
      Model().ParagraphStyles().GetHeadingParagraphStyle(1));
  dialogs_.Clear();
  Select(0, Story().DocumentEndLogPosition());
  ShowEditStyleFormCommand(Control()).Execute();
  EXPECT_TRUE(dialogs_.Requests().empty());
}

// The Modify Style dialog of a table style edits a copy: opening it is no step of the undo
// history, and the copy carries the style's name, base and cell formatting.
TEST_F(DialogCommandsTest, OpeningTheTableStyleDialogRecordsNoUndoStep) {
  TableStyleCollection& styles = TableStylesOf(Model());
  styles.AddNewStyle(std::make_unique<TableStyle>(&Model(), nullptr, u"Grid Base"));
  TableStyle& base = *styles.GetItem(styles.GetStyleIndexByName(u"Grid Base"));
  // The child gets a parent and a cell setting of its own, so the checks can tell a full copy from
  // one that carries just the name.
  styles.AddNewStyle(std::make_unique<TableStyle>(&Model(), &base, u"Grid Child"));
  TableStyle& child = *styles.GetItem(styles.GetStyleIndexByName(u"Grid Child"));
  child.TableCellProperties().SetVerticalAlignment(VerticalAlignment::Center);
  Model().History().Clear();
  ShowTableStyleFormCommand(Control(), &child).Execute();
  EXPECT_EQ(dialogs_.Requests(), (std::vector<std::string>{"ShowTableStyleForm"}));
  ASSERT_NE(dialogs_.table_style, nullptr);
  EXPECT_EQ(dialogs_.table_style->StyleName(), u"Grid Child");
  // The copy must point to the very same base style, not to a duplicate of it.
  EXPECT_EQ(dialogs_.table_style->Parent(), &base);
  EXPECT_EQ(dialogs_.table_style->TableCellProperties().VerticalAlignment(),
            VerticalAlignment::Center);
  EXPECT_FALSE(Model().History().CanUndo());
  // Recording has to be on after the command; otherwise later edits could not be undone, and the
  // check above would pass for the wrong reason.
  EXPECT_FALSE(Model().History().IsHistoryDisabled());
}

TEST_F(DialogCommandsTest, TheSymbolDialogStartsWithTheFontBeforeTheCaretAndInsertsTheChoice) {
  Select(3, 3);
  Run(RichEditCommandId::ShowSymbolForm);
  ASSERT_EQ(dialogs_.Requests(), (std::vector<std::string>{"ShowSymbolForm"}));
  // The caret at 3 stands right behind "one", so the character before it is at position 2, and the
  // run holding it supplies the font.
  const TextRunBase& run = static_cast<const TextRunBase&>(
      *Story().Runs()[Story().FindRunInfo(2, 1).Start().RunIndex()]);
  EXPECT_EQ(dialogs_.symbol.font_name, run.FontName());
  EXPECT_FALSE(dialogs_.symbol.font_name.empty());
  const int32_t index = Model().History().CurrentIndex();
  dialogs_.symbol_callback(SymbolProperties{.unicode_char = u'\u03A9', .font_name = u"Symbol"});
  // The symbol goes in at 3, between "one" and the following blank. Five characters are read to
  // show that the blank has moved and was not overwritten.
  EXPECT_EQ(Story().GetPlainText(0, 5), u"one\u03A9 ");
  EXPECT_EQ(Model().History().CurrentIndex(), index + 1);
}

}  // namespace
}  // namespace qw
