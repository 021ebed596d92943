/*
 * Exercises the inner rich edit control through a RecordingControl, which owns it, supplies its
 * bars and rulers, and logs the calls made on it. A typical test changes a setting, loads a file
 * or sends a key, then compares event counts, the log text or the document with what is expected.
 * Services such as the worker pool and the file dialogs are swapped in the document model's
 * service list before the call that uses them. The later tests pin the command table: which ids it
 * holds, in what order, and how keyboard controllers add to it.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "../input/fake_input_timer.h"
#include "base/base64.h"
#include "base/exception.h"
#include "base/stream.h"
#include "base/ui_dispatcher.h"
#include "base/utf.h"
#include "control/input/rich_edit_keyboard_controller.h"
#include "control/server/command_table.h"
#include "control/server/control_ui_dispatcher.h"
#include "control/server/inner_rich_edit_control.h"
#include "control/server/server_control_options.h"
#include "formats/core/document_content.h"
#include "formats/core/file_dialogs.h"
#include "formats/html/import/html_importer_options.h"
#include "formats/startup/document_engine_startup.h"
#include "formats/startup/document_format_options.h"
#include "layout/boxes/document_layout.h"
#include "model/controllers/background_task_controller.h"
#include "model/core/batch_update_helper.h"
#include "model/core/display_options.h"
#include "model/core/mail_merge.h"
#include "model/core/selection_ranges.h"
#include "model/core/service_manager.h"
#include "model/document/document_model.h"
#include "model/document/document_model_deferred_changes.h"
#include "model/document/document_options.h"
#include "model/document/document_selections.h"
#include "model/document/piece_table.h"
#include "model/document/search_context.h"
#include "model/document/section.h"
#include "model/document/section_collection.h"
#include "model/fields/uri_stream_service.h"
#include "model/formatting/character_properties.h"
#include "model/story/field.h"
#include "model/story/inline_picture_run.h"
#include "recording_control.h"
#include "view/core/background_formatter.h"
#include "view/core/rich_edit_view.h"
#include "view/painting/page_painter.h"

namespace qw {
namespace {

using testing::RecordingControl;
using Action = DocumentModelChangeAction;

// ---- Options

TEST(ControlOptionsTest, AServerLoadsHtmlPicturesAtOnceAndAControlInTheBackground) {
  // Both option sets are built with a null owner, so the values read below come from construction
  // alone, without a live server or control.
  const RichEditDocumentServerOptions server(nullptr);
  EXPECT_FALSE(server.Import().Html().AsyncImageLoading());
  EXPECT_FALSE(server.Import().Html().DefaultAsyncImageLoading());
  const RichEditControlCustomOptions control(nullptr);
  // The control's options must start with the opposite value from the server's. If the two shared
  // one default, either a server would return from a load with pictures still pending or a control
  // would wait for them.
  EXPECT_TRUE(control.Import().Html().AsyncImageLoading());
}

// A 50 x 40 pixel PNG at 96 dpi.
constexpr char kPng50x40[] =
    "iVBORw0KGgoAAAANSUhEUgAAADIAAAAoCAIAAAAzED4bAAAAM0lEQVR42u3OAQkAAAjAsPcvrTVEBguwpg5KS0tLS0tLS0"
    "tLS0tLS0tLS0tLS0tL62NrAdfOyJokRI/eAAAAAElFTkSuQmCC";

// A worker pool that runs nothing by itself. Tasks pile up in the order they were added until the
// test calls Execute on one, which turns a background fetch into a step on the test's own thread.
class HeldTasks final : public IThreadPoolService {
 public:
  // The shared pointer is moved into the list, so the pool keeps the task alive even if the code
  // that queued it lets go.
  void AddTask(std::shared_ptr<ITask> task) override { tasks.push_back(std::move(task)); }
  // Public so that a test can both count the queued fetches and run them.
  std::vector<std::shared_ptr<ITask>> tasks;
};

// Scans the main story's runs in document order and returns the first picture run, or null when
// there is none. The pointer is not owned by the caller: it stays usable only while the model
// keeps that run.
InlinePictureRun* FirstPicture(DocumentModel& model) {
  PieceTable& story = *model.MainPieceTable();
  // RunAs gives null for a run of another kind, so text runs are passed over and the loop stops at
  // the first picture.
  for (int32_t i = 0; i < story.Runs().Count(); ++i)
    if (auto* run = RunAs<InlinePictureRun>(story.Run(i))) return run;
  return nullptr;
}

// Follows a picture from load to save: the load queues a fetch, the test runs it, the result waits
// in the control's queue, and saving has to place it first. The saved RTF is then read into a
// separate model to see what was really written.
TEST(ControlPicturesTest, APictureArrivingAfterTheLoadIsSavedAsItselfEvenWhileStillQueued) {
  // This is a plain TEST, so it does not get the engine start that the InnerControlTest fixture
  // does for its suite.
  InitializeDocumentEngine();
  // The process id in the folder name keeps test processes running at the same time from writing
  // over each other's files.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("qw_control_pictures_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  {
    const std::vector<uint8_t> png = *DecodeBase64(std::string_view(kPng50x40));
    // The stream is a temporary, destroyed at the end of the statement. The picture is therefore
    // flushed and closed before the control tries to read it.
    std::ofstream(folder / "pic.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // The picture is named relative to the page, so it must lie in the same folder. The letters on
    // both sides put text runs around it in the story.
    std::ofstream(folder / "page.html") << "<p>a<img src=\"pic.png\">b</p>";
  }
  RecordingControl control;
  InnerRichEditControl& inner = *control.inner;
  // The worker is the test's, so that the fetch runs when the test says.
  ServiceManager& services = *inner.GetDocumentModel().Services();
  // Checks that the control brought a pool of its own, so that what follows replaces a service and
  // does not merely add one.
  ASSERT_NE(services.GetService<IThreadPoolService>(), nullptr);
  auto pool = std::make_shared<HeldTasks>();
  // The swap has to happen before LoadDocument, because the load is what queues the fetch. Done
  // later, the fetch would already be with the control's own pool.
  services.RemoveService<IThreadPoolService>();
  services.AddService<IThreadPoolService>(pool);
  inner.LoadDocument(Utf8ToUtf16((folder / "page.html").string()), RichEditDocumentFormat::Html);
  // The picture run exists as soon as the load returns, although its image has not arrived. The
  // same run is later filled in, which is why this pointer can be checked again after the save.
  InlinePictureRun* picture = FirstPicture(inner.GetDocumentModel());
  ASSERT_NE(picture, nullptr);
  // One picture in the page means one queued fetch. The assertion also guards the call to front
  // below, which needs a list that is not empty.
  ASSERT_EQ(pool->tasks.size(), 1u);
  // Runs the fetch here on the test's thread, so it has finished when the next line is reached and
  // no waiting or locking is needed.
  pool->tasks.front()->Execute();
  // Fetched; placing it waits in the control's queue, which nobody has run.
  EXPECT_FALSE(picture->Image().IsLoaded());
  // Nothing calls Pump between the two IsLoaded checks, so the change from false to true must come
  // from SaveDocument. Without that step the file would be written while the image was still
  // absent.
  MemoryStream saved;
  inner.SaveDocument(saved, RichEditDocumentFormat::Rtf);
  EXPECT_TRUE(picture->Image().IsLoaded());
  // A fresh model with no control has to be given the format services before it can read RTF.
  std::unique_ptr<DocumentModel> back = DocumentModel::Create();
  AddDocumentFormatServices(*back);
  MemoryStream input(saved.Data());
  LoadDocument(*back, input, RichEditDocumentFormat::Rtf, {});
  InlinePictureRun* read = FirstPicture(*back);
  ASSERT_NE(read, nullptr);
  // The size is that of the real PNG, 50 by 40 pixels. Finding any picture run would not be
  // enough, since the run was already there before its image was loaded.
  EXPECT_EQ(read->Image().SizeInPixels(), (Size{50, 40}));
  // With an error code argument remove_all reports trouble through it and does not throw, so a
  // folder that cannot be removed does not fail the test.
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}

// Covers both halves of the dispatcher's life: while attached it passes work to the queue it was
// built on, and after Detach it drops work without running it.
TEST(ControlPicturesTest, TheDocumentReachesTheControlsQueueUntilTheControlGoes) {
  QueueUiDispatcher queue;
  ControlUiDispatcher service(queue);
  int ran = 0;
  // Posts from another thread, as a finished fetch would. The join makes the post complete before
  // the queue is looked at, so the counter needs no atomic.
  std::thread([&service, &ran] { service.Post([&ran] { ++ran; }); }).join();
  // The posted function runs inside this call, on the test's thread. RunOne answers true when it
  // found something to run.
  EXPECT_TRUE(queue.RunOne());
  // Must come before the queue goes away, since the dispatcher was handed the queue by reference
  // and others may still hold the dispatcher.
  service.Detach();
  // A fetch that ends after the control has gone posts into nothing.
  std::thread([&service, &ran] {
    service.Post([&ran] { ++ran; });
    // Nobody runs the queue while this thread is alive, so the join also shows that Send returns
    // at once after Detach. A Send that waited for its turn would hang the test here.
    service.Send([&ran] { ++ran; });
  }).join();
  // False means that neither late call left anything behind in the queue, and the count of 1 is
  // from the first post alone.
  EXPECT_FALSE(queue.RunOne());
  EXPECT_EQ(ran, 1);
}

// Looks at the services through the document model, which is where a load finds them, and then
// destroys the control to see what a holder of the queue is left with.
TEST(ControlPicturesTest, AControlGivesItsDocumentAWorkerPoolAndItsQueueAndTakesThemBack) {
  // Held by pointer, not as a local object, so that the test can destroy the control halfway
  // through.
  auto control = std::make_unique<RecordingControl>();
  // This reference dies with the control; nothing after the reset below may use it.
  DocumentModel& model = control->inner->GetDocumentModel();
  EXPECT_NE(model.Services()->GetService<IThreadPoolService>(), nullptr);
  EXPECT_NE(model.Services()->GetService<IUriStreamService>(), nullptr);
  // The shared pointer keeps the dispatcher itself alive after the control has gone, as a running
  // fetch would. Only its link to the control's queue ends.
  std::shared_ptr<IUiDispatcher> queue = model.Services()->GetService<IUiDispatcher>();
  ASSERT_NE(queue, nullptr);
  int ran = 0;
  queue->Post([&ran] { ++ran; });
  // Pump runs what waits in the control's queue, so the posted function has run by the time it
  // returns.
  control->Pump();
  EXPECT_EQ(ran, 1);
  control.reset();
  queue->Post([&ran] { ++ran; });  // the control and its queue are gone: nothing runs, no crash
  EXPECT_EQ(ran, 1);
}

// Counts notifications step by step: setting the same value gives none, a real change gives one, a
// copy to the other bar gives one, and a reset of both bars gives one.
TEST(ControlOptionsTest, ScrollbarVisibilityReportsOnlyChangesAndCopiesAcrossDirections) {
  RichEditControlCustomOptions options(nullptr);
  // One entry is added for each notification, so the size is the number of notifications and an
  // entry tells which options one of them named.
  std::vector<RichEditOptionsActions> seen;
  options.Changed().Add(
      [&seen](RichEditNotificationOptions*, const RichEditNotificationOptionsChangedArgs& args) {
        seen.push_back(args.Actions());
      });
  // Auto is already the value, so the setter must stay silent.
  options.VerticalScrollbar().SetVisibility(RichEditScrollbarVisibility::Auto);
  EXPECT_TRUE(seen.empty());
  options.VerticalScrollbar().SetVisibility(RichEditScrollbarVisibility::Hidden);
  ASSERT_EQ(seen.size(), 1U);
  EXPECT_TRUE(seen[0].Contains(RichEditOptionsAction::Visibility));

  // Assigns the vertical bar's settings to the horizontal one. The horizontal bar goes from Auto
  // to Hidden, which is a change and raises the second notification.
  options.SetHorizontalScrollbar(options.VerticalScrollbar());
  EXPECT_EQ(options.HorizontalScrollbar().Visibility(), RichEditScrollbarVisibility::Hidden);
  EXPECT_EQ(seen.size(), 2U);

  // Both bars go back from Hidden to Auto here, yet the count rises only from 2 to 3: the reset
  // gathers its changes into a single notification.
  options.Reset();
  EXPECT_EQ(options.VerticalScrollbar().Visibility(), RichEditScrollbarVisibility::Auto);
  EXPECT_EQ(options.HorizontalScrollbar().Visibility(), RichEditScrollbarVisibility::Auto);
  EXPECT_EQ(seen.size(), 3U);
}

// ---- Inner control

class InnerControlTest : public ::testing::Test {
 protected:
  // The control's document offers the engine's formats (Save As lists their writers).
  static void SetUpTestSuite() { InitializeDocumentEngine(); }
  // Each test gets a fresh control, so log text, counters and attached handlers never carry over
  // from one test to the next.
  void SetUp() override { control_ = std::make_unique<RecordingControl>(); }
  InnerRichEditControl& Inner() { return *control_->inner; }
  // The model belongs to the inner control, so the reference is good only as long as control_
  // holds the same object.
  DocumentModel& Model() { return Inner().GetDocumentModel(); }

  // Owns the whole arrangement under test. Handlers are passed this object as their sender, not
  // the inner control.
  std::unique_ptr<RecordingControl> control_;
};

// Counts how often an event is raised, whichever of the two handler signatures the event has. The
// handler captures this, so a Counter must not be moved or copied once attached, and must still
// exist whenever the event is raised.
struct Counter {
  int count = 0;
  // For events that pass only the sender. The type of the event picks the overload, so tests
  // attach to both kinds in the same way.
  void Attach(InnerRichEditControl::ControlEvent& event) {
    event.Add([this](IRichEditControl*) { ++count; });
  }
  // For events that also pass arguments, which are ignored since only the number of raises
  // matters.
  void Attach(InnerRichEditDocumentServer::ServerEvent& event) {
    event.Add([this](IRichEditControl*, const EventArgs&) { ++count; });
  }
};

// The log is compared at its start and its end only, so calls between the two may change without
// breaking the test, while the order of the parts that depend on each other is fixed.
TEST(InnerControlLifeTest, CreationAndInitializationRunInOrderAndDestructionReleasesAll) {
  auto control = std::make_unique<RecordingControl>();
  // The controllers come first; the scroll bars before the views, the rulers after them.
  const std::string& log = control->log;
  // Searching backwards from position 0 can match only at position 0, so a result of 0 means that
  // the log starts with this text.
  EXPECT_EQ(
      log.rfind("mouse keyboard options strategy vertical bar horizontal bar views painters ", 0),
      0U)
      << log;
  // Position where the expected tail has to begin: the tail is 39 characters long, so it is the
  // log's length less 39. The prefix checked above is longer than that, so a log that passed it
  // cannot make the subtraction wrap around.
  const size_t end = log.size() - std::string("redraw horizontal ruler vertical ruler ").size();
  EXPECT_EQ(log.substr(end), "redraw horizontal ruler vertical ruler ") << log;
  InnerRichEditControl& inner = *control->inner;
  // The number of built-in registrations with no shortcut commands added. The table tests further
  // down rely on the same 220.
  EXPECT_EQ(inner.CommandTable().Count(), 220);
  EXPECT_EQ(inner.LayoutCalculationMode(), CalculationModeType::Automatic);
  ASSERT_NE(inner.ActiveView(), nullptr);
  EXPECT_EQ(inner.ActiveViewType(), RichEditViewType::PrintLayout);
  ASSERT_NE(inner.Formatter(), nullptr);
  EXPECT_TRUE(inner.Formatter()->IsStarted());
  EXPECT_EQ(inner.Formatter()->GetCommentPadding().comment_left, 7);
  EXPECT_EQ(inner.Formatter()->GetCommentPadding().distance_between_comments, 3);
  // Compares addresses: the inner control must hand out the active view's own layout, not a copy
  // that would go stale.
  EXPECT_EQ(inner.ModelDocumentLayout(), &inner.ActiveView()->DocumentLayout());
  EXPECT_EQ(inner.VerticalScrollbar(), &control->vertical_bar);
  EXPECT_EQ(inner.HorizontalRuler(), &control->horizontal_ruler);
  // The count is shared by the whole process, so the test compares it before and after the
  // destruction and assumes no absolute value.
  const int listeners = SpellCheckerHookup::ListenerCount();
  control.reset();
  // Exactly one fewer: the control signed up once and signed off once. A listener left behind
  // would later be called on a destroyed control.
  EXPECT_EQ(SpellCheckerHookup::ListenerCount(), listeners - 1);
}

// The second constructor argument is a hook that runs after the inner control exists but before it
// is initialized. A type chosen there is only remembered, and the view is picked by it once the
// views are made.
TEST(InnerControlLifeTest, AViewTypeSetBeforeInitializationSelectsThatView) {
  RecordingControl control({}, [](InnerRichEditControl& inner) {
    inner.SetActiveViewType(RichEditViewType::Draft);
    // No view exists yet, but the type is already reported, so ActiveViewType cannot simply ask
    // the active view.
    EXPECT_EQ(inner.ActiveView(), nullptr);
    EXPECT_EQ(inner.ActiveViewType(), RichEditViewType::Draft);
  });
  ASSERT_NE(control.inner->ActiveView(), nullptr);
  EXPECT_EQ(control.inner->ActiveView()->Type(), RichEditViewType::Draft);
}

// Covers the silent case and the real switch in one go, including what happens to the formatter
// and the order of the calls made on the owner.
TEST_F(InnerControlTest, SwitchingViewsRaisesActiveViewChangedOnlyForAnotherType) {
  Counter changed;
  changed.Attach(Inner().ActiveViewChanged());
  // PrintLayout is the type a new control starts with, so this is a switch to the same view and
  // must raise nothing.
  Inner().SetActiveViewType(RichEditViewType::PrintLayout);
  EXPECT_EQ(changed.count, 0);
  ASSERT_NE(Inner().Formatter(), nullptr);
  // The views stay in the repository: their pages are compared, not the freed formatter.
  const PageCollection* print_layout_pages = &Inner().Formatter()->Engine().Pages();
  // Cleared so that the log checked below begins with the first call made by the switch.
  control_->log.clear();
  Inner().SetActiveViewType(RichEditViewType::Simple);
  EXPECT_EQ(changed.count, 1);
  EXPECT_EQ(Inner().ActiveViewType(), RichEditViewType::Simple);
  ASSERT_NE(Inner().Formatter(), nullptr);
  // A new formatter lays out the new view.
  EXPECT_EQ(&Inner().Formatter()->Engine().Pages(),
            &Inner().ActiveView()->DocumentLayout().Pages());
  // The new formatter must not go on filling the page list of the view that was left.
  EXPECT_NE(&Inner().Formatter()->Engine().Pages(), print_layout_pages);
  // The switch runs inside the control's update: caret and scroll bars bracket it.
  EXPECT_EQ(control_->log.rfind("hide caret begin horizontal begin vertical ", 0), 0U)
      << control_->log;
  // The closing calls come in the reverse order of the opening ones, vertical before horizontal.
  // They are searched for anywhere, as the switch may log other calls around them.
  EXPECT_NE(control_->log.find("end vertical end horizontal "), std::string::npos);
}

// A type the repository has no view of leaves the active view as it is and raises nothing.
TEST_F(InnerControlTest, AViewTypeWithoutAViewIsIgnored) {
  RichEditView* before = Inner().ActiveView();
  int changed = 0;
  Inner().ActiveViewChanged().Add([&changed](IRichEditControl*, const EventArgs&) { ++changed; });
  Inner().SetActiveViewType(static_cast<RichEditViewType>(7));
  EXPECT_EQ(Inner().ActiveView(), before);
  EXPECT_EQ(Inner().ActiveViewType(), RichEditViewType::PrintLayout);
  EXPECT_EQ(changed, 0);
}

// Asked for nothing but counts how often it was asked to save.
class CountingFileDialogs final : public IFileDialogs {
 public:
  // An empty choice stands for a dialog the user cancelled.
  std::optional<FileDialogChoice> ShowOpenFileDialog(const OpenFileDialogSettings&) override {
    return std::nullopt;
  }
  std::optional<FileDialogChoice> ShowSaveFileDialog(const SaveFileDialogSettings&) override {
    // Counted before the cancelled answer is given, so a test can tell a dialog that was refused
    // from one that was never shown.
    ++save_dialogs;
    return std::nullopt;
  }
  bool ConfirmWarning(const std::u16string&) override { return false; }
  int save_dialogs = 0;
};

// A name without a format cannot be written to: saving asks where, as Save As does.
TEST_F(InnerControlTest, SavingANameWithoutAFormatAsksForTheTarget) {
  auto dialogs = std::make_shared<CountingFileDialogs>();
  // The control finds its dialogs through the model's services, so adding the fake here is enough
  // to have it asked. The shared pointer lets the test read the counter afterwards.
  Model().Services()->AddService<IFileDialogs>(dialogs);
  DocumentSaveOptions& save = Model().Options().DocumentSaveOptions();
  save.SetCurrentFileName(u"letter.rtf");
  save.SetCurrentFormat(RichEditDocumentFormat::Undefined);
  // The answer is false because the fake cancels; cancelling must not be reported as a completed
  // save.
  EXPECT_FALSE(Inner().SaveDocument());
  EXPECT_EQ(dialogs->save_dialogs, 1);
  // A cancelled dialog leaves the remembered name as it was, so a later attempt starts from the
  // same state.
  EXPECT_EQ(save.CurrentFileName(), u"letter.rtf");
}

// Opens the file it was given; records the documents it was asked to close.
class OpeningFileDialogs final : public IFileDialogs {
 public:
  explicit OpeningFileDialogs(std::u16string file_name) : file_name_(std::move(file_name)) {}
  std::optional<FileDialogChoice> ShowOpenFileDialog(const OpenFileDialogSettings&) override {
    // Counts the dialogs shown, so that a refused load can be told from one that never asked for a
    // file.
    ++open_dialogs;
    // Only the name is filled in. The other members of the choice keep their defaults, so the load
    // has to manage without a format picked by the user.
    FileDialogChoice choice;
    choice.file_name = file_name_;
    return choice;
  }
  std::optional<FileDialogChoice> ShowSaveFileDialog(const SaveFileDialogSettings&) override {
    return std::nullopt;
  }
  bool ConfirmWarning(const std::u16string&) override { return false; }
  int open_dialogs = 0;

 private:
  std::u16string file_name_;
};

// Runs the same load twice with the same refusing handler attached. Only the modified flag
// differs, and it decides whether the refusal keeps the old text.
TEST_F(InnerControlTest, OpeningWithTheDialogLoadsTheChosenFileUnlessClosingIsRefused) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("qw_open_" + std::to_string(getpid()) + ".txt");
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // first load.
  std::ofstream(file) << "opened text";
  auto dialogs = std::make_shared<OpeningFileDialogs>(Utf8ToUtf16(file.string()));
  Model().Services()->AddService<IFileDialogs>(dialogs);
  Inner().SetText(u"kept");
  // Marks the text as unsaved work, which is what gives the closing handler a say.
  Inner().SetModified(true);
  Inner().DocumentClosing().Add([](IRichEditControl*, bool& can_close) { can_close = false; });
  Inner().LoadDocument();
  // The dialog was shown once although the load did not go through, so the refusal shows in the
  // text that was kept and not in a dialog that was skipped.
  EXPECT_EQ(dialogs->open_dialogs, 1);
  EXPECT_EQ(Inner().Text(), u"kept");
  // The handler is still attached and still says no. The load succeeds all the same, because a
  // document without changes has nothing to lose.
  Inner().SetModified(false);
  Inner().LoadDocument();
  EXPECT_EQ(Inner().Text(), u"opened text");
  // A load by dialog also remembers the file, so that a later save knows its target.
  EXPECT_EQ(Model().Options().DocumentSaveOptions().CurrentFileName(), Utf8ToUtf16(file.string()));
  std::filesystem::remove(file);
}

// This is a single handler slot that is set, not an event with a list of handlers. The same
// argument object goes through both raises, so what the handler writes can be read by the caller.
TEST_F(InnerControlTest, SearchCompleteCallsItsOneHandlerWithTheInnerControl) {
  SearchCompleteEventArgs args(SearchAction::Find, RichEditSearchDirection::Forward,
                               SearchScope::None);
  Inner().RaiseSearchComplete(args);  // no handler: nothing
  // The handler converts to false while none is set; callers can test it before raising.
  EXPECT_FALSE(Inner().SearchComplete());
  InnerRichEditControl* sender = nullptr;
  Inner().SetSearchComplete([&sender](InnerRichEditControl& control, SearchCompleteEventArgs& e) {
    sender = &control;
    // Written through the reference and read back from args below, which is how a handler stops
    // the search.
    e.SetCancel(true);
  });
  ASSERT_TRUE(Inner().SearchComplete());
  Inner().RaiseSearchComplete(args);
  EXPECT_EQ(sender, &Inner());
  EXPECT_TRUE(args.Cancel());
}

// The merge-field list answers what the handlers left, and the list given when none is attached.
TEST_F(InnerControlTest, CustomizeMergeFieldsAnswersTheListTheHandlersLeft) {
  const auto given = std::make_shared<MergeFieldName>(u"Name");
  CustomizeMergeFieldsEventArgs args({given});
  // With nobody attached the list comes back as it went in: one name, the given one.
  EXPECT_EQ(Inner().RaiseCustomizeMergeFields(args), MergeFieldNameList{given});
  const auto replaced = std::make_shared<MergeFieldName>(u"City", u"Town");
  IRichEditControl* sender = nullptr;
  Inner().CustomizeMergeFields().Add(
      [&](IRichEditControl* control, CustomizeMergeFieldsEventArgs& e) {
        sender = control;
        // The handler must see the list as given, which also shows that the first raise did not
        // alter the arguments.
        EXPECT_EQ(e.MergeFieldsNames(), MergeFieldNameList{given});
        // Replaces one name by two, with the new one in front, so both the content and the order
        // of the answer can be checked.
        e.SetMergeFieldsNames({replaced, given});
      });
  EXPECT_EQ(Inner().RaiseCustomizeMergeFields(args), (MergeFieldNameList{replaced, given}));
  // The sender is the outer control that users hold, not the inner one that raised the event.
  EXPECT_EQ(sender, control_.get());
}

// The view painter offers each page to PagePainting, which raises BeforePagePaint with the
// control as sender: a handler may take the painter away or put in its own.
TEST_F(InnerControlTest, PagePaintingRaisesBeforePagePaintWithTheControl) {
  RichEditPagePainter painter;
  // The arguments hold a plain pointer to the painter, so the painter has to outlive them; here
  // both are locals declared in that order.
  RichEditBeforePagePaintEventArgs untouched(&painter, 3);
  Inner().PagePainting().Invoke(untouched);  // no handler: the painter stays
  EXPECT_EQ(untouched.Painter(), &painter);
  RichEditPagePainter own;
  std::vector<int32_t> pages;
  IRichEditControl* sender = nullptr;
  Inner().BeforePagePaint().Add(
      [&](IRichEditControl* control, RichEditBeforePagePaintEventArgs& e) {
        sender = control;
        pages.push_back(e.PageIndex());
        // Page 0 loses its painter and other pages get the handler's own. Invoked for pages 0 and
        // 1, the first ends with null and the second with the address of own.
        e.SetPainter(e.PageIndex() == 0 ? nullptr : &own);
      });
  RichEditBeforePagePaintEventArgs first(&painter, 0);
  RichEditBeforePagePaintEventArgs second(&painter, 1);
  Inner().PagePainting().Invoke(first);
  Inner().PagePainting().Invoke(second);
  EXPECT_EQ(sender, control_.get());
  EXPECT_EQ(pages, (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(first.Painter(), nullptr);
  EXPECT_EQ(second.Painter(), &own);
}

// Draft is chosen because it is not the starting type. If releasing fell back to the default, the
// last check would show PrintLayout.
TEST_F(InnerControlTest, ReleasingTheViewKeepsItsTypeAndFreesTheFormatter) {
  Inner().SetActiveViewType(RichEditViewType::Draft);
  Inner().ReleaseActiveView();
  EXPECT_EQ(Inner().ActiveView(), nullptr);
  // The formatter lays out the active view's pages, so it cannot stay behind once that view is
  // released.
  EXPECT_EQ(Inner().Formatter(), nullptr);
  EXPECT_EQ(Inner().ActiveViewType(), RichEditViewType::Draft);
}

// The active story is a header when the switch begins. The test fixes both the result, with the
// main story active again, and the order in which the two events are raised.
TEST_F(InnerControlTest, SwitchingViewsWhileAHeaderIsEditedReturnsToTheMainStoryFirst) {
  Section& section = *Model().Sections().GetItem(0);
  // The header has to be created first, as the next statement dereferences what GetObject returns
  // for the same type.
  section.Headers().Add(RichEditHeaderFooterType::Odd);
  PieceTable& header =
      DocumentModel::PieceTableOf(*section.Headers().GetObject(RichEditHeaderFooterType::Odd));
  // The section goes along with the header's piece table, since the header was taken from that
  // section.
  Model().Selections().SetActivePieceTable(&header, &section);
  ASSERT_EQ(Model().ActivePieceTable(), &header);
  // Both handlers write into one list, so it records the order between the two events and not
  // merely that each was raised.
  std::vector<std::string> seen;
  Inner().FinishHeaderFooterEditing().Add(
      [&seen](IRichEditControl*, const EventArgs&) { seen.push_back("finish"); });
  Inner().ActiveViewChanged().Add(
      [&seen](IRichEditControl*, const EventArgs&) { seen.push_back("view"); });
  Inner().SetActiveViewType(RichEditViewType::Draft);
  EXPECT_EQ(Model().ActivePieceTable(), Model().MainPieceTable());
  // Finish comes first: handlers of the view change must already find the document back in its
  // main story.
  EXPECT_EQ(seen, (std::vector<std::string>{"finish", "view"}));
}

// Sets the same value twice and then the opposite one. The repeated call must do nothing: no
// events and no further spell controller.
TEST_F(InnerControlTest, ReadOnlyRecreatesTheSpellControllerAndRaisesOnce) {
  Counter changed, update_ui;
  changed.Attach(Inner().ReadOnlyChanged());
  update_ui.Attach(Inner().UpdateUI());
  // The control has already made controllers while starting up, so the test remembers the number
  // and looks at the difference.
  const int controllers = control_->inner->spell_controllers;
  Inner().SetReadOnly(true);
  Inner().SetReadOnly(true);
  EXPECT_EQ(changed.count, 1);
  EXPECT_EQ(update_ui.count, 1);
  EXPECT_FALSE(Inner().IsEditable());
  // Two calls but only one new controller, since the second call changed nothing.
  EXPECT_EQ(control_->inner->spell_controllers, controllers + 1);
  // Compares addresses to see that the formatter now uses the new controller. Making one without
  // handing it over would leave the formatter with the old one.
  EXPECT_EQ(&Inner().Formatter()->SpellCheckerController(), control_->inner->last_spell_controller);
  Inner().SetReadOnly(false);
  // Going back to editable is a change too, so the count rises from 1 to 2.
  EXPECT_EQ(changed.count, 2);
}

// The second call repeats the value already set, so it adds nothing to the count.
TEST_F(InnerControlTest, OvertypeRaisesOncePerChange) {
  Counter changed;
  changed.Attach(Inner().OvertypeChanged());
  Inner().SetOvertype(true);
  Inner().SetOvertype(true);
  EXPECT_TRUE(Inner().Overtype());
  EXPECT_EQ(changed.count, 1);
}

// Two ways of holding back UpdateUI are covered: a nested update, which releases it at the
// outermost end, and the idle setting, which keeps it until the idle call.
TEST_F(InnerControlTest, UpdateUIRequestsInsideAnUpdateRaiseOnceAtItsEnd) {
  Counter update_ui;
  update_ui.Attach(Inner().UpdateUI());
  control_->log.clear();
  // Opened twice on purpose: the first EndUpdate only lowers the depth, and the event must wait
  // for the second.
  Inner().BeginUpdate();
  Inner().BeginUpdate();
  Inner().SetOvertype(true);
  // Overtype is back at its first value, yet a request was made, so UpdateUI is still due. Two
  // requests inside the update become one raise.
  Inner().SetOvertype(false);
  Inner().EndUpdate();
  EXPECT_EQ(update_ui.count, 0);
  Inner().EndUpdate();
  EXPECT_EQ(update_ui.count, 1);
  // The whole log is compared, so each bracket appears once for the two nested updates. Caret and
  // scroll bars are therefore handled at the outermost level only.
  EXPECT_EQ(control_->log,
            "hide caret begin horizontal begin vertical end vertical end horizontal show caret ");

  // From here a change outside any update no longer raises at once; the count stays at 1 after
  // overtype is set.
  Inner().SetUpdateUIOnIdle(true);
  Inner().SetOvertype(true);
  EXPECT_EQ(update_ui.count, 1);
  Inner().SetUpdateUIOnIdle(false);
  // When this returns, the request held back above has been raised, and just once: the count goes
  // from 1 to 2.
  Inner().ApplyDeferredChangesOnIdle();
  EXPECT_EQ(update_ui.count, 2);
}

// One row of the modifier test: the value stored in the options, the keys held down, and whether
// the two should match.
struct ModifierCase {
  // Either a key code such as 17, or a code with the flag 0x4000 for Ctrl added to it.
  uint16_t option;
  // A set of modifier flags joined by or, where 0 means that no modifier is held.
  ShortCut pressed;
  bool expected;
};

// A match has to be exact in both directions: a missing key fails and so does an extra one. Ctrl
// with Shift held does not satisfy an option that asks for Ctrl alone.
TEST_F(InnerControlTest, HyperlinkModifierKeysMatchExactly) {
  const ShortCut ctrl = kShortCutCtrl, shift = kShortCutShift, alt = kShortCutAlt;
  // The rows show how the option is read: 16 asks for Shift, 17 for Ctrl and 18 for Alt, while
  // 0x4000 alone also asks for Ctrl. 0x4010 is 0x4000 plus 16, so it needs Ctrl and Shift
  // together. An option of 0 matches only when nothing is held.
  const ModifierCase cases[] = {
      {17, ctrl, true},
      {17, 0, false},
      {17, ctrl | shift, false},
      {0x4000, ctrl, true},
      {0x4000, 0, false},
      {0x4010, ctrl, false},
      {0x4010, ctrl | shift, true},
      {16, shift, true},
      {18, alt, true},
      {0, 0, true},
      {0, ctrl, false},
  };
  for (const ModifierCase& c : cases) {
    Inner().Options().Hyperlinks().SetModifierKeys(c.option);
    // The inner control under test reads its modifier keys from this member, so no real keyboard
    // state is involved.
    control_->inner->pressed = c.pressed;
    EXPECT_EQ(Inner().IsHyperlinkModifierKeysPress(), c.expected)
        << "option " << c.option << " pressed " << c.pressed;
  }
}

// The event is raised on every click, before it is decided whether to follow. The return value
// tells whether the click was used up, either by a handler or by following the link.
TEST_F(InnerControlTest, AHyperlinkClickRaisesFirstAndFollowsOnlyWithTheModifiers) {
  Field field(Model().MainPieceTable());
  int clicks = 0;
  // Captured by reference, so changing it later changes what the attached handler answers.
  bool handle = false;
  Inner().HyperlinkClick().Add([&](IRichEditControl*, RichEditHyperlinkClickEventArgs& args) {
    ++clicks;
    args.SetHandled(handle);
  });
  Inner().Options().Hyperlinks().SetModifierKeys(HyperlinkOptions::kCtrlKey);
  control_->inner->pressed = 0;
  // The second argument asks for the modifier check. No key is held and the option wants Ctrl, so
  // the click is announced but neither handled nor followed, and the answer is false.
  EXPECT_FALSE(Inner().OnHyperlinkClick(field, true));
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(control_->inner->followed, 0);

  control_->inner->pressed = kShortCutCtrl;
  EXPECT_TRUE(Inner().OnHyperlinkClick(field, true));
  EXPECT_EQ(control_->inner->followed, 1);

  // Without the modifier check the link is followed as well, taking the count from 1 to 2.
  EXPECT_TRUE(Inner().OnHyperlinkClick(field, false));
  EXPECT_EQ(control_->inner->followed, 2);

  handle = true;
  // The answer is true although the followed count stays at 2: a handler that marks the click as
  // handled takes the place of following the link.
  EXPECT_TRUE(Inner().OnHyperlinkClick(field, true));
  EXPECT_EQ(control_->inner->followed, 2);
  // Four clicks and four raises, including the one that led nowhere and the one the handler took
  // over.
  EXPECT_EQ(clicks, 4);
}

// Walks the control's own reaction table, so a row added there is tested without a change here,
// provided its kind is one of those in the switch. Each option is sent alone, to show that it
// triggers its row by itself.
TEST_F(InnerControlTest, EachOptionRowRunsItsReactionThenResizeAndUpdateUIOnce) {
  std::vector<DocumentModelChangeActions> applied;
  // Collects the change actions of each document update as it ends. That is the only place where
  // the test can see what a reaction applied to the model.
  Model().Events().EndDocumentUpdate().Add([&applied](DocumentModel*,
                                                      const DocumentUpdateCompleteEventArgs& args) {
    const auto* changes = static_cast<const DocumentModelDeferredChanges*>(args.DeferredChanges());
    // An update may end without deferred changes, in which case there is nothing to record.
    if (changes != nullptr) applied.push_back(changes->ChangeActions());
  });
  // Lets the owner supply its color and font. The color and font row copies these into the
  // document's defaults, and the checks below expect to find them there.
  control_->fore_color_from_control = true;
  control_->font_from_control = true;
  Counter update_ui;
  update_ui.Attach(Inner().UpdateUI());
  for (const OptionChangeReaction& row : InnerRichEditControl::OptionChangeReactions()) {
    // A row may name several options, so the checks run once for each option and not once for each
    // row.
    row.options.ForEach([&](RichEditOptionsAction option) {
      applied.clear();
      control_->log.clear();
      update_ui.count = 0;
      {
        // Inside an update, as every change the layout worker may be reading beside.
        UpdateScope update(Model());
        // Puts the color back to 0 before each option. Otherwise the owner's color, left by an
        // earlier row, would hide whether the current reaction touched it.
        Model().DefaultCharacterProperties().SetForeColor(0);
      }
      control_->inner->OnOptionsChanged(RichEditOptionsActions{option});
      // The number of the option is added to failure messages, as the same checks run for many
      // options.
      const std::string where = "option " + std::to_string(static_cast<int>(option));
      EXPECT_EQ(update_ui.count, 1) << where;
      EXPECT_NE(control_->log.find("resize "), std::string::npos) << where;
      switch (row.kind) {
        case OptionChangeReaction::Kind::ApplyActions:
          ASSERT_FALSE(applied.empty()) << where;
          // The last entry belongs to the reaction; an earlier one may come from the color reset
          // above. The update may carry further actions, so the row's own need only be contained
          // in it.
          EXPECT_TRUE(applied.back().ContainsAll(row.actions)) << where;
          // Still the 0 set before the call: a row that only applies actions must leave the
          // document's defaults alone.
          EXPECT_EQ(Model().DefaultCharacterProperties().ForeColor(), 0U) << where;
          break;
        case OptionChangeReaction::Kind::ApplyFontAndForeColor:
          // The color was 0 a moment ago, so this value can only have been written by the
          // reaction.
          EXPECT_EQ(Model().DefaultCharacterProperties().ForeColor(), 0xFF112233U) << where;
          // The owner's font, asked of the owner, reaches the document's defaults.
          EXPECT_EQ(Model().DefaultCharacterProperties().FontName(), u"Carlito") << where;
          EXPECT_EQ(Model().DefaultCharacterProperties().DoubleFontSize(), 21) << where;
          EXPECT_TRUE(Model().DefaultCharacterProperties().FontBold()) << where;
          break;
        case OptionChangeReaction::Kind::ResetSpellCheckOfEveryStory:
          // For this kind only the absence of a side effect is checked: the default color must not
          // have been replaced.
          EXPECT_EQ(Model().DefaultCharacterProperties().ForeColor(), 0U) << where;
          break;
      }
    });
  }
  // An option no row names only resizes and updates.
  applied.clear();
  update_ui.count = 0;
  // No color reset runs before this call, so the list stays empty unless the option itself changes
  // the document.
  control_->inner->OnOptionsChanged(RichEditOptionsActions{RichEditOptionsAction::ShowToolTip});
  EXPECT_TRUE(applied.empty());
  EXPECT_EQ(update_ui.count, 1);
}

// The full log is compared, so a new unit updates the horizontal ruler and then the vertical one,
// and asks nothing else of the owner.
TEST_F(InnerControlTest, MeasurementUnitUpdatesBothRulers) {
  control_->log.clear();
  Inner().SetMeasurementUnit(RichEditDocumentUnit::Centimeter);
  EXPECT_EQ(control_->log, "horizontal ruler update vertical ruler update ");
}

// ---- Command table

struct TableEntry {
  // The key under which the command is looked up and created.
  RichEditCommandId id;
  // The expected class name, spelled out because it does not always follow from the id:
  // IncreaseIndent goes with IncrementIndentCommand, for example.
  const char* class_name;
  // True when a real command is expected, false when a PlaceholderCommand should stand in its
  // place.
  bool built;
};

using Id = RichEditCommandId;
// The expected registrations, compared by position, so a command added in the middle of the
// control's list has to be added at the same place here. SelectAll at index 4 is also relied on by
// the register test below. Undo and ToggleFontBold are absent because a keyboard controller brings
// them.
const TableEntry kRegistrations[] = {
    {Id::StartOfDocument, "StartOfDocumentCommand", true},
    {Id::EndOfDocument, "EndOfDocumentCommand", true},
    {Id::ExtendStartOfDocument, "ExtendStartOfDocumentCommand", true},
    {Id::ExtendEndOfDocument, "ExtendEndOfDocumentCommand", true},
    {Id::SelectAll, "SelectAllCommand", true},
    {Id::DeselectAll, "DeselectAllCommand", true},
    {Id::CopySelection, "CopySelectionCommand", true},
    {Id::PasteSelection, "PasteSelectionCommand", true},
    {Id::CutSelection, "CutSelectionCommand", true},
    {Id::SelectTableColumns, "SelectTableColumnsCommand", true},
    {Id::SelectTableCell, "SelectTableCellCommand", true},
    {Id::SelectTableRow, "SelectTableRowCommand", true},
    {Id::Delete, "DeleteCommand", true},
    {Id::BackSpaceKey, "BackSpaceKeyCommand", true},
    {Id::DeleteWord, "DeleteWordCommand", true},
    {Id::DeleteWordBack, "DeleteWordBackCommand", true},
    {Id::SelectUpperLevelObject, "SelectUpperLevelObjectCommand", true},
    {Id::ToggleFontItalic, "ToggleFontItalicCommand", true},
    {Id::ToggleFontUnderline, "ToggleFontUnderlineCommand", true},
    {Id::ToggleFontDoubleUnderline, "ToggleFontDoubleUnderlineCommand", true},
    {Id::ToggleFontStrikeout, "ToggleFontStrikeoutCommand", true},
    {Id::ToggleFontDoubleStrikeout, "ToggleFontDoubleStrikeoutCommand", true},
    {Id::IncreaseFontSize, "IncreaseFontSizeCommand", true},
    {Id::DecreaseFontSize, "DecreaseFontSizeCommand", true},
    {Id::IncrementFontSize, "IncrementFontSizeCommand", true},
    {Id::DecrementFontSize, "DecrementFontSizeCommand", true},
    {Id::ToggleFontSuperscript, "ToggleFontSuperscriptCommand", true},
    {Id::ToggleFontSubscript, "ToggleFontSubscriptCommand", true},
    {Id::ToggleParagraphAlignmentLeft, "ToggleParagraphAlignmentLeftCommand", true},
    {Id::ToggleParagraphAlignmentCenter, "ToggleParagraphAlignmentCenterCommand", true},
    {Id::ToggleParagraphAlignmentRight, "ToggleParagraphAlignmentRightCommand", true},
    {Id::ToggleParagraphAlignmentJustify, "ToggleParagraphAlignmentJustifyCommand", true},
    {Id::SetSingleParagraphSpacing, "SetSingleParagraphSpacingCommand", true},
    {Id::SetDoubleParagraphSpacing, "SetDoubleParagraphSpacingCommand", true},
    {Id::SetSesquialteralParagraphSpacing, "SetSesquialteralParagraphSpacingCommand", true},
    {Id::IncrementNumerationFromParagraph, "IncrementNumerationFromParagraphCommand", true},
    {Id::DecrementNumerationFromParagraph, "DecrementNumerationFromParagraphCommand", true},
    {Id::IncreaseIndent, "IncrementIndentCommand", true},
    {Id::DecreaseIndent, "DecrementIndentCommand", true},
    {Id::ToggleNumberingListItem, "ToggleSimpleNumberingListCommand", true},
    {Id::ToggleMultilevelListItem, "ToggleMultiLevelListCommand", true},
    {Id::ToggleBulletedListItem, "ToggleBulletedListCommand", true},
    {Id::ChangeFontForeColor, "ChangeFontColorCommand", true},
    {Id::ChangeFontBackColor, "ChangeFontBackColorCommand", true},
    {Id::ChangeFontName, "ChangeFontNameCommand", true},
    {Id::ChangeFontSize, "ChangeFontSizeCommand", true},
    {Id::IncrementParagraphOutlineLevel, "IncrementParagraphOutlineLevelCommand", true},
    {Id::DecrementParagraphOutlineLevel, "DecrementParagraphOutlineLevelCommand", true},
    {Id::SetParagraphBodyTextLevel, "SetParagraphBodyTextLevelCommand", true},
    {Id::ChangePageColor, "ChangePageColorCommand", true},
    {Id::InsertTable, "InsertTableCommand", true},
    {Id::InsertTableRowBelow, "InsertTableRowBelowCommand", true},
    {Id::InsertTableRowAbove, "InsertTableRowAboveCommand", true},
    {Id::DeleteTableRowsMenuItem, "DeleteTableRowsMenuCommand", true},
    {Id::MergeTableElement, "MergeTableElementMenuCommand", true},
    {Id::MergeTableCells, "MergeTableCellsCommand", true},
    {Id::SplitTable, "SplitTableCommand", true},
    {Id::ToggleTableCellsAllBorders, "ToggleTableCellsAllBordersCommand", true},
    {Id::ResetTableCellsAllBorders, "ResetTableCellsBordersCommand", true},
    {Id::ToggleTableCellsOutsideBorder, "ToggleTableCellsOutsideBorderCommand", true},
    {Id::ToggleTableCellsInsideBorder, "ToggleTableCellsInsideBorderCommand", true},
    {Id::ToggleTableCellsLeftBorder, "ToggleTableCellsLeftBorderCommand", true},
    {Id::ToggleTableCellsRightBorder, "ToggleTableCellsRightBorderCommand", true},
    {Id::ToggleTableCellsTopBorder, "ToggleTableCellsTopBorderCommand", true},
    {Id::ToggleTableCellsBottomBorder, "ToggleTableCellsBottomBorderCommand", true},
    {Id::ToggleTableCellsInsideHorizontalBorder, "ToggleTableCellsInsideHorizontalBorderCommand",
     true},
    {Id::ToggleTableCellsInsideVerticalBorder, "ToggleTableCellsInsideVerticalBorderCommand", true},
    {Id::InsertTableColumnToTheLeft, "InsertTableColumnToTheLeftCommand", true},
    {Id::InsertTableColumnToTheRight, "InsertTableColumnToTheRightCommand", true},
    {Id::DeleteTable, "DeleteTableCommand", true},
    {Id::DeleteTableColumns, "DeleteTableColumnsCommand", true},
    {Id::DeleteTableRows, "DeleteTableRowsCommand", true},
    {Id::ChangeTableCellsContentAlignmentPlaceholder,
     "ChangeTableCellsContentAlignmentPlaceholderCommand", true},
    {Id::ToggleTableCellsTopLeftAlignment, "ToggleTableCellsTopLeftAlignmentCommand", true},
    {Id::ToggleTableCellsTopCenterAlignment, "ToggleTableCellsTopCenterAlignmentCommand", true},
    {Id::ToggleTableCellsTopRightAlignment, "ToggleTableCellsTopRightAlignmentCommand", true},
    {Id::ToggleTableCellsMiddleLeftAlignment, "ToggleTableCellsMiddleLeftAlignmentCommand", true},
    {Id::ToggleTableCellsMiddleCenterAlignment, "ToggleTableCellsMiddleCenterAlignmentCommand",
     true},
    {Id::ToggleTableCellsMiddleRightAlignment, "ToggleTableCellsMiddleRightAlignmentCommand", true},
    {Id::ToggleTableCellsBottomLeftAlignment, "ToggleTableCellsBottomLeftAlignmentCommand", true},
    {Id::ToggleTableCellsBottomCenterAlignment, "ToggleTableCellsBottomCenterAlignmentCommand",
     true},
    {Id::ToggleTableCellsBottomRightAlignment, "ToggleTableCellsBottomRightAlignmentCommand", true},
    {Id::DeleteTableColumnsMenuItem, "DeleteTableColumnsMenuCommand", true},
    {Id::ToggleShowTableGridLines, "ToggleShowTableGridLinesCommand", true},
    {Id::ToggleTableAutoFitMenuPlaceholder, "ToggleTableAutoFitPlaceholderMenuCommand", true},
    {Id::ToggleTableAutoFitPlaceholder, "ToggleTableAutoFitPlaceholderCommand", true},
    {Id::ToggleTableAutoFitContents, "ToggleTableAutoFitContentsCommand", true},
    {Id::ToggleTableAutoFitWindow, "ToggleTableAutoFitWindowCommand", true},
    {Id::ToggleTableFixedColumnWidth, "ToggleTableFixedColumnWidthCommand", true},
    {Id::ShowBookmarkForm, "ShowBookmarkFormCommand", true},
    {Id::CreateBookmark, "CreateBookmarkContextMenuItemCommand", true},
    {Id::ShowHyperlinkForm, "ShowHyperlinkFormCommand", true},
    {Id::CreateHyperlink, "CreateHyperlinkContextMenuItemCommand", true},
    {Id::EditHyperlink, "EditHyperlinkCommand", true},
    {Id::CreateField, "CreateFieldCommand", true},
    {Id::UpdateField, "UpdateFieldCommand", true},
    {Id::ToggleFieldCodes, "ToggleFieldCodesCommand", true},
    {Id::ShowInsertMergeFieldForm, "ShowInsertMergeFieldFormCommand", true},
    {Id::ToggleViewMergedData, "ToggleViewMergedDataCommand", true},
    {Id::ShowAllFieldCodes, "ShowAllFieldCodesCommand", true},
    {Id::ShowAllFieldResults, "ShowAllFieldResultsCommand", true},
    {Id::InsertPageNumberField, "InsertPageNumberFieldCommand", true},
    {Id::InsertPageCountField, "InsertPageCountFieldCommand", true},
    {Id::InsertMailMergeField, "InsertMergeFieldCommand", true},
    {Id::SetParagraphHeading1Level, "SetParagraphHeading1LevelCommand", true},
    {Id::SetParagraphHeading2Level, "SetParagraphHeading2LevelCommand", true},
    {Id::SetParagraphHeading3Level, "SetParagraphHeading3LevelCommand", true},
    {Id::SetParagraphHeading4Level, "SetParagraphHeading4LevelCommand", true},
    {Id::SetParagraphHeading5Level, "SetParagraphHeading5LevelCommand", true},
    {Id::SetParagraphHeading6Level, "SetParagraphHeading6LevelCommand", true},
    {Id::SetParagraphHeading7Level, "SetParagraphHeading7LevelCommand", true},
    {Id::SetParagraphHeading8Level, "SetParagraphHeading8LevelCommand", true},
    {Id::SetParagraphHeading9Level, "SetParagraphHeading9LevelCommand", true},
    {Id::AddParagraphsToTableOfContents, "AddParagraphsToTableOfContentsCommand", true},
    {Id::InsertTableOfContents, "InsertTableOfContentsCommand", true},
    {Id::InsertTableOfEquations, "InsertTableOfEquationsCommand", true},
    {Id::InsertTableOfFigures, "InsertTableOfFiguresCommand", true},
    {Id::InsertTableOfTables, "InsertTableOfTablesCommand", true},
    {Id::InsertTableOfFiguresPlaceholder, "InsertTableOfFiguresPlaceholderCommand", true},
    {Id::InsertEquationCaption, "InsertEquationCaptionCommand", true},
    {Id::InsertFigureCaption, "InsertFigureCaptionCommand", true},
    {Id::InsertTableCaption, "InsertTableCaptionCommand", true},
    {Id::InsertCaptionPlaceholder, "InsertCaptionPlaceholderCommand", true},
    {Id::UpdateTableOfContents, "UpdateTableOfContentsCommand", true},
    {Id::UpdateTableOfFigures, "UpdateTableOfFiguresCommand", true},
    {Id::UpdateFields, "UpdateFieldsCommand", true},
    {Id::OpenHyperlink, "OpenHyperlinkCommand", true},
    {Id::RemoveHyperlink, "RemoveHyperlinkFieldCommand", true},
    {Id::SetFloatingObjectSquareTextWrapType, "SetFloatingObjectSquareTextWrapTypeCommand", true},
    {Id::SetFloatingObjectBehindTextWrapType, "SetFloatingObjectBehindTextWrapTypeCommand", true},
    {Id::SetFloatingObjectInFrontOfTextWrapType, "SetFloatingObjectInFrontOfTextWrapTypeCommand",
     true},
    {Id::SetFloatingObjectThroughTextWrapType, "SetFloatingObjectThroughTextWrapTypeCommand", true},
    {Id::SetFloatingObjectTightTextWrapType, "SetFloatingObjectTightTextWrapTypeCommand", true},
    {Id::SetFloatingObjectTopAndBottomTextWrapType,
     "SetFloatingObjectTopAndBottomTextWrapTypeCommand", true},
    {Id::SetFloatingObjectTopLeftAlignment, "SetFloatingObjectTopLeftAlignmentCommand", true},
    {Id::SetFloatingObjectTopCenterAlignment, "SetFloatingObjectTopCenterAlignmentCommand", true},
    {Id::SetFloatingObjectTopRightAlignment, "SetFloatingObjectTopRightAlignmentCommand", true},
    {Id::SetFloatingObjectMiddleLeftAlignment, "SetFloatingObjectMiddleLeftAlignmentCommand", true},
    {Id::SetFloatingObjectMiddleCenterAlignment, "SetFloatingObjectMiddleCenterAlignmentCommand",
     true},
    {Id::SetFloatingObjectMiddleRightAlignment, "SetFloatingObjectMiddleRightAlignmentCommand",
     true},
    {Id::SetFloatingObjectBottomLeftAlignment, "SetFloatingObjectBottomLeftAlignmentCommand", true},
    {Id::SetFloatingObjectBottomCenterAlignment, "SetFloatingObjectBottomCenterAlignmentCommand",
     true},
    {Id::SetFloatingObjectBottomRightAlignment, "SetFloatingObjectBottomRightAlignmentCommand",
     true},
    {Id::ChangeFloatingObjectTextWrapType, "ChangeFloatingObjectTextWrapTypeCommand", true},
    {Id::ChangeFloatingObjectAlignment, "ChangeFloatingObjectAlignmentCommand", true},
    {Id::FloatingObjectBringForwardPlaceholder, "FloatingObjectBringForwardPlaceholderCommand",
     true},
    {Id::FloatingObjectBringForward, "FloatingObjectBringForwardCommand", true},
    {Id::FloatingObjectBringToFront, "FloatingObjectBringToFrontCommand", true},
    {Id::FloatingObjectBringInFrontOfText, "FloatingObjectBringInFrontOfTextCommand", true},
    {Id::FloatingObjectSendBackward, "FloatingObjectSendBackwardCommand", true},
    {Id::FloatingObjectSendToBack, "FloatingObjectSendToBackCommand", true},
    {Id::FloatingObjectSendBehindText, "FloatingObjectSendBehindTextCommand", true},
    {Id::FloatingObjectSendBackwardPlaceholder, "FloatingObjectSendBackwardPlaceholderCommand",
     true},
    {Id::ChangeFloatingObjectFillColor, "ChangeFloatingObjectFillColorCommand", true},
    {Id::ChangeFloatingObjectOutlineColor, "ChangeFloatingObjectOutlineColorCommand", true},
    {Id::ChangeFloatingObjectOutlineWeight, "ChangeFloatingObjectOutlineWidthCommand", true},
    {Id::InsertTextBox, "InsertTextBoxCommand", true},
    {Id::InsertFloatingPicture, "InsertFloatingObjectPictureCommand", true},
    {Id::ToggleShowWhitespace, "ToggleShowWhitespaceCommand", true},
    {Id::Redo, "RedoCommand", true},
    {Id::ClearUndo, "ClearUndoCommand", true},
    {Id::InsertParagraph, "InsertParagraphCommand", true},
    {Id::InsertLineBreak, "InsertLineBreakCommand", true},
    {Id::InsertPageBreak, "InsertPageBreakCommand", true},
    {Id::InsertBreak, "InsertBreakCommand", true},
    {Id::InsertSectionBreakNextPage, "InsertSectionBreakNextPageCommand", true},
    {Id::InsertSectionBreakOddPage, "InsertSectionBreakOddPageCommand", true},
    {Id::InsertSectionBreakEvenPage, "InsertSectionBreakEvenPageCommand", true},
    {Id::InsertSectionBreakContinuous, "InsertSectionBreakContinuousCommand", true},
    {Id::InsertNonBreakingSpace, "InsertNonBreakingSpaceCommand", true},
    {Id::InsertColumnBreak, "InsertColumnBreakCommand", true},
    {Id::InsertEnDash, "InsertEnDashCommand", true},
    {Id::InsertEmDash, "InsertEmDashCommand", true},
    {Id::InsertCopyrightSymbol, "InsertCopyrightSymbolCommand", true},
    {Id::InsertRegisteredTrademarkSymbol, "InsertRegisteredTrademarkSymbolCommand", true},
    {Id::InsertTrademarkSymbol, "InsertTrademarkSymbolCommand", true},
    {Id::InsertEllipsis, "InsertEllipsisCommand", true},
    {Id::FileSaveAs, "SaveDocumentAsCommand", true},
    {Id::ZoomIn, "ZoomInCommand", true},
    {Id::ZoomOut, "ZoomOutCommand", true},
    {Id::InsertPicture, "InsertPictureCommand", true},
    {Id::SwitchToDraftView, "SwitchToDraftViewCommand", true},
    {Id::SwitchToPrintLayoutView, "SwitchToPrintLayoutViewCommand", true},
    {Id::SwitchToSimpleView, "SwitchToSimpleViewCommand", true},
    {Id::EditPageHeader, "EditPageHeaderCommand", true},
    {Id::EditPageFooter, "EditPageFooterCommand", true},
    {Id::ClosePageHeaderFooter, "ClosePageHeaderFooterCommand", true},
    {Id::GoToPageHeader, "GoToPageHeaderCommand", true},
    {Id::GoToPageFooter, "GoToPageFooterCommand", true},
    {Id::ToggleHeaderFooterLinkToPrevious, "ToggleHeaderFooterLinkToPreviousCommand", true},
    {Id::GoToPreviousHeaderFooter, "GoToPreviousPageHeaderFooterCommand", true},
    {Id::GoToNextHeaderFooter, "GoToNextPageHeaderFooterCommand", true},
    {Id::ToggleDifferentFirstPage, "ToggleDifferentFirstPageCommand", true},
    {Id::ToggleDifferentOddAndEvenPages, "ToggleDifferentOddAndEvenPagesCommand", true},
    {Id::CheckSpelling, "CheckSpellingCommand", true},
    {Id::Zoom, "ZoomCommand", true},
    {Id::ZoomPercent, "ZoomPercentCommand", true},
    {Id::SetSectionOneColumn, "SetSectionOneColumnCommand", true},
    {Id::SetSectionTwoColumns, "SetSectionTwoColumnsCommand", true},
    {Id::SetSectionThreeColumns, "SetSectionThreeColumnsCommand", true},
    {Id::SetSectionColumnsPlaceholder, "SetSectionColumnsPlaceholderCommand", true},
    {Id::MakeTextUpperCase, "MakeTextUpperCaseCommand", true},
    {Id::MakeTextLowerCase, "MakeTextLowerCaseCommand", true},
    {Id::ToggleTextCase, "ToggleTextCaseCommand", true},
    {Id::ChangeTextCasePlaceholder, "ChangeTextCasePlaceholderCommand", true},
    {Id::ToggleShowHorizontalRuler, "ToggleShowHorizontalRulerCommand", true},
    {Id::ToggleShowVerticalRuler, "ToggleShowVerticalRulerCommand", true},
    {Id::ChangeSectionLineNumbering, "ChangeSectionLineNumberingCommand", true},
    {Id::SetSectionLineNumberingNone, "SetSectionLineNumberingNoneCommand", true},
    {Id::SetSectionLineNumberingContinuous, "SetSectionLineNumberingContinuousCommand", true},
    {Id::SetSectionLineNumberingRestartNewPage, "SetSectionLineNumberingRestartNewPageCommand",
     true},
    {Id::SetSectionLineNumberingRestartNewSection,
     "SetSectionLineNumberingRestartNewSectionCommand", true},
    {Id::DeleteRepeatedWord, "DeleteRepeatedWordCommand", true},
    {Id::IgnoreMisspelling, "IgnoreMisspellingCommand", true},
    {Id::IgnoreAllMisspellings, "IgnoreAllMisspellingsCommand", true},
    {Id::AddWordToDictionary, "AddWordToDictionaryCommand", true},
    {Id::ReplaceMisspelling, "ReplaceMisspellingCommand", true},
    {Id::AutoCorrectMisspelling, "AutoCorrectMisspellingCommand", true},
    {Id::OvertypeText, "OvertypeTextCommand", true},
    {Id::InsertText, "InsertTextCommand", true},
};

// Compares the control's class list with kRegistrations row by row and also creates each command,
// so a registration that cannot be built is found here.
TEST_F(InnerControlTest, TheTableHoldsTheRegistrationsInOrderAndNoPlaceholderIsLeft) {
  const RichEditCommandTable& table = Inner().CommandTable();
  ASSERT_EQ(table.Count(), 220);
  const auto& classes = InnerControlCommandClasses();
  std::vector<std::string> placeholders;
  // The index runs over the control's list and is used for kRegistrations as well, so both must
  // have the same length.
  for (size_t i = 0; i < classes.size(); ++i) {
    const TableEntry& expected = kRegistrations[i];
    EXPECT_EQ(classes[i].id, expected.id) << i;
    EXPECT_EQ(classes[i].name, expected.class_name) << i;
    // Asserted, not merely expected, because the steps below dereference the command that this
    // entry creates.
    ASSERT_TRUE(table.ContainsKey(expected.id)) << expected.class_name;
    std::unique_ptr<RichEditCommand> command = Inner().CreateCommand(expected.id);
    ASSERT_NE(command, nullptr) << expected.class_name;
    const bool is_placeholder = dynamic_cast<PlaceholderCommand*>(command.get()) != nullptr;
    EXPECT_EQ(is_placeholder, !expected.built) << expected.class_name;
    // Pins how a placeholder behaves: it keeps the id it was registered for, and it turns its
    // state disabled and hidden, so that a menu would not offer it.
    if (is_placeholder) {
      placeholders.emplace_back(expected.class_name);
      EXPECT_EQ(command->Id(), expected.id);
      DefaultCommandUIState state;
      command->UpdateUIState(state);
      EXPECT_FALSE(state.Enabled()) << expected.class_name;
      EXPECT_FALSE(state.Visible()) << expected.class_name;
    }
  }
  EXPECT_EQ(placeholders.size(), 0U);
}

// Commands are made on request and owned by the caller; the table holds classes, not finished
// commands.
TEST_F(InnerControlTest, CreateCommandGivesANewCommandBoundToTheControlEachCall) {
  std::unique_ptr<RichEditCommand> first = Inner().CreateCommand(Id::SelectAll);
  std::unique_ptr<RichEditCommand> second = Inner().CreateCommand(Id::SelectAll);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // Both commands are alive at this point, so different addresses prove that there are two
  // objects.
  EXPECT_NE(first.get(), second.get());
  // The cast brings the pointer to the interface type before comparing. The command must be bound
  // to the outer control.
  EXPECT_EQ(&first->RichEditControl(), static_cast<IRichEditControl*>(control_.get()));
  // An id without a registration gives null and no exception, so callers have to check the result.
  EXPECT_EQ(Inner().CreateCommand(Id::Undo), nullptr);
  EXPECT_EQ(Inner().CreateCommand(Id::ToggleFontBold), nullptr);
}

// The id alone identifies an entry. Registering under a used id replaces the class, and
// unregistering removes the entry whichever class object is passed.
TEST_F(InnerControlTest, RegisteringReplacesAndUnregisteringEitherClassRemoves) {
  const RichEditCommandClass stand_in = RichEditCommandClass::Placeholder(Id::SelectAll, "StandIn");
  Inner().RegisterCommand(stand_in);
  EXPECT_EQ(Inner().CommandTable().Count(), 220);
  EXPECT_NE(dynamic_cast<PlaceholderCommand*>(Inner().CreateCommand(Id::SelectAll).get()), nullptr);
  Inner().UnregisterCommand(InnerControlCommandClasses()[4]);
  EXPECT_EQ(Inner().CreateCommand(Id::SelectAll), nullptr);
  EXPECT_EQ(Inner().CommandTable().Count(), 219);
  Inner().RegisterCommand(InnerControlCommandClasses()[4]);
  Inner().UnregisterCommand(stand_in);
  EXPECT_EQ(Inner().CommandTable().Count(), 219);
}

// A keyboard controller that registers its shortcut commands when made, as the real one does.
class ShortcutKeyboardController final : public CustomKeyboardController {
 public:
  // Registers from its constructor, so the commands exist as soon as the factory has made the
  // controller. It needs an inner control whose command table is already usable.
  explicit ShortcutKeyboardController(InnerRichEditControl& inner) {
    for (Id id : {Id::Undo, Id::ToggleFontBold}) {
      // RegisterCommand would replace an existing entry, so the check keeps a class that is
      // already registered for the id.
      if (!inner.CommandTable().ContainsKey(id))
        inner.RegisterCommand(RichEditCommandClass::Placeholder(id, "Shortcut"));
    }
  }
};

// The factory given to the control makes the controller while the control is being built. Its two
// ids come on top of the 220 built-in ones, giving 222.
TEST(InnerControlKeyboardTest, ShortcutCommandsExistOnceTheKeyboardControllerRegisteredThem) {
  RecordingControl control([](InnerRichEditControl& inner) {
    return std::make_unique<ShortcutKeyboardController>(inner);
  });
  EXPECT_NE(control.inner->CreateCommand(Id::Undo), nullptr);
  EXPECT_NE(control.inner->CreateCommand(Id::ToggleFontBold), nullptr);
  EXPECT_EQ(control.inner->CommandTable().Count(), 222);
}

// The window a keyboard controller works in, without one: its clock moves when the test moves it,
// and its timers tick only when a test ticks them.
class StillWindow final : public IKeyboardWindow {
 public:
  ControlCursor Cursor() const override { return cursor; }
  void SetCursor(ControlCursor value) override { cursor = value; }
  // Always false, so the Ctrl strokes of the test cannot be taken for AltGr.
  bool IsAltGrDown() const override { return false; }
  // Returns the member as it stands, so time passes between two keys only if the test adds to it.
  uint32_t TickCount() const override { return now; }
  std::unique_ptr<IInputTimer> CreateTimer(int32_t /*interval*/,
                                           std::function<void()> on_tick) override {
    // The interval is ignored: the fake keeps the callback and does not measure time.
    return std::make_unique<testing::FakeInputTimer>(std::move(on_tick));
  }

  ControlCursor cursor = ControlCursor::IBeam;
  uint32_t now = 1000;
};

