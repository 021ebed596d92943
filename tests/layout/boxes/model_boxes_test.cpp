// Boxes that read the document they lay out: numbers drawn in their list level's formatting, and
// paragraph frames that follow or keep their place when the text above them moves.
#include <gtest/gtest.h>

#include <memory>

#include "layout/boxes/box.h"
#include "layout/boxes/floating_object_boxes.h"
#include "layout/fonts/font_info.h"
#include "model/core/text_colors.h"
#include "model/document/document_model.h"
#include "model/document/numbering_list.h"
#include "model/formatting/character_formatting_info.h"
#include "model/formatting/frame_properties.h"

namespace qw {
namespace {

class ModelBoxesTest : public ::testing::Test {
 protected:
  PieceTable& Main() { return *model_->MainPieceTable(); }
  Paragraph& First() { return *Main().Paragraphs()[0]; }

  std::unique_ptr<DocumentModel> model_ = DocumentModel::Create();
};

TEST_F(ModelBoxesTest, NumbersTakeTheLevelsFormattingOverTheParagraphMark) {
  model_->AddAbstractNumberingListUsingHistory(std::make_unique<AbstractNumberingList>(*model_));
  model_->AddNumberingListUsingHistory(std::make_unique<NumberingList>(*model_, 0));
  CharacterProperties& level = model_->AbstractNumberingLists()[0]->Level(0).CharacterProperties();
  level.SetForeColor(0x000000FF);
  level.SetFontBold(true);
  CharacterProperties& mark = Main().Run(0)->CharacterProperties();
  mark.SetFontName(u"Carlito");
  mark.SetFontUnderlineType(UnderlineType::Double);
  mark.SetUnderlineColor(0x0000FF00);
  First().SetNumberingListIndex(0);
  First().SetListLevelIndex(0);

  NumberingListBox number;
  TextBox text;
  number.SetStartPos(FormatterPosition(0, 0, 0));
  text.SetStartPos(FormatterPosition(0, 0, 0));
  const TextColors& colors = DefaultTextColors();
  // The mark's underline stays with the mark; its font and underline colour come through.
  EXPECT_EQ(text.GetFontUnderlineType(Main()), UnderlineType::Double);
  EXPECT_EQ(number.GetFontUnderlineType(Main()), UnderlineType::None);
  EXPECT_EQ(number.GetUnderlineColorCore(Main()), 0x0000FF00u);
  EXPECT_EQ(number.GetFontStrikeoutType(Main()), StrikeoutType::None);
  EXPECT_EQ(number.GetActualForeColor(Main(), colors, 0x00FFFFFF), 0x000000FFu);
  const FontInfo& font = number.GetFontInfo(Main());
  EXPECT_EQ(font.Name(), u"Carlito");
  EXPECT_TRUE(font.Bold());
}

TEST_F(ModelBoxesTest, FramesFollowTheTextOnlyWhenPlacedByTheirParagraph) {
  using Type = ParagraphFrameVerticalPositionType;
  using Alignment = ParagraphFrameVerticalPositionAlignment;
  const struct {
    const char* what;
    bool framed;
    Type type;
    int32_t y;
    Alignment alignment;
    bool bounds_move, frame_moves;
  } cases[] = {
      {"no frame", false, Type::Paragraph, 0, Alignment::None, true, false},
      {"offset from the paragraph", true, Type::Paragraph, 120, Alignment::Top, true, true},
      {"at the paragraph", true, Type::Paragraph, 0, Alignment::None, true, true},
      {"inline", true, Type::Paragraph, 0, Alignment::Inline, true, true},
      {"aligned to the paragraph's top", true, Type::Paragraph, 0, Alignment::Top, false, false},
      {"on the page", true, Type::Page, 120, Alignment::None, false, false},
      {"in the margin", true, Type::Margin, 0, Alignment::None, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    First().SetFrameProperties(nullptr);
    if (c.framed) {
      FrameProperties& frame = First().CreateFrameProperties();
      frame.SetVerticalPositionType(c.type);
      frame.SetY(c.y);
      frame.SetVerticalPositionAlignment(c.alignment);
    }
    auto box = MakeRef<ParagraphFrameBox>(&Main(), 0);
    box->SetBounds({0, 100, 50, 150});
    box->SetExtendedBounds({0, 90, 60, 160});
    box->MoveVertically(10);
    EXPECT_EQ(box->Bounds().top, c.bounds_move ? 110 : 100);
    EXPECT_EQ(box->ExtendedBounds(),
              (Rect{0, c.frame_moves ? 100 : 90, 60, c.frame_moves ? 170 : 160}));
    EXPECT_EQ(box->GetFrameProperties() != nullptr, c.framed);
  }
}

TEST(ParagraphFrameBoxList, SortsByParagraphKeepingEqualsInOrder) {
  ParagraphFrameBoxList list;
  std::vector<Ref<ParagraphFrameBox>> boxes;
  for (int32_t paragraph : {5, 2, 9, 2}) {
    boxes.push_back(MakeRef<ParagraphFrameBox>(nullptr, paragraph));
    list.Add(boxes.back().Get());
  }
  list.SortByParagraphIndex();
  ASSERT_EQ(list.Count(), 4);
  EXPECT_EQ(list.GetItem(0), boxes[1].Get());
  EXPECT_EQ(list.GetItem(1), boxes[3].Get());
  EXPECT_EQ(list.GetItem(2), boxes[0].Get());
  EXPECT_EQ(list.GetItem(3), boxes[2].Get());
}

}  // namespace
}  // namespace qw
