/*
 * Pastes content through an intermediate model and checks what arrives in the target, and applies
 * stored picture scales to pictures whose data is not kept. The paste tests use a command with
 * made-up clipboard content: its import step fills the intermediate model from a function given by
 * the test, and the base class does the actual insertion. That step also notes which capabilities
 * the model had at that moment. The scale tests work on a model of such pictures directly, reading
 * and writing the scales as text.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/copy/insert_converted_content.h"
#include "model/core/document_capabilities_options.h"
#include "model/core/unit_converters.h"
#include "model/document/document_model.h"
#include "model/document/document_selections.h"
#include "model/document/piece_table.h"
#include "model/document/section.h"
#include "model/document/section_collection.h"
#include "model/document/section_headers_footers.h"
#include "model/drawing/floating_object_anchor_run.h"
#include "model/images/office_image.h"
#include "model/story/inline_picture_run.h"

namespace qw {
namespace {

PieceTable& Main(DocumentModel& model) { return *model.MainPieceTable(); }

// A model holding `count` pictures that are not stored with it, each at 100 %.
std::unique_ptr<DocumentModel> PicturesNotStored(int32_t count) {
  auto model = DocumentModel::Create();
  for (int32_t i = 0; i < count; ++i) {
    auto image = std::make_shared<OfficeImage>();
    image->SetSuppressStore(true);
    // Picture i goes in at position i, behind the earlier ones, so the order of the runs is the
    // order of creation.
    InsertInlinePicture(Main(*model), i, *model->CreateImage(image));
  }
  return model;
}

std::vector<std::pair<float, float>> Scales(DocumentModel& model) {
  std::vector<std::pair<float, float>> result;
  // The cast skips runs that are not pictures, such as the closing paragraph's, and leaves the
  // scales in document order, the order in which the text lists them.
  for (int32_t i = 0; i < Main(model).Runs().Count(); ++i)
    if (auto* picture = dynamic_cast<InlinePictureRun*>(Main(model).Run(i)))
      result.emplace_back(picture->ScaleX(), picture->ScaleY());
  return result;
}

TEST(StoredImageSizes, AreReadAsDecimalsAndABadItemChangesNothing) {
  using Scale = std::pair<float, float>;
  struct Case {
    const char16_t* text;
    std::vector<Scale> expected;
  };
  // Each half of a pair stands alone: in "x,60" the bad x scale stays at 100 while 60 is still
  // applied to y.
  const Case cases[] = {
      {u"37.5,50;200,25", {{37.5f, 50}, {200, 25}}},
      {u" 80 , 90 ", {{80, 90}, {100, 100}}},      // too short: the second picture stays
      {u"x,60;1e999,70", {{100, 60}, {100, 70}}},  // not numbers: those scales stay
      {u"37,5,50", {{37, 5}, {100, 100}}},  // a decimal comma separates items; 50 is left over
      {u"", {{100, 100}, {100, 100}}},
  };
  for (const Case& c : cases) {
    // Copies each UTF-16 unit into one char, which is enough because the texts above are plain
    // ASCII.
    SCOPED_TRACE(std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)));
    // A new model for each case, so a scale left untouched shows as 100 and not as a value from
    // the case before.
    auto model = PicturesNotStored(2);
    ApplyStoredImageSizes(*model, c.text);
    EXPECT_EQ(Scales(*model), c.expected);
  }
}

TEST(StoredImageSizes, WrittenSizesReadBackUnchanged) {
  auto model = PicturesNotStored(2);
  // These fractions are exact in binary, so the scales can be compared for equality after the
  // round trip.
  ApplyStoredImageSizes(*model, u"37.5,50;12.25,300");
  const std::u16string written = WriteStoredImageSizes(*model);
  EXPECT_EQ(written, u"37.5,50;12.25,300");
  auto other = PicturesNotStored(2);
  ApplyStoredImageSizes(*other, written);
  EXPECT_EQ(Scales(*other), Scales(*model));
}

// Pastes what `make_model` builds; records the capabilities the intermediate model had.
class TestPasteCommand : public PieceTablePasteTextContentConvertedToDocumentModelCommandBase {
 public:
  using Builder = std::function<void(qw::DocumentModel&)>;
  TestPasteCommand(qw::PieceTable& piece_table, Builder builder)
      : PieceTablePasteTextContentConvertedToDocumentModelCommandBase(
            piece_table, RichEditInsertOptions::KeepSourceFormatting),
        builder_(std::move(builder)) {}
  RichEditDocumentFormat PasteFormat() const override { return RichEditDocumentFormat::Rtf; }
  bool IsDataAvailable() const override { return true; }
  // The text itself is never read by ImportContent, but it must not be empty, since empty content
  // yields no model to import into.
  std::unique_ptr<ClipboardStringContent> GetClipboardContent() override {
    return std::make_unique<ClipboardStringContent>(u"data");
  }
  void ImportContent(qw::DocumentModel& model, const ClipboardStringContent&,
                     std::u16string_view) override {
    // Read before the builder runs, so these are the limits set up for the import, not something
    // the builder changed.
    sections_allowed = model.DocumentCapabilities().SectionsAllowed();
    headers_allowed = model.DocumentCapabilities().HeadersFootersAllowed();
    builder_(model);
  }
  // Starts as true, so a false seen after Execute can only have come from the import step.
  bool sections_allowed = true;
  bool headers_allowed = true;

 private:
  Builder builder_;
};

TEST(PasteCommand, APasteIntoAHeaderDisablesSectionsInTheIntermediateModel) {
  auto target = DocumentModel::Create();
  Section& section = *target->Sections().GetItem(0);
  section.Headers().Add(RichEditHeaderFooterType::Odd);
  PieceTable& header =
      DocumentModel::PieceTableOf(*section.Headers().GetObject(RichEditHeaderFooterType::Odd));
  // The main story has to come first: the second round makes the header the active story and
  // nothing switches back.
  for (PieceTable* story : {&Main(*target), &header}) {
    const bool main = story == &Main(*target);
    SCOPED_TRACE(main);
    // A paste goes where the selection of the story being edited ends.
    if (!main) target->Selections().SetActivePieceTable(story, &section);
    TestPasteCommand command(*story,
                             [](DocumentModel& model) { Main(model).InsertText(0, u"pasted"); });
    command.Execute();
    EXPECT_EQ(command.sections_allowed, main);
    EXPECT_EQ(command.headers_allowed, main);
    // Only the first six characters are compared, because the story's own paragraph mark follows
    // the pasted text.
    EXPECT_EQ(story->GetPlainText(0, 6), u"pasted");
  }
}

TEST(PasteCommand, AFloatingObjectPastedAgainMovesOnAndRises) {
  auto target = DocumentModel::Create();
  Main(*target).InsertText(0, u"text");
  // The distance by which a repeated paste is moved, 50 document units, converted to the model's
  // units as the offsets are.
  const int32_t step = target->UnitConverter().DocumentsToModelUnits(50);
  for (int32_t i = 0; i < 3; ++i) {
    TestPasteCommand command(Main(*target), [](DocumentModel& model) {
      FloatingObjectAnchorRun* run = InsertFloatingObjectAnchor(Main(model), 0);
      // Every paste brings the same offset, so differences in the target come from the paste and
      // not from the source.
      run->FloatingObjectProperties().SetOffset({100, 200});
    });
    // Puts each anchor at the start of the paragraph, which makes run 0 the newest paste and run 2
    // the oldest.
    command.SetForceInsertFloatingObjectAtParagraphStart(true);
    command.Execute();
  }
  // Each paste goes in at the paragraph's start, before the ones made earlier.
  std::vector<std::pair<Point, int32_t>> placed;
  for (int32_t i = 0; i < 3; ++i) {
    auto* run = dynamic_cast<FloatingObjectAnchorRun*>(Main(*target).Run(i));
    ASSERT_NE(run, nullptr);
    placed.emplace_back(run->FloatingObjectProperties().Offset(),
                        run->FloatingObjectProperties().ZOrder());
  }
  // The first paste keeps its own offset. The second is one step further on in both directions and
  // the third two steps, so the copies do not cover each other exactly.
  EXPECT_EQ(placed[2].first, (Point{100, 200}));
  EXPECT_EQ(placed[1].first, (Point{100 + step, 200 + step}));
  EXPECT_EQ(placed[0].first, (Point{100 + 2 * step, 200 + 2 * step}));
  // Later pastes have the higher z-order, so the newest object lies on top.
  EXPECT_GT(placed[1].second, placed[2].second);
  EXPECT_GT(placed[0].second, placed[1].second);
}

TEST(PasteCommand, NoContentPastesNothing) {
  auto target = DocumentModel::Create();
  TestPasteCommand command(Main(*target), [](DocumentModel&) {});
  // Absent content and an empty string are treated alike: no intermediate model is created, so the
  // caller has to expect null.
  EXPECT_EQ(command.CreateModelFromContent(nullptr, u""), nullptr);
  const ClipboardStringContent empty(u"");
  EXPECT_EQ(command.CreateModelFromContent(&empty, u""), nullptr);
}

}  // namespace
}  // namespace qw
