/*
 * Builds layout boxes by hand, without running a layout, and pins down how they behave. A table of
 * box kinds drives the checks on their yes/no answers and on creating new boxes from a prototype,
 * while small recording exporters and hit-test calculators show which virtual operation a box
 * calls. Other tests cover lifetimes under reference counting, the moving, growing and rotating of
 * floating objects, and the choice of automatic text colour. Floating boxes that read from the
 * document need both a piece table and a start position, because they find their anchor through
 * the run index.
 */
#include "layout/boxes/box.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "layout/boxes/floating_object_boxes.h"
#include "layout/boxes/row.h"
#include "model/core/text_colors.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/drawing/floating_object_anchor_run.h"

namespace qw {
namespace {

// The questions callers branch on before they act on a box, one flag each. A kind lists the
// questions it answers yes to and answers no to every other.
enum Answer : uint32_t {
  SaysLineBreak = 1u << 0,
  SaysSpace = 1u << 1,
  SaysNotWhiteSpace = 1u << 2,
  SaysVisible = 1u << 3,
  SaysHasSpaceBox = 1u << 4,
  SaysColumnBreak = 1u << 5,
  SaysPageBreak = 1u << 6,
  SaysSectionMark = 1u << 7,
  SaysTab = 1u << 8,
  SaysParagraphMark = 1u << 9,
  SaysInlinePicture = 1u << 10,
  SaysLayoutDependent = 1u << 11,
  SaysAnchor = 1u << 12,
  SaysCharacterDetail = 1u << 13,  // details level 7 and character hit-test accuracy
};

// Ties a flag to the member function that answers it. Calling through a pointer to a member of Box
// still dispatches virtually, so the override of the concrete kind replies.
struct Question {
  Answer answer;
  const char* name;
  bool (Box::*ask)() const;
};

// A new question needs a flag and a row here; without the row nothing would ask it.
// SaysCharacterDetail has no row because it stands for two numbers, which the test checks
// separately.
const Question kQuestions[] = {
    {SaysLineBreak, "IsLineBreak", &Box::IsLineBreak},
    {SaysSpace, "IsSpaceBox", &Box::IsSpaceBox},
    {SaysNotWhiteSpace, "IsNotWhiteSpaceBox", &Box::IsNotWhiteSpaceBox},
    {SaysVisible, "IsVisible", &Box::IsVisible},
    {SaysHasSpaceBox, "HasSpaceBox", &Box::HasSpaceBox},
    {SaysColumnBreak, "IsColumnBreakBox", &Box::IsColumnBreakBox},
    {SaysPageBreak, "IsPageBreakBox", &Box::IsPageBreakBox},
    {SaysSectionMark, "IsSectionMarkBox", &Box::IsSectionMarkBox},
    {SaysTab, "IsTabSpaceBox", &Box::IsTabSpaceBox},
    {SaysParagraphMark, "IsParagraphMarkBox", &Box::IsParagraphMarkBox},
    {SaysInlinePicture, "IsInlinePicture", &Box::IsInlinePicture},
    {SaysLayoutDependent, "IsLayoutDependentTextBox", &Box::IsLayoutDependentTextBox},
    {SaysAnchor, "IsFloatingObjectAnchorBox", &Box::IsFloatingObjectAnchorBox},
};

// The factory lets every test start from a fresh box. The mask is complete: a flag left out is not
// "unknown" but is asserted to be answered with no.
struct KindCase {
  const char* name;
  std::function<Ref<Box>()> make;
  uint32_t yes;
};

// Gives all kinds one function signature, so that they fit the same table. The kind must be
// constructible without arguments.
template <typename T>
Ref<Box> Make() {
  return MakeRef<T>();
}

// Built on the first call and shared afterwards. Space and not-white-space are not opposites: line
// break, paragraph mark and page break answer yes to both, while tab and separator answer no to
// both. Column break and section mark, unlike the other breaks, do not count as spaces.
const std::vector<KindCase>& KindCases() {
  constexpr uint32_t kInk = SaysNotWhiteSpace | SaysVisible;
  constexpr uint32_t kBreak = SaysLineBreak | SaysNotWhiteSpace;
  static const std::vector<KindCase> kCases = {
      {"text", Make<TextBox>, kInk},
      {"special text", Make<SpecialTextBox>, kInk},
      {"layout dependent", Make<LayoutDependentTextBox>, kInk | SaysLayoutDependent},
      {"hyphen", Make<HyphenBox>, kInk},
      {"character", Make<CharacterBox>, kInk | SaysCharacterDetail},
      {"spaces", Make<SpaceBoxa>, SaysSpace | SaysHasSpaceBox},
      {"single space", Make<SingleSpaceBox>, SaysSpace | SaysHasSpaceBox},
      {"tab", Make<TabSpaceBox>, SaysVisible | SaysTab},
      {"line break", Make<LineBreakBox>, kBreak | SaysSpace},
      {"paragraph mark", Make<ParagraphMarkBox>, kBreak | SaysSpace | SaysParagraphMark},
      {"separator", Make<SeparatorBox>, 0},
      {"inline picture", Make<InlinePictureBox>, kInk | SaysInlinePicture},
      {"page break", Make<PageBreakBox>, kBreak | SaysSpace | SaysPageBreak},
      {"column break", Make<ColumnBreakBox>, kBreak | SaysColumnBreak},
      {"section mark", Make<SectionMarkBox>, kBreak | SaysSectionMark},
      {"numbering", Make<NumberingListBox>, kInk},
      {"floating object anchor", Make<FloatingObjectAnchorBox>, kInk | SaysAnchor},
  };
  return kCases;
}

TEST(BoxKinds, EveryKindAnswersTheQuestionsCallersBranchOn) {
  for (const KindCase& c : KindCases()) {
    const Ref<Box> box = c.make();
    // The masked value can be any power of two, so it is compared with zero to get a bool that
    // matches the answer.
    for (const Question& q : kQuestions)
      EXPECT_EQ(((*box).*q.ask)(), (c.yes & q.answer) != 0) << c.name << ": " << q.name;
    // Single characters report a finer level than all other kinds in the table: 7 against 6 for
    // details and 32 against 16 for accuracy.
    const bool character = (c.yes & SaysCharacterDetail) != 0;
    EXPECT_EQ(box->GetDetailsLevel(), character ? 7 : 6) << c.name;
    EXPECT_EQ(box->HitTestAccuracy(), character ? 32 : 16) << c.name;
  }
}

TEST(BoxKinds, PrototypeMakesAFreshBoxOfItsOwnKind) {
  for (const KindCase& c : KindCases()) {
    const Ref<Box> prototype = c.make();
    // Gives the prototype bounds that differ from the default, so that a new box which copied them
    // would be noticed.
    prototype->SetBounds({1, 2, 3, 4});
    const Ref<Box> made = prototype->CreateBox();
    ASSERT_TRUE(made) << c.name;
    // Through references to the boxes typeid reports the dynamic type; applied to the Ref handles
    // it would compare two equal handle types and prove nothing.
    const Box& made_box = *made;
    const Box& prototype_box = *prototype;
    EXPECT_EQ(typeid(made_box), typeid(prototype_box)) << c.name;
    EXPECT_EQ(made->Bounds(), Rect{}) << c.name;
  }
  auto tab = MakeRef<TabSpaceBox>();
  tab->SetLeaderCount(3);
  // State special to a kind is not carried over either: the prototype has 3 leaders, the new tab
  // starts at -1. The temporary box lives until the end of the full expression, long enough for
  // the read.
  EXPECT_EQ(static_cast<TabSpaceBox&>(*tab->CreateBox()).LeaderCount(), -1);
}

// Row and LineNumberBox throw from CreateBox, which the prototype test calls on every entry, so
// they cannot be in the table of kinds. NumberingListBox can, because only its formatter positions
// throw. The two exception types are told apart on purpose here.
TEST(BoxKinds, MarksAndLevelsRaiseWhereTheyHaveNoAnswer) {
  LineNumberBox line_number(nullptr, nullptr, u"12");
  EXPECT_THROW(line_number.CreateBox(), NotImplemented);
  NumberingListBox numbering;
  EXPECT_THROW(numbering.GetFirstFormatterPosition(), RichEditException);
  EXPECT_THROW(numbering.GetLastFormatterPosition(), RichEditException);
  Row row;
  EXPECT_THROW(row.CreateBox(), RichEditException);
  EXPECT_THROW(row.IsVisible(), NotImplemented);
}

// Rectangles are left, top, right, bottom. Moving by 5 changes tops and bottoms of both rectangles
// alike, so the tight bounds keep their place within the box. Shifting run indexes by 3 turns run
// 2 into run 5 at both ends and leaves the offset within the run at 3.
TEST(BoxKinds, SpacesOffsetTheirTightBoundsAndShiftRunIndexes) {
  SpaceBoxa spaces;
  spaces.SetBounds({0, 0, 10, 20});
  spaces.SetTightBounds({1, 2, 9, 18});
  spaces.MoveVertically(5);
  EXPECT_EQ(spaces.Bounds(), (Rect{0, 5, 10, 25}));
  EXPECT_EQ(spaces.TightBounds(), (Rect{1, 7, 9, 23}));
  spaces.SetStartPos(FormatterPosition(2, 0, 0));
  spaces.SetEndPos(FormatterPosition(2, 3, 0));
  spaces.OffsetRunIndices(3);
  EXPECT_EQ(spaces.StartPos().run_index, 5);
  EXPECT_EQ(spaces.EndPos().run_index, 5);
  EXPECT_EQ(spaces.EndPos().offset, 3);
}

// A null source gives an empty reference instead of failing. The two rectangles and the two
// positions differ from each other, so a clone that filled one from the other would be caught.
TEST(BoxKinds, CharacterCloneCopiesPositionsAndBothBounds) {
  EXPECT_FALSE(CharacterBox::Clone(nullptr));
  CharacterBox box;
  box.SetBounds({1, 2, 3, 4});
  box.SetTightBounds({2, 3, 3, 4});
  box.SetStartPos(FormatterPosition(1, 2, 0));
  box.SetEndPos(FormatterPosition(1, 3, 0));
  const Ref<CharacterBox> clone = CharacterBox::Clone(&box);
  EXPECT_NE(clone.Get(), &box);
  EXPECT_EQ(clone->Bounds(), box.Bounds());
  EXPECT_EQ(clone->TightBounds(), box.TightBounds());
  EXPECT_EQ(clone->StartPos(), box.StartPos());
  EXPECT_EQ(clone->EndPos(), box.EndPos());
}

TEST(BoxKinds, NumberingSeparatorIsSharedAndShiftedWithIt) {
  // Declared ahead of the numbering box because the separator's destructor writes to it through a
  // reference, so it must still exist when the last owner lets go.
  bool separator_alive = true;
  struct Watched : TabSpaceBox {
    explicit Watched(bool& alive) : alive_(alive) {}
    ~Watched() override { alive_ = false; }

   private:
    bool& alive_;
  };
  auto numbering = MakeRef<NumberingListBoxWithSeparator>();
  numbering->SetStartPos(FormatterPosition(4, 0, 0));
  {
    // The local reference ends with this block, leaving the numbering box as the only owner. Its
    // separator must therefore be kept alive by a counted reference, not by the raw pointer passed
    // in.
    auto separator = MakeRef<Watched>(separator_alive);
    separator->SetStartPos(FormatterPosition(4, 0, 0));
    numbering->SetSeparatorBox(separator.Get());
    numbering->SetSeparatorBox(separator.Get());  // the same box: nothing changes
  }
  numbering->OffsetRunIndices(2);
  EXPECT_EQ(numbering->StartPos().run_index, 6);
  EXPECT_EQ(numbering->GetSeparatorBox()->StartPos().run_index, 6);
  numbering.Reset();
  // Setting the same separator twice must not leave a surplus reference, or the box would outlive
  // its owner and the flag would stay true.
  EXPECT_FALSE(separator_alive);
}

// Notes the name of the operation called and ignores the box itself, so the list shows both the
// dispatch and its order.
class RecordingExporter : public IDocumentLayoutExporter {
 public:
  std::vector<std::string> calls;
  void ExportTextBox(Box&) override { calls.push_back("text"); }
  void ExportSpaceBox(Box&) override { calls.push_back("space"); }
  void ExportParagraphMarkBox(Box&) override { calls.push_back("paragraph mark"); }
  void ExportPageBreakBox(Box&) override { calls.push_back("page break"); }
  void ExportTabSpaceBox(Box&) override { calls.push_back("tab"); }
  void ExportRow(Row&) override { calls.push_back("row"); }
};

TEST(BoxKinds, ExportDispatchesToTheKindsOperation) {
  RecordingExporter exporter;
  BoxCollection boxes;
  // The references in this list end with the loop, before the export runs, so the collection has
  // to hold its own. Both kinds of space are expected to arrive at the same space operation.
  for (const Ref<Box>& box : {Make<TextBox>(), Make<SingleSpaceBox>(), Make<SpaceBoxa>(),
                              Make<TabSpaceBox>(), Make<PageBreakBox>(), Make<ParagraphMarkBox>()})
    boxes.Add(box.Get());
  boxes.ExportTo(exporter);
  EXPECT_EQ(exporter.calls, (std::vector<std::string>{"text", "space", "space", "tab", "page break",
                                                      "paragraph mark"}));
}

// The simple exporter is enough for text, but these kinds need the full interface and raise an
// error instead of being skipped silently. Code exporting through the simple interface must not
// hand them over.
TEST(BoxKinds, FullLayoutKindsRefuseASimpleExporter) {
  ISimpleDocumentLayoutExporter simple;
  TextBox text;
  EXPECT_NO_THROW(text.ExportTo(simple));
  for (const Ref<Box>& box : {Make<TabSpaceBox>(), Make<PageBreakBox>(), Make<ColumnBreakBox>(),
                              Make<SectionMarkBox>(), Make<NumberingListBox>(), Make<Row>()}) {
    Box& kind = *box;
    EXPECT_THROW(kind.ExportTo(simple), InterfaceNotSupported) << typeid(kind).name();
  }
}

// Counts how often a text box asks for a manager, which shows that the request passes through the
// calculator rather than being met by the box itself.
class CountingCalculator : public IBoxHitTestCalculator {
 public:
  int text_managers = 0;
  HitTestManagerPtr CreateTextBoxHitTestManager(TextBox& box) override {
    ++text_managers;
    return std::make_unique<BoxHitTestCustomManager>(*this, box);
  }
};

// These kinds decline with null even though a calculator is supplied, so code that asks an
// arbitrary box for its manager has to allow for null.
TEST(BoxHitTest, FloatingObjectsFramesAndLineNumbersGiveNoManager) {
  CountingCalculator calculator;
  FloatingObjectBox floating;
  FloatingObjectAnchorBox anchor;
  ParagraphFrameBox frame(nullptr, 3);
  LineNumberBox line_number(nullptr, nullptr, u"1");
  EXPECT_EQ(floating.CreateHitTestManager(calculator), nullptr);
  EXPECT_EQ(anchor.CreateHitTestManager(calculator), nullptr);
  EXPECT_EQ(frame.CreateHitTestManager(calculator), nullptr);
  EXPECT_EQ(line_number.CreateHitTestManager(calculator), nullptr);
}

TEST(BoxHitTest, ManagerKeepsItsBoxAliveAfterTheRowDropsIt) {
  CountingCalculator calculator;
  bool freed = false;
  struct Watched : TextBox {
    explicit Watched(bool& freed) : freed_(freed) {}
    ~Watched() override { freed_ = true; }

   private:
    bool& freed_;
  };
  Row row;
  // The temporary reference is gone after this statement, which leaves the collection as sole
  // owner until the manager is created.
  row.Boxes().Add(MakeRef<Watched>(freed).Get());
  HitTestManagerPtr manager = row.Boxes().GetItem(0)->CreateHitTestManager(calculator);
  ASSERT_TRUE(manager);
  EXPECT_EQ(calculator.text_managers, 1);
  // From here only the manager can hold the box. Were it to keep a bare reference, the box would
  // be freed now and the manager left dangling.
  row.Boxes().Clear();
  EXPECT_FALSE(freed);
  manager.reset();
  EXPECT_TRUE(freed);
}

TEST(BoxHitTest, CollectionsReportTheirHitsAndMisses) {
  struct Recorder : BoxHitTestCustomCalculator {
    // Both pointers start as non-null markers that are compared but not dereferenced. Starting
    // from null would hide whether a failed hit really wrote null or did nothing.
    Box* box = reinterpret_cast<Box*>(1);
    CharacterBox* character = reinterpret_cast<CharacterBox*>(1);
    void SetHitTestBox(Box* value) override { box = value; }
    void SetHitTestCharacter(CharacterBox* value) override { character = value; }
  } calculator;
  BoxCollection boxes;
  CharacterBoxCollection characters;
  TextBox text;
  CharacterBox character;
  boxes.RegisterSuccessfulItemHitTest(calculator, text);
  characters.RegisterSuccessfulItemHitTest(calculator, character);
  EXPECT_EQ(calculator.box, &text);
  EXPECT_EQ(calculator.character, &character);
  characters.RegisterFailedItemHitTest(calculator);
  EXPECT_EQ(calculator.character, nullptr);
  EXPECT_EQ(calculator.box, &text);  // a miss among characters clears only the character
  boxes.RegisterFailedItemHitTest(calculator);
  EXPECT_EQ(calculator.box, nullptr);
}

}  // namespace
}  // namespace qw

