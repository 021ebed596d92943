/*
 * Checks floating object anchors, which are runs in a story that can carry a picture or a text
 * box, where a text box has a story of its own. The fixture gives each test a new model whose main
 * story reads "abcd"; a test inserts anchors there or in a header, may attach content, and then
 * looks at the runs, the model's list of stories or a copy in a second model. An anchor takes one
 * log position but adds nothing to the plain text, so the expected positions count it and the
 * expected strings do not. Content is attached after insertion because it is built from the run
 * that will hold it. Box pointers stay usable after their anchor is deleted, but not after the
 * document is cleared.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/core/chunked_string_builder.h"
#include "model/core/document_capabilities_options.h"
#include "model/core/selection_ranges.h"
#include "model/core/z_order_manager.h"
#include "model/document/document_model.h"
#include "model/document/document_model_deferred_changes.h"
#include "model/document/document_stories.h"
#include "model/document/piece_table.h"
#include "model/document/run_inserters.h"
#include "model/document/section.h"
#include "model/document/section_collection.h"
#include "model/document/section_headers_footers.h"
#include "model/drawing/floating_object_anchor_run.h"
#include "model/drawing/floating_object_property_modifiers.h"
#include "model/images/office_image.h"
#include "model/story/copy_manager.h"
#include "model/story/field.h"
#include "model/story/simple_paragraph.h"
#include "platform/images/picture.h"
#include "support/message_of.h"

namespace qw {
namespace {

using testing_support::MessageOf;

// The pixels are never written, as the scale test only needs encoded bytes from which the model
// can create an image.
std::vector<uint8_t> SolidPng(int32_t width, int32_t height) {
  Bitmap bitmap = Bitmap::Create(width, height, PixelFormat::Rgb24);
  return EncodePng(bitmap);
}

class FloatingObjectsTest : public ::testing::Test {
 protected:
  // The model is built by its member initializer, so it already exists when this runs. Positions
  // in the tests count from a0 b1 c2 d3, with the paragraph mark at 4.
  void SetUp() override { Main().InsertText(0, u"abcd"); }
  PieceTable& Main() { return *model_->MainPieceTable(); }
  std::u16string Text(PieceTable& pt) { return pt.GetPlainText(0, pt.DocumentEndLogPosition()); }
  // Gives null when the run at that index is of another kind, so comparing the result with a known
  // anchor checks the place and the type at once.
  FloatingObjectAnchorRun* AnchorAt(PieceTable& pt, int32_t run_index) {
    return dynamic_cast<FloatingObjectAnchorRun*>(pt.Run(run_index));
  }
  // An anchor at `position` holding a new text box with `text`.
  TextBoxContentType* AddTextBox(int32_t position, std::u16string_view text) {
    // The order matters: the content's constructor needs the run, so the anchor goes into the
    // story first. The box's text is inserted before the box is attached, and an empty `text`
    // leaves the box's story as it was created.
    FloatingObjectAnchorRun* run = InsertFloatingObjectAnchor(Main(), position);
    TextBoxContentType* box = TextBoxContentType::Create(*model_);
    if (!text.empty()) box->PieceTable().InsertText(0, text);
    run->SetContent(std::make_unique<TextBoxFloatingObjectContent>(*run, box));
    return box;
  }

  std::unique_ptr<DocumentModel> model_ = DocumentModel::Create();
};

// Inserting at 2 turns the runs "abcd", mark into "ab", anchor, "cd", mark, so the anchor has run
// index 1. Joining is refused from both sides; otherwise the text on either side could be merged
// with the anchor.
TEST_F(FloatingObjectsTest, AnAnchorSplitsTheTextRunAndNeverJoinsItsNeighbours) {
  FloatingObjectAnchorRun* run = InsertFloatingObjectAnchor(Main(), 2);
  ASSERT_EQ(AnchorAt(Main(), 1), run);
  EXPECT_EQ(Main().GetRunText(0), u"ab");
  EXPECT_EQ(Main().GetRunText(2), u"cd");
  EXPECT_FALSE(Main().Run(0)->CanJoinWith(run));
  EXPECT_FALSE(run->CanJoinWith(Main().Run(2)));
  EXPECT_TRUE(run->CanPlaceCaretBefore());
  // The plain text skips the anchor although it takes a log position, so text length and log
  // positions differ from here on.
  EXPECT_EQ(Text(Main()), u"abcd");
  Main().CheckInvariants();
  // Undo takes the anchor out (the split stays undone with it); redo brings the same run back.
  model_->Undo();
  // The text run is whole again: "abcd" and the paragraph mark, where four runs stood before the
  // undo.
  EXPECT_EQ(Main().Runs().Count(), 2);
  Main().CheckInvariants();
  model_->Redo();
  EXPECT_EQ(AnchorAt(Main(), 1), run);
  Main().CheckInvariants();
}

// Each anchor goes in at position 1 and pushes the earlier ones to the right, so the story holds
// the z-orders 30, 10, 50 while they were created as 50, 10, 30. The sorted list 10, 30, 50
// matches neither order, so it can only come from sorting by z-order.
TEST_F(FloatingObjectsTest, TheStoryListsItsObjectsBackToFrontAndNormalizingRenumbersThem) {
  std::vector<FloatingObjectAnchorRun*> runs;
  for (int32_t z_order : {50, 10, 30}) {
    runs.push_back(InsertFloatingObjectAnchor(Main(), 1));
    runs.back()->FloatingObjectProperties().SetZOrder(z_order);
  }
  const ZOrderedObjectList list = Main().GetFloatingObjectList();
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0]->ZOrder(), 10);
  EXPECT_EQ(list[1]->ZOrder(), 30);
  EXPECT_EQ(list[2]->ZOrder(), 50);
  // Normalizing keeps the relative order and numbers from 1 without gaps: 10 becomes 1, 30 becomes
  // 2 and 50 becomes 3. `runs` is in order of creation, hence 3, 1, 2 below.
  model_->Stories().NormalizeZOrder();
  EXPECT_EQ(runs[0]->FloatingObjectProperties().ZOrder(), 3);
  EXPECT_EQ(runs[1]->FloatingObjectProperties().ZOrder(), 1);
  EXPECT_EQ(runs[2]->FloatingObjectProperties().ZOrder(), 2);
}

TEST_F(FloatingObjectsTest, TheLastInsertedAnchorIsRecordedForItsStoryAlone) {
  FloatingObjectAnchorRun* run = InsertFloatingObjectAnchor(Main(), 2);
  LastInsertedFloatingObjectAnchorRunInfo& info =
      Main().GetLastInsertedFloatingObjectAnchorRunInfo();
  EXPECT_EQ(info.run, run);
  // The split at 2 puts the anchor between "ab" and "cd", so the index is 1. Both fields are
  // checked before another story asks, because that request resets the record.
  EXPECT_EQ(info.run_index, Main().Runs().IndexOf(run));
  // Another story asking for the record takes it over empty.
  TextBoxContentType* box = AddTextBox(0, u"in");
  LastInsertedFloatingObjectAnchorRunInfo& other =
      box->PieceTable().GetLastInsertedFloatingObjectAnchorRunInfo();
  // A null run together with index -1 is the empty state of the record.
  EXPECT_EQ(other.run, nullptr);
  EXPECT_EQ(other.run_index, -1);
}

TEST_F(FloatingObjectsTest, AnAnchorMeasuresEmptyAndReportsItsLayoutActions) {
  FloatingObjectAnchorRun* run = InsertFloatingObjectAnchor(Main(), 0);
  // The measurer answers 5 by 5 for rectangular objects, so a size of 0 by 0 below shows that the
  // anchor does not take its size from there.
  struct NoMeasurer : IObjectMeasurer {
    void MeasureText(BoxInfo&, std::u16string_view, const FontInfo&) override {}
    Size MeasureRectangularObject(const IRectangularObject&) override { return {5, 5}; }
    void BeginTextMeasure() override {}
    void EndTextMeasure() override {}
    std::optional<FormatterPosition> TryAdjustEndPositionToFit(const BoxInfo&, std::u16string_view,
                                                               const FontInfo&, int32_t) override {
      return FormatterPosition();
    }
  } measurer;
  EXPECT_EQ(run->Measure(measurer), (Size{0, 0}));
  EXPECT_FALSE(run->TryAdjustEndPositionToFit());
  EXPECT_TRUE(run->GetBatchUpdateChangeActions().Contains(DocumentModelChangeAction::ResetRuler));
}

// The field takes "a" as its code and "bc" as its result, giving {a}bc|d with the result end mark
// at position 5. An anchor asked for at 5 would land inside the field, in front of that mark; it
// is moved to 6, between the mark and "d".
TEST_F(FloatingObjectsTest, AnAnchorOnAFieldResultEndGoesAfterItAndTextBoxesTakeNone) {
  Field* field = Main().CreateFieldWithResult(0, 1, 2);
  ASSERT_NE(field, nullptr);
  const int32_t result_end = Main().GetRunLogPosition(field->LastRunIndex());
  FloatingObjectAnchorRun* run = InsertFloatingObjectAnchor(Main(), result_end);
  EXPECT_EQ(Main().GetRunLogPosition(run), result_end + 1);

  TextBoxContentType* box = AddTextBox(0, u"in");
  // The refusal comes at insertion, when the anchor has no content yet, so it holds for pictures
  // as well as for nested text boxes.
  EXPECT_EQ(MessageOf([&] { InsertFloatingObjectAnchor(box->PieceTable(), 0); }),
            u"An internal error occurred");
}

// The capability is set on the target only and the source keeps its anchor, so it is the receiving
// model that decides what is inserted.
TEST_F(FloatingObjectsTest, CopyingIntoAModelWithoutFloatingObjectsInsertsOneSpace) {
  FloatingObjectAnchorRun* run = InsertFloatingObjectAnchor(Main(), 1);
  run->SetName(u"Picture 1");
  for (bool allowed : {true, false}) {
    SCOPED_TRACE(allowed);
    auto target = DocumentModel::Create();
    static_cast<DocumentCapabilitiesOptions&>(target->DocumentCapabilities())
        .Set(DocumentCapabilityOption::FloatingObjects,
             allowed ? DocumentCapability::Enabled : DocumentCapability::Disabled);
    PieceTable& to = *target->MainPieceTable();
    SimpleDocumentModelCopyManager manager(&Main(), &to, ParagraphNumerationCopyOptions::CopyAlways,
                                           FormattingCopyOptions::KeepSourceFormatting);
    // The manager has to know where to insert before Copy runs. The target is empty, so position 0
    // makes the copied run its run 0, which is read below.
    manager.TargetPosition() = DocumentModelPosition::FromLogPosition(&to, 0);
    TextRunBase* copy = run->Copy(manager);
    // The cast yields null for a run of another kind and for a null result alike, so the check
    // holds whatever Copy returns when objects are not allowed.
    auto* anchor = dynamic_cast<FloatingObjectAnchorRun*>(copy);
    EXPECT_EQ(anchor != nullptr, allowed);
    if (anchor) {
      EXPECT_EQ(anchor->Name(), u"Picture 1");
    }
    // The raw text of an anchor run is the single character U+0008. The replacement is one space,
    // so either way the copy takes one position in the target.
    EXPECT_EQ(to.GetRunText(0), allowed ? u"\u0008" : u" ");
    to.CheckInvariants();
  }
}

// "abcd" and "head" are both four characters long, so position 2 falls in the middle of the text
// in either story and the same numbers serve both passes.
TEST_F(FloatingObjectsTest, DeletingTheAnchorOfTheEditedTextBoxPutsTheCaretAtTheAnchor) {
  Section& section = *model_->Sections().GetItem(0);
  section.Headers().Add(RichEditHeaderFooterType::Odd);
  PieceTable& header =
      DocumentModel::PieceTableOf(*section.Headers().GetObject(RichEditHeaderFooterType::Odd));
  header.InsertText(0, u"head");
  for (PieceTable* story : {&Main(), &header}) {
    SCOPED_TRACE(story == &header ? "header" : "main");
    FloatingObjectAnchorRun* run = InsertFloatingObjectAnchor(*story, 2);
    TextBoxContentType* box = TextBoxContentType::Create(*model_);
    box->PieceTable().InsertText(0, u"inside");
    run->SetContent(std::make_unique<TextBoxFloatingObjectContent>(*run, box));
    EXPECT_TRUE(box->IsReferenced());
    EXPECT_TRUE(box->IsTextBox());
    // A text box story lies in no section of its own, and -1 says so. Callers must not use the
    // result as a section index unchecked.
    EXPECT_EQ(box->LookupSectionIndexByParagraphIndex(0), -1);
    // Makes the box's story the one being edited. Deleting its anchor would otherwise leave the
    // model with an active story that is no longer part of the document.
    model_->SetActivePieceTable(&box->PieceTable());
    ASSERT_EQ(model_->ActivePieceTable(), &box->PieceTable());

    // The range 2 to 3 is exactly the anchor's one position. The story that held the anchor
    // becomes active, with a collapsed selection where the anchor stood.
    story->DeleteContent(2, 1);
    EXPECT_EQ(model_->ActivePieceTable(), story);
    EXPECT_EQ(model_->Selection().Start(), 2);
    EXPECT_EQ(model_->Selection().End(), 2);
    // The box object outlives its anchor, which is why it can still be asked here and why undo can
    // attach the same box again.
    EXPECT_FALSE(box->IsReferenced());
    // Undo puts the anchor back and the box belongs to the document again.
    model_->Undo();
    EXPECT_TRUE(box->IsReferenced());
    story->CheckInvariants();
  }
}

// Scale is the actual size as a percentage of the original size, worked out for each axis. Without
// a picture there is nothing to compare, and the answer is 100.
TEST_F(FloatingObjectsTest, ScaleFollowsThePictureAndNothingElse) {
  FloatingObjectAnchorRun* run = InsertFloatingObjectAnchor(Main(), 0);
  EXPECT_EQ(run->ScaleX(), 100.0f);  // empty content
  auto image = model_->CreateImage(SolidPng(4, 4));
  run->SetContent(std::make_unique<FloatingObjectPictureContent>(*run, *image));
  // Replaces the 4 by 4 size of the image with numbers that divide evenly: an actual width of 50
  // against 200 gives 25 percent.
  run->PictureContent()->SetOriginalSize({200, 80});
  run->SetActualSize({50, 80});
  EXPECT_EQ(run->ScaleX(), 25.0f);
  // The sign is dropped: 50 percent of 200 makes the width 100, and the height stays at 80. The
  // next call sets only the height, 150 percent of 80, which is 120.
  run->SetScaleX(-50);
  EXPECT_EQ(run->ActualSize(), (Size{100, 80}));
  run->SetScaleY(150);
  EXPECT_EQ(run->ActualSize(), (Size{100, 120}));
  // With the actual size marked invalid the scale falls back to 100, although 120 against 80 would
  // give 150.
  run->PictureContent()->SetInvalidActualSize(true);
  EXPECT_EQ(run->ScaleY(), 100.0f);
  // A text box has no scale of its own.
  TextBoxContentType* box = TextBoxContentType::Create(*model_);
  run->SetContent(std::make_unique<TextBoxFloatingObjectContent>(*run, box));
  EXPECT_EQ(run->ScaleX(), 100.0f);
  // Text box content reports a fixed original size of 1000 by 1000, whatever size the run was
  // given before.
  EXPECT_EQ(run->OriginalSize(), (Size{1000, 1000}));
}

// The box's story has no place in the page flow except through its anchor, so a change reported
// for its run 0 has to be turned into a range of the main story.
TEST_F(FloatingObjectsTest, ATextBoxLaysItsChangesOutWithItsAnchorParagraph) {
  TextBoxContentType* box = AddTextBox(1, u"xy");
  // The open update holds the change back, so the recorded range can be read before EndUpdate.
  model_->BeginUpdate();
  box->PieceTable().ApplyChangesCore({DocumentModelChangeAction::ResetPrimaryLayout}, 0, 0);
  const DocumentModelDeferredChanges& changes = *model_->DeferredChanges();
  EXPECT_EQ(changes.ChangeStart().RunIndex(), 0);
  // The whole anchor paragraph, mark included, not the box's own first run.
  const int32_t last_run = Main().Paragraphs().GetItem(0)->LastRunIndex();
  EXPECT_EQ(changes.ChangeEnd().LogPosition(),
            DocumentModelPosition::FromRunEnd(&Main(), last_run).LogPosition());
  // The box's own run "xy" ends at position 2, so an end beyond 2 cannot have come from the box's
  // story.
  EXPECT_GT(changes.ChangeEnd().LogPosition(), 2);
  model_->EndUpdate();
}

// The paragraph break makes the box's text "one", "two" in two paragraphs, so the comparison below
// also covers a story of more than one paragraph.
TEST_F(FloatingObjectsTest, CopyingATextBoxGivesTheTargetAStoryOfItsOwn) {
  TextBoxContentType* box = AddTextBox(0, u"onetwo");
  box->PieceTable().InsertParagraph(3);
  FloatingObjectAnchorRun* run = AnchorAt(Main(), 0);
  run->FloatingObjectProperties().SetZOrder(7);
  auto target = DocumentModel::Create();
  PieceTable& to = *target->MainPieceTable();
  SimpleDocumentModelCopyManager manager(&Main(), &to, ParagraphNumerationCopyOptions::CopyAlways,
                                         FormattingCopyOptions::KeepSourceFormatting);
  manager.TargetPosition() = DocumentModelPosition::FromLogPosition(&to, 0);
  auto* copy = dynamic_cast<FloatingObjectAnchorRun*>(run->Copy(manager));
  ASSERT_NE(copy, nullptr);
  TextBoxContentType* copied = copy->Content().TextBox();
  ASSERT_NE(copied, nullptr);
  EXPECT_NE(copied, box);
  // The copied box must point back to the new anchor and its story to the target model. A link
  // left to the source would tie the two documents together.
  EXPECT_EQ(copied->AnchorRun(), copy);
  EXPECT_EQ(copied->PieceTable().DocumentModel(), target.get());
  EXPECT_EQ(Text(copied->PieceTable()), Text(box->PieceTable()));
  EXPECT_EQ(copy->FloatingObjectProperties().ZOrder(), 7);
  copied->PieceTable().CheckInvariants();
}

// Clearing, as every load into an open model begins, frees the text boxes of every story with the
// stories, in the main story and in a header. A load that kept them grew the model by the boxes
// of each file read before.
// The document's stories are each story followed by the stories of the text boxes anchored in it,
// once each; a box whose anchor went is listed only when unreferenced stories are asked for.
// Fields, spelling and styles reach a text box's text through this list.
TEST_F(FloatingObjectsTest, TheStoryListHoldsEachTextBoxAfterTheStoryOfItsAnchor) {
  Section& section = *model_->Sections().GetItem(0);
  section.Headers().Add(RichEditHeaderFooterType::Odd);
  PieceTable& header =
      DocumentModel::PieceTableOf(*section.Headers().GetObject(RichEditHeaderFooterType::Odd));
  header.InsertText(0, u"head");
  TextBoxContentType* first = AddTextBox(1, u"first");
  TextBoxContentType* second = AddTextBox(3, u"second");
  FloatingObjectAnchorRun* header_run = InsertFloatingObjectAnchor(header, 1);
  TextBoxContentType* in_header = TextBoxContentType::Create(*model_);
  header_run->SetContent(std::make_unique<TextBoxFloatingObjectContent>(*header_run, in_header));
  // Main story, its two boxes in the order of their anchors, then the header and its box. The main
  // story reads a, anchor, b, anchor, c, d, as the second box went in at 3 after the first had
  // shifted the text.
  const std::vector<CustomPieceTable*> all = {&Main(), &first->PieceTable(), &second->PieceTable(),
                                              &header, &in_header->PieceTable()};
  EXPECT_EQ(model_->GetPieceTables(false), all);
  EXPECT_EQ(model_->GetPieceTables(true), all);

  // The first box's anchor is deleted (the anchor run is the main story's second run).
  Main().DeleteContent(1, 1);
  ASSERT_FALSE(first->IsReferenced());
  EXPECT_EQ(model_->GetPieceTables(false),
            (std::vector<CustomPieceTable*>{&Main(), &second->PieceTable(), &header,
                                            &in_header->PieceTable()}));
  // Asked for unreferenced stories, the model still lists the first box in its old place, right
  // after the main story, though no anchor holds it now.
  EXPECT_EQ(model_->GetPieceTables(true), all);
}

TEST_F(FloatingObjectsTest, ClearingTheDocumentFreesTheTextBoxesOfEveryStory) {
  Section& section = *model_->Sections().GetItem(0);
  section.Headers().Add(RichEditHeaderFooterType::Odd);
  PieceTable& header =
      DocumentModel::PieceTableOf(*section.Headers().GetObject(RichEditHeaderFooterType::Odd));
  header.InsertText(0, u"head");
  AddTextBox(1, u"in main");
  FloatingObjectAnchorRun* header_run = InsertFloatingObjectAnchor(header, 1);
  TextBoxContentType* in_header = TextBoxContentType::Create(*model_);
  header_run->SetContent(std::make_unique<TextBoxFloatingObjectContent>(*header_run, in_header));
  // Main story, header and the two boxes, one content type each.
  ASSERT_EQ(model_->ContentTypes().size(), 4u);

  // From here on `header`, `header_run` and `in_header` point to freed objects and must not be
  // used. Main() fetches the story from the model at each call, so it stays valid.
  model_->ClearDocument();
  EXPECT_EQ(model_->ContentTypes().size(), 1u) << "only the main story's";
  EXPECT_EQ(Text(Main()), u"");
  // The cleared model takes new boxes as a new one does.
  TextBoxContentType* again = AddTextBox(0, u"again");
  EXPECT_EQ(Text(again->PieceTable()), u"again");
  EXPECT_EQ(model_->ContentTypes().size(), 2u);
  Main().CheckInvariants();
}

}  // namespace
}  // namespace qw
