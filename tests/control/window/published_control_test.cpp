// The published control's own choices: the rulers it hosts and their room, the gaps around the
// pages, the views of its repository, its extra commands and its file, search and dialog
// shortcuts. Offscreen, synthetic Qt events.
#include <gtest/gtest.h>
#include <memory>

#include <QApplication>
#include <QTest>
#include <filesystem>
#include <vector>

#include "base/utf.h"
#include "commands/search/find_replace_commands.h"
#include "commands/structure/style_dialog_commands.h"
#include "control/input/rich_edit_keyboard_controller.h"
#include "control/window/rich_edit_control.h"
#include "control/window/ruler_controls.h"
#include "formats/startup/document_engine_startup.h"
#include "layout/boxes/document_layout.h"
#include "model/core/ruler_options.h"
#include "qt_application_environment.h"
#include "shown_control.h"
#include "view/core/page_view_info_generator.h"
#include "view/draft/draft_view.h"
#include "view/simple/simple_view.h"

namespace qw {
namespace {

using Id = RichEditCommandId;
using testing::Pump;
using testing::PumpUntil;

const std::filesystem::path kTables =
    std::filesystem::path(QW_CORPUS_DIR) / "docx" / "pandoc-golden-tables.docx";

class PublishedControlTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { InitializeDocumentEngine(); }

  void Show() {
    control_.resize(900, 700);
    control_.DocumentServer().LoadDocument(Utf8ToUtf16(kTables.string()));
    ASSERT_TRUE(testing::ShowUntilAPageShows(control_));
    Pump();
  }
  bool HorizontalShown() { return control_.GetHorizontalRuler()->isVisible(); }
  bool VerticalShown() { return control_.GetVerticalRuler()->isVisible(); }

