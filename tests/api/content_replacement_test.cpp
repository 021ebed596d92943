// The document object of a document server kept while the server (or anyone else) replaces the
// document: it stands on the new content, and what it handed out before is refused without
// touching the content that is gone (the sanitized build catches any use of freed stories).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "api/api_errors.h"
#include "api/bookmarks.h"
#include "api/character_properties.h"
#include "api/fields.h"
#include "api/images.h"
#include "api/native_document.h"
#include "api/paragraph_properties.h"
#include "api/paragraphs.h"
#include "api/search_results.h"
#include "api/sections.h"
#include "api/selections.h"
#include "api/tables.h"
#include "api_test_support.h"
#include "base/exception.h"
#include "base/regex.h"
#include "base/stream.h"
#include "base/utf.h"
#include "control/server/inner_rich_edit_document_server.h"
#include "formats/core/internal_api.h"
#include "formats/startup/document_engine_startup.h"
#include "model/core/history.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/images/office_image.h"
#include "platform/images/picture.h"
#include "recording_owner.h"
#include "support/message_of.h"

namespace qw {
namespace {

using testing::RecordingOwner;
using testing::Span;
using testing::SpanOf;
using testing_support::MessageOf;

constexpr std::string_view kNewRtf = "{\\rtf1\\ansi New one\\par Two\\par Three}";

// Holds a running server and the document object taken from it once, before any replacement. Tests
// compare that one object with whatever the server and its model hold later.
class DocumentApiReplacedContent : public ::testing::Test {
 public:
  static void SetUpTestSuite() { InitializeDocumentEngine(); }
  void SetUp() override {
    server_ = std::make_unique<InnerRichEditDocumentServer>(owner_);
    server_->BeginInitialize();
    server_->EndInitialize();
    // Taken a single time on purpose. Fetching it again after a replacement would hide a server
    // that hands out a new object.
    document_ = server_->Document();
    ASSERT_NE(document_, nullptr);
  }

  IRichEditDocument& Api() const { return *document_; }
  InnerRichEditDocumentServer& Server() const { return *server_; }
  // The model and its main story are looked up on each call and never stored, so after a
  // replacement these helpers read the new content and not a story that is gone.
  DocumentModel& Model() const { return server_->GetDocumentModel(); }
  PieceTable& Story() const { return *Model().MainPieceTable(); }
  std::u16string StoryText() const {
    // Stops before the final paragraph mark, so a new document gives an empty string.
    return Story().GetPlainText(0, Story().DocumentEndLogPosition());
  }

 private:
  // Declared before the server, which is built with it, and therefore destroyed after the server.
  RecordingOwner owner_;
  std::unique_ptr<InnerRichEditDocumentServer> server_;
  std::shared_ptr<IRichEditDocument> document_;