// A key goes from the keyboard controller down to the inner control's commands with no window
// control in between: the controller's tables register their classes in the inner control's
// table, typed text goes in through its insert commands (overtype's in overtype mode), and a
// shortcut raises the inner control's event, with the control as sender, before its command runs.
TEST(InnerControlKeyboardTest, KeysRunTheInnerControlsCommandsAndRaiseItsShortCutEvent) {
  InitializeDocumentEngine();
  // Declared before the control and therefore destroyed after it, as the keyboard controller keeps
  // working with this window for as long as the control lives.
  StillWindow window;
  RecordingControl control([&window](InnerRichEditControl& inner) {
    auto keyboard = std::make_unique<RichEditKeyboardController>(inner.KeyboardOwner(window));
    // Done before the controller is handed over, so its key tables and the commands they need are
    // in place when the first key arrives.
    keyboard->Initialize();
    return keyboard;
  });
  InnerRichEditControl& inner = *control.inner;
  // Asking again with the same window gives the same owner object, not a second one.
  EXPECT_EQ(&inner.KeyboardOwner(window), &inner.KeyboardOwner(window));
  StillWindow other;
  // The owner is tied to the first window it was asked for, so another window is refused with an
  // exception instead of being quietly ignored.
  EXPECT_THROW(inner.KeyboardOwner(other), InvalidOperation);
  EXPECT_NE(inner.CreateCommand(Id::ToggleFontBold), nullptr);
  EXPECT_NE(inner.CreateCommand(Id::EndOfDocument), nullptr);

  std::vector<Id> raised;
  inner.ShortCutPressed().Add([&](IRichEditControl* sender, RichEditShortCutEventArgs& args) {
    EXPECT_EQ(sender, static_cast<IRichEditControl*>(&control));
    raised.push_back(args.Command());
    // Only SelectAll is refused; the other shortcuts are recorded and left to run.
    if (args.Command() == Id::SelectAll) args.SetAllow(false);
  });
  inner.SetText(u"xy");
  // A reference to the live selection, so each check below sees the state after the latest key.
  const SimpleSelection& selection = inner.GetDocumentModel().Selection();
  CustomKeyboardController& keys = inner.KeyboardController();
  // One full key stroke, down and then up, so that no key is still held when the next one starts.
  const auto stroke = [&](uint16_t key, ShiftState shift) {
    keys.KeyDown(key, shift);
    keys.KeyUp(key, shift);
  };
  // Ctrl with End puts the caret behind the two letters, at position 2, which is where the next
  // typed letter goes.
  stroke(kVkEnd, ShiftState{ShiftStateItem::Ctrl});
  EXPECT_EQ(selection.End(), 2);
  // The clock stands still on its own, so it is moved on by hand before each typed letter.
  window.now += 1000;
  keys.KeyPress(u'a');
  EXPECT_EQ(inner.Text(), u"xya");
  // Ctrl with Home takes the caret back to 0, so that overtype has a letter in front of it to
  // replace.
  stroke(kVkHome, ShiftState{ShiftStateItem::Ctrl});
  inner.SetOvertype(true);
  window.now += 1000;
  // In overtype mode the letter b replaces the x at position 0: xya becomes bya, with the length
  // unchanged and the caret at 1.
  keys.KeyPress(u'b');
  EXPECT_EQ(inner.Text(), u"bya");
  // Refused by the event: the selection stays.
  stroke(0x41, ShiftState{ShiftStateItem::Ctrl});
  // Start and end are both still 1, where the typed letter left the caret. Had SelectAll run, the
  // selection would span the text.
  EXPECT_EQ(selection.Start(), 1);
  EXPECT_EQ(selection.End(), 1);
  // The two typed letters are not in the list, since only shortcuts raise the event. SelectAll is
  // there although it was refused, because the event comes before the command.
  EXPECT_EQ(raised, (std::vector<Id>{Id::EndOfDocument, Id::StartOfDocument, Id::SelectAll}));
}

