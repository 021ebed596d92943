// ChangeActiveDocument over a control whose pages are laid out with their headers and footers: the
// control moves into the header or the footer the document object names (the nearest page that
// shows it), the document's active story, caret and selection are then that one's, and back again.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "api/native_document.h"
#include "api/sections.h"
#include "api_test_support.h"
#include "base/exception.h"
#include "base/finally.h"
#include "control/server/document_api_commands.h"
#include "formats/core/document_content.h"
#include "formats/startup/document_engine_startup.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/story/simple_paragraph.h"
#include "view_fixture.h"

namespace qw {
namespace {

using HFType = RichEditHeaderFooterType;

class DocumentApiActiveStoryLaidOut : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { InitializeDocumentEngine(); }
  void SetUp() override {
    AddDocumentFormatServices(Model());
    document_ = NativeDocument::Create(Model(), DocumentApiCommands::For(&fixture_.Control()));
    const auto section = document_->Sections()->GetItem(0);
    header_ = section->BeginUpdateHeader(HFType::Odd);
    header_->InsertText(header_->CreatePosition(0), u"Head");
    section->EndUpdateHeader();
    footer_ = section->BeginUpdateFooter(HFType::Odd);
    footer_->InsertText(footer_->CreatePosition(0), u"Foot");
    section->EndUpdateFooter();
    Model().History().Clear();
    Relayout();
  }
  void TearDown() override { document_->Finalize(); }

  DocumentModel& Model() { return fixture_.Model(); }
  // The pages again, with the header and footer as they are now.
  void Relayout() {
    PieceTable& story = fixture_.Story();
    story.ResetParagraphs(0, story.Paragraphs().Count() - 1);
    fixture_.View().OnLayoutUnitChanging();
    fixture_.View().OnLayoutUnitChanged();
    fixture_.Control().Formatter()->WaitForPrimaryLayoutComplete();
    fixture_.Render();
  }
  static PieceTable& StoryOf(const std::shared_ptr<IRichEditSubDocument>& document) {
    return dynamic_cast<NativeSubDocument&>(*document).PieceTable();
  }

  testing::ViewFixture fixture_{u"abc", RichEditViewType::PrintLayout, true, true};
  std::shared_ptr<NativeDocument> document_;
  std::shared_ptr<IRichEditSubDocument> header_;
  std::shared_ptr<IRichEditSubDocument> footer_;
};

TEST_F(DocumentApiActiveStoryLaidOut, TheControlMovesIntoTheHeaderOrFooterAndBack) {
  struct Case {
    const char* name;
    std::shared_ptr<IRichEditSubDocument> target;
    RichEditSubDocumentType type;
    std::u16string text;
  };
  const Case kCases[] = {
      {"into the header", header_, RichEditSubDocumentType::Header, u"Head"},
      {"from the header into the footer", footer_, RichEditSubDocumentType::Footer, u"Foot"},
      {"back to the main story", document_, RichEditSubDocumentType::Main, u"abc"},
      {"into the footer", footer_, RichEditSubDocumentType::Footer, u"Foot"},
      {"from the footer into the header", header_, RichEditSubDocumentType::Header, u"Head"},
      {"the active header again", header_, RichEditSubDocumentType::Header, u"Head"},
      {"back again", document_, RichEditSubDocumentType::Main, u"abc"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    document_->ChangeActiveDocument(c.target);
    Relayout();
    EXPECT_EQ(Model().ActivePieceTable(), &StoryOf(c.target));
    const std::shared_ptr<IRichEditSubDocument> active = document_->ActiveSubDocument();
    EXPECT_EQ(active->GetSubDocumentType(), c.type);
    EXPECT_EQ(active->GetText(active->Range()), c.text);
    // Its positions are its own: the main story's are refused by a header or footer.
    if (c.type != RichEditSubDocumentType::Main) {
      EXPECT_THROW(active->Delete(document_->CreateRange(0, 1)), Exception);
      EXPECT_THROW(document_->SetCaretPosition(document_->CreatePosition(0)), Exception);
    }
    // The caret and the selection are the active story's, kept inside it (the header is longer
    // than the main text).
    const int32_t final_mark = active->Length() - 1;
    document_->SetCaretPosition(active->CreatePosition(final_mark + 5));
    EXPECT_EQ(document_->CaretPosition()->ToInt(), final_mark);
    EXPECT_EQ(Model().ActivePieceTable(), &StoryOf(c.target));
    document_->SetSelection(active->CreateRange(3, -2));
    EXPECT_EQ(testing::SpanOf(document_->Selection()), (testing::Span{1, 2}));
    EXPECT_EQ(document_->CaretPosition()->ToInt(), 1);
  }
  // Moving between stories edits nothing.
  EXPECT_FALSE(Model().History().CanUndo());
}

}  // namespace
}  // namespace qw
