// Seeded random walks over the structure commands on random selections of a laid-out document
// with two floating objects: after every step the story keeps its invariants, undoing the
// step's undo step gives back the document exactly as it was before it and redoing it gives
// back what the step made; a command that refuses raises a message and changes nothing.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>

#include "base/exception.h"
#include "base/utf.h"
#include "commands/structure/floating_object_commands.h"
#include "commands/structure/structure_command_factory.h"
#include "model/core/history.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/drawing/floating_object_anchor_run.h"
#include "model/fields/field_calculator_service.h"
#include "model/formatting/floating_object_properties.h"
#include "model/formatting/shape_properties.h"
#include "model/marks/piece_table_marks.h"
#include "model/story/selection.h"
#include "model_dump.h"
#include "structure_fixture.h"
#include "support/walk_environment.h"

namespace qw {
namespace {

using Id = RichEditCommandId;

const Id kCommands[] = {
    Id::SetFloatingObjectSquareTextWrapType,
    Id::SetFloatingObjectTightTextWrapType,
    Id::SetFloatingObjectTopAndBottomTextWrapType,
    Id::SetFloatingObjectBehindTextWrapType,
    Id::SetFloatingObjectInFrontOfTextWrapType,
    Id::FloatingObjectSendBehindText,
    Id::SetFloatingObjectTopLeftAlignment,
    Id::SetFloatingObjectBottomRightAlignment,
    Id::FloatingObjectBringForward,
    Id::FloatingObjectBringToFront,
    Id::FloatingObjectSendBackward,
    Id::FloatingObjectSendToBack,
    Id::SetParagraphHeading1Level,
    Id::SetParagraphHeading3Level,
    Id::IncrementParagraphOutlineLevel,
    Id::DecrementParagraphOutlineLevel,
    Id::SetParagraphBodyTextLevel,
    Id::CreateField,
    Id::UpdateFields,
    Id::CreateBookmark,
};

// What the walk must give back besides the text and formatting: every floating object's
// placement and shape, the bookmarks and the fields.
std::u16string Objects(const PieceTable& story) {
  std::string out;
  for (int32_t r = 0; r < story.Runs().Count(); ++r) {
    const auto* anchor = RunAs<FloatingObjectAnchorRun>(story.Runs()[r]);
    if (anchor == nullptr) continue;
    const FloatingObjectProperties& p = anchor->FloatingObjectProperties();
    out += " o" + std::to_string(r) + ":" + std::to_string(p.ZOrder()) + "/" +
           std::to_string(static_cast<int>(p.TextWrapType())) + "/" +
           std::to_string(p.IsBehindDoc()) + "/" +
           std::to_string(static_cast<int>(p.HorizontalPositionAlignment())) + "/" +
           std::to_string(static_cast<int>(p.VerticalPositionAlignment())) + "/" +
           std::to_string(static_cast<int>(p.HorizontalPositionType())) + "/" +
           std::to_string(static_cast<int>(p.VerticalPositionType())) + "/" +
           std::to_string(anchor->Shape().FillColor()) + "/" +
           std::to_string(anchor->Shape().OutlineWidth());
  }
  for (const Bookmark* bookmark : story.Marks().GetBookmarks(true)) {
    out += " b" + Utf16ToUtf8(bookmark->Name()) + ":" + std::to_string(bookmark->Start()) + "-" +
           std::to_string(bookmark->End());
  }
  out += " fields " + std::to_string(story.Fields().Count());
  return Utf8ToUtf16(out);
}

class RandomStructureWalkTest : public testing::StructureTest,
                                public ::testing::WithParamInterface<uint32_t> {
 protected:
  std::u16string Snapshot() const {
    return testing_dump::DumpWithStructure(Model()) + u" " + testing_dump::DumpFormatting(Model()) +
           Objects(Story()) + u" " + Utf8ToUtf16(HeadersSnapshot());
  }
};

TEST_P(RandomStructureWalkTest, EveryStepUndoesAndRedoesExactly) {
  std::mt19937 random(GetParam());
  OpenWithHeaders(u"First heading\rSome body text here\rAnother heading\rthe last words");
  AddFieldServices(Model());
  InsertFloatingObjectAnchor(Story(), 20);
  InsertFloatingObjectAnchor(Story(), 40);
  Model().History().Clear();
  Relayout();
  const uint32_t steps_walked = testing::WalkFromEnvironment(1, 6, 60).steps;
  for (uint32_t step = 0; step < steps_walked; ++step) {
    const int32_t end = Story().DocumentEndLogPosition();
    int32_t a = 0;
    int32_t b = 0;
    // Half of the steps select one of the objects, as the picture tools need.
    std::vector<int32_t> anchors;
    for (int32_t r = 0; r < Story().Runs().Count(); ++r)
      if (RunAs<FloatingObjectAnchorRun>(Story().Runs()[r]) != nullptr)
        anchors.push_back(Story().GetRunLogPosition(r));
    if (!anchors.empty() && random() % 2 == 0) {
      a = anchors[random() % anchors.size()];
      b = a + 1;
    } else {
      std::uniform_int_distribution<int32_t> position(0, end);
      a = position(random);
      b = random() % 3 == 0 ? a : position(random);
      if (a > b) std::swap(a, b);
    }
    Select(a, b);
    const Id id = kCommands[random() % std::size(kCommands)];
    std::unique_ptr<RichEditCommand> command = CreateStructureCommand(Control(), id);
    ASSERT_NE(command, nullptr);
    SCOPED_TRACE("step " + std::to_string(step) + " " + Utf16ToUtf8(command->GetMenuCaption()) +
                 " on " + std::to_string(a) + "-" + std::to_string(b));
    const std::u16string before = Snapshot();
    const int32_t index = Model().History().CurrentIndex();
    try {
      command->Execute();
    } catch (const Exception& error) {
      // A refusal ("Fields cannot overlap.") tells the user and changes nothing.
      EXPECT_FALSE(error.Message().empty());
      EXPECT_EQ(Model().History().CurrentIndex(), index) << Utf16ToUtf8(error.Message());
      EXPECT_EQ(Snapshot(), before) << Utf16ToUtf8(error.Message());
      Relayout();
      continue;
    }
    Story().CheckInvariants();
    const int32_t steps = Model().History().CurrentIndex() - index;
    ASSERT_LE(steps, 1) << "one undo step at most";
    const std::u16string after = Snapshot();
    if (steps == 0) {
      EXPECT_EQ(after, before) << "a change without an undo step";
      Relayout();
      continue;
    }
    Model().History().Undo();
    Story().CheckInvariants();
    EXPECT_EQ(Snapshot(), before) << "undo";
    Model().History().Redo();
    Story().CheckInvariants();
    EXPECT_EQ(Snapshot(), after) << "redo";
    Relayout();
  }
}

// QW_RANDOM_FIRST_SEED, QW_RANDOM_SEEDS and QW_RANDOM_STEPS walk other seeds or longer.
INSTANTIATE_TEST_SUITE_P(Seeds, RandomStructureWalkTest,
                         ::testing::ValuesIn(testing::WalkFromEnvironment(1, 6, 60).Seeds()));

}  // namespace
}  // namespace qw