namespace qw {
namespace {

// Any multiple of 360, negative ones included, yields no transform. Callers must take the empty
// result as "not rotated", and mapping a point back then returns it unchanged.
TEST(FloatingObjectBox, WholeTurnsNeedNoTransform) {
  FloatingObjectBox box;
  box.SetActualSizeBounds({0, 0, 100, 50});
  for (float angle : {0.0f, 360.0f, 720.0f, -360.0f}) {
    box.SetRotationAngle(angle);
    EXPECT_FALSE(box.CreateTransformUnsafe()) << angle;
    EXPECT_EQ(box.TransformPointBackward({7, 9}), (Point{7, 9})) << angle;
  }
}

TEST(FloatingObjectBox, RotatedObjectMapsPointsBackAboutItsCentre) {
  FloatingObjectBox box;
  box.SetActualSizeBounds({0, 0, 100, 50});
  box.SetRotationAngle(90);
  const auto forward = box.CreateTransformUnsafe();
  ASSERT_TRUE(forward);
  // A quarter turn clockwise about (50, 25): the right edge's middle goes below the centre.
  EXPECT_EQ(forward->TransformPoint({100, 25}), (Point{50, 75}));
  EXPECT_EQ(box.TransformPointBackward({50, 75}), (Point{100, 25}));
  // The corner (0, 0) turns to (75, -25) and (100, 50) to (25, 75). The 100 by 50 object thus
  // covers an area 50 wide and 100 high about the same centre, which may reach into negative
  // coordinates.
  EXPECT_EQ(CalculateTransformedBounds({0, 0, 100, 50}, *forward), (Rect{25, -25, 75, 75}));
}

TEST(FloatingObjectBox, ZOrderIsTheAnchoredObjectsAndZeroForAnyOtherRun) {
  std::unique_ptr<DocumentModel> model = DocumentModel::Create();
  PieceTable& main = *model->MainPieceTable();
  main.InsertText(0, u"ab");
  FloatingObjectAnchorRun* anchor = InsertFloatingObjectAnchor(main, 1);
  anchor->FloatingObjectProperties().SetZOrder(7);
  FloatingObjectBox box;
  box.SetPieceTable(&main);
  // The anchor splits "ab", so its index is looked up rather than assumed. Run 0, used further
  // down, is the text before it and has no order of its own, hence zero.
  box.SetStartPos(FormatterPosition(main.Runs().IndexOf(anchor), 0, 0));
  EXPECT_EQ(box.ZOrder(), 7);
  box.SetStartPos(FormatterPosition(0, 0, 0));
  EXPECT_EQ(box.ZOrder(), 0);
}

TEST(FloatingObjectBox, ATextBoxBeingEditedShowsUpright) {
  std::unique_ptr<DocumentModel> model = DocumentModel::Create();
  PieceTable& main = *model->MainPieceTable();
  main.InsertText(0, u"ab");
  FloatingObjectAnchorRun* anchor = InsertFloatingObjectAnchor(main, 1);
  TextBoxContentType* text_box = TextBoxContentType::Create(*model);
  anchor->SetContent(std::make_unique<TextBoxFloatingObjectContent>(*anchor, text_box));
  // The shape keeps its angle in 60000ths of a degree: 30 degrees is stored as 1800000, and the
  // second getter divides back to 30.
  anchor->Shape().SetRotation(30 * 60000);
  FloatingObjectBox box;
  box.SetPieceTable(&main);
  box.SetStartPos(FormatterPosition(main.Runs().IndexOf(anchor), 0, 0));
  EXPECT_EQ(box.GetBoxEffectiveRotationAngle(), 30 * 60000);
  EXPECT_FLOAT_EQ(box.GetBoxEffectiveRotationAngleInDegrees(), 30.0f);
  // Making the text box's own story the active one is what marks it as being edited; the stored
  // rotation is untouched, only the effective angle drops to zero.
  model->SetActivePieceTable(&text_box->PieceTable());
  EXPECT_EQ(box.GetBoxEffectiveRotationAngle(), 0);
  // Back to the main story first, so that the zero that follows comes from the start position
  // naming a text run and not from the editing state.
  model->SetActivePieceTable(&main);
  box.SetStartPos(FormatterPosition(0, 0, 0));
  EXPECT_EQ(box.GetBoxEffectiveRotationAngle(), 0);
}

// The five rectangles are each one unit apart, so an overwritten or mixed-up one would show.
// Growing by 10 moves only the bottoms, for instance 30 to 40.
TEST(FloatingObjectBox, GrowingKeepsTopsAndAddsToEveryHeight) {
  FloatingObjectAnchorBox anchor;
  anchor.SetBounds({0, 10, 20, 30});
  anchor.SetActualBounds({1, 11, 21, 31});
  anchor.SetShapeBounds({2, 12, 22, 32});
  anchor.SetContentBounds({3, 13, 23, 33});
  anchor.SetActualSizeBounds({4, 14, 24, 34});
  anchor.IncreaseHeight(10);
  EXPECT_EQ(anchor.Bounds(), (Rect{0, 10, 20, 40}));
  EXPECT_EQ(anchor.ActualBounds(), (Rect{1, 11, 21, 41}));
  EXPECT_EQ(anchor.ShapeBounds(), (Rect{2, 12, 22, 42}));
  EXPECT_EQ(anchor.ContentBounds(), (Rect{3, 13, 23, 43}));
  EXPECT_EQ(anchor.ActualSizeBounds(), (Rect{4, 14, 24, 44}));
}

// The default placement follows the anchor by 5, while the aligned one ignores the move in both
// its rectangles. Y is the top of the extended bounds, not of the bounds: 8 + 5 = 13 although the
// bounds start at 15.
TEST(FloatingObjectBox, AlignedObjectStaysWhenItsAnchorMoves) {
  FloatingObjectBox offset;
  FloatingObjectBox aligned;
  aligned.SetVerticalPlacement(FloatingObjectVerticalPlacement::Aligned);
  for (FloatingObjectBox* box : {&offset, &aligned}) {
    box->SetBounds({0, 10, 20, 30});
    box->SetExtendedBounds({0, 8, 22, 32});
    box->MoveVertically(5);
  }
  EXPECT_EQ(offset.Bounds(), (Rect{0, 15, 20, 35}));
  EXPECT_EQ(offset.Y(), 13);
  EXPECT_EQ(aligned.Bounds(), (Rect{0, 10, 20, 30}));
  EXPECT_EQ(aligned.Y(), 8);
}

// Each side is the extreme over all points, so the sides may come from different ones: here left
// -2 and bottom 7 are from the second point, right 5 and top 1 from the first.
TEST(TransformedBounds, NoPointsGiveAnEmptyRectangle) {
  EXPECT_EQ(GetBoundingRectangle({}), Rect{});
  const Point points[] = {{5, 1}, {-2, 7}, {3, 3}};
  EXPECT_EQ(GetBoundingRectangle(points), (Rect{-2, 1, 5, 7}));
}

}  // namespace
}  // namespace qw

