// The document object: its content as text, RTF and DOCX, a new document, and load and save in
// every registered format, each rebuilding the object over the new content.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "api/api_errors.h"
#include "api/sections.h"
#include "api_test_support.h"
#include "base/stream.h"
#include "base/utf.h"
#include "support/message_of.h"

namespace qw {
namespace {

using testing::ApiDocument;

// Drives a document through its IRichEditDocument interface and compares the answers with the text
// and stories of the model beneath it. Paragraph marks have two spellings here: the test helper's
// Text() shows the story's own \r, while Text() and GetText() on the interface give \r\n. Calls
// that set or load content swap the story under the same object, so a caller may keep the object
// but not positions made earlier. Header and footer stories are opened with a BeginUpdate call and
// closed with the matching EndUpdate call. The tests share no document.
TEST(DocumentApiDocument, SettingAFormatsContentReplacesTheDocument) {
  ApiDocument doc(u"old text");
  IRichEditDocument& api = doc.Api();
  const DocumentPositionPtr before = api.CreatePosition(4);
  api.SetRtfText(u"{\\rtf1\\ansi one\\par two}");
  EXPECT_EQ(api.Text(), u"one\r\ntwo");
  // Length counts story positions, not characters of Text(): 3 for "one", 1 for its mark, 3 for
  // "two" and 1 for the final mark.
  EXPECT_EQ(api.Length(), 8);
  // The object works on the new story at once; older positions no longer move.
  api.InsertText(api.CreatePosition(0), u"zero ");
  // Five characters went in at 0, so a position still attached to the story would now read 9.
  EXPECT_EQ(before->ToInt(), 4);
  EXPECT_EQ(doc.Text(), u"zero one\rtwo");

  api.SetText(u"plain");
  EXPECT_EQ(doc.Text(), u"plain");
  // The bytes are taken before the document is emptied, so the later load can get "plain" from
  // nowhere else.
  const std::vector<uint8_t> docx = api.OpenXmlBytes();
  api.CreateNewDocument();
  EXPECT_EQ(doc.Text(), u"");
  // An empty document still holds its final paragraph mark, hence 1 and not 0.
  EXPECT_EQ(api.Length(), 1);
  api.SetOpenXmlBytes(docx);
  EXPECT_EQ(doc.Text(), u"plain");
}

TEST(DocumentApiDocument, EveryRegisteredFormatRoundTripsItsText) {
  for (const RichEditDocumentFormat format :
       {RichEditDocumentFormat::PlainText, RichEditDocumentFormat::Rtf,
        RichEditDocumentFormat::OpenXml}) {
    // Names the format's number in a failure message, as the checks below are the same for each
    // pass.
    SCOPED_TRACE(static_cast<int>(format));
    ApiDocument doc(u"first\rsecond");
    MemoryStream saved;
    doc.Api().SaveDocument(saved, format);
    ApiDocument loaded;
    // Loading uses a second stream over the saved bytes, so it does not depend on where the write
    // left the first one.
    MemoryStream stream(saved.Data());
    loaded.Api().LoadDocument(stream, format);
    EXPECT_EQ(loaded.Text(), u"first\rsecond");
    EXPECT_EQ(loaded.Api().GetText(loaded.Api().Range()), u"first\r\nsecond");
  }
}

TEST(DocumentApiDocument, FilesAreSavedWholeOrNotAtAll) {
  // The process id keeps parallel runs apart. The count of directory entries below relies on
  // nothing else writing to this folder.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("qw_api_files_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  const std::u16string rtf = Utf8ToUtf16((folder / "saved.rtf").string());
  ApiDocument doc(u"first");
  // Undefined leaves the choice of format to the call, which has the path's .rtf extension to go
  // by. The explicit Rtf load further down reads the same file.
  doc.Api().SaveDocument(rtf, RichEditDocumentFormat::Undefined);
  ApiDocument loaded;
  loaded.Api().LoadDocument(rtf, RichEditDocumentFormat::Undefined);
  EXPECT_EQ(loaded.Text(), u"first");
  // A format no writer claims fails before the old file is touched.
  doc.Api().SetText(u"second");
  const auto unclaimed = static_cast<RichEditDocumentFormat>(200);
  EXPECT_THROW(doc.Api().SaveDocument(rtf, unclaimed), Exception);
  // The document in memory holds "second" by now, so reading "first" shows that the failed save
  // left the old content whole.
  loaded.Api().LoadDocument(rtf, RichEditDocumentFormat::Rtf);
  EXPECT_EQ(loaded.Text(), u"first");
  // A single entry means that the failed save left no partial or temporary file beside saved.rtf.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder),
                          std::filesystem::directory_iterator()),
            1);
  std::filesystem::remove_all(folder);
}

