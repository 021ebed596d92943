// The character and paragraph style collections of the document object: styles made, added and
// deleted as undo steps, look-up by name, parents and links with their refusals, list indexes,
// style formatting and tab stops, and style objects that outlive their document's content.
#include "api/styles.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "api/api_errors.h"
#include "api_test_support.h"
#include "base/exception.h"
#include "model/document/document_model.h"
#include "model/formatting/document_settings.h"
#include "model/formatting/styles.h"
#include "model/formatting/table_cell_properties.h"
#include "model/formatting/table_options.h"
#include "model/formatting/table_properties.h"
#include "model/formatting/unit_properties.h"
#include "model/numbering/document_numbering.h"
#include "model/numbering/numbering_default_lists.h"
#include "model/tables/table_styles.h"
#include "support/message_of.h"

namespace qw {
namespace {

using testing::ApiDocument;
// The message of whatever engine error the call raises.
std::u16string MessageOf(const std::function<void()>& raise) {
  // Catching by the base type lets the tests compare the text alone, whichever derived error is
  // raised.
  return testing_support::MessageOf<Exception>(raise);
}

class DocumentApiStyles : public ::testing::Test {
 protected:
  IRichEditDocument& Api() { return doc_.Api(); }
  DocumentHistory& History() { return doc_.Model().History(); }
  // The bare index, not a count of steps. The tests compare it before and after a call, so the
  // offset does not matter.
  int32_t Steps() { return History().CurrentIndex(); }
  // A new paragraph style of that name in the document.
  std::shared_ptr<IRichEditParagraphStyle> AddParagraphStyle(const std::u16string& name) {
    auto styles = Api().ParagraphStyles();
    // The style is named while it still waits outside the document, and then added. The same
    // object stands for the style afterwards, so callers go on reading and writing through the one
    // returned.
    auto style = styles->CreateNew();
    style->SetName(name);
    styles->Add(style);
    return style;
  }