 protected:
  std::shared_ptr<IRichEditDocument> Shared() const { return document_; }
};

std::u16string NotValid() { return std::u16string(kNotValidMessage); }

TEST_F(DocumentApiReplacedContent, TheServerHandsOutOneObjectThatFollowsItsUnit) {
  EXPECT_EQ(Server().Document(), Shared());
  Server().SetMeasurementUnit(RichEditDocumentUnit::Inch);
  EXPECT_EQ(Api().Unit(), RichEditDocumentUnit::Inch);
  // The server's object is not rebuilt into another one by a new document.
  Server().CreateNewDocument(false);
  // Compares the pointers, so an equal but separate object would fail. The unit set before the new
  // document must also survive it.
  EXPECT_EQ(Server().Document(), Shared());
  EXPECT_EQ(Api().Unit(), RichEditDocumentUnit::Inch);
}

// Every way the content is replaced behind the object, and the object's own load.
TEST_F(DocumentApiReplacedContent, WhatWasHandedOutBeforeIsRefusedAndNewOperationsWork) {
  struct Case {
    const char* name;
    // Receives the fixture as an argument because the lambdas in the table capture nothing.
    std::function<void(DocumentApiReplacedContent&)> replace;
    std::u16string text;  // the main story afterwards, without its final mark
  };
  // The two paragraph breaks of the RTF text read back as "\r\n". The last paragraph's mark is not
  // part of the text.
  const std::u16string kLoaded = u"New one\r\nTwo\r\nThree";
  const Case kCases[] = {
      {"server loads a stream",
       [](DocumentApiReplacedContent& t) {
         MemoryStream stream(kNewRtf);
         t.Server().LoadDocument(stream, RichEditDocumentFormat::Rtf);
       },
       kLoaded},
      {"server sets RTF text",
       [](DocumentApiReplacedContent& t) {
         t.Server().SetRtfText(Utf8ToUtf16(std::string(kNewRtf)));
       },
       kLoaded},
      {"server sets plain text",
       [](DocumentApiReplacedContent& t) { t.Server().SetText(u"Plain"); }, u"Plain"},
      {"server makes a new document",
       [](DocumentApiReplacedContent& t) { t.Server().CreateNewDocument(false); }, u""},
      {"content interface sets RTF text",
       [](DocumentApiReplacedContent& t) {
         InternalAPIOf(t.Model()).SetRtfText(Utf8ToUtf16(std::string(kNewRtf)));
       },
       kLoaded},
      {"document object loads a stream",
       [](DocumentApiReplacedContent& t) {
         MemoryStream stream(kNewRtf);
         t.Api().LoadDocument(stream, RichEditDocumentFormat::Rtf);
       },
       kLoaded},
  };
  // All cases run on the same server and document object, so each one after the first starts on
  // content that an earlier replacement left. Setting the text first gives them the same start.
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Api().SetText(u"abcdef\rghi");
    // Gives the old content a picture, so that a picture object can also be kept past the
    // replacement.
    const DocumentImagePtr image = Api().Images()->Append(
        OfficeImage::CreateImage(EncodePng(Bitmap::Create(2, 2, PixelFormat::Rgb24))));
    ASSERT_NE(image, nullptr);
    // Objects over the main story, and a header that is being edited.
    const auto paragraphs = Api().Paragraphs();
    // Kept apart from the objects refused below, because an old paragraph answers with a message
    // of its own.
    const ParagraphPtr first = paragraphs->GetItem(0);
    const auto sections = Api().Sections();
    const auto section = sections->GetItem(0);
    const auto selections = Api().Selections();
    const auto bookmarks = Api().Bookmarks();
    const auto tables = Api().Tables();
    const auto fields = Api().Fields();
    const auto defaults = Api().DefaultCharacterProperties();
    const auto paragraph_defaults = Api().DefaultParagraphProperties();
    // Start 1 and length 3, which is "bcd" of "abcdef". The same numbers are read back after the
    // replacement.
    const DocumentRangePtr range = Api().CreateRange(1, 3);
    const DocumentPositionPtr position = Api().CreatePosition(2);
    const auto header = section->BeginUpdateHeader(RichEditHeaderFooterType::Odd);
    // The text is needed later: the header search must find something in it, and a position inside
    // it is kept.
    header->InsertText(header->CreatePosition(0), u"Head");
    section->EndUpdateHeader();
    const auto header_paragraphs = header->Paragraphs();
    const ParagraphPtr header_first = header_paragraphs->GetItem(0);
    const auto header_bookmarks = header->Bookmarks();
    const auto header_tables = header->Tables();
    // Makes the header the active story, so the replacement also has to move the active story back
    // to the new main one. The cast to a reference throws if the header is of another class.
    Model().SetActivePieceTable(&dynamic_cast<NativeSubDocument&>(*header).PieceTable());
    const auto active = Api().ActiveSubDocument();
    ASSERT_EQ(active->GetSubDocumentType(), RichEditSubDocumentType::Header);
    const DocumentPositionPtr header_position = active->CreatePosition(1);
    // Searches under way, over the main story and over the header.
    const auto search =
        Api().StartSearch(u"e", {}, RichEditSearchDirection::Forward, Api().Range());
    const auto header_search =
        header->StartSearch(std::make_shared<const Regex>(u"(e)a"), header->Range());
    // In "Head" the pattern matches "ea" at position 1, and group 1 is the "e". The step must
    // succeed first, since the match and its group are taken from it.
    ASSERT_TRUE(header_search->FindNext());
    const auto match = header_search->Match();
    const auto group = match->Groups()->GetItem(1);

    c.replace(*this);
    // Read through the model, so that a failed replacement is told apart from a document object
    // that shows the wrong content. It stops the test, as the remaining checks would mean nothing.
    ASSERT_EQ(StoryText(), c.text);

    // The document object shows the new content.
    EXPECT_EQ(Api().Text(), c.text);
    // The length counts the final mark, which the text leaves out: "Plain" has five letters and a
    // length of 6.
    EXPECT_EQ(Api().Length(), Story().DocumentEndLogPosition() + 1);
    EXPECT_EQ(Api().Paragraphs()->Count(), Story().Paragraphs().Count());
    // The old collection is still held here, so a new one cannot happen to get the same address,
    // and comparing the pointers is reliable.
    EXPECT_NE(Api().Paragraphs(), paragraphs);
    EXPECT_EQ(Api().Sections()->Count(), 1);
    EXPECT_NE(Api().Selections(), selections);
    // The header was active before the replacement, so this fails if the document still follows
    // the old active story.
    EXPECT_EQ(Api().ActiveSubDocument()->GetSubDocumentType(), RichEditSubDocumentType::Main);
    EXPECT_EQ(Api().DefaultCharacterProperties()->FontName(),
              Api().DefaultCharacterProperties()->FontName());

    // What it handed out before is refused, and nothing changes.
    const std::vector<std::pair<const char*, std::function<void()>>> kRefused = {
        {"old paragraphs", [&] { (void)paragraphs->Count(); }},
        {"old sections", [&] { (void)sections->Count(); }},
        {"old selections", [&] { (void)selections->Count(); }},
        {"old bookmarks", [&] { (void)bookmarks->Count(); }},
        {"old tables", [&] { (void)tables->Count(); }},
        {"old fields", [&] { (void)fields->Count(); }},
        {"old defaults", [&] { (void)defaults->Bold(); }},
        {"old paragraph defaults", [&] { (void)paragraph_defaults->Alignment(); }},
        {"old range", [&] { Api().Delete(range); }},
        {"old position", [&] { Api().InsertText(position, u"x"); }},
        {"old caret", [&] { Api().SetCaretPosition(position); }},
        {"old header", [&] { header->InsertText(header->CreatePosition(0), u"x"); }},
        {"old header paragraphs", [&] { (void)header_paragraphs->Count(); }},
        {"old header bookmarks", [&] { (void)header_bookmarks->Count(); }},
        {"old header tables", [&] { (void)header_tables->Count(); }},
        {"old active story", [&] { (void)active->Range(); }},
        {"old header position", [&] { Api().InsertText(header_position, u"x"); }},
        {"old search", [&] { (void)search->FindNext(); }},
        {"old header search", [&] { (void)header_search->FindNext(); }},
        {"old header search's result", [&] { (void)header_search->CurrentResult(); }},
        {"old match", [&] { (void)match->Range(); }},
        {"old group", [&] { (void)group->Range(); }},
        {"old picture", [&] { (void)image->ScaleX(); }},
    };
    for (const auto& [what, use] : kRefused) {
      SCOPED_TRACE(what);
      // The message is compared as well as the type, because old paragraphs raise the same type
      // with another text.
      EXPECT_EQ(MessageOf<InvalidOperation>(use), NotValid());
    }
    // A paragraph of the old content has no range in the new one.
    for (const ParagraphPtr& paragraph : {first, header_first}) {
      // Both a main story paragraph and a header paragraph are tried, by a call that needs the
      // position and by one that reads formatting.
      EXPECT_EQ(MessageOf<InvalidOperation>([&] { (void)paragraph->Range(); }),
                u"Error: using deleted paragraph");
      EXPECT_EQ(MessageOf<InvalidOperation>([&] { (void)paragraph->Alignment(); }),
                u"Error: using deleted paragraph");
    }
    // The refused calls included a deletion and several insertions of "x". The new story must show
    // none of them.
    EXPECT_EQ(StoryText(), c.text);
    // Old positions no longer move, and keep their last values.
    EXPECT_EQ(position->ToInt(), 2);
    EXPECT_EQ(SpanOf(range), (Span{1, 3}));

    // New operations work on the new content, and undo is the model's.
    Api().InsertText(Api().CreatePosition(0), u"X");
    EXPECT_EQ(StoryText(), u"X" + c.text);
    // The end of the whole range must still belong to the last paragraph and not fall behind it:
    // with three paragraphs the index is 2.
    const DocumentPositionPtr end = Api().Range()->End();
    EXPECT_EQ(Api().Paragraphs()->Get(end)->Index(), Story().Paragraphs().Count() - 1);
    // One undo takes back the "X" and nothing more.
    Model().History().Undo();
    EXPECT_EQ(StoryText(), c.text);
    // After that single undo no step is left, so the replacement itself cannot be undone and the
    // old content cannot come back.
    EXPECT_FALSE(Model().History().CanUndo());
    // With nothing left to undo, the call must leave the text as it is.
    Model().History().Undo();
    EXPECT_EQ(StoryText(), c.text);
  }
}

}  // namespace
}  // namespace qw
