/*
 * Tests the internal document server through its facade, checking each result against the inner
 * server, the document model or the internal API beneath it. A text set on the facade lands in the
 * model, and the tests read it back both ways. Layout objects attach to the inner server's events
 * and read pages from its formatter, so the tests also cover when they attach, detach and may
 * read. The fixture gives each test its own server, while the engine's startup is shared by the
 * suite.
 */
#include "control/server/internal_rich_edit_document_server.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "formats/core/document_content.h"
#include "formats/core/internal_api.h"
#include "formats/startup/document_engine_startup.h"
#include "model/core/exceptions.h"
#include "model/document/document_model.h"
#include "view/core/background_formatter.h"
#include "view/layout_api/rich_edit_document_layout.h"

namespace qw {
namespace {

class InternalServerTest : public ::testing::Test {
 protected:
  // Runs once, before the first fixture object exists, so the engine is initialized by the time
  // the member below creates a server.
  static void SetUpTestSuite() { InitializeDocumentEngine(); }
  std::shared_ptr<InternalRichEditDocumentServer> server_ =
      InternalRichEditDocumentServer::Create();
};

// A server interface of something that is not the internal server.
class OtherServer final : public IRichEditDocumentServer {
 public:
  DocumentModel& GetDocumentModel() const override { return *model_; }

 private:
  std::unique_ptr<DocumentModel> model_ = DocumentModel::Create();
};

TEST_F(InternalServerTest, OnlyAValueHoldingTheServerConvertsToIt) {
  const std::shared_ptr<IRichEditDocumentServer> as_interface = server_;
  EXPECT_EQ(InternalRichEditDocumentServer::TryConvertInternalRichEditDocumentServer(
                InternalRichEditDocumentServer::MakeValue(as_interface)),
            server_);
  // Each row must convert to null without throwing. The OtherServer row is the closest miss: it
  // holds the right interface, but the object behind it is of another class.
  const struct {
    const char* what;
    Value value;
  } none[] = {
      {"an unrelated object", InterfaceValue(std::make_shared<int>(7))},
      {"an unrelated object's server interface",
       InternalRichEditDocumentServer::MakeValue(std::make_shared<OtherServer>())},
      {"an empty interface", InterfaceValue()},
      {"no value", Value()},
      {"a number", Value(int32_t{42})},
      {"a text", Value(std::u16string(u"server"))},
  };
  for (const auto& c : none)
    EXPECT_EQ(InternalRichEditDocumentServer::TryConvertInternalRichEditDocumentServer(c.value),
              nullptr)
        << c.what;
}

TEST_F(InternalServerTest, ALayoutObjectHearsDocumentFormattedOnlyUntilItGoes) {
  InnerRichEditDocumentServer& inner = server_->InnerServer();
  // Declared outside the block because the handler captures it by reference and the count is read
  // again after the layout object is gone.
  int formatted = 0;
  {
    RichEditDocumentLayout layout(*server_);
    layout.DocumentFormatted().Add([&formatted](RichEditDocumentLayout&) { ++formatted; });
    inner.RaiseDocumentFormatted();
    EXPECT_EQ(formatted, 1);
  }
  // The test's handler sits on the layout object's own event, so an empty list here shows that the
  // layout object removed its own subscriptions when destroyed.
  EXPECT_TRUE(inner.DocumentFormatted().IsEmpty());
  EXPECT_TRUE(inner.PageFormatted().IsEmpty());
  EXPECT_TRUE(inner.DocumentLayoutInvalidated().IsEmpty());
  inner.RaiseDocumentFormatted();
  EXPECT_EQ(formatted, 1);
}

// In Automatic mode the layout object reads the pages of the inner server's own layout.
TEST_F(InternalServerTest, TheLayoutObjectReadsThePagesOfTheAutomaticLayout) {
  server_->SetText(u"alpha\nbeta");
  RichEditDocumentLayout layout(*server_);
  // Until the mode becomes Automatic there are no pages to read, and the call throws instead of
  // returning null.
  EXPECT_THROW(layout.GetPage(0), NotImplemented);
  server_->InnerServer().SetLayoutCalculationMode(CalculationModeType::Automatic);
  EXPECT_FALSE(server_->FormatRestOnCallingThread()) << "its worker runs";
  // Formatting runs on the worker, so pages may be read only after this wait. The two short
  // paragraphs fit on one page: index 0 gives a page, index 1 gives null.
  server_->InnerServer().ModelLayoutFormatter()->WaitForPrimaryLayoutComplete();
  EXPECT_NE(layout.GetPage(0), nullptr);
  EXPECT_EQ(layout.GetPage(1), nullptr);
}

struct FirstService {
  int id = 0;
};

TEST_F(InternalServerTest, ServicesAddedThroughTheFacadeAreTheModelsAndTheFirstWins) {
  auto first = std::make_shared<FirstService>(FirstService{1});
  server_->AddService(first);
  server_->AddService(std::make_shared<FirstService>(FirstService{2}));
  EXPECT_EQ(server_->GetDocumentModel().Services()->GetService<FirstService>(), first);
  EXPECT_EQ(server_->GetService<FirstService>(), first);
  // Removal goes by type, not by instance. The null that follows also shows that the second
  // service was not kept in reserve behind the first.
  server_->RemoveService(ServiceTypeOf<FirstService>());
  EXPECT_EQ(server_->GetDocumentModel().Services()->GetService<FirstService>(), nullptr);
}

TEST_F(InternalServerTest, TextsGoThroughTheInternalApiAndEventsAreRaisedAtOnce) {
  int content_changed = 0;
  server_->InnerServer().ContentChanged().Add(
      [&content_changed](IRichEditControl*, const EventArgs&) { ++content_changed; });
  server_->SetRtfText(u"{\\rtf1\\ansi alpha beta\\par}");
  // No interface thread to post to: the edit's events came at once.
  EXPECT_GT(content_changed, 0);
  EXPECT_EQ(server_->Text(), u"alpha beta");
  EXPECT_EQ(server_->RtfText(), InternalAPIOf(server_->GetDocumentModel()).RtfText());
  server_->SetHtmlText(u"<html><body><p>gamma</p></body></html>");
  EXPECT_EQ(server_->Text(), u"gamma");
  EXPECT_EQ(server_->HtmlText(), InternalAPIOf(server_->GetDocumentModel()).HtmlText());
  EXPECT_NE(server_->HtmlText().find(u"gamma"), std::u16string::npos);
}

TEST_F(InternalServerTest, AServerOverAModelLeavesItToItsOwner) {
  // The test keeps ownership and passes a raw pointer. If the server deleted the model on leaving
  // the block, the last read would touch freed memory.
  std::unique_ptr<DocumentModel> model = DocumentModel::Create();
  AddDocumentFormatServices(*model);
  {
    auto over = InternalRichEditDocumentServer::Create(model.get());
    EXPECT_EQ(&over->GetDocumentModel(), model.get());
    over->SetText(u"kept");
  }
  EXPECT_EQ(InternalAPIOf(*model).Text(), u"kept");
}

}  // namespace
}  // namespace qw
