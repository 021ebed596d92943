// The mouse states on a real layout: a controller over the view fixture's control, driven by
// presses, moves and releases at the points of characters, and the selection they leave.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/utf.h"
#include "control/input/continue_selection_states.h"
#include "control/input/drag_content_states.h"
#include "control/input/mouse_default_state.h"
#include "control/input/rich_edit_mouse_controller.h"
#include "formats/core/document_content.h"
#include "formats/startup/document_engine_startup.h"
#include "layout/boxes/box.h"
#include "layout/boxes/row.h"
#include "model/document/document_selections.h"
#include "model/story/selection.h"
#include "model/story/simple_paragraph.h"
#include "mouse_fixture_owner.h"
#include "platform/input/drag_data_objects.h"
#include "view/core/caret_position.h"
#include "view_fixture.h"

namespace qw {
namespace {

using testing::FixtureOwner;
using testing::ViewFixture;

// The story's text without its final paragraph mark.
std::u16string TextOf(const PieceTable& story) {
  const int32_t last = story.Paragraphs().Count() - 1;
  std::u16string text = story.GetPlainText(0, story.Paragraphs()[last]->EndLogPosition());
  std::erase(text, u'\n');
  return text;
}

constexpr std::u16string_view kText = u"alpha beta gamma\rsecond paragraph here\rthird one";

class MouseStatesTest : public ::testing::Test {
 protected:
  // The drops copy through the RTF writer and reader.
  static void SetUpTestSuite() { InitializeDocumentEngine(); }
  Selection& GetSelection() { return *fixture_.Model().Selections().Full(); }
  std::pair<int32_t, int32_t> Selected() {
    return {GetSelection().NormalizedStart(), GetSelection().NormalizedEnd()};
  }
  // The window point inside the character at the log position.
  Point PointAt(int32_t log_position, int32_t dx = 1) {
    auto caret = fixture_.View().CaretPosition().CreateExplicitCaretPosition(log_position);
    EXPECT_TRUE(caret->Update(DocumentLayoutDetailsLevel::Character));
    const Rect bounds = caret->LayoutPosition().Character()->Bounds();
    return fixture_.View().CreatePhysicalPoint(*caret->GetPageViewInfo(),
                                               {bounds.left + dx, bounds.top + 1});
  }
  // A point in the left margin of the row holding the log position.
  Point MarginAt(int32_t log_position) {
    auto caret = fixture_.View().CaretPosition().CreateExplicitCaretPosition(log_position);
    EXPECT_TRUE(caret->Update(DocumentLayoutDetailsLevel::Character));
    const Rect row = caret->LayoutPosition().GetRow()->Bounds();
    return fixture_.View().CreatePhysicalPoint(*caret->GetPageViewInfo(),
                                               {row.left - 10, row.top + 1});
  }
  ShiftState Held(ShiftState extra = {}) {
    extra.Include(ShiftStateItem::Left);
    return extra;
  }
  void Press(Point p, ShiftState shift = {}) {
    controller_.MouseDown(MouseButton::Left, shift, p.x, p.y);
  }
  void Move(Point p) { controller_.MouseMove(Held(), p.x, p.y); }
  void Release(Point p) { controller_.MouseUp(MouseButton::Left, {}, p.x, p.y); }
  void Click(Point p, ShiftState shift = {}) {
    Press(p, shift);
    Release(p);
  }
  void SelectRange(int32_t start, int32_t end) {
    GetSelection().BeginUpdate();
    GetSelection().SetStart(start);
    GetSelection().SetEnd(end);
    GetSelection().EndUpdate();
  }
  static Point PointIn(ViewFixture& fixture, int32_t log_position) {
    auto caret = fixture.View().CaretPosition().CreateExplicitCaretPosition(log_position);
    EXPECT_TRUE(caret->Update(DocumentLayoutDetailsLevel::Character));
    const Rect bounds = caret->LayoutPosition().Character()->Bounds();
    return fixture.View().CreatePhysicalPoint(*caret->GetPageViewInfo(),
                                              {bounds.left + 1, bounds.top + 1});
  }
  bool IsIdle() const {
    return dynamic_cast<RichEditMouseDefaultState*>(controller_.State()) != nullptr;
  }

