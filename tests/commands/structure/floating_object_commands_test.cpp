/*
 * Checks the commands for floating objects by reading the properties of an anchored object or the
 * state a command reports. The fixture anchors one object in "abcd" and selects it, because the
 * commands that change properties are enabled only when the selection is exactly the anchor.
 * Commands are built by id through Make; those for colours and widths take their value from the
 * state passed to ForceExecute. RunOneStep adds the undo and redo checks shared by the wrapping
 * and alignment tests.
 */
#include "commands/structure/floating_object_commands.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

#include "base/exception.h"
#include "base/ui_dispatcher.h"
#include "base/utf.h"
#include "commands/core/view_commands.h"
#include "model/core/unit_converters.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/drawing/floating_object_anchor_run.h"
#include "model/formatting/floating_object_properties.h"
#include "model/formatting/shape_properties.h"
#include "model/story/selection.h"
#include "structure_fixture.h"

namespace qw {
namespace {

using Id = RichEditCommandId;
using Wrap = DrawingObjectTextWrapType;

// "abcd" with a floating object anchored at 1, selected.
class FloatingObjectCommandsTest : public testing::StructureTest {
 protected:
  void SetUp() override {
    OpenWithHeaders(u"abcd");
    anchor_ = InsertFloatingObjectAnchor(Story(), 1);
    // Takes the insertion of the anchor out of the undo list, so that a test counts its own steps.
    Model().History().Clear();
    Relayout();
    // An anchor takes one position, so 1 to 2 covers it and nothing else.
    Select(1, 2);
  }
  FloatingObjectProperties& Properties() const { return anchor_->FloatingObjectProperties(); }
  std::unique_ptr<RichEditCommand> Make(Id id) {
    return CreateFloatingObjectCommand(Control(), id);
  }
  // Runs the command and checks it made one undo step that gives the properties back.
  void RunOneStep(Id id) {
    // The assertion below ends this helper but not the calling test. The helper finishes with a
    // redo, so the caller finds the object as the command left it.
    const Wrap wrap = Properties().TextWrapType();
    const bool behind = Properties().IsBehindDoc();
    const int32_t index = Model().History().CurrentIndex();
    Make(id)->Execute();
    ASSERT_EQ(Model().History().CurrentIndex(), index + 1) << static_cast<int>(id);
    const Wrap after_wrap = Properties().TextWrapType();
    const bool after_behind = Properties().IsBehindDoc();
    Model().History().Undo();
    EXPECT_EQ(Properties().TextWrapType(), wrap);
    EXPECT_EQ(Properties().IsBehindDoc(), behind);
    Model().History().Redo();
    EXPECT_EQ(Properties().TextWrapType(), after_wrap);
    EXPECT_EQ(Properties().IsBehindDoc(), after_behind);
  }

