/*
 * Drives an InnerRichEditDocumentServer end to end through a RecordingOwner, which logs what the
 * server asks of it and holds posted work until a test pumps it. The ServerTest fixture gives each
 * test an initialized server and a scratch folder, while the plain TEST cases build their own
 * server or need none. Model edits become change actions, which the server dispatches as events in
 * a fixed order, and most event tests call that dispatch directly to skip the queue. Later tests
 * load and save real files, merge records, and lay documents out, waiting for the background
 * formatter before they read pages.
 */
#include "control/server/inner_rich_edit_document_server.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "api/mail_merge_options.h"
#include "base/exception.h"
#include "base/stream.h"
#include "base/utf.h"
#include "control/server/document_server_layout_service.h"
#include "control/server/recording_owner.h"
#include "formats/core/document_content.h"
#include "formats/core/import_export_helpers.h"
#include "formats/core/internal_api.h"
#include "formats/startup/document_engine_startup.h"
#include "layout/boxes/document_layout.h"
#include "model/core/display_options.h"
#include "model/document/document_events.h"
#include "model/document/document_model.h"
#include "model/document/document_model_deferred_changes.h"
#include "model/document/document_options.h"
#include "model/document/piece_table.h"
#include "model/fields/field_calculator_service.h"
#include "model/fields/field_updater.h"
#include "model/fields/mail_merge_data_service.h"
#include "model/fields/outside_tool.h"
#include "model/marks/piece_table_marks.h"
#include "model/story/field.h"
#include "support/run_tool.h"
#include "view/core/background_formatter.h"

namespace qw {
namespace {

using Action = DocumentModelChangeAction;
using testing::RecordingOwner;

std::filesystem::path Corpus(const char* name) {
  return std::filesystem::path(QW_CORPUS_DIR) / name;
}

// The server takes file names as UTF-16, so the path's narrow string is read as UTF-8 and
// converted. Expected names go through the same conversion, which lets them be compared directly
// with CurrentFileName.
std::u16string U16(const std::filesystem::path& path) { return Utf8ToUtf16(path.string()); }

// Fixture for one initialized server. The server is built over owner_ by reference, so owner_ is
// declared first and outlives it. TearDown resets the server before anything else: handlers added
// by RecordEvents write to events_, which is declared after server_ and would otherwise be
// destroyed before it.
class ServerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { InitializeDocumentEngine(); }
  void SetUp() override {
    server_ = std::make_unique<InnerRichEditDocumentServer>(owner_);
    server_->BeginInitialize();
    server_->EndInitialize();
    // The fixture object's address goes into the folder name, so fixtures alive at the same time
    // in one process get different folders. TearDown removes the folder with all its contents, so
    // tests need not delete the files they write there.
    dir_ = std::filesystem::temp_directory_path() /
           ("qw_server_" + std::to_string(reinterpret_cast<uintptr_t>(this)));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    server_.reset();
    std::filesystem::remove_all(dir_);
  }
  DocumentModel& Model() { return server_->GetDocumentModel(); }
  DocumentSaveOptions& SaveOptions() { return Model().Options().DocumentSaveOptions(); }
  // Records every event of the dispatch table by name.
  void RecordEvents() {
    // The lambda is generic because the events have different argument types; one handler taking
    // the base EventArgs fits them all. It captures the name as a bare pointer, which works
    // because each caller passes a string literal. Each name is followed by a space, so expected
    // strings end in one too.
    auto add = [this](auto& event, const char* name) {
      event.Add([this, name](IRichEditControl*, const EventArgs&) {
        events_ += name;
        events_ += ' ';
      });
    };
    add(server_->EmptyDocumentCreated(), "empty");
    add(server_->DocumentLoaded(), "loaded");
    add(server_->ContentChanged(), "content");
    add(server_->ModifiedChanged(), "modified");
    add(server_->StartHeaderFooterEditing(), "start-hf");
    add(server_->FinishHeaderFooterEditing(), "finish-hf");
    add(server_->SelectionChanged(), "selection");
    add(server_->DocumentProtectionChanged(), "protection");
    add(server_->UnitChanging(), "unit-changing");
    add(server_->UnitChanged(), "unit-changed");
  }
  std::filesystem::path Copy(const char* corpus_name, const char* as) {
    const std::filesystem::path target = dir_ / as;
    // copy_file without options throws when the target exists, so a test can use each target name
    // only once.
    std::filesystem::copy_file(Corpus(corpus_name), target);
    return target;
  }

