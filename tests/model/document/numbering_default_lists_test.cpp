// The three ready lists of a new document, and numbering list styles.
#include <set>
#include <string>

#include "model/core/unit_converters.h"
#include "model/numbering/document_numbering.h"
#include "model/numbering/numbering_default_lists.h"
#include "model/numbering/numbering_list_styles.h"
#include "numbering_test_support.h"

namespace qw::testing_numbering {
namespace {

// The fixture passes the model's numbering, its unit converter and a chosen default tab width to
// the helper, and the tests then read the result back by index. In an empty document the ready
// lists take the indexes 0 to 2; lists added before the call push them up.
class DefaultListsTest : public NumberingTest {
 protected:
  void Insert(int32_t default_tab_width) {
    DefaultNumberingListHelper::InsertNumberingLists(model_->Numbering(), model_->UnitConverter(),
                                                     default_tab_width);
  }
};

// The helper adds an abstract list and a list over it for each of the three kinds, so both
// collections grow by three and the undo history by six steps.
TEST_F(DefaultListsTest, ASimpleABulletedAndAMultilevelList) {
  Insert(720);
  ASSERT_EQ(model_->Numbering().AbstractNumberingLists().Count(), 3);
  ASSERT_EQ(model_->Numbering().NumberingLists().Count(), 3);
  const NumberingType kinds[] = {NumberingType::Simple, NumberingType::Bullet,
                                 NumberingType::MultiLevel};
  for (int32_t k = 0; k < 3; ++k) {
    // List k stands over abstract list k, so one index serves for both collections in an empty
    // document.
    EXPECT_EQ(List(k).AbstractNumberingListIndex(), k);
    EXPECT_EQ(NumberingListHelper::GetListType(Abstract(k)), kinds[k]);
  }
  // One undo step per list added.
  for (int i = 0; i < 6; ++i) model_->Undo();
  EXPECT_EQ(model_->Numbering().AbstractNumberingLists().Count(), 0);
}

// The half is a whole number with the remainder dropped: 720 and 721 both give 360. The left
// indent moves by 720 a level for both widths, so level 8 stands at 6480 with a tab of 721 too,
// not at 6489.
TEST_F(DefaultListsTest, HangingIndentIsHalfTheDefaultTab) {
  for (const int32_t tab : {720, 721}) {
    // Without the clear the second round's lists would come after the first ones, and Abstract(0)
    // and Abstract(1) would still be those made with 720.
    model_->ClearDocument();
    Insert(tab);
    // The multilevel list at index 2 is left out because its indents follow other steps, such as
    // 2232 and 792 on level 4.
    for (int32_t k = 0; k < 2; ++k) {
      for (int32_t i = 0; i < kListLevelCount; ++i) {
        const ListLevel& level = Abstract(k).Level(i);
        EXPECT_EQ(level.FirstLineIndentType(), ParagraphFirstLineIndent::Hanging);
        EXPECT_EQ(level.FirstLineIndent(), 360);
        EXPECT_EQ(level.LeftIndent(), 720 * (i + 1));
      }
    }
  }
}

// Bullet levels differ in their character, a middle dot on level 2 and the letter o on level 3,
// but keep the simple list's indents: 720 * (3 + 1) = 2880.
TEST_F(DefaultListsTest, BulletAndOutlineLevels) {
  Insert(720);
  const ListLevel& bullet = Abstract(1).Level(3);
  EXPECT_EQ(bullet.ListLevelProperties().DisplayFormatString(), u"o");
  EXPECT_EQ(bullet.FontName(), u"Symbol");
  EXPECT_EQ(bullet.LeftIndent(), 2880);
  EXPECT_EQ(Abstract(1).Level(2).ListLevelProperties().DisplayFormatString(), u"\u00B7");

  // An outline level shows the numbers of the levels above it before its own, so level 4 has the
  // five placeholders 0 to 4.
  const ListLevel& outline = Abstract(2).Level(4);
  EXPECT_EQ(outline.ListLevelProperties().DisplayFormatString(), u"%0:s.%1:s.%2:s.%3:s.%4:s.");
  EXPECT_EQ(outline.LeftIndent(), 2232);
  EXPECT_EQ(outline.FirstLineIndent(), 792);
  EXPECT_EQ(Abstract(2).Level(8).LeftIndent(), 4320);
  EXPECT_EQ(Abstract(2).Level(8).FirstLineIndent(), 1440);
}

// Each level of the simple list shows its own number followed by a dot, level 8 too ("1."); a
// level made new, before any set-up, shows the first level's number with a dot.
TEST_F(DefaultListsTest, EverySimpleLevelShowsItsOwnNumberAndADot) {
  Insert(720);
  // The expected pattern is built from one digit, '0' + i, which serves because the last level
  // index is 8; level 3, for instance, gives "%3:s.".
  for (int32_t i = 0; i < kListLevelCount; ++i) {
    SCOPED_TRACE(i);
    const ListLevelProperties& level = Abstract(0).Level(i).ListLevelProperties();
    EXPECT_EQ(level.DisplayFormatString(),
              u"%" + std::u16string(1, static_cast<char16_t>(u'0' + i)) + u":s.");
    EXPECT_EQ(level.Format(), NumberingFormat::Decimal);
  }
  EXPECT_EQ(ListLevel(*model_).ListLevelProperties().DisplayFormatString(), u"%0:s.");
}

TEST_F(DefaultListsTest, TemplateCodesAreAllNew) {
  // A code already in the document's records must not be drawn again.
  AddList();
  // This list takes index 0, so the ready lists follow at 1 to 3 and the loop below reads the
  // simple and the bulleted one.
  Abstract(0).Level(0).ListLevelProperties().SetTemplateCode(4242);
  Insert(720);
  std::set<int32_t> codes = {4242};
  for (int32_t k = 1; k <= 2; ++k)
    for (int32_t i = 0; i < kListLevelCount; ++i)
      codes.insert(Abstract(k).Level(i).ListLevelProperties().TemplateCode());
  // Two lists of nine levels give 18 codes, and 4242 makes 19. A code drawn twice, or 4242 drawn
  // again, would leave the set smaller.
  EXPECT_EQ(codes.size(), 19u);
  for (const int32_t code : codes) EXPECT_GE(code, 256);
}

using NumberingListStylesTest = NumberingTest;

// A style over a list must be given an index from zero up; a style without a list is made by the
// constructor that takes no index. Delete answers false and leaves the style in place, so indexes
// of styles stay valid.
TEST_F(NumberingListStylesTest, ListIndexIsCheckedAndStylesAreNeverDeleted) {
  EXPECT_EQ(model_->Numbering().NumberingListStyles().Count(), 0);
  EXPECT_EQ(MessageOf([&] { NumberingListStyle style(model_->Numbering(), -1, u"x"); }),
            "'-1' is not a valid value for 'ANumberingListIndex'");
  auto style = std::make_unique<NumberingListStyle>(model_->Numbering(), u"none");
  EXPECT_EQ(style->NumberingListIndex(), NumberingListStyle::kNoList);
  NumberingListStyleCollection& styles = model_->Numbering().NumberingListStyles();
  const int32_t index = styles.AddNewStyle(std::move(style));
  EXPECT_FALSE(styles.Delete(styles.GetItem(index)));
  EXPECT_FALSE(styles.GetItem(index)->Deleted());
}

// Copy returns the style's index in the target. A style of the same name there is taken as it is,
// even if it has no list and the source style has one. The comparison minds case, so "outline" is
// added beside "Outline" at index 1.
TEST_F(NumberingListStylesTest, CopyFindsAStyleOfTheExactName) {
  std::unique_ptr<DocumentModel> target = DocumentModel::Create();
  target->Numbering().NumberingListStyles().AddNewStyle(
      std::make_unique<NumberingListStyle>(target->Numbering(), u"Outline"));
  const int32_t list = AddList();
  model_->Numbering().NumberingListStyles().AddNewStyle(
      std::make_unique<NumberingListStyle>(model_->Numbering(), list, u"Outline"));
  model_->Numbering().NumberingListStyles().AddNewStyle(
      std::make_unique<NumberingListStyle>(model_->Numbering(), u"outline"));

  EXPECT_EQ(model_->Numbering().NumberingListStyles().GetItem(0)->Copy(*target), 0);
  EXPECT_EQ(target->Numbering().NumberingLists().Count(), 0);  // nothing copied
  const int32_t copied = model_->Numbering().NumberingListStyles().GetItem(1)->Copy(*target);
  EXPECT_EQ(copied, 1);
  EXPECT_EQ(target->Numbering().NumberingListStyles().GetItem(copied)->NumberingListIndex(),
            NumberingListStyle::kNoList);
}

// While an abstract list refers to a style, Levels() gives the levels of the list behind that
// style, here abstract list 0 with its indent of 1234. The list's own levels are kept meanwhile
// and come back once it is linked as the style's definition.
TEST_F(NumberingListStylesTest, AListUsingAStyleShowsTheStyleListsLevels) {
  const int32_t defining = AddList();
  model_->Numbering().NumberingListStyles().AddNewStyle(
      std::make_unique<NumberingListStyle>(model_->Numbering(), defining, u"Shared"));
  Abstract(0).Level(1).SetLeftIndent(1234);
  AddList();
  AbstractNumberingList& user = Abstract(1);
  user.SetNumberingStyleReferenceIndex(0);
  EXPECT_TRUE(user.UseStyleLevels());
  EXPECT_EQ(user.Levels()[1].LeftIndent(), 1234);
  user.SetStyleLinkIndex(0);  // it defines the style: its own levels again
  EXPECT_NE(user.Levels()[1].LeftIndent(), 1234);
}

}  // namespace
}  // namespace qw::testing_numbering
