// The editing control's own behaviour around the inner control: the application's events, the
// facade without an inner control, UI updates asked before the window exists, the deferred
// events and the caret scrolled into view after typing. Offscreen, synthetic Qt events, the
// control's clock injected.
#include <gtest/gtest.h>
#include <memory>

#include <QApplication>
#include <QDropEvent>
#include <QFont>
#include <QImage>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QStyleHints>
#include <QTest>
#include <QWheelEvent>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/utf.h"
#include "commands/structure/header_footer_commands.h"
#include "control/dialogs/qt/qt_dialog_forms.h"
#include "control/server/inner_rich_edit_control.h"
#include "control/window/event_failures.h"
#include "control/window/rich_edit_control.h"
#include "formats/startup/document_engine_startup.h"
#include "layout/boxes/document_layout.h"
#include "model/core/rich_edit_options.h"
#include "model/document/document_events.h"
#include "model/document/document_model.h"
#include "model/document/document_selections.h"
#include "model/document/piece_table.h"
#include "model/formatting/character_properties.h"
#include "model/formatting/document_protection_properties.h"
#include "model/formatting/document_settings.h"
#include "model/marks/document_protection.h"
#include "model/story/field.h"
#include "model/story/selection.h"
#include "platform/qt/qt_canvas.h"
#include "qt_application_environment.h"
#include "shown_control.h"
#include "view/options/rich_edit_control_options_base.h"
#include "view/painters/view_painter.h"
#include "view/painting/page_painter.h"