  // Points to a run of the document opened in SetUp and is not deleted here. The text box test
  // opens another document and does not use it.
  FloatingObjectAnchorRun* anchor_ = nullptr;
};

TEST_F(FloatingObjectCommandsTest, OnlyASelectionOfExactlyTheAnchorEnablesThePropertyCommands) {
  const Id ids[] = {Id::SetFloatingObjectSquareTextWrapType, Id::SetFloatingObjectTopLeftAlignment,
                    Id::FloatingObjectBringToFront,          Id::ChangeFloatingObjectFillColor,
                    Id::ChangeFloatingObjectOutlineWeight,   Id::FloatingObjectSendBehindText,
                    Id::ChangeFloatingObjectAlignment};
  struct Range {
    int32_t start;
    int32_t end;
    bool enabled;
  };
  // 1 to 2 is the anchor alone. 1 to 3 and 0 to 2 contain it together with a letter, and 1 to 1 is
  // a caret without length.
  static const Range kRanges[] = {{1, 2, true}, {1, 3, false}, {0, 2, false}, {1, 1, false}};
  for (const Range& range : kRanges) {
    Select(range.start, range.end);
    for (Id id : ids) {
      EXPECT_EQ(UiState(*Make(id)).starts_with("enabled"), range.enabled)
          << static_cast<int>(id) << " over " << range.start << "-" << range.end;
    }
  }
  // Goes back to the range that enables the command, so that read-only mode alone is what turns it
  // off.
  Select(1, 2);
  Control().SetReadOnly(true);
  EXPECT_EQ(UiState(*Make(Id::SetFloatingObjectSquareTextWrapType)), "- visible -");
}

TEST_F(FloatingObjectCommandsTest, WrappingCommandsSetTheWrapAndShowTheCheckedOne) {
  struct Row {
    Id id;
    Wrap wrap;
    bool behind;
  };
  // The order of the rows matters: they run on the same object, and each starts from what the row
  // before left. The sixth row puts the object behind the text, so the seventh, which changes just
  // the wrap, still finds true; the last one clears it.
  static const Row kRows[] = {
      {Id::SetFloatingObjectTightTextWrapType, Wrap::Tight, false},
      {Id::SetFloatingObjectSquareTextWrapType, Wrap::Square, false},
      {Id::SetFloatingObjectBehindTextWrapType, Wrap::None, true},
      {Id::SetFloatingObjectInFrontOfTextWrapType, Wrap::None, false},
      {Id::SetFloatingObjectThroughTextWrapType, Wrap::Through, false},
      {Id::FloatingObjectSendBehindText, Wrap::None, true},
      {Id::SetFloatingObjectTopAndBottomTextWrapType, Wrap::TopAndBottom, true},  // keeps behind
      {Id::FloatingObjectBringInFrontOfText, Wrap::None, false},
  };
  for (const Row& row : kRows) {
    RunOneStep(row.id);
    EXPECT_EQ(Properties().TextWrapType(), row.wrap) << static_cast<int>(row.id);
    EXPECT_EQ(Properties().IsBehindDoc(), row.behind) << static_cast<int>(row.id);
    // These two set the same wrap and flag as the matching wrapping commands but do not report
    // themselves as checked.
    const bool order_command = row.id == Id::FloatingObjectSendBehindText ||
                               row.id == Id::FloatingObjectBringInFrontOfText;
    EXPECT_EQ(UiState(*Make(row.id)),
              order_command ? "enabled visible -" : "enabled visible checked");
  }
  // The last row leaves wrap None with the object in front of the text. The wrap alone is not
  // enough for this command to be checked; the flag has to match too.
  EXPECT_EQ(UiState(*Make(Id::SetFloatingObjectBehindTextWrapType)), "enabled visible -");
}

TEST_F(FloatingObjectCommandsTest, TopLeftPlacesAgainstTheMarginsWithSquareWrapKeepingBehindDoc) {
  for (const bool behind : {false, true}) {
    // Starts each pass from Tight. The first pass leaves the wrap at Square, and without this the
    // second could not show that the command sets it.
    Make(Id::SetFloatingObjectTightTextWrapType)->Execute();
    // Set before RunOneStep reads the history index, so this change is not counted in the
    // command's step.
    Properties().SetIsBehindDoc(behind);
    RunOneStep(Id::SetFloatingObjectTopLeftAlignment);
    EXPECT_EQ(Properties().TextWrapType(), Wrap::Square);
    EXPECT_EQ(Properties().IsBehindDoc(), behind);
    EXPECT_EQ(Properties().HorizontalPositionAlignment(), RichEditShapeHorizontalAlignment::Left);
    EXPECT_EQ(Properties().VerticalPositionAlignment(), RichEditShapeVerticalAlignment::Top);
    EXPECT_EQ(Properties().HorizontalPositionType(),
              RichEditShapeRelativeHorizontalPosition::Margin);
    EXPECT_EQ(Properties().VerticalPositionType(), RichEditShapeRelativeVerticalPosition::Margin);
  }
}

TEST_F(FloatingObjectCommandsTest, AnOutlineWidthGivesAColourlessOutlineBlackAndKeepsARedOne) {
  // Each row holds the outline colour before and after. The top byte is the alpha: 0x00FFFFFF has
  // colour bits but no alpha and still becomes opaque black, while the opaque red stays.
  static const AlphaColor kRows[][2] = {
      {0x00000000, 0xFF000000}, {0x00FFFFFF, 0xFF000000}, {0xFFFF0000, 0xFFFF0000}};
  for (const auto& row : kRows) {
    anchor_->Shape().SetOutlineColor(row[0]);
    std::unique_ptr<RichEditCommand> command = Make(Id::ChangeFloatingObjectOutlineWeight);
    ValueBasedCommandUIState<int32_t> state(25);
    command->ForceExecute(state);
    // The number in the state is stored as it is, without a unit conversion.
    EXPECT_EQ(anchor_->Shape().OutlineWidth(), 25);
    EXPECT_EQ(anchor_->Shape().OutlineColor(), row[1]);
  }
  // The state reads the object's values back.
  std::unique_ptr<RichEditCommand> fill = Make(Id::ChangeFloatingObjectFillColor);
  ValueBasedCommandUIState<AlphaColor> color(0xFF00FF00);
  fill->ForceExecute(color);
  // A second state, apart from the one passed in, so that the colour read below is not simply the
  // value handed over.
  const std::unique_ptr<ICommandUIState> read = fill->CreateDefaultCommandUIState();
  fill->UpdateUIState(*read);
  EXPECT_EQ(AsValueBasedState<AlphaColor>(*read)->Value(), 0xFF00FF00U);
}

TEST_F(FloatingObjectCommandsTest, AColourOrWidthStateWithoutValueIsAnInternalError) {
  for (const Id id : {Id::ChangeFloatingObjectFillColor, Id::ChangeFloatingObjectOutlineColor,
                      Id::ChangeFloatingObjectOutlineWeight}) {
    // This type of state carries no value, so the commands have no colour or width to apply and
    // must throw.
    DefaultCommandUIState plain;
    try {
      Make(id)->ForceExecute(plain);
      // Reached only when nothing was thrown. An exception of another type is not caught here and
      // fails the test as well.
      ADD_FAILURE() << static_cast<int>(id);
    } catch (const RichEditException& error) {
      EXPECT_EQ(error.Message(), u"An internal error occurred");
    }
  }
}

TEST_F(FloatingObjectCommandsTest, StackingCommandsMoveTheObjectSelectedAtCreation) {
  // The text is now a, first anchor, b, second anchor, c, d: the new anchor takes 3 to 4 and the
  // first one stays at 1.
  FloatingObjectAnchorRun* second = InsertFloatingObjectAnchor(Story(), 3);
  // The object starts below the second one, so bringing it to the front has to change the order.
  // The checks compare the two orders and do not expect exact numbers.
  Properties().SetZOrder(10);
  second->FloatingObjectProperties().SetZOrder(20);
  Relayout();
  Select(1, 2);
  std::unique_ptr<RichEditCommand> front = Make(Id::FloatingObjectBringToFront);
  Select(3, 4);  // the selection moves on; the command keeps its object
  GetSelection().SetStart(1);
  GetSelection().SetEnd(2);
  front->Execute();
  EXPECT_GT(Properties().ZOrder(), second->FloatingObjectProperties().ZOrder());
  Make(Id::FloatingObjectSendToBack)->Execute();
  EXPECT_LT(Properties().ZOrder(), second->FloatingObjectProperties().ZOrder());
}

TEST_F(FloatingObjectCommandsTest,
       ATextBoxAnchorsAtItsParagraphStartAboveTheOthersAndTakesTheCaret) {
  OpenWithHeaders(u"abcd");
  QueueUiDispatcher dispatcher;
  // The dispatcher holds work posted for later until RunPending. It is a local variable, so the
  // control has to let go of it before the test returns; no assertion that could leave the test
  // early stands in between.
  Control().SetUiUpdater(&dispatcher);
  Select(2, 2);
  const int32_t index = Model().History().CurrentIndex();
  std::unique_ptr<RichEditCommand> insert = Make(Id::InsertTextBox);
  EXPECT_EQ(UiState(*insert), "enabled visible -");
  insert->Execute();
  EXPECT_EQ(Model().History().CurrentIndex(), index + 1);
  Relayout();
  dispatcher.RunPending();  // the control's turn after the command: the caret goes in
  Control().SetUiUpdater(nullptr);
  // Looks at the run at position 0 although the caret was at 2. The cast gives null when that run
  // is not an anchor.
  auto* box = dynamic_cast<FloatingObjectAnchorRun*>(
      Story().Runs()[Story().FindRunInfo(0, 1).Start().RunIndex()]);
  ASSERT_NE(box, nullptr) << "anchored at the paragraph's start, not at the caret";
  const FloatingObjectProperties& properties = box->FloatingObjectProperties();
  EXPECT_EQ(properties.ZOrder(), 0xF000000);
  // The expected size goes through the converter, so the check does not depend on the unit the
  // model uses.
  EXPECT_EQ(properties.ActualSize(), (Size{Model().UnitConverter().DocumentsToModelUnits(600),
                                           Model().UnitConverter().DocumentsToModelUnits(300)}));
  EXPECT_EQ(properties.HorizontalPositionAlignment(), RichEditShapeHorizontalAlignment::Center);
  EXPECT_EQ(properties.HorizontalPositionType(), RichEditShapeRelativeHorizontalPosition::Column);
  EXPECT_EQ(properties.VerticalPositionType(), RichEditShapeRelativeVerticalPosition::Paragraph);
  EXPECT_EQ(box->Shape().FillColor(), 0xFFFFFFFFU);
  EXPECT_EQ(box->Shape().OutlineColor(), 0xFF000000U);
  // 10 twips are half a point.
  EXPECT_EQ(box->Shape().OutlineWidth(), Model().UnitConverter().TwipsToModelUnits(10));
  EXPECT_TRUE(Model().ActivePieceTable()->ContentType()->IsTextBox())
      << "typing goes into the text box";
  EXPECT_EQ(UiState(*Make(Id::InsertTextBox)), "- visible -") << "no text box in a text box";
}

TEST_F(FloatingObjectCommandsTest, ANewObjectGoesAboveTheHighestAndRenumbersOrdersNearTheLimit) {
  struct Row {
    int32_t existing;
    bool renumbered;
  };
  // A new object goes 1024 above the highest, so 100 gives 1124. An order 10 below the largest
  // int32_t would pass the limit by 1014; there the call itself lowers the order of the existing
  // object and returns a number 1024 above the lowered one.
  static const Row kRows[] = {{100, false}, {std::numeric_limits<int32_t>::max() - 10, true}};
  for (const Row& row : kRows) {
    Properties().SetZOrder(row.existing);
    const int32_t next = NextFloatingObjectZOrder(Story());
    if (row.renumbered) {
      EXPECT_LT(Properties().ZOrder(), next);
      EXPECT_EQ(next, Properties().ZOrder() + 1024);
    } else {
      EXPECT_EQ(next, row.existing + 1024);
    }
  }
}

TEST_F(FloatingObjectCommandsTest, EachCommandReportsItsTexts) {
  struct Row {
    Id id;
    const char16_t* caption;
    const char16_t* image;
  };
  // Caption and image name do not follow from each other: "Middle Right" goes with a CenterRight
  // picture, and the last two rows expect an empty image name.
  static const Row kRows[] = {
      {Id::SetFloatingObjectTopLeftAlignment, u"Top Left",
       u"Arrange\\WithTextWrapping_TopLeft.png"},
      {Id::SetFloatingObjectMiddleRightAlignment, u"Middle Right",
       u"Arrange\\WithTextWrapping_CenterRight.png"},
      {Id::SetFloatingObjectBehindTextWrapType, u"Behind Text", u"Arrange\\BehindText.png"},
      {Id::FloatingObjectBringInFrontOfText, u"Bring in Front of Text",
       u"Arrange\\BringToFrontOfText.png"},
      {Id::FloatingObjectSendToBack, u"Send to Back", u"Arrange\\SendToBack.png"},
      {Id::ChangeFloatingObjectOutlineWeight, u"Shape Outline Weight", u""},
      {Id::FloatingObjectBringForwardPlaceholder, u"Bring to Front", u""},
  };
  for (const Row& row : kRows) {
    std::unique_ptr<RichEditCommand> command = Make(row.id);
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->Id(), row.id);
    EXPECT_EQ(command->GetMenuCaption(), row.caption);
    EXPECT_EQ(command->GetImageName(), row.image);
  }
  EXPECT_EQ(Make(Id::SetFloatingObjectTopLeftAlignment)->GetDescription(),
            u"Position in Top Left with Square Text Wrapping");
}

}  // namespace
}  // namespace qw