// Uses the table on its own, without a control, to pin its limits: Add refuses a key that is
// present, and keys beyond the last ordinal are refused with a message that names them.
TEST(CommandTableTest, DuplicatesAndOrdinalsOutsideTheTableRaise) {
  RichEditCommandTable table;
  const RichEditCommandClass entry = RichEditCommandClass::Placeholder(Id::SelectAll, "x");
  table.Add(Id::SelectAll, entry);
  try {
    table.Add(Id::SelectAll, entry);
    // Reached only if no exception was thrown. The tests catch by hand because the message is
    // checked as well as the type.
    ADD_FAILURE() << "no error";
  } catch (const ListIndexError& error) {
    EXPECT_EQ(error.Message(), u"Duplicates not allowed");
  }
  try {
    // The number 340 is the first ordinal outside the table; 339, used below, is the last one
    // inside.
    table.AddOrSetValue(static_cast<Id>(340), entry);
    ADD_FAILURE() << "no error";
  } catch (const ArgumentException& error) {
    EXPECT_EQ(error.Message(), u"Key = 340");
  }
  table.AddOrSetValue(static_cast<Id>(339), entry);
  // Undo was never added, and removing it does nothing. The count of 2 stands for SelectAll and
  // the entry at 339; the two failed calls left no trace.
  table.Remove(Id::Undo);
  EXPECT_EQ(table.Count(), 2);
}

}  // namespace
}  // namespace qw