  RecordingOwner owner_;
  std::unique_ptr<InnerRichEditDocumentServer> server_;
  std::filesystem::path dir_;
  std::string events_;
};

TEST_F(ServerTest, APlainServerStartsManualWithoutALayoutAndInDocumentUnits) {
  // The log is text in call order, so this also pins that the options are asked for before the
  // strategy, and each of them once, by the end of SetUp.
  EXPECT_EQ(owner_.log, "options strategy ");
  EXPECT_EQ(server_->LayoutCalculationMode(), CalculationModeType::Manual);
  EXPECT_EQ(server_->ModelDocumentLayout(), nullptr);
  EXPECT_THROW(server_->CalculatePrintDocumentLayout(), NotImplemented);
  EXPECT_EQ(server_->MeasurementUnit(), RichEditDocumentUnit::Document);
  EXPECT_EQ(server_->UIUnit(), RichEditDocumentUnit::Inch);
  ASSERT_NE(server_->GetMeasurementAndDrawingStrategy(), nullptr);
  EXPECT_NE(server_->GetMeasurementAndDrawingStrategy()->Measurer(), nullptr);
}

TEST_F(ServerTest, SetMeasurementUnitRaisesChangingThenChangedAndTheSameUnitNothing) {
  RecordEvents();
  server_->SetMeasurementUnit(RichEditDocumentUnit::Document);
  // Document is already the unit after initialization, so this call is the no-change case and must
  // stay silent. The next call does change the unit, and it moves the interface unit as well, from
  // Inch to Millimeter.
  EXPECT_EQ(events_, "");
  server_->SetMeasurementUnit(RichEditDocumentUnit::Millimeter);
  EXPECT_EQ(events_, "unit-changing unit-changed ");
  EXPECT_EQ(server_->UIUnit(), RichEditDocumentUnit::Millimeter);
}

TEST_F(ServerTest, ALayoutUnitChangeRecreatesTheStrategyAndResetsTheWholeMainStory) {
  std::vector<DocumentModelChangeActions> seen;
  // The deferred changes are read inside the callback, while the update that owns them is being
  // reported, and only the action set is kept for the checks below.
  Model().Events().EndDocumentUpdate().Add([&seen](DocumentModel*,
                                                   const DocumentUpdateCompleteEventArgs& args) {
    const auto* changes = static_cast<const DocumentModelDeferredChanges*>(args.DeferredChanges());
    seen.push_back(changes->ChangeActions());
  });
  // Drops the "options strategy " entries left by SetUp, so the log afterwards holds only what the
  // layout unit change causes.
  owner_.log.clear();
  server_->SetLayoutUnit(DocumentLayoutUnit::Pixel);
  EXPECT_EQ(Model().LayoutUnit(), DocumentLayoutUnit::Pixel);
  // The owner made a new strategy and the server holds that one (the old one is freed: its
  // address may come back for the new one).
  EXPECT_EQ(owner_.log, "strategy ");
  EXPECT_EQ(server_->GetMeasurementAndDrawingStrategy(), owner_.last_strategy);
  ASSERT_FALSE(seen.empty());
  // Checks the last completed update and asks for containment rather than equality, so further
  // actions in the same update do not fail the test.
  EXPECT_TRUE(seen.back().ContainsAll(
      {Action::Redraw, Action::ResetAllPrimaryLayout, Action::ResetSelectionLayout}));
}

TEST_F(ServerTest, DocumentClosingAnswersTrueWithoutHandlersAndHandlersSeeTheValueBefore) {
  EXPECT_TRUE(server_->RaiseDocumentClosing());
  std::vector<bool> seen;
  // Handlers share one flag by reference, which starts as true. The first handler sees true and
  // sets false, the second sees that false and leaves it, so the list is {true, false} and the
  // closing is refused. A later handler could therefore overturn an earlier answer.
  server_->DocumentClosing().Add([&seen](IRichEditControl*, bool& can_close) {
    seen.push_back(can_close);
    can_close = false;
  });
  server_->DocumentClosing().Add(
      [&seen](IRichEditControl*, bool& can_close) { seen.push_back(can_close); });
  EXPECT_FALSE(server_->RaiseDocumentClosing());
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

TEST_F(ServerTest, AThrowingUnhandledExceptionHandlerCountsAsUnhandled) {
  const InvalidOperation error(u"boom");
  EXPECT_FALSE(server_->RaiseUnhandledException(error));
  server_->UnhandledException().Add(
      [](IRichEditControl*, RichEditUnhandledExceptionEventArgs& args) { args.SetHandled(true); });
  EXPECT_TRUE(server_->RaiseUnhandledException(error));
  // Handlers add up, so the earlier one still runs and marks the error handled before this one
  // throws. The result must still be false, and the new exception must not leave
  // RaiseUnhandledException, or the test would end here.
  server_->UnhandledException().Add([](IRichEditControl*, RichEditUnhandledExceptionEventArgs&) {
    throw InvalidOperation(u"again");
  });
  EXPECT_FALSE(server_->RaiseUnhandledException(error));
}

TEST(ServerReset, ResetTypeOfAChangeSet) {
  struct Case {
    DocumentModelChangeActions actions;
    DocumentLayoutResetType expected;
  };
  // The strongest reset wins: ResetAllPrimaryLayout gives AllPrimaryLayout even beside a weaker
  // one. A secondary reset on its own still maps to PrimaryLayoutFormPosition, and actions that
  // reset nothing, such as Redraw, give None. The function is static, so no server is needed.
  const Case cases[] = {
      {{}, DocumentLayoutResetType::None},
      {{Action::Redraw, Action::RaiseContentChanged}, DocumentLayoutResetType::None},
      {{Action::ResetPrimaryLayout}, DocumentLayoutResetType::PrimaryLayoutFormPosition},
      {{Action::ResetSecondaryLayout}, DocumentLayoutResetType::PrimaryLayoutFormPosition},
      {{Action::ResetAllPrimaryLayout, Action::ResetPrimaryLayout},
       DocumentLayoutResetType::AllPrimaryLayout},
      {{Action::ResetAllPrimaryLayout, Action::ResetSecondaryLayout},
       DocumentLayoutResetType::AllPrimaryLayout},
  };
  for (const Case& c : cases)
    EXPECT_EQ(InnerRichEditDocumentServer::CalculateDocumentLayoutResetType(c.actions), c.expected);
}

TEST_F(ServerTest, ADispatchOfEveryRaiseActionKeepsTheFixedOrder) {
  RecordEvents();
  // The actions are listed in the reverse of the expected order, so the result shows that the
  // dispatch sets the order and not the caller. On this fresh document, ActivePieceTableChanged
  // comes out as finish-hf and start-hf is not raised.
  server_->RaiseDeferredEventsCore(
      {Action::RaiseDocumentProtectionChanged, Action::RaiseSelectionChanged,
       Action::ActivePieceTableChanged, Action::RaiseModifiedChanged, Action::RaiseContentChanged,
       Action::RaiseDocumentLoaded, Action::RaiseEmptyDocumentCreated});
  EXPECT_EQ(events_, "empty loaded content modified finish-hf selection protection ");
}

// ContentChanged says whether the bindings hear of the change; the header and footer events carry
// arguments of their own.
TEST_F(ServerTest, ContentChangedSaysWhetherTheBindingsAreToldAndTheyFollowIt) {
  std::string seen;
  server_->ContentChanged().Add([&seen](IRichEditControl*, const EventArgs& args) {
    // The event passes its arguments as the base type. A pointer cast gives null for any other
    // type, which then shows up as "content:? " in the comparison instead of ending the test with
    // an exception.
    const auto* content = dynamic_cast<const DocumentContentChangedEventArgs*>(&args);
    seen += content == nullptr                        ? "content:? "
            : content->SuppressBindingNotifications() ? "content:suppressed "
                                                      : "content:told ";
  });
  auto add = [&seen](InnerRichEditDocumentServer::ServerEvent& event, const char* name) {
    event.Add([&seen, name](IRichEditControl*, const EventArgs&) { seen += name; });
  };
  add(server_->RtfTextChanged(), "rtf ");
  add(server_->HtmlTextChanged(), "html ");
  add(server_->OpenXmlBytesChanged(), "openxml ");
  add(server_->PlainTextChanged(), "plain ");
  server_->FinishHeaderFooterEditing().Add(
      [&seen](IRichEditControl*, const HeaderFooterEditingEventArgs&) { seen += "finish-hf"; });
  // Suppression does not silence ContentChanged itself: it is still raised with the flag set, and
  // only the four format events that follow it are left out. The last case has no trailing space
  // because its handler adds none.
  const struct {
    DocumentModelChangeActions actions;
    const char* expected;
  } cases[] = {
      {{Action::RaiseContentChanged}, "content:told rtf html openxml plain "},
      {{Action::RaiseContentChanged, Action::SuppressBindingsNotifications}, "content:suppressed "},
      {{Action::ActivePieceTableChanged}, "finish-hf"},
  };
  for (const auto& c : cases) {
    seen.clear();
    server_->RaiseDeferredEventsCore(c.actions);
    EXPECT_EQ(seen, c.expected);
  }
}

// A server that counts the interface updates it is asked for.
class UpdateUICountingServer final : public InnerRichEditDocumentServer {
 public:
  using InnerRichEditDocumentServer::InnerRichEditDocumentServer;
  // Counts and does not call the base version, so a dispatch in this test has no other interface
  // effect.
  void OnUpdateUI() override { ++update_ui; }
  int update_ui = 0;
};

// The selection's update of the interface stands for the content's too.
TEST(ServerUpdateUI, SelectionChangedTakesThePlaceOfTheContentsUpdateUI) {
  RecordingOwner owner;
  UpdateUICountingServer server(owner);
  server.BeginInitialize();
  server.EndInitialize();
  // Content and selection together ask for one update, not two, because the selection's update
  // covers both. Content and modified together ask for two, since neither stands in for the other.
  // The counter is reset before each case because the server is shared.
  const struct {
    DocumentModelChangeActions actions;
    int update_ui;
  } cases[] = {
      {{Action::RaiseContentChanged}, 1},
      {{Action::RaiseSelectionChanged}, 1},
      {{Action::RaiseContentChanged, Action::RaiseSelectionChanged}, 1},
      {{Action::RaiseContentChanged, Action::RaiseModifiedChanged}, 2},
  };
  for (const auto& c : cases) {
    server.update_ui = 0;
    server.RaiseDeferredEventsCore(c.actions);
    EXPECT_EQ(server.update_ui, c.update_ui);
  }
}

TEST_F(ServerTest, ADisposedServerDispatchesNothing) {
  RecordEvents();
  // The handlers are still attached at this point, so the empty string shows that the dispatch
  // itself stops on the disposed flag. TearDown still destroys the server in the usual way.
  server_->SetIsDisposed(true);
  server_->RaiseDeferredEventsCore({Action::RaiseContentChanged, Action::RaiseSelectionChanged});
  EXPECT_EQ(events_, "");
}

TEST_F(ServerTest, LoadedEventRunsUnderAnEmptyHistoryRestoredWhenTheHandlerThrows) {
  DocumentHistory* normal = &Model().History();
  DocumentHistory* during = nullptr;
  // Notes which history is current while the handler runs and then throws, so the dispatch has to
  // undo its history swap on the exception path.
  server_->DocumentLoaded().Add([&](IRichEditControl*, const EventArgs&) {
    during = &Model().History();
    throw InvalidOperation(u"handler failed");
  });
  EXPECT_THROW(server_->RaiseDeferredEventsCore({Action::RaiseDocumentLoaded}), InvalidOperation);
  // The handler ran under another (empty) history, and a normal one is back afterwards.
  EXPECT_NE(during, normal);
  // Compared with the handler's history rather than with the first one, so the test asks only that
  // the temporary history is gone, not that the very same object came back.
  EXPECT_NE(&Model().History(), during);
  // The lock was released: a later dispatch runs.
  RecordEvents();
  // The throwing handler is still attached, but only to DocumentLoaded, so a dispatch of the
  // content action alone does not reach it.
  server_->RaiseDeferredEventsCore({Action::RaiseContentChanged});
  EXPECT_EQ(events_, "content ");
}

TEST_F(ServerTest, AnEditPostsItsEventsAfterTheUpdateAndTheQueueRaisesThem) {
  RecordEvents();
  server_->SetText(u"alpha beta");
  ASSERT_FALSE(owner_.posted.empty());
  // SetText only posts the events to the owner. Nothing is raised until Pump runs the queue, so
  // code that reads event results right after an edit must pump first. The later check searches
  // for "content" because an edit may raise other events beside it.
  EXPECT_EQ(events_, "");
  owner_.Pump(*server_);
  EXPECT_NE(events_.find("content"), std::string::npos);
  EXPECT_EQ(server_->Text(), u"alpha beta");
}

TEST_F(ServerTest, IdleChangesStartFromTheChangeOwnRunsAndWiden) {
  PieceTable& story = *Model().MainPieceTable();
  server_->SetText(u"one two three");
  {
    // The update must end before the server hears of the changes, so the scope closes ahead of the
    // checks. PerformActionsOnIdle only says when to act: it is stripped from the stored set,
    // while Redraw is kept for later.
    UpdateScope update(Model());
    Model().ApplyChangesCore(story, {Action::PerformActionsOnIdle, Action::Redraw}, 0, 0);
  }
  ASSERT_NE(server_->DeferredChangesOnIdle(), nullptr);
  EXPECT_TRUE(server_->DeferredChangesOnIdle()->change_actions.Contains(Action::Redraw));
  EXPECT_FALSE(
      server_->DeferredChangesOnIdle()->change_actions.Contains(Action::PerformActionsOnIdle));
  // Applying the stored changes also clears them, so a second idle pass finds nothing to repeat.
  server_->ApplyDeferredChangesOnIdle();
  EXPECT_EQ(server_->DeferredChangesOnIdle(), nullptr);
}

TEST_F(ServerTest, CreateNewDocumentAsksOnlyWhenModifiedAndAllowedTo) {
  server_->SetText(u"keep me");
  server_->SetModified(true);
  // The handler refuses every closing and stays attached for both calls. With true the server asks
  // it, returns false and keeps the text; with false it is not consulted and the document is
  // replaced.
  server_->DocumentClosing().Add([](IRichEditControl*, bool& can_close) { can_close = false; });
  EXPECT_FALSE(server_->CreateNewDocument(true));
  EXPECT_EQ(server_->Text(), u"keep me");
  EXPECT_TRUE(server_->CreateNewDocument(false));
  EXPECT_EQ(server_->Text(), u"");
}

TEST_F(ServerTest, ADocxNamedRtfLoadsAsOpenXmlUnderItsName) {
  const std::filesystem::path file = Copy("docx/pandoc-golden-tables.docx", "x.rtf");
  server_->LoadDocument(U16(file));
  // The content decides the format and the file name does not: the package is recognized as
  // OpenXml although the name ends in .rtf. The name is then kept as given, extension included.
  EXPECT_EQ(SaveOptions().CurrentFormat(), RichEditDocumentFormat::OpenXml);
  EXPECT_EQ(std::filesystem::path(Utf16ToUtf8(SaveOptions().CurrentFileName())).filename(),
            "x.rtf");
  EXPECT_FALSE(server_->Text().empty());
}

TEST_F(ServerTest, ATemplateLoadKeepsThePreviousName) {
  // Name and format are set to values the template could not produce, so finding them unchanged
  // proves that the load did not touch them.
  SaveOptions().SetCurrentFileName(u"before.rtf");
  SaveOptions().SetCurrentFormat(RichEditDocumentFormat::Rtf);
  server_->LoadDocumentTemplate(U16(Corpus("docx/pandoc-golden-tables.docx")));
  EXPECT_EQ(SaveOptions().CurrentFileName(), u"before.rtf");
  EXPECT_EQ(SaveOptions().CurrentFormat(), RichEditDocumentFormat::Rtf);
}

TEST_F(ServerTest, AWrongPasswordReachesTheCallerWithNameFormatAndPasswordRestored) {
  SaveOptions().SetCurrentFileName(u"before.rtf");
  SaveOptions().SetCurrentFormat(RichEditDocumentFormat::Rtf);
  // The wrong password is the caller's own setting. After the failed load it must still be there,
  // along with the old name and format, even though the load worked with these properties in
  // between.
  Model().EncryptionProperties().SetPassword(u"not it");
  EXPECT_THROW(server_->LoadDocument(U16(Corpus("encrypted/poi-poifs-protected_agile.docx"))),
               OLECryptoContainerError);
  EXPECT_EQ(SaveOptions().CurrentFileName(), u"before.rtf");
  EXPECT_EQ(SaveOptions().CurrentFormat(), RichEditDocumentFormat::Rtf);
  EXPECT_EQ(Model().EncryptionProperties().Password(), u"not it");
}

TEST_F(ServerTest, RefusedFilesLeaveTheOpenDocumentAsItWas) {
  server_->SetText(u"open document");
  SaveOptions().SetCurrentFileName(u"open.rtf");
  const std::filesystem::path missing = dir_ / "missing.docx";
  // Three kinds of path that cannot be loaded are tried in a row: a missing file, a folder and,
  // where it exists, a device. The text and name are checked once at the end, so no refusal may
  // leave a trace for the next.
  EXPECT_THROW(server_->LoadDocument(U16(missing)), Exception);
  EXPECT_THROW(server_->LoadDocument(U16(dir_)), Exception);
  if (std::filesystem::exists("/dev/null")) {
    EXPECT_THROW(server_->LoadDocument(u"/dev/null"), Exception);
  }
  EXPECT_EQ(server_->Text(), u"open document");
  EXPECT_EQ(SaveOptions().CurrentFileName(), u"open.rtf");
}

// Neither a FIFO (which would block) nor a file above the import limit (a sparse one here) is
// read; the open document stays.
TEST_F(ServerTest, AFifoAndAFileAboveTheLimitAreRefusedBeforeReading) {
  server_->SetText(u"open document");
  const std::filesystem::path fifo = dir_ / "pipe.rtf";
  // Opening a pipe for reading blocks until a writer appears, and none ever does here. A server
  // that opened the file before checking its kind would hang the test rather than fail it.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_THROW(server_->LoadDocument(U16(fifo)), Exception);
  const std::filesystem::path big = dir_ / "big.rtf";
  { std::ofstream(big) << "{\\rtf1 big}"; }
  // Grows the file to one byte above the limit, the smallest size that must be refused. The braces
  // above close the stream first, so its text is on disk before the resize. Widening the constant
  // before adding one keeps the sum from overflowing a narrower type.
  std::filesystem::resize_file(big, uintmax_t{kMaxImportFileSize} + 1);
  EXPECT_THROW(server_->LoadDocument(U16(big)), Exception);
  EXPECT_EQ(server_->Text(), u"open document");
}

// A stream the given format cannot read goes back to where it was for the next candidate.
TEST_F(ServerTest, AStreamRefusedByItsFirstFormatIsReadFromItsStartByTheNext) {
  FileStream file(Corpus("docx/pandoc-golden-tables.docx"), FileStream::Mode::Read);
  MemoryStream stream(file.ReadToEnd());
  // The format passed in is only the first candidate. The RTF reader refuses the package, and the
  // OpenXml reader succeeds only if the stream is back at its start, so the current format ends as
  // the one that worked.
  server_->LoadDocument(stream, RichEditDocumentFormat::Rtf);
  EXPECT_FALSE(server_->Text().empty());
  EXPECT_EQ(SaveOptions().CurrentFormat(), RichEditDocumentFormat::OpenXml);
}

// Before BeginInitialize there is no model: the texts are empty and writing them does nothing.
TEST(ServerWithoutModel, TextsAreEmptyAndWritingThemDoesNothing) {
  RecordingOwner owner;
  InnerRichEditDocumentServer server(owner);
  EXPECT_EQ(server.Text(), u"");
  // Without a model the text has nowhere to go, so it is dropped without an error and is not kept
  // for a later initialization.
  server.SetText(u"lost");
  server.SetRtfText(u"{\\rtf1 lost}");
  EXPECT_EQ(server.Text(), u"");
  EXPECT_EQ(server.RtfText(), u"");
  EXPECT_FALSE(server.Modified());
}

// A file no reader takes fails with the reason of the reader its name chose, not a generic one.
TEST_F(ServerTest, ARefusedFileNamesTheReadersReason) {
  // EXPECT_THROW checks only the type, so the exception is caught by hand to compare its message.
  // FAIL makes a load that succeeds an error too.
  try {
    server_->LoadDocument(U16(Corpus("docx/pandoc-command-7691.docx")));
    FAIL() << "loaded";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Strict Open XML documents are not currently supported");
  }
}

// Each hostile file in turn, the document cleared between them: a table read after the clear
// asks the styles made anew, not those the clear freed.
TEST_F(ServerTest, HostileFilesEndLoadedOrWithTheFormatError) {
  // One server goes through the whole folder, so damage left by one file can surface in a later
  // one. The iteration order is unspecified, which is why the trace names the file. An exception
  // that is not an Exception is not caught and fails the test.
  for (const auto& entry : std::filesystem::directory_iterator(Corpus("hostile"))) {
    SCOPED_TRACE(entry.path().string());
    try {
      server_->LoadDocument(U16(entry.path()));
    } catch (const Exception&) {
      // A format error is a fine end; the server must stay usable.
    }
    server_->SetText(u"after");
    EXPECT_EQ(server_->Text(), u"after");
  }
}

TEST_F(ServerTest, SavingWithoutAnExportManagerNamesTheMissingService) {
  Model().Services()->RemoveService<IDocumentExportManagerService>();
  MemoryStream stream;
  try {
    server_->SaveDocument(stream, RichEditDocumentFormat::Rtf);
    FAIL() << "no error";
  } catch (const InvalidOperation& e) {
    EXPECT_STREQ(e.what(), "Could not find service: IDocumentExportManagerService");
  }
}

TEST_F(ServerTest, AFailedSaveLeavesTheOldFileAndTheOptions) {
  const std::filesystem::path target = dir_ / "kept.rtf";
  // The temporary stream is destroyed at the end of the statement, so "old" is on disk before the
  // save starts.
  std::ofstream(target) << "old";
  SaveOptions().SetCurrentFileName(u"earlier.rtf");
  Model().Services()->RemoveService<IDocumentExportManagerService>();
  // The save fails for want of its export service. Neither the target file nor the current file
  // name may change before the export has succeeded, which the two checks below confirm.
  EXPECT_THROW(server_->SaveDocument(U16(target), RichEditDocumentFormat::Rtf), InvalidOperation);
  std::ifstream in(target);
  std::string text;
  in >> text;
  EXPECT_EQ(text, "old");
  EXPECT_EQ(SaveOptions().CurrentFileName(), u"earlier.rtf");
}

TEST_F(ServerTest, SavedDocxLoadsBackWithItsText) {
  server_->SetText(u"saved through the server");
  const std::filesystem::path target = dir_ / "out.docx";
  server_->SaveDocument(U16(target), RichEditDocumentFormat::OpenXml);
  EXPECT_EQ(SaveOptions().CurrentFormat(), RichEditDocumentFormat::OpenXml);
  EXPECT_EQ(SaveOptions().CurrentFileName(), U16(target));
  // Empties the document between saving and loading, so the text compared at the end can only have
  // come from the file.
  server_->CreateNewDocument(false);
  server_->LoadDocument(U16(target));
  EXPECT_EQ(server_->Text(), u"saved through the server");
}

// The paragraphs of a DOCX as python3-docx reads them, one a line; nullopt without python3-docx.
std::optional<std::string> DocxParagraphsByPythonDocx(const std::filesystem::path& path) {
  // The first run only tries the import, which separates a missing package (nullopt, so the caller
  // can skip) from a file that cannot be read. The latter returns "failed: " with the tool's
  // output, so the comparison fails and shows the reason.
  if (qw::testing::RunTool({testing_support::kPython, "-c", "import docx"}).exit_code != 0)
    return std::nullopt;
  const qw::testing::ToolResult read = qw::testing::RunTool(
      {testing_support::kPython, "-c",
       "import sys, docx\nfor p in docx.Document(sys.argv[1]).paragraphs: print(p.text)",
       path.string()});
  if (read.exit_code != 0) return "failed: " + read.output;
  return read.output;
}

TEST_F(ServerTest, ASavedDocxOpensWithPythonDocx) {
  server_->SetText(u"saved through the server\nsecond paragraph");
  const std::filesystem::path target = dir_ / "out.docx";
  server_->SaveDocument(U16(target), RichEditDocumentFormat::OpenXml);
  const std::optional<std::string> read = DocxParagraphsByPythonDocx(target);
  if (!read) GTEST_SKIP() << "python3-docx is not installed";
  EXPECT_EQ(*read, "saved through the server\nsecond paragraph\n");
}

// "Dear «Name» of «City»": two merge fields over a three-record source.
void WriteLetter(DocumentModel& model) {
  PieceTable& story = *model.MainPieceTable();
  // Inserts the field code at the end of the story and then turns exactly that range into a field:
  // "MERGEFIELD Name" covers 15 characters from its insertion point. The end is read anew each
  // time, because the earlier insertions have moved it.
  auto field = [&story](std::u16string_view code) {
    const int32_t at = story.DocumentEndLogPosition();
    story.InsertText(at, code);
    story.CreateField(at, static_cast<int32_t>(code.size()));
  };
  story.InsertText(0, u"Dear ");
  field(u"MERGEFIELD Name");
  story.InsertText(story.DocumentEndLogPosition(), u" of ");
  field(u"MERGEFIELD City");
  // Drops the undo steps of building the letter, so it starts with nothing to undo.
  model.History().Clear();
}

TEST_F(ServerTest, MailMergeWritesEveryRecordInOrderIntoOneDocumentAndLeavesTheSource) {
  WriteLetter(Model());
  SaveOptions().SetCurrentFileName(u"letter.docx");
  const std::u16string source_text = server_->Text();
  const bool source_modified = server_->Modified();
  const auto records =
      InMemoryMailMergeDataSource::FromCsv(u"Name,City\nAnn,Oslo\nBob,Rome\nCid,Lima\n");
  const auto options = std::make_shared<NativeMailMergeOptions>();
  // The options get a plain pointer while records keeps the ownership, so records must stay in
  // scope through both merges below.
  options->SetDataSource(records.get());
  const std::string merged = "Dear Ann of Oslo\nDear Bob of Rome\nDear Cid of Lima\n";

  const std::filesystem::path out = dir_ / "out.docx";
  server_->MailMerge(options, U16(out), RichEditDocumentFormat::OpenXml);
  ASSERT_TRUE(std::filesystem::exists(out));
  EXPECT_EQ(server_->Text(), source_text);
  EXPECT_EQ(server_->Modified(), source_modified);
  EXPECT_EQ(SaveOptions().CurrentFileName(), u"letter.docx");
  // Without python3-docx only this comparison is left out, not the whole test, because the merge
  // into a second server still has to run.
  if (const std::optional<std::string> read = DocxParagraphsByPythonDocx(out)) {
    EXPECT_EQ(*read, merged);
  }

  // Into a document of another server: while the records go in, it carries the source's name,
  // and none afterwards.
  RecordingOwner target_owner;
  InnerRichEditDocumentServer target(target_owner);
  target.BeginInitialize();
  target.EndInitialize();
  std::vector<std::u16string> names;
  DocumentModel& target_model = target.GetDocumentModel();
  // Collects the target's file name at each content change. "letter.docx" must turn up at least
  // once during the merge, and the name must be empty again once it is over.
  target_model.Events().InnerContentChanged().Add([&](DocumentModel*, const EventArgs&) {
    names.push_back(target_model.Options().DocumentSaveOptions().CurrentFileName());
  });
  server_->MailMerge(options, target.Document());
  // Text puts \r\n between paragraphs and none after the last one, whereas the python listing
  // above ends every line with \n. That is why the two expected strings differ for the same three
  // records.
  EXPECT_EQ(target.Text(), u"Dear Ann of Oslo\r\nDear Bob of Rome\r\nDear Cid of Lima");
  EXPECT_NE(std::find(names.begin(), names.end(), u"letter.docx"), names.end());
  EXPECT_EQ(target_model.Options().DocumentSaveOptions().CurrentFileName(), u"");
  EXPECT_EQ(server_->Text(), source_text);
}

// Enough paragraphs for several printed pages.
std::u16string ManyParagraphs() {
  std::u16string text;
  for (int i = 0; i < 200; ++i)
    text += u"Paragraph number " + Utf8ToUtf16(std::to_string(i)) + u"\n";
  return text;
}

// Automatic mode lays the model out in the background with a layout of the server's own, which
// follows edits; the current mode again changes nothing, and Manual frees it all.
TEST_F(ServerTest, AutomaticModeLaysTheModelOutInTheBackgroundAndManualFreesIt) {
  server_->SetText(ManyParagraphs());
  // Atomic because the event comes from the formatter's background thread while the test's own
  // thread reads the count.
  std::atomic<int> pages_formatted = 0;
  server_->PageFormatted().Add(
      [&pages_formatted](IRichEditControl*, const PageFormattedEventArgs&) { ++pages_formatted; });
  server_->SetLayoutCalculationMode(CalculationModeType::Automatic);
  DocumentLayout* layout = server_->ModelDocumentLayout();
  ASSERT_NE(layout, nullptr);
  ASSERT_NE(server_->ModelLayoutFormatter(), nullptr);
  // Without a control, the formatter takes the model's default comment padding.
  const CommentPadding expected =
      CommentPadding::GetDefaultCommentPadding(Model().LayoutUnitConverter());
  EXPECT_EQ(server_->ModelLayoutFormatter()->GetCommentPadding().comment_left,
            expected.comment_left);
  EXPECT_GT(expected.comment_left, 0);
  EXPECT_EQ(&server_->CalculatePrintDocumentLayout(), layout);
  // The pages are filled in by another thread, so they may be read only after this wait. The same
  // holds after the edit below, which starts the layout over in the same DocumentLayout object.
  server_->ModelLayoutFormatter()->WaitForPrimaryLayoutComplete();
  EXPECT_GT(layout->Pages().Count(), 1);
  EXPECT_GT(pages_formatted.load(), 0);

  server_->SetText(u"short");
  server_->ModelLayoutFormatter()->WaitForPrimaryLayoutComplete();
  EXPECT_EQ(layout->Pages().Count(), 1);

  // Setting the mode that is already current must not rebuild anything, so the layout pointer has
  // to stay the same.
  server_->SetLayoutCalculationMode(CalculationModeType::Automatic);
  EXPECT_EQ(server_->ModelDocumentLayout(), layout);
  server_->SetLayoutCalculationMode(CalculationModeType::Manual);
  EXPECT_EQ(server_->ModelDocumentLayout(), nullptr);
  EXPECT_EQ(server_->ModelLayoutFormatter(), nullptr);
  EXPECT_EQ(server_->FormattingController(), nullptr);
  EXPECT_THROW(server_->CalculatePrintDocumentLayout(), NotImplemented);
}

// The printable layout the fields' page numbers come from: one layout until an update changes
// what the pages show, and the page number of a main-story position read from it.
TEST_F(ServerTest, TheLayoutServiceKeepsOneLayoutUntilTheLayoutChanges) {
  server_->SetText(ManyParagraphs());
  DocumentServerLayoutService* service = server_->LayoutService();
  ASSERT_NE(service, nullptr);
  EXPECT_EQ(Model().Services()->GetService<IDocumentLayoutService>().get(), service);
  DocumentLayout* layout = service->CalculateDocumentLayout();
  ASSERT_NE(layout, nullptr);
  const int32_t pages = layout->Pages().Count();
  // With more than two pages, the first and last ordinals below cannot agree by chance.
  ASSERT_GT(pages, 2);
  EXPECT_EQ(service->CalculateDocumentLayout(), layout);
  PieceTable& story = *Model().MainPieceTable();
  EXPECT_EQ(service->GetPageOrdinal(story, 0), 1);
  EXPECT_EQ(service->GetPageOrdinal(story, story.DocumentEndLogPosition() - 2), pages);
  // A story of another model is not in this layout, so its page is -1. Ordinals of known positions
  // start at 1.
  std::unique_ptr<DocumentModel> other = DocumentModel::Create();
  EXPECT_EQ(service->GetPageOrdinal(*other->MainPieceTable(), 0), -1);
  struct Case {
    const char* name;
    DocumentModelChangeActions actions;
    bool kept;
  };
  for (const Case& c : {Case{"redraw", {Action::Redraw}, true},
                        Case{"secondary", {Action::ResetSecondaryLayout}, false},
                        Case{"primary", {Action::ResetPrimaryLayout}, false},
                        Case{"all", {Action::ResetAllPrimaryLayout}, false}}) {
    // Lays the document out again for each case, since the case before may have dropped the
    // layout. Redraw moves nothing between pages and keeps it; each of the three resets discards
    // it. HasLayout is read only after the update scope has closed.
    ASSERT_NE(service->CalculateDocumentLayout(), nullptr);
    {
      UpdateScope update(Model());
      Model().ApplyChangesCore(story, c.actions, 0, 0);
    }
    EXPECT_EQ(service->HasLayout(), c.kept) << c.name;
  }
}

// A page reference in the document shows the page its bookmark is printed on.
TEST_F(ServerTest, APageReferenceShowsThePrintedPageOfItsBookmark) {
  server_->SetText(ManyParagraphs());
  AddFieldServices(Model());
  PieceTable& story = *Model().MainPieceTable();
  const int32_t target = story.DocumentEndLogPosition() - 2;
  story.Marks().CreateBookmark(target, target + 1, u"late");
  const int32_t start = story.DocumentEndLogPosition();
  const std::u16string code = u"PAGEREF late";
  story.InsertText(start, code + u"?");
  Field& field = *story.CreateFieldWithResult(start, start + static_cast<int32_t>(code.size()), 1);
  const int32_t expected = server_->LayoutService()->GetPageOrdinal(story, target);
  // A page beyond the second cannot be confused with the first page or with a default value.
  ASSERT_GT(expected, 2);
  FieldUpdater(story).UpdateFields(FieldList{&field}, UpdateFieldOperationType::Normal);
  // The field's result is held as run indices, so its start is turned into a text position first.
  // The length is asked for after the update, because the page number may have more digits than
  // the single character it replaced.
  const int32_t result = story.GetRunLogPosition(field.Result().Start());
  EXPECT_EQ(story.GetPlainText(result, field.GetResultLength(story)),
            Utf8ToUtf16(std::to_string(expected)));
}

// A second model is laid out by a server of its own, which goes with RemoveService; a service
// whose server is gone answers nothing.
TEST_F(ServerTest, ALayoutServiceForASecondModelLaysItOutAndGoesWithIt) {
  std::unique_ptr<DocumentModel> other = DocumentModel::Create();
  AddDocumentFormatServices(*other);
  InternalAPIOf(*other).SetText(ManyParagraphs());
  server_->LayoutService()->CreateService(*other);
  // The shared pointer keeps the helper alive after RemoveService takes it out of the model. The
  // last check can therefore call it and expect -1 now that its server is gone.
  std::shared_ptr<IDocumentLayoutService> helper =
      other->Services()->GetService<IDocumentLayoutService>();
  ASSERT_NE(helper, nullptr);
  EXPECT_NE(helper.get(), server_->LayoutService());
  PieceTable& story = *other->MainPieceTable();
  EXPECT_GT(helper->GetPageOrdinal(story, story.DocumentEndLogPosition() - 2), 2);
  // Each service answers only for its own model, so the first server's service does not know this
  // story, even though it created the helper that does.
  EXPECT_EQ(server_->LayoutService()->GetPageOrdinal(story, 0), -1);
  server_->LayoutService()->RemoveService(*other);
  EXPECT_FALSE(other->Services()->ServiceExists<IDocumentLayoutService>());
  EXPECT_EQ(helper->GetPageOrdinal(story, 0), -1);
}

TEST_F(ServerTest, AServerOverAModelNeverFreesItAndItsTemplateIsAnotherModel) {
  std::unique_ptr<DocumentModel> model = DocumentModel::Create();
  AddDocumentFormatServices(*model);
  RecordingOwner owner;
  {
    // The inner block destroys the server while the model is still owned outside it. Reading the
    // text afterwards shows that the server neither freed the model nor worked on a copy of it.
    InnerRichEditDocumentServer server(owner, *model);
    server.BeginInitialize();
    server.EndInitialize();
    EXPECT_EQ(&server.GetDocumentModel(), model.get());
    server.SetText(u"user text");
    EXPECT_NE(&server.DocumentModelTemplate(), model.get());
    EXPECT_EQ(server.Text(), u"user text");
  }
  EXPECT_EQ(InternalAPIOf(*model).Text(), u"user text");
}

}  // namespace
}  // namespace qw