  ViewFixture fixture_{kText};
  FixtureOwner owner_{fixture_};
  RichEditMouseController controller_{owner_};
};

TEST_F(MouseStatesTest, AClickPlacesTheCaretAndADragSelectsCharactersToThePointer) {
  Click(PointAt(7));
  EXPECT_EQ(Selected(), std::make_pair(7, 7));
  EXPECT_TRUE(IsIdle());
  Press(PointAt(2));
  Move(PointAt(9));
  EXPECT_NE(dynamic_cast<ContinueSelectionByCharactersMouseHandlerState*>(controller_.State()),
            nullptr);
  EXPECT_EQ(Selected(), std::make_pair(2, 9));
  Release(PointAt(9));
  EXPECT_TRUE(IsIdle());
  EXPECT_EQ(Selected(), std::make_pair(2, 9));
}

TEST_F(MouseStatesTest, ADoubleClickSelectsTheWordAndATripleClickTheParagraph) {
  const Point in_beta = PointAt(7);
  Press(in_beta);
  Release(in_beta);
  Press(in_beta);
  // The word with its trailing space, as the words iterator moves.
  EXPECT_EQ(Selected(), std::make_pair(6, 11));
  Release(in_beta);
  Press(in_beta);
  EXPECT_EQ(Selected(), std::make_pair(0, 17));
  Release(in_beta);
  EXPECT_TRUE(IsIdle());
}

TEST_F(MouseStatesTest, TheLeftMarginSelectsLinesAndATripleClickThereTheStory) {
  Press(MarginAt(20));
  EXPECT_EQ(Selected(), std::make_pair(17, 39));
  Move(MarginAt(42));
  EXPECT_NE(dynamic_cast<ContinueSelectionByLinesMouseHandlerState*>(controller_.State()), nullptr);
  EXPECT_EQ(owner_.cursor, RichEditCursor::SelectRow);
  EXPECT_EQ(Selected(), std::make_pair(17, static_cast<int32_t>(kText.size()) + 1));
  Release(MarginAt(42));
  const Point margin = MarginAt(3);
  Click(margin);
  Click(margin);
  Press(margin);
  EXPECT_EQ(Selected(), std::make_pair(0, static_cast<int32_t>(kText.size()) + 1));
}

// An edit while the button is held (typed text flushed by its timer in the middle of a drag)
// takes the pressed row's runs away: the drag goes on from the press's point hit afresh, not from
// the row laid out before the edit, whose run indexes name runs that are no more.
TEST_F(MouseStatesTest, ADragGoesOnFromThePressHitAfreshAfterAnEditTookItsRunsAway) {
  static constexpr struct {
    const char* name;
    int presses;  // at the press point: 1 in the margin (lines), 2 on the word (words)
    std::pair<int32_t, int32_t> selected;
  } kCases[] = {{"lines", 1, {0, 28}}, {"words", 2, {0, 24}}};
  for (const auto& drag : kCases) {
    SCOPED_TRACE(drag.name);
    ViewFixture fixture(kText);
    FixtureOwner owner(fixture);
    RichEditMouseController controller(owner);
    auto point_in = [&](int32_t log_position, bool margin) {
      auto caret = fixture.View().CaretPosition().CreateExplicitCaretPosition(log_position);
      EXPECT_TRUE(caret->Update(DocumentLayoutDetailsLevel::Character));
      const Rect box = margin ? caret->LayoutPosition().GetRow()->Bounds()
                              : caret->LayoutPosition().Character()->Bounds();
      return fixture.View().CreatePhysicalPoint(
          *caret->GetPageViewInfo(), {margin ? box.left - 10 : box.left + 1, box.top + 1});
    };
    const bool margin = drag.presses == 1;
    // In "third one", the story's last paragraph.
    const Point press = point_in(40, margin);
    for (int i = 0; i < drag.presses; ++i) {
      if (i > 0) controller.MouseUp(MouseButton::Left, {}, press.x, press.y);
      controller.MouseDown(MouseButton::Left, {}, press.x, press.y);
    }
    // The second paragraph's text goes, its mark stays: the rows keep their places, the runs
    // after it come one index down.
    fixture.Model().BeginUpdate();
    fixture.Story().DeleteContent(17, 21);
    fixture.Model().EndUpdate();
    // Laid out anew, as the change handling brings the pages up to date; the press's hit still
    // holds the row laid out before.
    fixture.SetViewType(RichEditViewType::PrintLayout);
    ASSERT_EQ(TextOf(fixture.Story()), u"alpha beta gamma\r\rthird one");
    const Point back = point_in(3, margin);
    ASSERT_NO_THROW(controller.MouseMove(Held(), back.x, back.y));
    const Selection& selection = *fixture.Model().Selections().Full();
    EXPECT_EQ(std::make_pair(selection.NormalizedStart(), selection.NormalizedEnd()),
              drag.selected);
    controller.MouseUp(MouseButton::Left, {}, back.x, back.y);
  }
}

TEST_F(MouseStatesTest, ADoubleClickInTheMarginSelectsTheParagraph) {
  const Point margin = MarginAt(20);
  Click(margin);
  Press(margin);
  EXPECT_EQ(Selected(), std::make_pair(17, 39));
}

TEST_F(MouseStatesTest, CtrlStartsANewSelectionItemOnlyWhenTheSelectionIsNotEmpty) {
  ShiftState ctrl;
  ctrl.Include(ShiftStateItem::Ctrl);
  Click(PointAt(1), ctrl);
  EXPECT_EQ(GetSelection().Count(), 1);
  SelectRange(0, 3);
  Press(PointAt(20), ctrl);
  Move(PointAt(25));
  Release(PointAt(25));
  ASSERT_EQ(GetSelection().Count(), 2);
  EXPECT_EQ(GetSelection().GetItem(0)->NormalizedEnd(), 3);
  EXPECT_EQ(Selected(), std::make_pair(20, 25));
}

TEST_F(MouseStatesTest, ShiftExtendsTheSelectionToThePress) {
  Click(PointAt(3));
  ShiftState shift;
  shift.Include(ShiftStateItem::Shift);
  Click(PointAt(12), shift);
  EXPECT_EQ(Selected(), std::make_pair(3, 12));
}

TEST_F(MouseStatesTest, AClickInTheSelectionPutsTheCaretAtTheRelease) {
  SelectRange(2, 14);
  Press(PointAt(8));
  EXPECT_EQ(Selected(), std::make_pair(2, 14));
  Release(PointAt(8));
  EXPECT_EQ(Selected(), std::make_pair(8, 8));
  EXPECT_TRUE(IsIdle());
}

TEST_F(MouseStatesTest, ADragFromTheSelectionMovesItAndCopiesWithCtrl) {
  struct Row {
    bool ctrl;
    std::u16string text;
  };
  static const Row kRows[] = {{false, u"alpha gamma\rsecond beta paragraph here\rthird one"},
                              {true, u"alpha beta gamma\rsecond beta paragraph here\rthird one"}};
  for (const Row& row : kRows) {
    ViewFixture fixture(kText);
    AddDocumentFormatServices(fixture.Model());
    FixtureOwner owner(fixture);
    RichEditMouseController controller(owner);
    Selection& selection = *fixture.Model().Selections().Full();
    selection.SetStart(6);
    selection.SetEnd(11);
    ShiftState shift;
    if (row.ctrl) shift.Include(ShiftStateItem::Ctrl);
    // The press waits for the drag size before the drag starts; Ctrl counts at the drop (with
    // the press it would begin a new selection item).
    const Point from = PointIn(fixture, 7);
    const Point to = PointIn(fixture, 24);
    controller.MouseDown(MouseButton::Left, {}, from.x, from.y);
    controller.MouseMove(Held(shift), to.x, to.y);
    EXPECT_EQ(owner.cursor, RichEditCursor::Hand);
    controller.MouseUp(MouseButton::Left, shift, to.x, to.y);
    EXPECT_EQ(TextOf(fixture.Story()), row.text) << row.ctrl;
    EXPECT_NE(dynamic_cast<RichEditMouseDefaultState*>(controller.State()), nullptr);
  }
}

// The platform's loop runs once per drag: leaving the control and coming back drops once, at the
// release point; a drop in another program leaves the text; the data offers rich and plain text.
TEST_F(MouseStatesTest, ThePlatformDragDropsOnceAndOnlyOverTheControl) {
  enum class Step : uint8_t { Enter, Over, Leave, Drop };
  struct Row {
    const char* name;
    std::vector<std::pair<Step, int32_t>> steps;  // with the log position under the pointer
    bool ctrl;
    std::u16string text;
    size_t carets_shown;
  };
  const std::u16string moved = u"alpha gamma\rsecond beta paragraph here\rthird one";
  const std::u16string copied = u"alpha beta gamma\rsecond beta paragraph here\rthird one";
  const Row kRows[] = {
      {"over the text and drop",
       {{Step::Enter, 20}, {Step::Over, 24}, {Step::Drop, 24}},
       false,
       moved,
       2},
      {"staying over one place",
       {{Step::Enter, 24}, {Step::Over, 24}, {Step::Over, 24}, {Step::Drop, 24}},
       false,
       moved,
       1},
      {"out and back in",
       {{Step::Enter, 30}, {Step::Leave, 0}, {Step::Enter, 40}, {Step::Over, 24}, {Step::Drop, 24}},
       false,
       moved,
       3},
      {"copy with Ctrl", {{Step::Enter, 24}, {Step::Drop, 24}}, true, copied, 1},
      {"dropped in another program",
       {{Step::Enter, 24}, {Step::Leave, 0}},
       false,
       std::u16string(kText),
       1},
      {"onto the selection itself",
       {{Step::Enter, 8}, {Step::Drop, 8}},
       false,
       std::u16string(kText),
       0},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    ViewFixture fixture(kText);
    AddDocumentFormatServices(fixture.Model());
    FixtureOwner owner(fixture);
    RichEditMouseController controller(owner);
    Selection& selection = *fixture.Model().Selections().Full();
    selection.SetStart(6);
    selection.SetEnd(11);
    ShiftState shift;
    if (row.ctrl) shift.Include(ShiftStateItem::Ctrl);
    int32_t loops = 0;
    std::vector<std::u16string> formats;
    owner.platform_drag = [&](std::shared_ptr<DragAndDropDataObject> data,
                              DragDropEffects allowed) {
      ++loops;
      formats = data->GetFormats(false);
      for (const auto& [step, at] : row.steps) {
        DragEventArgs args;
        args.allowed_effect = allowed;
        args.key_state = shift;
        args.SetLocation(PointIn(fixture, at));
        switch (step) {
          case Step::Enter:
            controller.DoDragEnter(args);
            break;
          case Step::Over:
            controller.DoDragOver(args);
            break;
          case Step::Leave:
            controller.DoDragLeave();
            break;
          case Step::Drop:
            controller.DoDragDrop(args);
            break;
        }
      }
      return DragDropEffect::None;
    };
    const Point from = PointIn(fixture, 7);
    const Point away = PointIn(fixture, 20);
    controller.MouseDown(MouseButton::Left, {}, from.x, from.y);
    controller.MouseMove(Held(), away.x, away.y);
    EXPECT_EQ(loops, 1);
    EXPECT_EQ(TextOf(fixture.Story()), row.text);
    EXPECT_EQ(owner.drag_carets.size(), row.carets_shown);
    EXPECT_NE(dynamic_cast<RichEditMouseDefaultState*>(controller.State()), nullptr);
    for (std::u16string_view format :
         {std::u16string_view(u"Rich Text Format"), std::u16string_view(u"UnicodeText"),
          DragContentStandardMouseHandlerState::kSelectionFormat}) {
      EXPECT_NE(std::find(formats.begin(), formats.end(), format), formats.end())
          << Utf16ToUtf8(format);
    }
  }
}

// A word of the first page of a loaded document dragged onto the second page, by the control's
// own drag and by the platform's, the view scrolled there during the drag: the word moves there
// in one undo step, which gives the document back.
TEST_F(MouseStatesTest, AWordDraggedOntoTheNextPageMovesThereInOneUndoStep) {
  for (const bool platform : {false, true}) {
    SCOPED_TRACE(platform ? "platform drag" : "own drag");
    ViewFixture fixture(u"");
    AddDocumentFormatServices(fixture.Model());
    LoadDocument(fixture.Model(),
                 std::filesystem::path(QW_CORPUS_DIR) / "docx" / "poi-SampleDoc.docx",
                 RichEditDocumentFormat::OpenXml);
    fixture.Model().History().Clear();
    fixture.SetViewType(RichEditViewType::PrintLayout);
    PieceTable& story = fixture.Story();
    ASSERT_GE(fixture.View().DocumentLayout().Pages().Count(), 2);
    const auto page_of = [&](int32_t log_position) {
      auto caret = fixture.View().CaretPosition().CreateExplicitCaretPosition(log_position);
      return caret->Update(DocumentLayoutDetailsLevel::Character)
                 ? caret->LayoutPosition().GetPageValue()->PageIndex()
                 : -1;
    };
    const auto is_letter = [&](int32_t at) {
      const std::u16string c = story.GetPlainText(at, 1);
      return c.size() == 1 && ((c[0] >= u'a' && c[0] <= u'z') || (c[0] >= u'A' && c[0] <= u'Z'));
    };
    // Four letters on the first page, and a letter on the second.
    const int32_t end = story.DocumentEndLogPosition();
    int32_t from = 0;
    while (from + 4 < end && !(is_letter(from) && is_letter(from + 1) && is_letter(from + 2) &&
                               is_letter(from + 3) && page_of(from + 3) == 0))
      ++from;
    // The caret finds positions on the pages in view only.
    const auto show_page = [&](int32_t index) {
      fixture.View().ScrollToPage(index);
      fixture.Render();
    };
    show_page(1);
    int32_t to = from + 4;
    while (to < end && !(is_letter(to) && page_of(to) == 1)) ++to;
    ASSERT_LT(to, end);
    show_page(0);
    const std::u16string before = story.GetPlainText(0, end);
    const std::u16string word = story.GetPlainText(from, 4);
    const std::u16string expected = story.GetPlainText(0, from) +
                                    story.GetPlainText(from + 4, to - from - 4) + word +
                                    story.GetPlainText(to, end - to);
    Selection& selection = *fixture.Model().Selections().Full();
    selection.SetStart(from);
    selection.SetEnd(from + 4);

    FixtureOwner owner(fixture);
    RichEditMouseController controller(owner);
    // Where the word lands, once the second page is in view.
    const auto over_second_page = [&] {
      show_page(1);
      return PointIn(fixture, to);
    };
    int32_t loops = 0;
    owner.platform_drag = [&](std::shared_ptr<DragAndDropDataObject>, DragDropEffects allowed) {
      ++loops;
      DragEventArgs args;
      args.allowed_effect = allowed;
      args.SetLocation(over_second_page());
      controller.DoDragEnter(args);
      controller.DoDragOver(args);
      controller.DoDragDrop(args);
      return DragDropEffect::Move;
    };
    if (!platform) owner.platform_drag = nullptr;
    const Point press = PointIn(fixture, from + 1);
    controller.MouseDown(MouseButton::Left, {}, press.x, press.y);
    controller.MouseMove(Held(), press.x + 20, press.y + 20);
    if (!platform) {
      const Point drop = over_second_page();
      controller.MouseMove(Held(), drop.x, drop.y);
      controller.MouseUp(MouseButton::Left, {}, drop.x, drop.y);
    }
    EXPECT_EQ(loops, platform ? 1 : 0);
    EXPECT_NE(dynamic_cast<RichEditMouseDefaultState*>(controller.State()), nullptr);
    EXPECT_EQ(story.GetPlainText(0, end), expected);
    fixture.Render();
    show_page(1);
    EXPECT_EQ(page_of(to - 4), 1);
    EXPECT_EQ(fixture.Model().History().Count(), 1);
    fixture.Model().Undo();
    EXPECT_EQ(story.GetPlainText(0, end), before);
  }
}

TEST_F(MouseStatesTest, EscapeEndsADragWithoutDropping) {
  SelectRange(6, 11);
  Press(PointAt(7));
  Move(PointAt(24));
  EXPECT_TRUE(controller_.HandleEscapeKey());
  EXPECT_TRUE(IsIdle());
  Release(PointAt(24));
  EXPECT_EQ(TextOf(fixture_.Story()), kText);
  EXPECT_FALSE(controller_.HandleEscapeKey());
}

TEST_F(MouseStatesTest, ARightClickMovesTheCaretOutsideTheSelectionAndKeepsItInside) {
  struct Row {
    int32_t at;
    std::pair<int32_t, int32_t> selected;
  };
  static const Row kRows[] = {{8, {2, 14}}, {30, {30, 30}}};
  for (const Row& row : kRows) {
    SelectRange(2, 14);
    MouseEventArgs args;
    args.buttons.Include(MouseButton::Right);
    args.mouse_pos = PointAt(row.at);
    EXPECT_TRUE(controller_.DoContextPopup(args)) << row.at;
    EXPECT_EQ(Selected(), row.selected) << row.at;
  }
}

TEST_F(MouseStatesTest, TheCursorIsTheIBeamOverTextAndTheArrowOffThePages) {
  controller_.MouseMove({}, PointAt(3).x, PointAt(3).y);
  EXPECT_EQ(owner_.cursor, RichEditCursor::IBeam);
  controller_.MouseMove({}, MarginAt(3).x, MarginAt(3).y);
  EXPECT_EQ(owner_.cursor, RichEditCursor::SelectRow);
}

}  // namespace
}  // namespace qw