  ApiDocument doc_{u"one\rtwo"};
};

// Both collections behave alike in what they count and keep.
template <typename Collection>
void CheckCollectionBasics(Collection& styles, DocumentHistory& history) {
  // Everything is measured from the count on entry, since the collection may already hold styles.
  // With n styles at the start, the first twin takes index n and the second n + 1. Both are still
  // in the collection at the end, so a caller that runs this first must count again.
  const int32_t count = styles.Count();
  auto made = styles.CreateNew();
  EXPECT_EQ(styles.Count(), count) << "not counted before Add";
  made->SetName(u"Twin");
  styles.Add(made);
  EXPECT_EQ(styles.Count(), count + 1);
  const int32_t steps = history.CurrentIndex();
  // Adding a style the document already has is accepted silently: no new entry and no undo step.
  styles.Add(made);
  EXPECT_EQ(styles.Count(), count + 1) << "a second Add changes nothing";
  EXPECT_EQ(history.CurrentIndex(), steps);

  auto twin = styles.CreateNew();
  twin->SetName(u"Twin");
  styles.Add(twin);
  EXPECT_EQ(styles.Count(), count + 2) << "names are not compared";
  // Inner styles are compared, not the API objects, because a look-up may wrap the same model
  // style in a new object. Of two equal names, the one with the lower index is found.
  EXPECT_EQ(&styles.GetItem(u"Twin")->InnerStyle(), &made->InnerStyle()) << "the first wins";
  EXPECT_EQ(styles.GetItem(u"twin"), nullptr) << "look-up is case-sensitive";
  // Two reads, two objects over one style.
  auto again = styles.GetItem(count);
  EXPECT_NE(again, made);
  EXPECT_EQ(&again->InnerStyle(), &made->InnerStyle());

  // Deletion marks the style and leaves its entry, so the indexes of other styles do not shift.
  // Undo then has to clear the mark, not put an entry back.
  styles.Delete(made);
  EXPECT_EQ(styles.Count(), count + 2) << "a deleted style stays in the list";
  EXPECT_TRUE(made->IsDeleted());
  history.Undo();
  EXPECT_FALSE(made->IsDeleted());
  // Valid indexes end at Count() - 1; the first one past them raises instead of giving null,
  // unlike an unknown name.
  EXPECT_EQ(MessageOf([&] { styles.GetItem(styles.Count()); }), u"Argument out of range");
}

TEST_F(DocumentApiStyles, CollectionsCountAddsOnceKeepTwinsAndDeleteInPlace) {
  // The temporary shared pointer lives until the call returns, so the reference taken from it
  // stays valid throughout.
  CheckCollectionBasics(*Api().CharacterStyles(), History());
  CheckCollectionBasics(*Api().ParagraphStyles(), History());
}

TEST_F(DocumentApiStyles, EachWriteIsOneUndoStepAndARefusedOneChangesNothing) {
  auto base = AddParagraphStyle(u"Base");
  auto child = AddParagraphStyle(u"Child");
  struct Case {
    const char* what;
    std::function<void()> write;
    // Zero stands for a write that is accepted but finds nothing to change.
    int32_t steps;  // undo steps added; -1: refused with the message
    std::u16string message;
  };
  // The cases run in order on the same two styles, and some rest on earlier ones. "same name" adds
  // no step because "rename" has just stored that name, and "descendant as parent" is circular
  // because "parent" has put child under base. List levels run from 0 to 8, so 9 is refused. For a
  // list index -1 means none, so -2 is refused as a value, while 0 is refused because the document
  // has no lists yet. Keep this order when adding a case.
  const Case cases[] = {
      {"rename", [&] { child->SetName(u"Renamed"); }, 1, {}},
      {"same name", [&] { child->SetName(u"Renamed"); }, 0, {}},
      {"parent", [&] { child->SetParent(base); }, 1, {}},
      {"descendant as parent", [&] { base->SetParent(child); }, -1,
       u"Error: invalid parent style assignment caused circular reference"},
      {"itself as parent", [&] { base->SetParent(base); }, -1,
       u"Error: invalid parent style assignment caused circular reference"},
      {"next style", [&] { base->SetNextStyle(child); }, 1, {}},
      {"style formatting", [&] { child->ParagraphProperties()->SetLeftIndent(720); }, 1, {}},
      {"reset of every flag", [&] { child->ParagraphProperties()->Reset(); }, 1, {}},
      {"character formatting", [&] { child->CharacterProperties()->SetBold(true); }, 1, {}},
      {"level past nine", [&] { child->SetListLevelIndex(9); }, -1,
       u"'9' is not a valid value for 'listLevelIndex'"},
      {"list that does not exist", [&] { child->SetNumberingListIndex(0); }, -1,
       u"NumberingListIndex refers to a list that does not exist."},
      {"list index below none", [&] { child->SetNumberingListIndex(-2); }, -1,
       u"'-2' is not a valid value for 'numberingListIndex'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int32_t steps = Steps();
    const std::u16string name = child->Name();
    // The message alone would not prove a clean refusal, so the step index and the child's name
    // are compared with their values before the call.
    if (c.steps < 0) {
      EXPECT_EQ(MessageOf([&] { c.write(); }), c.message);
      EXPECT_EQ(Steps(), steps);
      EXPECT_EQ(child->Name(), name);
    } else {
      c.write();
      EXPECT_EQ(Steps(), steps + c.steps);
    }
    // A write that raised inside an open update would leave the model locked for the cases after
    // it, so the lock is checked after refused and accepted writes alike.
    EXPECT_FALSE(doc_.Model().IsUpdateLocked());
  }
  // The refused circular assignments must leave the one good parent link as it was, with base
  // still at the top.
  EXPECT_EQ(&child->Parent()->InnerStyle(), &base->InnerStyle());
  EXPECT_EQ(base->Parent(), nullptr);
  // The indent of 720 was set and then cleared by the reset. Bold was written after that reset, so
  // it is still there.
  EXPECT_EQ(child->ParagraphProperties()->LeftIndent(), std::nullopt);
  EXPECT_EQ(child->CharacterProperties()->Bold(), true);
}

TEST_F(DocumentApiStyles, ListIndexesAreCheckedOnlyForStylesOfTheDocument) {
  DocumentModel& model = doc_.Model();
  // Fills the model with the default lists, as the index checks need lists to refer to.
  DefaultNumberingListHelper::InsertNumberingLists(model.Numbering(), model.UnitConverter(),
                                                   model.DocumentSettings().DefaultTabWidth());
  const int32_t lists = model.Numbering().NumberingLists().Count();
  auto styles = Api().ParagraphStyles();
  auto listed = AddParagraphStyle(u"Listed");
  // Both values are the highest allowed: the last list, and level 8 of 0 to 8.
  listed->SetNumberingListIndex(lists - 1);
  listed->SetListLevelIndex(8);
  EXPECT_EQ(listed->NumberingListIndex(), lists - 1);
  EXPECT_EQ(listed->ListLevelIndex(), 8);

  auto waiting = styles->CreateNew();
  waiting->SetNumberingListIndex(lists);  // not validated before Add
  const int32_t count = styles->Count();
  // The index equals the number of lists, one past the last. The check put off while the style was
  // waiting is made by Add, which then leaves the collection as it was.
  EXPECT_EQ(MessageOf([&] { styles->Add(waiting); }),
            u"NumberingListIndex refers to a list that does not exist.");
  EXPECT_EQ(styles->Count(), count);
  // With -1, no list, the same object can be added after all; the refusal did not spoil it.
  waiting->SetNumberingListIndex(-1);
  styles->Add(waiting);
  EXPECT_EQ(styles->Count(), count + 1);
}

TEST_F(DocumentApiStyles, AddBringsTheWaitingParentsFirstInOneStep) {
  auto styles = Api().CharacterStyles();
  auto top = styles->CreateNew();
  auto middle = styles->CreateNew();
  auto leaf = styles->CreateNew();
  middle->SetParent(top);
  leaf->SetParent(middle);
  const int32_t count = styles->Count();
  const int32_t steps = Steps();
  // Only the leaf is passed. Add follows its parents up to the top and enters them from there
  // down, so that no style stands in the document before its parent: top at count, middle at count
  // + 1, leaf at count + 2. All three go in as one undo step.
  styles->Add(leaf);
  EXPECT_EQ(styles->Count(), count + 3);
  EXPECT_EQ(Steps(), steps + 1);
  EXPECT_EQ(&styles->GetItem(count)->InnerStyle(), &top->InnerStyle());
  EXPECT_EQ(&styles->GetItem(count + 2)->InnerStyle(), &leaf->InnerStyle());
  // A style of the document refers only to styles of the document.
  auto loose = styles->CreateNew();
  // The leaf now belongs to the document while the loose style still waits, so the assignment is
  // refused and the old parent stays. Between two waiting styles, as above, it is allowed.
  EXPECT_EQ(MessageOf([&] { leaf->SetParent(loose); }), u"'nil' is not a valid value for 'Parent'");
  EXPECT_EQ(&leaf->Parent()->InnerStyle(), &middle->InnerStyle());
}

TEST_F(DocumentApiStyles, LinkingCopiesFormattingAndARefusedLinkKeepsTheOldOne) {
  auto heading = AddParagraphStyle(u"Heading");
  heading->CharacterProperties()->SetBold(true);
  auto characters = Api().CharacterStyles();
  auto heading_char = characters->CreateNew();
  heading_char->SetName(u"Heading Char");
  characters->Add(heading_char);

  // Called on the character style, but the formatting flows from the paragraph style to it, and
  // the link can be read from both ends.
  heading_char->SetLinkedStyle(heading);
  EXPECT_EQ(heading_char->Bold(), true) << "the paragraph style's formatting is copied";
  EXPECT_EQ(&heading->LinkedStyle()->InnerStyle(), &heading_char->InnerStyle());
  const int32_t steps = Steps();
  // Repeating the present link adds no step.
  heading_char->SetLinkedStyle(heading);  // the link it has
  EXPECT_EQ(Steps(), steps);

  auto gone = AddParagraphStyle(u"Gone");
  Api().ParagraphStyles()->Delete(gone);
  // The target must be refused before the old link is undone, or the character style would end up
  // with no link at all.
  EXPECT_EQ(MessageOf([&] { heading_char->SetLinkedStyle(gone); }),
            u"Error: cannot link deleted style");
  EXPECT_EQ(&heading_char->LinkedStyle()->InnerStyle(), &heading->InnerStyle());
  // Clearing the link from the paragraph side clears the other end too.
  heading->SetLinkedStyle(nullptr);
  EXPECT_EQ(heading_char->LinkedStyle(), nullptr);
}

TEST_F(DocumentApiStyles, AStyleResetClearsEveryFlagInOneStep) {
  auto styles = Api().CharacterStyles();
  auto strong = styles->CreateNew();
  styles->Add(strong);
  strong->SetBold(true);
  strong->SetFontSize(13.0f);
  strong->SetItalic(true);
  const int32_t steps = Steps();
  // Three properties were written in three calls, but one reset drops them together, and one undo
  // brings them back.
  strong->Reset();
  EXPECT_EQ(Steps(), steps + 1);
  EXPECT_EQ(strong->Bold(), std::nullopt);
  EXPECT_EQ(strong->FontSize(), std::nullopt);
  History().Undo();
  EXPECT_EQ(strong->FontSize(), 13.0f);
}

TEST_F(DocumentApiStyles, TabStopsOfAStyleAreReplacedAsAWhole) {
  Api().SetUnit(RichEditDocumentUnit::Inch);
  auto style = AddParagraphStyle(u"Tabbed");
  // The tabs are handed out as a separate collection. Changes to it reach the style when it is
  // passed to EndUpdateTabs, not before.
  auto tabs = style->BeginUpdateTabs(true);
  ASSERT_NE(tabs, nullptr);
  EXPECT_EQ(tabs->Count(), 0);
  auto tab = tabs->CreateNew();
  tab->SetPosition(1.5f);
  tab->SetAlignment(TabAlignmentType::Right);
  EXPECT_EQ(tabs->Count(), 0) << "CreateNew adds nothing";
  tabs->Add(tab);
  const int32_t steps = Steps();
  style->EndUpdateTabs(tabs);
  EXPECT_EQ(Steps(), steps + 1);
  const TabFormattingInfo& stored = style->InnerStyle().Tabs().Info();
  ASSERT_EQ(stored.Count(), 1);
  // At 1440 model units to the inch, 1.5 becomes 2160.
  EXPECT_EQ(stored.GetItem(0).position, 2160);
  EXPECT_EQ(stored.GetItem(0).alignment, TabAlignmentType::Right);

  auto read = style->BeginUpdateTabs(false);
  ASSERT_EQ(read->Count(), 1);
  EXPECT_EQ(read->GetItem(0)->Position(), 1.5f);
  style->EndUpdateTabs(read);  // given back unchanged
  EXPECT_EQ(Steps(), steps + 1);
  // The collection can still be edited after it was given back, and a second EndUpdateTabs writes
  // its present content. Here that is empty, which removes the style's last tab stop.
  read->Delete(0);
  style->EndUpdateTabs(read);
  EXPECT_EQ(style->InnerStyle().Tabs().Info().Count(), 0);
}

TEST_F(DocumentApiStyles, StyleObjectsRaiseOnceTheContentIsReplaced) {
  auto styles = Api().ParagraphStyles();
  auto kept = AddParagraphStyle(u"Kept");
  auto waiting = styles->CreateNew();
  // Four kinds of object are held across the replacement: a style of the document, one still
  // waiting, a formatting part of a style and the collection itself. Each has to notice that the
  // content it belonged to is gone.
  auto properties = kept->ParagraphProperties();
  Api().SetText(u"new");
  const std::u16string gone(kNotValidMessage);
  EXPECT_EQ(MessageOf([&] { kept->Name(); }), gone);
  EXPECT_EQ(MessageOf([&] { waiting->SetName(u"x"); }), gone);
  EXPECT_EQ(MessageOf([&] { properties->LeftIndent(); }), gone);
  EXPECT_EQ(MessageOf([&] { styles->Count(); }), gone);
  // The document itself stays usable: a collection asked for afresh works on the new content,
  // where the added style no longer exists.
  EXPECT_GT(Api().ParagraphStyles()->Count(), 0);
  EXPECT_EQ(Api().ParagraphStyles()->GetItem(u"Kept"), nullptr);
}

TEST_F(DocumentApiStyles, AnUndoneAddLeavesAnObjectThatRaises) {
  auto styles = Api().CharacterStyles();
  auto made = styles->CreateNew();
  styles->Add(made);
  // Undo takes the style out of the document, but the object is still held. Reading it raises
  // until Redo brings the style back, after which the same object works again.
  History().Undo();
  EXPECT_EQ(MessageOf([&] { made->Bold(); }), std::u16string(kNotValidMessage));
  History().Redo();
  EXPECT_FALSE(made->IsDeleted());
}

TEST_F(DocumentApiStyles, AnotherDocumentsStyleIsRefused) {
  ApiDocument other(u"x");
  // A style of another document is refused both as a parent and in Add, even though the style it
  // is offered to has not been added itself.
  auto foreign = other.Api().CharacterStyles()->GetItem(0);
  auto own = Api().CharacterStyles()->CreateNew();
  const int32_t count = Api().CharacterStyles()->Count();
  EXPECT_EQ(MessageOf([&] { own->SetParent(foreign); }), std::u16string(kOtherDocumentMessage));
  EXPECT_EQ(MessageOf([&] { Api().CharacterStyles()->Add(foreign); }),
            std::u16string(kOtherDocumentMessage));
  EXPECT_EQ(Api().CharacterStyles()->Count(), count);
}

TEST_F(DocumentApiStyles, TableStylesCountTheirConditionsOnlyOnceCreated) {
  CheckCollectionBasics(*Api().TableStyles(), History());
  auto styles = Api().TableStyles();
  auto table = styles->CreateNew();
  styles->Add(table);
  // The style just added is the last entry, so Count() - 1 finds its model counterpart. Checks on
  // it show what is really stored, apart from what the API object reports.
  TableStyle& model = *TableStylesOf(doc_.Model()).GetItem(styles->Count() - 1);
  auto conditions = table->ConditionalStyleProperties();
  using Condition = RichEditConditionalTableStyleFormattingType;
  EXPECT_EQ(conditions->Items(Condition::FirstRow), nullptr);
  auto first_row = conditions->CreateConditionalStyle(Condition::FirstRow);
  ASSERT_NE(first_row, nullptr);
  EXPECT_EQ(conditions->Items(Condition::FirstRow), first_row);
  // Creating a condition a second time returns the existing object, so formatting set through the
  // first one is not lost.
  EXPECT_EQ(conditions->CreateConditionalStyle(Condition::FirstRow), first_row);
  EXPECT_TRUE(model.ConditionalStyleProperties().ContainsStyle(Condition::FirstRow));
  EXPECT_EQ(&conditions->Owner()->InnerStyle(), &model);
  first_row->CharacterProperties()->SetBold(true);
  EXPECT_EQ(model.ConditionalStyleProperties()
                .GetItem(Condition::FirstRow)
                ->CharacterProperties()
                .Info()
                .Info()
                .font_bold,
            true);
  // A condition another object filled in the model is not shown here until it is created.
  model.ConditionalStyleProperties().GetStyleSafe(Condition::LastRow);
  EXPECT_EQ(conditions->Items(Condition::LastRow), nullptr);
}

TEST_F(DocumentApiStyles, TableAndCellPropertiesOfAStyle) {
  Api().SetUnit(RichEditDocumentUnit::Point);
  auto styles = Api().TableStyles();
  auto table = styles->CreateNew();
  styles->Add(table);
  TableStyle& model = *TableStylesOf(doc_.Model()).GetItem(styles->Count() - 1);
  auto cell = table->TableCellProperties();
  // Read before the write, to show that setting the left padding leaves the other sides as they
  // were.
  const WidthUnitType bottom_type = model.TableCellProperties().CellMargins().Bottom().Type();
  cell->SetCellLeftPadding(6.0f);
  // Six points at 20 units each give 120, and the type becomes ModelUnits along with the value.
  EXPECT_EQ(model.TableCellProperties().CellMargins().Left().Value(), 120);
  EXPECT_EQ(model.TableCellProperties().CellMargins().Left().Type(), WidthUnitType::ModelUnits);
  EXPECT_EQ(model.TableCellProperties().CellMargins().Bottom().Type(), bottom_type);
  EXPECT_EQ(cell->CellLeftPadding(), 6.0f);
  EXPECT_EQ(cell->CellRightPadding(), std::nullopt);

  // A model alignment of Both is reported by the API as Top; the model keeps its own value until a
  // write replaces it.
  model.TableCellProperties().SetVerticalAlignment(VerticalAlignment::Both);
  EXPECT_EQ(cell->VerticalAlignment(), RichEditTableCellVerticalAlignment::Top);
  cell->SetVerticalAlignment(RichEditTableCellVerticalAlignment::Bottom);
  EXPECT_EQ(model.TableCellProperties().VerticalAlignment(), VerticalAlignment::Bottom);

  auto properties = table->TableProperties();
  auto borders = properties->TableBorders();
  EXPECT_EQ(borders->Left(), borders->Left()) << "one object per border";
  EXPECT_EQ(properties->TableBorders(), borders);
  const int32_t steps = Steps();
  borders->Left()->SetLineThickness(0.75f);
  EXPECT_EQ(Steps(), steps + 1);
  // The thickness is stored in model units: 0.75 points times 20 gives 15.
  EXPECT_EQ(model.TableProperties().Borders().LeftBorder().Width(), 15);
  EXPECT_EQ(borders->Left()->LineThickness(), 0.75f);
  borders->Top()->SetLineStyle(BorderLineStyle::Double);
  // Writing the thickness switched on the left border's use flag. This is checked before the
  // reset, as otherwise the loop below could pass without the reset doing anything.
  EXPECT_TRUE(model.TableProperties().GetUse(TablePropertiesOptions::kMaskUseLeftBorder));
  properties->SetTableBackgroundColor(0xFF00FF00);
  // One mask covers all six borders, so the flags of borders that were not written are checked as
  // well, and the background colour must survive.
  properties->Reset(table_mask::kUseBorders);
  for (const int32_t flag :
       {TablePropertiesOptions::kMaskUseLeftBorder, TablePropertiesOptions::kMaskUseRightBorder,
        TablePropertiesOptions::kMaskUseTopBorder, TablePropertiesOptions::kMaskUseBottomBorder,
        TablePropertiesOptions::kMaskUseInsideHorizontalBorder,
        TablePropertiesOptions::kMaskUseInsideVerticalBorder})
    EXPECT_FALSE(model.TableProperties().GetUse(flag)) << flag;
  EXPECT_EQ(properties->TableBackgroundColor(), 0xFF00FF00u) << "not a border flag";

  model.TableProperties().CellSpacing().SetType(WidthUnitType::FiftiethsOfPercent);
  // Spacing keeps the unit type it finds, unlike the cell padding above: 2 points still become 40,
  // but the type stays FiftiethsOfPercent.
  properties->SetTableCellSpacing(2.0f);
  EXPECT_EQ(model.TableProperties().CellSpacing().Value(), 40);
  EXPECT_EQ(model.TableProperties().CellSpacing().Type(), WidthUnitType::FiftiethsOfPercent);
  // An empty optional clears the setting, so it then reads as not set rather than as zero.
  properties->SetTableCellSpacing(std::nullopt);
  EXPECT_EQ(properties->TableCellSpacing(), std::nullopt);
}

TEST_F(DocumentApiStyles, DefaultTablePropertiesCannotBeReset) {
  auto defaults = Api().DefaultTableProperties();
  EXPECT_EQ(defaults, Api().DefaultTableProperties());
  const std::u16string message = u"Can not reset default style settings.";
  // The defaults have to hold a value for each property, so all three ways of clearing are
  // refused: the full reset, the reset by mask and an empty optional for a single property. An
  // ordinary write still works.
  EXPECT_EQ(MessageOf([&] { defaults->Reset(); }), message);
  EXPECT_EQ(MessageOf([&] { defaults->Reset(table_mask::kUseBorders); }), message);
  EXPECT_EQ(MessageOf([&] { defaults->SetLeftPadding(std::nullopt); }), message);
  defaults->SetTableAlignment(RichEditTableRowAlignment::Center);
  EXPECT_EQ(defaults->TableAlignment(), RichEditTableRowAlignment::Center);
}

}  // namespace
}  // namespace qw
