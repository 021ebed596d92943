// Paragraph and character styles inside a document: built-in styles, headings and links, the
// parent chain, deletion with undo, and copying between documents.
#include <gtest/gtest.h>

#include <climits>

#include "base/exception.h"
#include "model/core/unit_converters.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/formatting/styles.h"

namespace qw {
namespace {

// Each test starts with a document of its own, so the indexes and counts below build on the same
// start: "Normal" at paragraph index 0 and three character styles at 0 to 2.
class StylesTest : public ::testing::Test {
 protected:
  ParagraphStyleCollection& Paragraphs() { return model_->ParagraphStyles(); }
  CharacterStyleCollection& Characters() { return model_->CharacterStyles(); }
  // Add takes over the new style and returns its index, which GetItem turns back into a plain
  // pointer. The collection keeps ownership, so callers must not free it. The addition is an undo
  // step of its own, and a test that calls Undo later has to count it.
  ParagraphStyle* AddParagraphStyle(const std::u16string& name, ParagraphStyle* parent) {
    return Paragraphs().GetItem(
        Paragraphs().Add(std::make_unique<ParagraphStyle>(model_.get(), parent, name)));
  }
  PieceTable& Main() { return *model_->MainPieceTable(); }

  std::unique_ptr<DocumentModel> model_ = DocumentModel::Create();
};

TEST_F(StylesTest, ANewDocumentHasTheBuiltInStyles) {
  ASSERT_EQ(Paragraphs().Count(), 1);
  EXPECT_EQ(Paragraphs().DefaultItem()->StyleName(), u"Normal");
  EXPECT_EQ(Paragraphs().DefaultItem()->Parent(), nullptr);
  ASSERT_EQ(Characters().Count(), 3);
  EXPECT_EQ(Characters().GetItem(0)->StyleName(), u"Default Paragraph Font");
  EXPECT_TRUE(Characters().GetItem(0)->Semihidden());
  EXPECT_EQ(Characters().GetItem(1)->StyleName(), u"Line Number");
  EXPECT_EQ(Characters().GetItem(1)->Parent(), Characters().DefaultItem());
  const CharacterStyle* hyperlink = Characters().GetItem(2);
  EXPECT_EQ(hyperlink->StyleName(), u"Hyperlink");
  EXPECT_EQ(hyperlink->CharacterProperties().ForeColor(), 0xFF0000FFu);
  EXPECT_EQ(hyperlink->CharacterProperties().FontUnderlineType(), UnderlineType::Single);
  // The second argument makes the search ignore case, so "normal" finds "Normal" at 0.
  // GetStyleByName on the next line compares exactly and gives null for the same text.
  EXPECT_EQ(Paragraphs().GetStyleIndexByName(u"normal", true), 0);
  EXPECT_EQ(Paragraphs().GetStyleByName(u"normal"), nullptr);
  // Creating the built-in styles must not count as an edit, or a new document would already look
  // changed.
  EXPECT_FALSE(model_->Modified());
}

TEST_F(StylesTest, HeadingStylesAreCreatedAndLinkedOnce) {
  const int32_t index = Paragraphs().GetHeadingParagraphStyle(1);
  // "Normal" holds index 0, so the first heading made on demand is appended at 1.
  EXPECT_EQ(index, 1);
  ParagraphStyle* heading = Paragraphs().GetItem(index);
  EXPECT_EQ(heading->StyleName(), u"Heading 1");
  EXPECT_EQ(heading->Parent(), Paragraphs().DefaultItem());
  EXPECT_EQ(heading->NextParagraphStyle(), Paragraphs().DefaultItem());
  EXPECT_EQ(heading->ParagraphProperties().OutlineLevel(), 1);
  EXPECT_EQ(heading->ParagraphProperties().SpacingBefore(),
            model_->UnitConverter().PointsToModelUnits(24));
  // The size is stored doubled, so that half points fit in an integer: 28 stands for 14 points.
  EXPECT_EQ(heading->CharacterProperties().DoubleFontSize(), 28);
  EXPECT_TRUE(heading->CharacterProperties().FontBold());
  EXPECT_FALSE(
      heading->CharacterProperties().Uses(character_value::kFontItalic));  // "no" means unset
  CharacterStyle* linked = heading->LinkedStyle();
  ASSERT_NE(linked, nullptr);
  EXPECT_EQ(linked->StyleName(), u"Heading 1 Char");
  EXPECT_TRUE(linked->Hidden());
  // The link runs both ways: the paragraph style knows its character style, and that one leads
  // back to the same heading.
  EXPECT_EQ(linked->LinkedStyle(), heading);
  EXPECT_TRUE(linked->CharacterProperties().FontBold());  // linking copied the look

  // A second request finds the existing heading by level and returns its index. The counts prove
  // that nothing was added twice: "Normal" plus one heading makes 2, and three built-in character
  // styles plus one linked style makes 4.
  EXPECT_EQ(Paragraphs().GetHeadingParagraphStyle(1), index);
  EXPECT_EQ(Paragraphs().Count(), 2);
  EXPECT_EQ(Characters().Count(), 4);

  const ParagraphStyle* level3 = Paragraphs().GetItem(Paragraphs().GetHeadingParagraphStyle(3));
  // Level 3 sets no font size, so the flag stays clear and the size comes from the parent chain.
  EXPECT_FALSE(level3->CharacterProperties().Uses(character_value::kDoubleFontSize));
  const ParagraphStyle* level10 = Paragraphs().GetItem(Paragraphs().GetHeadingParagraphStyle(10));
  EXPECT_EQ(level10->ParagraphProperties().OutlineLevel(), 10);
  // Level 10 sets no character formatting: its option mask is 0, while the outline level is still
  // stored.
  EXPECT_EQ(level10->CharacterProperties().Info().Options().Value(), 0);
}

TEST_F(StylesTest, LinkedStylesFollowEachOther) {
  ParagraphStyle* heading = Paragraphs().GetItem(Paragraphs().GetHeadingParagraphStyle(2));
  CharacterStyle* linked = heading->LinkedStyle();
  // A change to either side of a linked pair is written to the other as well. The test goes both
  // ways, italic from the paragraph style and size 40 from the character style, because each
  // direction could fail alone.
  heading->CharacterProperties().SetFontItalic(true);
  EXPECT_TRUE(linked->CharacterProperties().FontItalic());
  linked->CharacterProperties().SetDoubleFontSize(40);
  EXPECT_EQ(heading->CharacterProperties().DoubleFontSize(), 40);
  // Asking to unlink the default character style raises instead of being ignored.
  EXPECT_THROW(model_->StyleLinks().DeleteLink(Characters().DefaultItem()), RichEditException);
}

TEST_F(StylesTest, ACircularParentRaisesAndLeavesTheParent) {
  ParagraphStyle* a = AddParagraphStyle(u"A", Paragraphs().DefaultItem());
  ParagraphStyle* b = AddParagraphStyle(u"B", a);
  // b already has a as its parent, so this would close the loop a, b, a. The next line tries the
  // shortest loop, a style that is its own parent.
  EXPECT_THROW(a->SetParent(b), InvalidOperation);
  EXPECT_THROW(a->SetParent(a), InvalidOperation);
  // The check comes before the assignment, so a refused call leaves the old parent in place.
  EXPECT_EQ(a->Parent(), Paragraphs().DefaultItem());
  b->SetParent(nullptr);
  EXPECT_EQ(b->Parent(), nullptr);
  // The last recorded step is the accepted change to null, so a single Undo gives b its parent a
  // again.
  model_->Undo();
  EXPECT_EQ(b->Parent(), a);
}

TEST_F(StylesTest, AParentCycleFromAFileCannotLoopForever) {
  ParagraphStyle* a = AddParagraphStyle(u"A", nullptr);
  ParagraphStyle* b = AddParagraphStyle(u"B", a);
  a->SetParentStyleCore(b);  // what a reader may store without checks
  a->ParagraphProperties().SetLeftIndent(100);
  b->ParagraphProperties().SetRightIndent(200);
  b->SetNumberingListIndex(-1);
  a->SetNumberingListIndex(-1);
  // Each style gets the value that only the other one sets: b takes 100 from a, and a takes 200
  // from b, although b is also its child. The merge has to visit both styles and then stop.
  EXPECT_EQ(b->GetMergedParagraphProperties().Info().left_indent, 100);
  EXPECT_EQ(a->GetMergedParagraphProperties().Info().right_indent, 200);
  // Neither style names a list, so no value ends the search early and it has to stop by itself
  // once it has been round the loop. The same holds for the level, the tabs and the alignment
  // below, which neither style sets.
  EXPECT_EQ(a->GetNumberingListIndex(), -1);
  EXPECT_EQ(a->GetListLevelIndex(), 0);
  EXPECT_NE(a->GetTabs(), nullptr);
  EXPECT_EQ(a->GetParagraphProperties(UsedParagraphFormattingOption::UseAlignment), nullptr);
  // Having no parent is valid even for a style inside a loop, which leaves a way to break the
  // loop.
  EXPECT_TRUE(a->IsParentValid(nullptr));
  EXPECT_FALSE(Paragraphs().DefaultItem()->IsParentValid(Paragraphs().DefaultItem()));
}

// Styles whose parents loop, as a file can store them, copy and delete completely, once.
TEST_F(StylesTest, StylesInAParentCycleCopyAndDelete) {
  ParagraphStyle* a = AddParagraphStyle(u"A", nullptr);
  ParagraphStyle* b = AddParagraphStyle(u"B", a);
  // SetParent would raise here. SetParentStyleCore stores the parent without the check for loops.
  a->SetParentStyleCore(b);
  CharacterStyle* c = Characters().GetItem(
      Characters().Add(std::make_unique<CharacterStyle>(model_.get(), nullptr, u"C")));
  CharacterStyle* d = Characters().GetItem(
      Characters().Add(std::make_unique<CharacterStyle>(model_.get(), c, u"D")));
  c->SetParentStyleCore(d);

  auto target = DocumentModel::Create();
  // Copying a style brings its parents along. From a the copy goes to b, whose parent is a again,
  // and there it has to stop instead of starting over.
  ParagraphStyle* a_copy = target->ParagraphStyles().GetItem(a->Copy(*target));
  ASSERT_NE(a_copy->Parent(), nullptr);
  EXPECT_EQ(a_copy->Parent()->StyleName(), u"B");
  EXPECT_EQ(a_copy->Parent()->Parent(), nullptr);  // the loop ends at the second visit
  CharacterStyle* c_copy = target->CharacterStyles().GetItem(c->Copy(*target));
  ASSERT_NE(c_copy->Parent(), nullptr);
  EXPECT_EQ(c_copy->Parent()->StyleName(), u"D");
  EXPECT_EQ(c_copy->Parent()->Parent(), nullptr);

  EXPECT_TRUE(Paragraphs().Delete(a));
  EXPECT_TRUE(a->Deleted());
  // A child normally moves up to the parent of the deleted style. Here that parent is b itself, so
  // b must end up with none, or it would become its own parent.
  EXPECT_EQ(b->Parent(), nullptr);
  model_->Undo();
  EXPECT_FALSE(a->Deleted());
  EXPECT_EQ(b->Parent(), a);
  // Undo restores both links exactly as they were, loop included, without running the check that
  // SetParent makes.
  EXPECT_EQ(a->Parent(), b);
  model_->Redo();
  EXPECT_TRUE(a->Deleted());
  EXPECT_EQ(b->Parent(), nullptr);
}

TEST_F(StylesTest, DeletingAStyleRepointsItsUsersAndUndoesCleanly) {
  ParagraphStyle* custom = AddParagraphStyle(u"Custom", Paragraphs().DefaultItem());
  custom->ParagraphProperties().SetLeftIndent(720);
  ParagraphStyle* child = AddParagraphStyle(u"Child", custom);
  ParagraphStyle* next_user = AddParagraphStyle(u"Next user", nullptr);
  next_user->SetNextParagraphStyle(custom);
  const int32_t custom_index = Paragraphs().IndexOf(custom);
  // Three kinds of user now point at the style: paragraph 0 by index, child as its parent and
  // next_user as its following style. The deletion has to release each of them.
  ChangeParagraphStyleIndex(Main(), 0, custom_index);
  ASSERT_EQ(Main().GetParagraphStyleIndex(0), custom_index);

  EXPECT_TRUE(Paragraphs().Delete(custom));
  EXPECT_TRUE(custom->Deleted());
  EXPECT_EQ(Paragraphs().Count(), 4);  // deleted styles stay, so stored indexes stay valid
  EXPECT_EQ(Main().GetParagraphStyleIndex(0), 0);
  // The child moves up to the parent of the deleted style. The indent of 720 that it used to
  // inherit is written into the child itself, because "Normal" does not supply it.
  EXPECT_EQ(child->Parent(), Paragraphs().DefaultItem());
  EXPECT_EQ(child->ParagraphProperties().LeftIndent(), 720);  // the look survives
  EXPECT_EQ(next_user->NextParagraphStyle(), nullptr);
  // A deleted style is still reachable by pointer, but asking it for formatting raises.
  EXPECT_THROW(custom->GetParagraphProperties(UsedParagraphFormattingOption::UseLeftIndent),
               InvalidOperation);

  // The deletion and all the changes to its users form one step, so a single Undo reverts them
  // together.
  model_->Undo();
  EXPECT_FALSE(custom->Deleted());
  EXPECT_EQ(Main().GetParagraphStyleIndex(0), custom_index);
  EXPECT_EQ(child->Parent(), custom);
  // The copied indent has to lose its use flag again. If it stayed set, child would keep its own
  // 720 and ignore later changes to custom.
  EXPECT_FALSE(child->ParagraphProperties().Uses(paragraph_value::kLeftIndent));
  EXPECT_EQ(next_user->NextParagraphStyle(), custom);
  model_->Redo();
  EXPECT_TRUE(custom->Deleted());
  EXPECT_EQ(Main().GetParagraphStyleIndex(0), 0);
}

TEST_F(StylesTest, TheDefaultStyleCannotBeDeleted) {
  // Deleting a default style is refused with false, not with an exception. Paragraphs whose style
  // is deleted fall back to index 0, so that entry has to stay.
  EXPECT_FALSE(Paragraphs().Delete(Paragraphs().DefaultItem()));
  EXPECT_FALSE(Paragraphs().DefaultItem()->Deleted());
  EXPECT_FALSE(Characters().Delete(Characters().DefaultItem()));
  EXPECT_FALSE(Characters().CanDeleteStyle(Characters().DefaultItem()));
}

TEST_F(StylesTest, UndoingAnAdditionTakesTheStyleOutAndRedoBringsItBack) {
  ParagraphStyle* added = AddParagraphStyle(u"Transient", nullptr);
  EXPECT_EQ(Paragraphs().Count(), 2);
  model_->Undo();
  EXPECT_EQ(Paragraphs().Count(), 1);
  model_->Redo();
  ASSERT_EQ(Paragraphs().Count(), 2);
  // Redo puts the same object back, not a copy, so the style stays alive while it is out of the
  // collection and pointers to it remain valid.
  EXPECT_EQ(Paragraphs().GetItem(1), added);
  added->SetStyleName(u"Renamed");
  // Renaming is a step of its own: this Undo restores the name and leaves the style in the
  // collection.
  model_->Undo();
  EXPECT_EQ(added->StyleName(), u"Transient");
}

TEST_F(StylesTest, CopyingAStyleIntoAnotherDocumentIsIdempotentByName) {
  ParagraphStyle* fancy = AddParagraphStyle(u"Fancy", Paragraphs().DefaultItem());
  fancy->CharacterProperties().SetFontBold(true);
  fancy->ParagraphProperties().SetLeftIndent(300);
  // A style that follows itself is the hard case for copying: the copy must point to itself in the
  // target, neither back to the source nor round in endless copying.
  fancy->SetNextParagraphStyle(fancy);

  auto target = DocumentModel::Create();
  const int32_t index = fancy->Copy(*target);
  ParagraphStyle* copy = target->ParagraphStyles().GetItem(index);
  EXPECT_EQ(copy->StyleName(), u"Fancy");
  // The parent is matched by name to the target's own "Normal", so no second default style appears
  // there.
  EXPECT_EQ(copy->Parent(), target->ParagraphStyles().DefaultItem());
  EXPECT_TRUE(copy->GetMergedWithDefaultCharacterProperties().Info().font_bold);
  EXPECT_EQ(copy->GetMergedWithDefaultParagraphProperties().Info().left_indent, 300);
  EXPECT_EQ(copy->NextParagraphStyle(), copy);
  const int32_t count = target->ParagraphStyles().Count();
  // The second copy finds "Fancy" in the target and returns its index without adding anything.
  EXPECT_EQ(fancy->Copy(*target), index);
  EXPECT_EQ(target->ParagraphStyles().Count(), count);
}

TEST_F(StylesTest, CopyingNeverPicksADeletedStyle) {
  CharacterStyle* source = Characters().GetItem(
      Characters().Add(std::make_unique<CharacterStyle>(model_.get(), nullptr, u"Accent")));
  source->CharacterProperties().SetFontItalic(true);
  auto target = DocumentModel::Create();
  CharacterStyleCollection& styles = target->CharacterStyles();
  CharacterStyle* stale = styles.GetItem(
      styles.Add(std::make_unique<CharacterStyle>(target.get(), nullptr, u"Accent")));
  // The deleted "Accent" stays in the target's collection, so a search by name alone could still
  // meet it. The copy has to pass over it and add a live style with the source's italic.
  styles.Delete(stale);
  const int32_t index = source->Copy(*target);
  EXPECT_NE(styles.GetItem(index), stale);
  EXPECT_FALSE(styles.GetItem(index)->Deleted());
  EXPECT_TRUE(styles.GetItem(index)->CharacterProperties().FontItalic());
}

TEST_F(StylesTest, TableOfContentsStyles) {
  // GetTocStyle only looks a style up and gives -1 when there is none. Creating one takes
  // CreateTocStyle.
  EXPECT_EQ(Paragraphs().GetTocStyle(2), -1);
  const int32_t toc1 = Paragraphs().CreateTocStyle(1);
  const int32_t toc3 = Paragraphs().CreateTocStyle(3);
  EXPECT_EQ(Paragraphs().GetItem(toc1)->ParagraphProperties().LeftIndent(), 0);
  // The indent grows with the level from 0 at level 1. Level 3 is two steps in, so 442 means 221
  // for each step.
  EXPECT_EQ(Paragraphs().GetItem(toc3)->ParagraphProperties().LeftIndent(), 442);
  EXPECT_EQ(Paragraphs().GetTocStyle(3), toc3);
  // A level from a field switch must not overflow the indent.
  const int32_t extreme = Paragraphs().CreateTocStyle(INT32_MIN);
  // One less than INT32_MIN, times the step, lies far below the range of 32 bits, so the result is
  // held at the lowest value instead of wrapping round.
  EXPECT_EQ(Paragraphs().GetItem(extreme)->ParagraphProperties().LeftIndent(), INT32_MIN);
}

TEST_F(StylesTest, NumberingSwitchedOffHidesTheParentsList) {
  ParagraphStyle* parent = AddParagraphStyle(u"Listed", nullptr);
  parent->SetNumberingListIndex(2);
  parent->SetNumberingListLevelIndex(3);
  ParagraphStyle* child = AddParagraphStyle(u"Unlisted", parent);
  EXPECT_EQ(child->GetNumberingListIndex(), 2);
  EXPECT_EQ(child->GetListLevelIndex(), 3);
  // -2 switches numbering off, which differs from naming no list: without a value the child showed
  // the parent's list 2, but -2 ends the search at the child. The level then falls back to 0
  // instead of the parent's 3.
  child->SetNumberingListIndex(-2);
  EXPECT_EQ(child->GetNumberingListIndex(), -2);
  EXPECT_EQ(child->GetListLevelIndex(), 0);
}

}  // namespace
}  // namespace qw