namespace qw {
namespace {

using testing::Pump;
using testing::PumpUntil;

const std::filesystem::path kCorpus = std::filesystem::path(QW_CORPUS_DIR);

std::filesystem::path Temp(const std::string& name) {
  return std::filesystem::temp_directory_path() /
         ("qw_control_base_" + std::to_string(::getpid()) + "_" + name);
}

// Shows the control with the document loaded and laid out, focused, its clock at `now`.
void ShowLoaded(RichEditControl& control, const std::filesystem::path& file, uint32_t& now) {
  InitializeDocumentEngine();
  control.resize(900, 700);
  control.Typing().SetTickSource([&now] { return now; });
  control.DocumentServer().LoadDocument(Utf8ToUtf16(file.string()));
  ASSERT_TRUE(testing::ShowUntilAPageShows(control));
  Pump();
}

void MoveCaretTo(RichEditControl& control, int32_t log_position) {
  Selection& selection = *control.DocumentServer().GetDocumentModelOrNull()->Selections().Full();
  selection.BeginUpdate();
  selection.SetStart(log_position);
  selection.SetEnd(log_position);
  selection.EndUpdate();
}

// Every event of the application's table reaches its handler once per change, with the control
// as the sender.
TEST(ControlEventsTest, EachEventReachesItsHandlerOnceWithTheControlAsSender) {
  InitializeDocumentEngine();
  using Control = RichEditControlBase;
  struct Case {
    const char* name;
    std::function<void(Control&, std::function<void(Control&)>)> listen;
    std::function<void(RichEditControl&)> act;
  };
  const std::filesystem::path saved = Temp("events.rtf");
  const auto notify = [](void (RichEditControlEvents::*set)(Control::ControlNotifyHandler)) {
    return [set](Control& control, std::function<void(Control&)> seen) {
      (control.Handlers().*set)([seen](Control& sender) { seen(sender); });
    };
  };
  const std::vector<Case> cases = {
      {"AfterExport", notify(&RichEditControlEvents::SetOnAfterExport),
       [&saved](RichEditControl& c) {
         c.DocumentServer().SaveDocument(Utf8ToUtf16(saved.string()));
       }},
      {"ActiveViewChanged", notify(&RichEditControlEvents::SetOnActiveViewChanged),
       [](RichEditControl& c) { c.ViewHost().SetActiveViewType(RichEditViewType::Draft); }},
      {"DocumentClosing",
       [](Control& control, std::function<void(Control&)> seen) {
         control.Handlers().SetOnDocumentClosing([seen](Control& sender, bool&) { seen(sender); });
       },
       [](RichEditControl& c) {
         c.DocumentServer().SetModified(true);  // only a changed document asks
         c.DocumentServer().CreateNewDocument(true);
       }},
      {"ContentChanged", notify(&RichEditControlEvents::SetOnContentChanged),
       [](RichEditControl& c) { QTest::keyClick(&c, Qt::Key_X); }},
      {"DocumentLoaded", notify(&RichEditControlEvents::SetOnDocumentLoaded),
       [](RichEditControl& c) {
         c.DocumentServer().LoadDocument(
             Utf8ToUtf16((kCorpus / "docx" / "pandoc-golden-tables.docx").string()));
       }},
      {"DocumentProtectionChanged", notify(&RichEditControlEvents::SetOnDocumentProtectionChanged),
       [](RichEditControl& c) {
         DocumentModel& model = *c.DocumentServer().GetDocumentModelOrNull();
         model.BeginUpdate();
         model.Protection().ProtectionProperties().SetEnforceProtection(true);
         model.EndUpdate();
       }},
      {"EmptyDocumentCreated", notify(&RichEditControlEvents::SetOnEmptyDocumentCreated),
       [](RichEditControl& c) { c.DocumentServer().CreateNewDocument(false); }},
      {"ModifiedChanged", notify(&RichEditControlEvents::SetOnModifiedChanged),
       [](RichEditControl& c) { QTest::keyClick(&c, Qt::Key_X); }},
      {"PageBackgroundChanged", notify(&RichEditControlEvents::SetOnPageBackgroundChanged),
       [](RichEditControl& c) {
         DocumentModel& model = *c.DocumentServer().GetDocumentModelOrNull();
         model.BeginUpdate();
         model.DocumentSettings().SetPageBackColor(0xFFFFEE00U);
         model.EndUpdate();
       }},
      {"PlainTextChanged", notify(&RichEditControlEvents::SetOnPlainTextChanged),
       [](RichEditControl& c) { QTest::keyClick(&c, Qt::Key_X); }},
      {"ReadOnlyChanged", notify(&RichEditControlEvents::SetOnReadOnlyChanged),
       [](RichEditControl& c) { c.DocumentServer().SetReadOnly(true); }},
      {"SelectionChanged", notify(&RichEditControlEvents::SetOnSelectionChanged),
       [](RichEditControl& c) { MoveCaretTo(c, 3); }},
      {"ZoomChanged", notify(&RichEditControlEvents::SetOnZoomChanged),
       [](RichEditControl& c) { c.ViewHost().ActiveView()->SetZoomFactor(1.5F); }},
  };
  for (const Case& c : cases) {
    const std::unique_ptr<RichEditControl> owned_control = RichEditControl::Create();
    RichEditControl& control = *owned_control;
    uint32_t now = 5000;
    ASSERT_NO_THROW(ShowLoaded(control, kCorpus / "docx" / "pandoc-golden-links.docx", now))
        << c.name;
    std::vector<Control*> senders;
    c.listen(control, [&senders](Control& sender) { senders.push_back(&sender); });
    now += 1000;  // a typed key is inserted at once
    ASSERT_NO_THROW(c.act(control)) << c.name;
    ASSERT_NO_THROW(Pump()) << c.name;
    EXPECT_EQ(senders, std::vector<Control*>{&control}) << c.name;
  }
  std::filesystem::remove(saved);
}

// The application may keep a changed document from being closed.
TEST(ControlEventsTest, ARefusedClosingKeepsTheDocument) {
  InitializeDocumentEngine();
  const std::unique_ptr<RichEditControl> owned_control = RichEditControl::Create();
  RichEditControl& control = *owned_control;
  uint32_t now = 5000;
  ShowLoaded(control, kCorpus / "docx" / "pandoc-golden-tables.docx", now);
  control.DocumentServer().SetModified(true);
  const std::u16string text = control.DocumentServer().Text();
  control.Handlers().SetOnDocumentClosing(
      [](RichEditControlBase&, bool& can_close) { can_close = false; });
  EXPECT_FALSE(control.DocumentServer().CreateNewDocument(true));
  EXPECT_EQ(control.DocumentServer().Text(), text);
  control.Handlers().SetOnDocumentClosing(nullptr);
  EXPECT_TRUE(control.DocumentServer().CreateNewDocument(true));
  EXPECT_EQ(control.DocumentServer().Text(), u"");
}

// The application's hyperlink handler sees the click first; handled, the link is not followed.
TEST(ControlEventsTest, AHandledHyperlinkClickIsNotFollowed) {
  InitializeDocumentEngine();
  const std::unique_ptr<RichEditControl> owned_control = RichEditControl::Create();
  RichEditControl& control = *owned_control;
  uint32_t now = 5000;
  ShowLoaded(control, kCorpus / "docx" / "pandoc-golden-links.docx", now);
  PieceTable& story = *control.DocumentServer().GetDocumentModelOrNull()->MainPieceTable();
  const Field* link = nullptr;
  for (int32_t i = 0; i < story.Fields().Count() && link == nullptr; ++i)
    if (story.IsHyperlinkField(*story.Fields()[i])) link = story.Fields()[i];
  ASSERT_NE(link, nullptr);
  std::vector<RichEditControlBase*> senders;
  control.Handlers().SetOnHyperlinkClick(
      [&senders](RichEditControlBase& sender, RichEditHyperlinkClickEventArgs& args) {
        senders.push_back(&sender);
        args.SetHandled(true);
      });
  EXPECT_TRUE(control.GetInnerControl()->OnHyperlinkClick(*link, false));
  EXPECT_EQ(senders, std::vector<RichEditControlBase*>{&control});
}

// A control whose inner control is gone, as during its destruction.
class ControlWithoutInner final : public RichEditControl {
 public:
  void DropInnerControl() { DestroyInnerControl(); }
};

// The document server's operations are reached through DocumentServer() while the inner control
// exists; what the window itself still answers without one gives its defaults.
TEST(ControlWithoutInnerControlTest, TheWindowAnswersItsDefaultsAndPaintsNothing) {
  InitializeDocumentEngine();
  const std::unique_ptr<ControlWithoutInner> owned_control =
      RichEditControlBase::Make<ControlWithoutInner>();
  ControlWithoutInner& control = *owned_control;
  control.resize(300, 200);
  control.show();
  Pump();
  control.DropInnerControl();
  ASSERT_EQ(control.GetInnerControl(), nullptr);
  EXPECT_EQ(control.Options(), nullptr);
  EXPECT_EQ(control.ViewRepository(), nullptr);
  EXPECT_EQ(control.ViewHost().ActiveView(), nullptr);
  EXPECT_EQ(control.ViewHost().ActiveViewType(), RichEditViewType::PrintLayout);
  EXPECT_FALSE(control.ShouldStoreActiveViewType());
  EXPECT_TRUE(control.IsReadOnly());
  EXPECT_FALSE(control.Overtype());
  EXPECT_FALSE(control.IsSelectionInTable());
  EXPECT_FALSE(control.IsSelectionInHeaderOrFooter());
  EXPECT_FALSE(control.IsSelectionInTextBox());
  EXPECT_NO_THROW(control.ViewHost().SetActiveViewType(RichEditViewType::Draft));
  // Keys, a wheel notch and a paint reach nothing.
  QTest::keyClicks(&control, "ab");
  const QPointF at(50, 50);
  QWheelEvent wheel(at, control.mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(&control, &wheel);
  const int32_t paints = control.Painting().PaintCount();
  control.repaint();
  EXPECT_EQ(control.Painting().PaintCount(), paints + 1);
  EXPECT_EQ(control.GetInnerControl(), nullptr);
}

// A control that notes what its start asks of it: the start reaches the overrides of the class
// being made, and Started() comes last, with the inner control there.
class StartNotingControl final : public RichEditControl {
 public:
  std::vector<std::string> log;

 protected:
  std::unique_ptr<RichEditKeyboardController> NewKeyboardController(
      IKeyboardControllerOwner& owner) override {
    log.emplace_back("keyboard controller");
    return RichEditControl::NewKeyboardController(owner);
  }
  void Started() override {
    RichEditControl::Started();
    log.emplace_back(GetInnerControl() != nullptr ? "started with its document server"
                                                  : "started without a document server");
  }
};

// The factory makes a control and then starts it, so that the start reaches the derived class;
// a control built without it has no document server.
TEST(ControlFactoryTest, MakeStartsTheControlThroughTheDerivedClassAndCallsStartedLast) {
  InitializeDocumentEngine();
  const std::unique_ptr<StartNotingControl> control =
      RichEditControlBase::Make<StartNotingControl>();
  EXPECT_EQ(control->log,
            (std::vector<std::string>{"keyboard controller", "started with its document server"}));
  // The published control's own start ran too: Page Setup asks it for the unit.
  ASSERT_TRUE(control->DialogForms().length_unit);
  EXPECT_EQ(control->DialogForms().length_unit(), control->DocumentServer().MeasurementUnit());
  EXPECT_NE(RichEditControl::Create()->GetInnerControl(), nullptr);
  // Built without the factory, nothing starts it.
  StartNotingControl unstarted;
  EXPECT_TRUE(unstarted.log.empty());
  EXPECT_EQ(unstarted.GetInnerControl(), nullptr);
}

// With the font source set to the control, the control's own font becomes the document's
// default character formatting; the document source leaves the defaults alone.
TEST(ControlBaseTest, TheControlsFontReachesTheDefaultsOnlyWhenTheOptionsSaySo) {
  InitializeDocumentEngine();
  const std::unique_ptr<RichEditControl> owned_control = RichEditControl::Create();
  RichEditControl& control = *owned_control;
  QFont font(QStringLiteral("Carlito"));
  font.setPointSizeF(13.5);
  font.setItalic(true);
  font.setStrikeOut(true);
  control.setFont(font);
  const ControlFont own = control.GetFont();
  EXPECT_EQ(own.name, u"Carlito");
  EXPECT_EQ(own.double_size, 27);
  EXPECT_TRUE(own.italic);
  EXPECT_TRUE(own.strikeout);
  EXPECT_FALSE(own.bold);

  CharacterProperties& defaults =
      control.DocumentServer().GetDocumentModelOrNull()->DefaultCharacterProperties();
  const std::u16string before = defaults.FontName();
  control.Options()->Behavior()->SetFontSource(RichEditBaseValueSource::Document);
  Pump();
  EXPECT_EQ(defaults.FontName(), before);
  control.Options()->Behavior()->SetFontSource(RichEditBaseValueSource::Control);
  Pump();
  EXPECT_EQ(defaults.FontName(), u"Carlito");
  EXPECT_EQ(defaults.DoubleFontSize(), 27);
  EXPECT_TRUE(defaults.FontItalic());
  EXPECT_EQ(defaults.FontStrikeoutType(), StrikeoutType::Single);
}

// UI updates asked for while no window exists are kept and run, in the order asked, once it is
// shown.
TEST(ControlBaseTest, UIUpdatesAskedBeforeTheWindowRunInOrderOnceItIsShown) {
  InitializeDocumentEngine();
  InitializeDocumentEngine();
  const std::unique_ptr<RichEditControl> owned_control = RichEditControl::Create();
  RichEditControl& control = *owned_control;
  std::vector<int> ran;
  BackgroundThreadUIUpdater& early = control.GetInnerControl()->GetBackgroundThreadUIUpdater();
  for (int i = 1; i <= 3; ++i)
    early.UpdateUI(&control, MakeProcedure([&ran, i] { ran.push_back(i); }));
  Pump();
  EXPECT_TRUE(ran.empty());
  control.show();
  Pump();
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
  Pump();
  EXPECT_EQ(ran.size(), 3U) << "each once";
}

// A loaded document is painted at once; its event waits for the message loop.
TEST(ControlBaseTest, DeferredEventsOfALoadRepaintAtOnceAndRaiseTheRestLater) {
  InitializeDocumentEngine();
  const std::unique_ptr<RichEditControl> owned_control = RichEditControl::Create();
  RichEditControl& control = *owned_control;
  uint32_t now = 5000;
  ShowLoaded(control, kCorpus / "docx" / "pandoc-golden-tables.docx", now);
  int loaded = 0;
  control.Handlers().SetOnDocumentLoaded([&loaded](RichEditControlBase&) { ++loaded; });
  const int32_t paints = control.Painting().PaintCount();
  control.RaiseDeferredEvents({DocumentModelChangeAction::RaiseDocumentLoaded});
  EXPECT_EQ(control.Painting().PaintCount(), paints + 1) << "painted before returning";
  EXPECT_EQ(loaded, 0);
  Pump();
  EXPECT_EQ(loaded, 1);
  // Nothing else asks for the immediate paint.
  const int32_t before = control.Painting().PaintCount();
  control.RaiseDeferredEvents({DocumentModelChangeAction::RaiseSelectionChanged});
  EXPECT_EQ(control.Painting().PaintCount(), before);
}

// A character typed where the caret is out of sight brings the caret's row into view.
TEST(ControlBaseTest, ACharacterTypedAtAnOffScreenCaretScrollsItsRowIntoView) {
  InitializeDocumentEngine();
  const std::unique_ptr<RichEditControl> owned_control = RichEditControl::Create();
  RichEditControl& control = *owned_control;
  uint32_t now = 5000;
  ShowLoaded(control, kCorpus / "docx" / "pandoc-golden-tables.docx", now);
  QTest::keyClick(&control, Qt::Key_Home, Qt::ControlModifier);
  Pump();
  QScrollBar& bar = control.ScrollBars().VerticalWidget();
  ASSERT_GT(bar.maximum(), bar.minimum());
  // The view scrolled to its end with the wheel: the caret at the start is far above it.
  for (int i = 0; i < 200 && bar.value() < bar.maximum(); ++i) {
    const QPointF at(400, 300);
    QWheelEvent wheel(at, control.mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&control, &wheel);
    Pump();
  }
  ASSERT_GT(bar.value(), bar.minimum());
  const int32_t scrolled = bar.value();
  now += 1000;
  QTest::keyClick(&control, Qt::Key_Q);
  Pump();
  ASSERT_EQ(control.DocumentServer().Text().substr(0, 1), u"q");
  EXPECT_LT(bar.value(), scrolled);
  const Rect caret = control.Carets().Main().Bounds();
  const Rect client = control.ClientBoundsValue();
  EXPECT_GE(caret.top, client.top);
  EXPECT_LE(caret.bottom, client.bottom);
}

// The rectangles a painter inverts (the carets).
class RecordingSurface final : public IInvertingSurface {
 public:
  void InvertRect(const Rect& pixels) override { inverted.push_back(pixels); }
  std::vector<Rect> inverted;
};

// A control that logs the document rendering brackets and its paints.
class BracketedControl final : public RichEditControl {
 public:
  void BeginDocumentRendering() override {
    log.push_back("begin");
    RichEditControl::BeginDocumentRendering();
  }
  void EndDocumentRendering() override {
    RichEditControl::EndDocumentRendering();
    log.push_back("end");
  }
  void DropInnerControl() { DestroyInnerControl(); }
  std::vector<std::string> log;
};

class ControlPainterTest : public ::testing::Test {
 protected:
  // The control is made with the fixture: the formats must be there before it.
  static void SetUpTestSuite() { InitializeDocumentEngine(); }
  void SetUp() override {
    ShowLoaded(control_, kCorpus / "docx" / "pandoc-golden-tables.docx", now_);
    // A caret that stays shown: no blinking in between.
    control_.Carets().BlinkTimer()->Stop();
    control_.Carets().SetHiddenForTest(false);
  }
  // Draws the painter onto an image of the control's size.
  void DrawWith(RichEditControlPainter& painter, IInvertingSurface& surface) {
    QImage image(control_.size(), QImage::Format_RGB32);
    QPainter painter_on_image(&image);
    qt::QtCanvas canvas(painter_on_image);
    painter.Draw(canvas, surface);
  }
  const PageViewInfo& FirstPage() {
    return *control_.ViewHost().ActiveView()->PageViewInfos().GetItem(0);
  }

  uint32_t now_ = 5000;
  std::unique_ptr<BracketedControl> owned_control_ = RichEditControlBase::Make<BracketedControl>();
  BracketedControl& control_ = *owned_control_;
};

// Every paint reads the layout between the rendering brackets, and only there.
TEST_F(ControlPainterTest, EveryPaintIsBracketedByTheDocumentRendering) {
  control_.log.clear();
  control_.repaint();
  control_.repaint();
  EXPECT_EQ(control_.log, (std::vector<std::string>{"begin", "end", "begin", "end"}));
}

// A paint offers each page it shows to the control's BeforePagePaint first, the control as sender.
TEST_F(ControlPainterTest, APaintOffersEveryShownPageToBeforePagePaint) {
  std::vector<int32_t> pages;
  IRichEditControl* sender = nullptr;
  control_.GetInnerControl()->BeforePagePaint().Add(
      [&](IRichEditControl* control, RichEditBeforePagePaintEventArgs& args) {
        sender = control;
        pages.push_back(args.PageIndex());
      });
  control_.repaint();
  ASSERT_FALSE(pages.empty());
  EXPECT_EQ(pages.front(), 0);
  EXPECT_EQ(sender, static_cast<IRichEditControl*>(&control_));
}

// Without inner control a paint draws nothing and the registered jobs wait for a later paint.
TEST_F(ControlPainterTest, WithoutInnerControlAPaintDrawsNothingAndKeepsTheDeferredJobs) {
  int ran = 0;
  control_.Painting().Painter().RegisterDeferredDraw([&ran](painting::ICanvas&) { ++ran; });
  control_.DropInnerControl();
  control_.log.clear();
  RecordingSurface surface;
  DrawWith(control_.Painting().Painter(), surface);
  EXPECT_EQ(ran, 0);
  EXPECT_EQ(control_.Painting().Painter().DeferredDrawCount(), 1U);
  EXPECT_TRUE(surface.inverted.empty());
  EXPECT_TRUE(control_.log.empty());
}

// A frame registered twice for one paint is drawn and taken away again: nothing is left.
TEST_F(ControlPainterTest, AFrameRegisteredTwiceInOnePaintEndsInvisible) {
  RichEditViewPainter& view_painter = *control_.Painting().ViewPainter();
  const Rect frame{100, 100, 800, 600};
  for (const int times : {1, 2}) {
    const size_t before = view_painter.Overlays().size();
    for (int i = 0; i < times; ++i)
      control_.Painting().Painter().DeferredDrawReversibleFrame(frame, FirstPage());
    control_.repaint();
    EXPECT_EQ(control_.Painting().Painter().DeferredDrawCount(), 0U);
    EXPECT_EQ(view_painter.Overlays().size(), times == 1 ? before + 1 : before) << times;
  }
}

// The painter of a resize draws neither the content nor the caret; the reversible lines still
// toggle.
TEST_F(ControlPainterTest, TheResizePainterIgnoresDrawingButNotTheReversibleLines) {
  ASSERT_FALSE(control_.Carets().Main().IsHidden());
  RecordingSurface real;
  DrawWith(control_.Painting().Painter(), real);
  ASSERT_EQ(real.inverted.size(), 1U) << "the caret";
  EmptyRichEditControlPainter empty(control_);
  RecordingSurface surface;
  control_.log.clear();
  DrawWith(empty, surface);
  empty.DrawCaret();
  EXPECT_TRUE(surface.inverted.empty());
  EXPECT_TRUE(control_.log.empty()) << "no rendering";
  RichEditViewPainter& view_painter = *control_.Painting().ViewPainter();
  const size_t before = view_painter.Overlays().size();
  empty.DrawReversibleHorizontalLine(500, FirstPage());
  EXPECT_EQ(view_painter.Overlays().size(), before + 1);
  empty.DrawReversibleHorizontalLine(500, FirstPage());
  EXPECT_EQ(view_painter.Overlays().size(), before);
}

// A caret is at least one pixel wide; one whose page is out of view is not drawn and keeps
// the bounds it had.
TEST_F(ControlPainterTest, TheCaretIsOnePixelWideAndNotDrawnOutOfView) {
  std::u16string text;
  for (int i = 0; i < 300; ++i) text += u"A line of text in a long document\r";
  control_.DocumentServer().SetText(text);
  // A busy machine lays the pages out slowly.
  const auto four_pages = [this] {
    return control_.ViewHost().ActiveView()->DocumentLayout().Pages().Count() > 3;
  };
  for (int i = 0; i < 5 && !four_pages(); ++i) PumpUntil(four_pages);
  ASSERT_TRUE(four_pages());
  QTest::keyClick(&control_, Qt::Key_Home, Qt::ControlModifier);
  Pump();
  control_.repaint();
  const Rect shown = control_.Carets().Main().Bounds();
  EXPECT_EQ(shown.Width(), 1);
  EXPECT_GT(shown.Height(), 0);
  QScrollBar& bar = control_.ScrollBars().VerticalWidget();
  for (int i = 0; i < 200 && bar.value() < bar.maximum(); ++i) {
    const QPointF at(400, 300);
    QWheelEvent wheel(at, control_.mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&control_, &wheel);
    Pump();
  }
  ASSERT_GT(FirstPage().GetPage()->PageIndex(), 0) << "the caret's page scrolled away";
  const Rect last = control_.Carets().Main().Bounds();
  RecordingSurface surface;
  control_.Painting().Painter().DrawCaretCore(control_.Carets().Main(), surface);
  EXPECT_TRUE(surface.inverted.empty());
  EXPECT_EQ(control_.Carets().Main().Bounds(), last);
}

// With WantTabs the Tab key types a tab into the text.
TEST(ControlInputTest, WithWantTabsTabInsertsATab) {
  InitializeDocumentEngine();
  const std::unique_ptr<RichEditControl> owned_control = RichEditControl::Create();
  RichEditControl& control = *owned_control;
  uint32_t now = 5000;
  ShowLoaded(control, kCorpus / "docx" / "pandoc-golden-tables.docx", now);
  ASSERT_TRUE(control.WantTabs());
  // After the first character: at a paragraph's start the key indents instead.
  QTest::keyClick(&control, Qt::Key_Home, Qt::ControlModifier);
  QTest::keyClick(&control, Qt::Key_Right);
  const std::u16string before = control.DocumentServer().Text();
  QTest::keyClick(&control, Qt::Key_Tab);
  Pump();
  EXPECT_TRUE(control.hasFocus());
  EXPECT_EQ(control.DocumentServer().Text(), before.substr(0, 1) + u"\t" + before.substr(1));
}

// A platform without blinking: a hidden caret comes back at the next millisecond's tick, and the
// timer then only checks once a second.
TEST(ControlInputTest, WithoutBlinkingAHiddenCaretComesBackAtOnce) {
  InitializeDocumentEngine();
  QStyleHints& hints = *QGuiApplication::styleHints();
  const int flash = hints.cursorFlashTime();
  hints.setCursorFlashTime(0);
  const std::unique_ptr<RichEditControl> owned_control = RichEditControl::Create();
  RichEditControl& control = *owned_control;
  uint32_t now = 5000;
  ShowLoaded(control, kCorpus / "docx" / "pandoc-golden-tables.docx", now);
  control.clearFocus();
  control.setFocus();
  Pump();
  ControlTimer& timer = *control.Carets().BlinkTimer();
  EXPECT_FALSE(control.Carets().Main().IsBlinking());
  control.ViewHost().HideCaret();
  EXPECT_TRUE(control.Carets().Main().IsHidden());
  EXPECT_EQ(timer.Interval(), 1);
  timer.Tick();
  EXPECT_FALSE(control.Carets().Main().IsHidden());
  EXPECT_EQ(timer.Interval(), 1000);
  timer.Tick();
  EXPECT_FALSE(control.Carets().Main().IsHidden()) << "steady";
  hints.setCursorFlashTime(flash);
}

// A zoom gesture adds its delta over 400 to the zoom factor, up to the options' maximum.
TEST(ControlInputTest, AZoomRequestOf120AtOneGivesOnePointThreeWithinTheMaximum) {
  InitializeDocumentEngine();
  const std::unique_ptr<RichEditControl> owned_control = RichEditControl::Create();
  RichEditControl& control = *owned_control;
  uint32_t now = 5000;
  ShowLoaded(control, kCorpus / "docx" / "pandoc-golden-tables.docx", now);
  const QPointingDevice pad(u"pad"_qs, 1, QInputDevice::DeviceType::TouchPad,
                            QPointingDevice::PointerType::Finger,
                            QInputDevice::Capability::Position, 2, 0);
  const auto zoom_by = [&](double scale) {
    QNativeGestureEvent gesture(Qt::ZoomNativeGesture, &pad, 2, QPointF(10, 10), QPointF(10, 10),
                                QPointF(10, 10), scale, QPointF());
    QApplication::sendEvent(&control, &gesture);
  };
  RichEditView& view = *control.ViewHost().ActiveView();
  ASSERT_FLOAT_EQ(view.ZoomFactor(), 1.0F);
  zoom_by(0.3);  // a delta of 120
  EXPECT_FLOAT_EQ(view.ZoomFactor(), 1.3F);
  const float maximum = control.Options()->Behavior()->MaxZoomFactor();
  view.SetZoomFactor(maximum - 0.1F);
  zoom_by(0.3);
  EXPECT_FLOAT_EQ(view.ZoomFactor(), maximum);
}

// A disabled control takes no drop: the text stays as it was.
TEST(ControlInputTest, ADisabledControlRefusesADrop) {
  InitializeDocumentEngine();
  const std::unique_ptr<RichEditControl> owned_control = RichEditControl::Create();
  RichEditControl& control = *owned_control;
  uint32_t now = 5000;
  ShowLoaded(control, kCorpus / "docx" / "pandoc-golden-tables.docx", now);
  const std::u16string before = control.DocumentServer().Text();
  QMimeData data;
  data.setText(QStringLiteral("dropped"));
  const QPointF at(200, 150);
  QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&control, &enter);
  EXPECT_TRUE(enter.isAccepted()) << "enabled, text is welcome";
  control.setEnabled(false);
  QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  drop.setAccepted(false);
  QApplication::sendEvent(&control, &drop);
  EXPECT_FALSE(drop.isAccepted());
  Pump();
  EXPECT_EQ(control.DocumentServer().Text(), before);
  // Enabled again, the next drag starts afresh and drops.
  control.setEnabled(true);
  QDragEnterEvent again(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&control, &again);
  QDropEvent second(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&control, &second);
  Pump();
  EXPECT_NE(control.DocumentServer().Text().find(u"dropped"), std::u16string::npos);
}

// A press moves the caret only once the characters typed before it are in: the last of them,
// still waiting for the flush timer, lands where it was typed and not at the press.
TEST(ControlInputTest, TextTypedJustBeforeAPressLandsWhereItWasTyped) {
  InitializeDocumentEngine();
  const std::unique_ptr<RichEditControl> owned_control = RichEditControl::Create();
  RichEditControl& control = *owned_control;
  uint32_t now = 5000;
  ShowLoaded(control, kCorpus / "docx" / "pandoc-golden-tables.docx", now);
  QTest::keyClick(&control, Qt::Key_Home, Qt::ControlModifier);
  Pump();
  const std::u16string before = control.DocumentServer().Text();
  now += 1000;
  // The first character goes in at once; the second comes within the flush interval and waits.
  QTest::keyClicks(&control, QStringLiteral("ab"));
  ASSERT_EQ(control.DocumentServer().Text(), u"a" + before);
  QTest::mouseClick(&control, Qt::LeftButton, Qt::NoModifier, QPoint(450, 450));
  now += 1000;
  control.Typing().FlushTimer()->Tick();
  Pump();
  EXPECT_EQ(control.DocumentServer().Text(), u"ab" + before);
}

// The page keys with the caret in a footer move it within the footer: the page's column holds
// the main text's rows, which may not be read with the footer's story, and the next page may show
// another footer.
TEST(ControlInputTest, PageKeysInAFooterReadNoRowsOfTheMainText) {
  InitializeDocumentEngine();
  std::vector<std::u16string> failures;
  const EventFailureSinkScope sink{
      [&failures](const std::u16string& message) { failures.push_back(message); }};
  const char* const kLast = "python-docx-blk-paras-and-tables.docx";  // from the last page
  const char* const kFirst = "poi-DiffFirstPageHeadFoot.docx";        // from page 1's own footer
  const struct {
    const char* document;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
  } cases[] = {{kLast, Qt::Key_PageUp, Qt::ShiftModifier},
               {kLast, Qt::Key_PageUp, Qt::NoModifier},
               {kLast, Qt::Key_PageDown, Qt::NoModifier},
               {kLast, Qt::Key_PageDown, Qt::ShiftModifier},
               {kLast, Qt::Key_PageDown, Qt::ControlModifier},
               {kLast, Qt::Key_PageUp, Qt::ControlModifier},
               {kLast, Qt::Key_PageUp, Qt::ControlModifier | Qt::ShiftModifier},
               {kFirst, Qt::Key_PageDown, Qt::ControlModifier},
               {kFirst, Qt::Key_PageDown, Qt::NoModifier}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.document) + " " +
                 QKeySequence(c.key | c.modifiers).toString().toStdString());
    const std::unique_ptr<RichEditControl> owned_control = RichEditControl::Create();
    RichEditControl& control = *owned_control;
    uint32_t now = 5000;
    ShowLoaded(control, kCorpus / "docx" / c.document, now);
    if (c.document == kLast) QTest::keyClick(&control, Qt::Key_End, Qt::ControlModifier);
    Pump();
    EditPageFooterCommand footer(control);
    footer.Execute();
    Pump();
    DocumentModel& model = *control.DocumentServer().GetDocumentModelOrNull();
    const auto* story = model.ActivePieceTable();
    ASSERT_TRUE(story->ContentType()->IsHeaderFooter());
    // Inside the footer's text, where a page up or down has both ways to go.
    MoveCaretTo(control, story->DocumentEndLogPosition() / 2);
    Pump();
    QTest::keyClick(&control, c.key, c.modifiers);
    Pump();
    EXPECT_TRUE(failures.empty()) << Utf16ToUtf8(failures.front());
    failures.clear();
    ASSERT_EQ(model.ActivePieceTable(), story);
    const Selection& selection = *model.Selections().Full();
    EXPECT_GE(selection.End(), story->DocumentStartLogPosition());
    EXPECT_LE(selection.End(), story->DocumentEndLogPosition() + 1);
  }
}