TEST(DocumentApiDocument, ABrokenStreamRaisesAndTheObjectStaysUsable) {
  ApiDocument doc(u"keep");
  IRichEditDocument& api = doc.Api();
  // The data opens with the signature of a ZIP entry, so a look at the first four bytes would
  // accept it; what follows is no archive.
  MemoryStream broken(std::string_view("PK\x03\x04 not a package"));
  EXPECT_THROW(api.LoadDocument(broken, RichEditDocumentFormat::OpenXml), Exception);
  api.AppendText(u"x");
  // Only the last character is checked: the test requires that the object can still be edited, not
  // that "keep" survives the failed load.
  EXPECT_EQ(api.GetText(api.Range()).back(), u'x');
}

TEST(DocumentApiDocument, TheCaretStaysWhereTheSelectionWasMade) {
  ApiDocument doc(u"0123456789");
  IRichEditDocument& api = doc.Api();
  // The range runs from 7 back to 3. The caret takes the end as given, 3, while the selection
  // reports its start and length in story order, 3 and 4.
  api.SetSelection(api.CreateRange(7, -4));
  EXPECT_EQ(api.CaretPosition()->ToInt(), 3);
  EXPECT_EQ(api.Selection()->Start()->ToInt(), 3);
  EXPECT_EQ(api.Selection()->Length(), 4);
  api.SetCaretPosition(api.CreatePosition(400));
  // Position 400 is brought back to 10, the place of the final mark after ten characters. Moving
  // the caret also collapses the selection.
  EXPECT_EQ(api.CaretPosition()->ToInt(), 10);
  EXPECT_EQ(api.Selection()->Length(), 0);
  ApiDocument other(u"abc");
  EXPECT_THROW(api.SetCaretPosition(other.Api().CreatePosition(1)), InvalidOperation);
  // The refused call must leave the caret where the previous one put it.
  EXPECT_EQ(api.CaretPosition()->ToInt(), 10);
}

TEST(DocumentApiDocument, ProtectionAndEncryption) {
  ApiDocument doc(u"secret");
  IRichEditDocument& api = doc.Api();
  EXPECT_FALSE(api.IsDocumentProtected());
  // Protection is independent of the encryption password set below, and Unprotect lifts it without
  // asking for "pw".
  api.Protect(u"pw");
  EXPECT_TRUE(api.IsDocumentProtected());
  api.Unprotect();
  EXPECT_FALSE(api.IsDocumentProtected());
  api.SetEncryptionPassword(u"open sesame");
  EXPECT_TRUE(api.HasEncryptionPassword());
  // The package the DOCX writer makes then is an encrypted compound file, not a ZIP.
  MemoryStream saved;
  api.SaveDocument(saved, RichEditDocumentFormat::OpenXml);
  // Fatal on purpose: the next lines index into the bytes and must not run on a shorter result.
  ASSERT_GE(saved.Data().size(), 8U);
  // A compound file begins with D0 CF and a ZIP with 50 4B, so two bytes are enough to tell them
  // apart.
  EXPECT_EQ(saved.Data()[0], 0xD0);
  EXPECT_EQ(saved.Data()[1], 0xCF);
  api.SetEncryptionPassword(u"");
  EXPECT_FALSE(api.HasEncryptionPassword());
}