  std::unique_ptr<RichEditControl> owned_control_ = RichEditControl::Create();
  RichEditControl& control_ = *owned_control_;
};

// Auto rulers follow the view: the print layout shows both, the simple view none, and the
// document gets their room back.
TEST_F(PublishedControlTest, AutoRulersFollowTheViewAndGiveTheirRoomBack) {
  Show();
  RichEditControlOptions& options = *control_.Options();
  ASSERT_EQ(options.HorizontalRuler().Visibility(), RichEditRulerVisibility::Auto);
  ASSERT_EQ(options.VerticalRuler().Visibility(), RichEditRulerVisibility::Auto);
  EXPECT_TRUE(HorizontalShown());
  EXPECT_TRUE(VerticalShown());
  const Rect with_rulers = control_.ClientBoundsValue();
  const int h = control_.GetHorizontalRuler()->height();
  const int w = control_.GetVerticalRuler()->width();
  ASSERT_GT(h, 0);
  ASSERT_GT(w, 0);
  control_.ViewHost().SetActiveViewType(RichEditViewType::Simple);
  Pump();
  EXPECT_FALSE(HorizontalShown());
  EXPECT_FALSE(VerticalShown());
  const Rect without = control_.ClientBoundsValue();
  EXPECT_EQ(without.top, with_rulers.top - h);
  EXPECT_EQ(without.left, with_rulers.left - w);
  control_.ViewHost().SetActiveViewType(RichEditViewType::PrintLayout);
  Pump();
  EXPECT_EQ(control_.ClientBoundsValue(), with_rulers);
}

// Without the horizontal ruler the vertical one reaches up to the client area's top.
TEST_F(PublishedControlTest, WithTheHorizontalRulerHiddenTheVerticalOneStartsAtTheTop) {
  Show();
  const int top_with = control_.GetVerticalRuler()->geometry().top();
  control_.Options()->HorizontalRuler().SetVisibility(RichEditRulerVisibility::Hidden);
  Pump();
  ASSERT_FALSE(HorizontalShown());
  ASSERT_TRUE(VerticalShown());
  EXPECT_EQ(control_.GetVerticalRuler()->geometry().top(), top_with);
  EXPECT_EQ(control_.ClientBoundsValue().top, top_with);
  EXPECT_EQ(control_.GetVerticalRuler()->geometry().left(),
            control_.ClientBoundsValue().left - control_.GetVerticalRuler()->width());
}

// The print layout's pages are 19 pixels apart left and right, 17 above and 21 below: the
// horizontal gap is left + right, the vertical one top + bottom, each at least 38 pixels on
// screen. A control with a taller top gap separates its page rows by that much more.
TEST_F(PublishedControlTest, PagesAreSeparatedByTheFourBorderGaps) {
  const IRichEditControl::PageGaps gaps = control_.PageGapsInPixels();
  EXPECT_EQ(std::vector<int32_t>({gaps.left, gaps.right, gaps.top, gaps.bottom}),
            std::vector<int32_t>({19, 19, 17, 21}));
  class TallTopGapControl final : public RichEditControl {
   public:
    int32_t GetPageBorderTop() const override { return 47; }
  };
  const std::unique_ptr<TallTopGapControl> owned_tall =
      RichEditControlBase::Make<TallTopGapControl>();
  TallTopGapControl& tall = *owned_tall;
  for (RichEditControl* control : {&control_, static_cast<RichEditControl*>(&tall)}) {
    control->resize(900, 3000);
    std::u16string text;
    for (int i = 0; i < 120; ++i) text += u"A line of text to fill the pages\r\n";
    control->DocumentServer().SetText(text);
    control->show();
    ASSERT_TRUE(PumpUntil([control] {
      RichEditView* view = control->ViewHost().ActiveView();
      return view != nullptr && view->PageViewInfos().Count() >= 2;
    }));
    Pump();
  }
  const auto row_step = [](RichEditControl& control) {
    const PageViewInfoCollection& pages = control.ViewHost().ActiveView()->PageViewInfos();
    return pages.GetItem(1)->Bounds().top - pages.GetItem(0)->Bounds().top -
           pages.GetItem(0)->GetPage()->Bounds().Height();
  };
  const PageViewInfoGenerator& generator =
      control_.ViewHost().ActiveView()->PageViewInfoGenerator();
  ASSERT_EQ(generator.ScaleFactor(), 1.0F);
  EXPECT_EQ(generator.HorizontalPageGap(), 38);
  EXPECT_EQ(generator.VerticalPageGap(), 38);
  EXPECT_EQ(row_step(control_), 38);
  const PageViewInfoGenerator& taller = tall.ViewHost().ActiveView()->PageViewInfoGenerator();
  EXPECT_EQ(taller.HorizontalPageGap(), 38);
  EXPECT_EQ(taller.VerticalPageGap(), 68);
  EXPECT_EQ(row_step(tall), 68);
}

// Assigning a view of the repository copies the given view's settings into it.
TEST_F(PublishedControlTest, AssigningTheDraftOrSimpleViewCopiesItsSettings) {
  RichEditViewRepository& views = *control_.ViewRepository();
  const std::unique_ptr<RichEditControl> owned_other = RichEditControl::Create();
  RichEditControl& other = *owned_other;
  SimpleView& simple = other.ViewRepository()->Simple();
  simple.SetPadding({7, 8, 9, 10});
  simple.SetWordWrap(false);
  views.SetSimple(simple);
  EXPECT_EQ(views.Simple().Padding().Value(), (Rect{7, 8, 9, 10}));
  EXPECT_FALSE(views.Simple().WordWrap());
  DraftView& draft = other.ViewRepository()->Draft();
  draft.SetPadding({3, 4, 5, 6});
  views.SetDraft(draft);
  EXPECT_EQ(views.Draft().Padding().Value(), (Rect{3, 4, 5, 6}));
  EXPECT_NE(&views.Draft(), &draft) << "a copy, not the other control's view";
}

// The control's 26 commands come after the inner control's own; the last, under the
// edit-style identifier, makes the table-style form command.
TEST_F(PublishedControlTest, TheExtraCommandsAreRegisteredInOrderAndTheTableStyleFormWins) {
  const std::vector<RichEditCommandClass>& extra = RichEditControl::ControlCommandClasses();
  ASSERT_EQ(extra.size(), 26U);
  EXPECT_EQ(extra.front().id, Id::ReplaceForward);
  EXPECT_EQ(extra.back().id, Id::ShowEditStyleForm);
  InnerRichEditControl& inner = *control_.GetInnerControl();
  for (size_t i = 0; i + 1 < extra.size(); ++i) {
    EXPECT_TRUE(inner.CommandTable().ContainsKey(extra[i].id)) << i;
    EXPECT_NE(inner.CreateCommand(extra[i].id), nullptr) << i;
  }
  std::unique_ptr<RichEditCommand> style = inner.CreateCommand(Id::ShowEditStyleForm);
  EXPECT_NE(dynamic_cast<ShowTableStyleFormCommand*>(style.get()), nullptr);
}

// The ten shortcuts the control adds: each names its command to the application, which may
// stop it; one that exists cannot be added again.
TEST_F(PublishedControlTest, TheTenExtraShortcutsNameTheirCommandsAndMayBeStopped) {
  Show();
  struct Case {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    Id command;
  };
  const std::vector<Case> cases = {
      {Qt::Key_D, Qt::ControlModifier, Id::ShowFontForm},
      {Qt::Key_S, Qt::ControlModifier, Id::FileSave},
      {Qt::Key_F12, Qt::NoModifier, Id::FileSaveAs},
      {Qt::Key_K, Qt::ControlModifier, Id::ShowHyperlinkForm},
      {Qt::Key_O, Qt::ControlModifier, Id::FileOpen},
      {Qt::Key_N, Qt::ControlModifier, Id::FileNew},
      {Qt::Key_F3, Qt::NoModifier, Id::FindForward},
      {Qt::Key_F3, Qt::ShiftModifier, Id::FindBackward},
      {Qt::Key_F, Qt::ControlModifier, Id::Find},
      {Qt::Key_H, Qt::ControlModifier, Id::Replace},
  };
  std::vector<Id> seen;
  control_.Handlers().OnShortCut().Add([&seen](IRichEditControl*, RichEditShortCutEventArgs& args) {
    seen.push_back(args.Command());
    args.SetAllow(false);  // nothing runs: no dialog, no new document
  });
  const std::u16string text = control_.DocumentServer().Text();
  for (const Case& c : cases) {
    seen.clear();
    QTest::keyClick(&control_, c.key, c.modifiers);
    Pump();
    // A stopped shortcut lets its key through: Ctrl+H's character then asks for Backspace.
    ASSERT_FALSE(seen.empty()) << static_cast<int>(c.command);
    EXPECT_EQ(seen.front(), c.command) << static_cast<int>(c.command);
  }
  EXPECT_EQ(control_.DocumentServer().Text(), text) << "no command ran";
  EXPECT_FALSE(control_.DocumentServer().Modified());
  // F3 searches forward, Shift+F3 backward.
  EXPECT_NE(dynamic_cast<FindAndSelectForwardCommand*>(
                control_.GetInnerControl()->CreateCommand(Id::FindForward).get()),
            nullptr);
  EXPECT_NE(dynamic_cast<FindAndSelectBackwardCommand*>(
                control_.GetInnerControl()->CreateCommand(Id::FindBackward).get()),
            nullptr);
  // Ten more than the plain default handler's table: none of them replaced a shortcut there
  // (adding one that exists raises, as the keyboard tests show).
  RichEditKeyboardDefaultHandler& handler = *control_.Typing().DefaultKeyboardHandler();
  RichEditKeyboardDefaultHandler plain(handler.Controller());
  plain.Initialize();
  EXPECT_EQ(handler.ShortCutCount(), plain.ShortCutCount() + 10);
}

}  // namespace
}  // namespace qw