// Platform text goes the way typed characters go: control characters below 32 are not
// inserted, a long commit lands in word-sized insertions and a surrogate pair stays whole.
TEST(ControlInputTest, ACommitStringIsTypedInWordsWithoutControlCharacters) {
  InitializeDocumentEngine();
  const std::unique_ptr<RichEditControl> owned_control = RichEditControl::Create();
  RichEditControl& control = *owned_control;
  uint32_t now = 5000;
  ShowLoaded(control, kCorpus / "docx" / "pandoc-golden-tables.docx", now);
  QTest::keyClick(&control, Qt::Key_Home, Qt::ControlModifier);
  Pump();
  const std::u16string before = control.DocumentServer().Text();
  // What each update had inserted by its end.
  std::vector<std::u16string> typed;
  control.DocumentServer().GetDocumentModelOrNull()->Events().EndDocumentUpdate().Add(
      [&](DocumentModel*, const DocumentUpdateCompleteEventArgs&) {
        const std::u16string text = control.DocumentServer().Text();
        const std::u16string inserted = text.substr(0, text.size() - before.size());
        if (typed.empty() || typed.back() != inserted) typed.push_back(inserted);
      });
  now += 1000;
  QInputMethodEvent event;
  event.setCommitString(QString::fromStdU16String(u"alpha\x01 beta\x1B gamma \U0001F600!"));
  QApplication::sendEvent(&control, &event);
  now += 1000;
  control.Typing().FlushTimer()->Tick();
  Pump();
  EXPECT_EQ(control.DocumentServer().Text(), u"alpha beta gamma \U0001F600!" + before);
  // Escape runs its key's command between "beta" and the space.
  EXPECT_EQ(typed,
            (std::vector<std::u16string>{u"alpha ", u"alpha beta", u"alpha beta ",
                                         u"alpha beta gamma ", u"alpha beta gamma \U0001F600!"}));
}

}  // namespace
}  // namespace qw