namespace qw {
namespace {

// Margins are given as left, top, right, bottom and shrink the content inwards: 100 + 10, 200 + 5,
// 180 - 20, 240 - 15. In the last case they exceed the 80 by 40 content, so the size would be
// negative; the shifted corner (150, 230) is kept and the size held at 4 by 1.
TEST(FloatingObjectBox, TextBoxContentLosesItsMarginsButKeepsAMinimumSize) {
  FloatingObjectBox box;
  box.SetContentBounds({100, 200, 180, 240});
  EXPECT_EQ(box.GetTextBoxContentBounds(std::nullopt), (Rect{100, 200, 180, 240}));
  EXPECT_EQ(box.GetTextBoxContentBounds(TextBoxMargins{10, 5, 20, 15}), (Rect{110, 205, 160, 225}));
  EXPECT_EQ(box.GetTextBoxContentBounds(TextBoxMargins{50, 30, 50, 30}),
            (Rect{150, 230, 154, 231}));
}

}  // namespace
}  // namespace qw

namespace qw {
namespace {

// A fore colour of 0 means automatic: light text over a dark background, dark text over a light
// one. The run's own background decides if it is visible, otherwise the one behind it. The value
// 0x00FFFFFF has white colour bits but zero alpha, so it must count as no background; taken as
// white it would give dark text on black.
TEST(BoxColors, AutomaticTextColourReadsTheRunsOwnBackgroundUnlessItHasNone) {
  const TextColors& colors = DefaultTextColors();
  constexpr AlphaColor kBlack = 0xFF000000;
  constexpr AlphaColor kWhite = 0xFFFFFFFF;
  constexpr AlphaColor kRed = 0xFFFF0000;
  const struct {
    const char* what;
    AlphaColor fore, run_back, back, expected;
  } cases[] = {
      {"a set colour wins", kRed, kBlack, kBlack, kRed},
      {"no run background: the page's", 0, 0, kBlack, colors.LightTextColor()},
      {"transparent run background: the page's", 0, 0x00FFFFFF, kBlack, colors.LightTextColor()},
      {"white run background over black", 0, kWhite, kBlack, colors.DarkTextColor()},
      {"black run background over white", 0, kBlack, kWhite, colors.LightTextColor()},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ActualForeColor(c.fore, c.run_back, colors, c.back), c.expected) << c.what;
}

}  // namespace
}  // namespace qw