TEST(DocumentApiDocument, SectionsAreMadeAndFoundByPosition) {
  ApiDocument doc(u"one\rtwo");
  IRichEditDocument& api = doc.Api();
  // Fetched once and kept: the counts below show that this same collection follows sections added
  // later.
  auto sections = api.Sections();
  ASSERT_EQ(sections->Count(), 1);
  auto appended = api.AppendSection();
  ASSERT_EQ(sections->Count(), 2);
  // Compares pointers, so AppendSection must return the very object the collection holds.
  EXPECT_EQ(appended, sections->GetItem(1)) << "the last section";
  // Position 1 lies in the first section, which is split. The returned section is at index 0, and
  // the appended one moves from 1 to 2.
  auto inserted = api.InsertSection(api.CreatePosition(1));
  ASSERT_EQ(sections->Count(), 3);
  EXPECT_EQ(inserted, sections->GetItem(0)) << "the section the position was in";

  // A footer is a story of its own, with positions from 0. GetSection must lead from such a
  // position to the section owning the footer, not to the one at position 0 of the main story.
  auto footer = sections->GetItem(2)->BeginUpdateFooter(RichEditHeaderFooterType::Odd);
  EXPECT_EQ(api.GetSection(footer->CreatePosition(0)), sections->GetItem(2));
  sections->GetItem(2)->EndUpdateFooter();
  EXPECT_EQ(api.GetSection(api.CreatePosition(0)), sections->GetItem(0));
  ApiDocument other(u"x");
  EXPECT_EQ(
      testing_support::MessageOf<Exception>([&] { api.GetSection(other.Api().CreatePosition(0)); }),
      std::u16string(kOtherDocumentMessage));
}

// The kinds of story cross the API as plain integers, in this order.
TEST(DocumentApiDocument, SubDocumentTypesKeepTheirOrdinals) {
  EXPECT_EQ(static_cast<int>(RichEditSubDocumentType::Main), 0);
  EXPECT_EQ(static_cast<int>(RichEditSubDocumentType::Header), 1);
  EXPECT_EQ(static_cast<int>(RichEditSubDocumentType::Footer), 2);
  EXPECT_EQ(static_cast<int>(RichEditSubDocumentType::TextBox), 3);
}

TEST(DocumentApiDocument, TheActiveStoryIsANewObjectWithItsOwnPositions) {
  ApiDocument doc(u"one\rtwo");
  IRichEditDocument& api = doc.Api();
  // While the main story is active, the result is the document object itself, not a new wrapper.
  EXPECT_EQ(api.ActiveSubDocument().get(), static_cast<IRichEditSubDocument*>(&api));
  auto header = api.Sections()->GetItem(0)->BeginUpdateHeader(RichEditHeaderFooterType::Odd);
  header->InsertText(header->CreatePosition(0), u"head");
  // The interface does not expose the piece table, so the test casts to the native class to make
  // the header the active story.
  doc.Model().SetActivePieceTable(&dynamic_cast<NativeSubDocument&>(*header).PieceTable());
  auto first = api.ActiveSubDocument();
  auto second = api.ActiveSubDocument();
  EXPECT_NE(first, second) << "a new object on every call";
  EXPECT_EQ(first->GetSubDocumentType(), RichEditSubDocumentType::Header);
  EXPECT_EQ(first->GetText(first->Range()), u"head");
  // The range belongs to the main story of the same document, yet it is refused: ownership is
  // checked by story, not by document.
  EXPECT_EQ(testing_support::MessageOf<Exception>([&] { first->Delete(api.CreateRange(0, 1)); }),
            std::u16string(kOtherDocumentMessage));
  EXPECT_EQ(doc.Text(), u"one\rtwo");
  // The main story becomes active again before the header's update is closed, so the model is not
  // left with the header active.
  doc.Model().SetActivePieceTable(doc.Model().MainPieceTable());
  api.Sections()->GetItem(0)->EndUpdateHeader();
}

}  // namespace
}  // namespace qw
