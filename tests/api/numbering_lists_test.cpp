// Numbering lists and their abstract lists: the ready lists copied into the document, lists made
// over an abstract list (a bad index refused before anything changes), the nine levels each way,
// level objects that share their model level, and override levels counted once added.
#include "api/numbering_lists.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "api_test_support.h"
#include "base/exception.h"
#include "base/utf.h"
#include "model/document/document_model.h"
#include "model/numbering/document_numbering.h"
#include "support/message_of.h"

namespace qw {
namespace {

using testing::ApiDocument;
using testing_support::MessageOf;

// Each test runs on a new document holding "one". Steps() adds one to the history's current index,
// so a cleared history, whose index is -1, reads as zero steps. AbstractCount() asks the model
// rather than the API, so what the API reports is checked against what the document really holds.
class DocumentApiNumberingLists : public ::testing::Test {
 protected:
  IRichEditDocument& Api() { return doc_.Api(); }
  // Undo steps since the history was last cleared.
  int32_t Steps() const { return doc_.Model().History().CurrentIndex() + 1; }
  int32_t AbstractCount() const {
    return doc_.Model().Numbering().AbstractNumberingLists().Count();
  }

  ApiDocument doc_{u"one"};
};

TEST_F(DocumentApiNumberingLists, ReadyListsAreCopiedIntoTheDocument) {
  const auto abstract_lists = Api().AbstractNumberingLists();
  const auto numbered = abstract_lists->NumberedListTemplate();
  // Asking for a ready list twice gives equal objects, and reading its type or levels adds nothing
  // to the document; only CreateNew() does.
  EXPECT_EQ(abstract_lists->NumberedListTemplate(), numbered);
  EXPECT_EQ(numbered->Type(), NumberingType::Simple);
  EXPECT_EQ(abstract_lists->BulletedListTemplate()->Type(), NumberingType::Bullet);
  EXPECT_EQ(abstract_lists->MultiLevelListTemplate()->Type(), NumberingType::MultiLevel);
  EXPECT_EQ(numbered->Levels()->Count(), 9);

  // A copy goes to the end of the abstract lists, so the count taken here is also the index the
  // copy must get.
  const int32_t before = AbstractCount();
  const AbstractNumberingListPtr copy = numbered->CreateNew();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(AbstractCount(), before + 1);
  EXPECT_EQ(copy->Index(), before);
  EXPECT_EQ(Steps(), 1);
  EXPECT_EQ(copy->Type(), NumberingType::Simple);
  EXPECT_EQ(abstract_lists->GetItem(before)->Id(), copy->Id());
  // The copy was one undo step, so a single undo takes it out again. The bulleted copy made next
  // starts from the old count.
  doc_.Model().History().Undo();
  EXPECT_EQ(AbstractCount(), before);

  const AbstractNumberingListPtr bullets = abstract_lists->BulletedListTemplate()->CreateNew();
  // A numbering list is tied to its abstract list by index, not by object, so the copy has to be
  // in the document before its index can be passed on.
  const NumberingListPtr list = Api().NumberingLists()->CreateNew(bullets->Index());
  EXPECT_EQ(list->Type(), NumberingType::Bullet);
  EXPECT_TRUE(list->Levels()->GetItem(0)->BulletLevel());
  EXPECT_EQ(list->AbstractNumberingList(), abstract_lists->GetItem(bullets->Index()));
}

TEST_F(DocumentApiNumberingLists, ListsOverAnAbstractList) {
  const int32_t abstract_count = AbstractCount();
  const int32_t list_count = Api().NumberingLists()->Count();
  // Valid indexes run from 0 to abstract_count - 1, so these two values are the nearest ones
  // outside at either end.
  for (const int32_t bad : {abstract_count, -1}) {
    EXPECT_EQ(MessageOf<RichEditException>([&] { (void)Api().NumberingLists()->CreateNew(bad); }),
              Utf8ToUtf16("'" + std::to_string(bad) +
                          "' is not a valid value for 'abstractNumberingListIndex'"))
        << bad;
  }
  // The index is checked before any write: a refused call leaves neither a list nor an undo step
  // behind.
  EXPECT_EQ(Api().NumberingLists()->Count(), list_count);
  EXPECT_EQ(Steps(), 0);

  const int32_t k = Api().AbstractNumberingLists()->NumberedListTemplate()->CreateNew()->Index();
  const NumberingListPtr list = Api().NumberingLists()->CreateNew(k);
  EXPECT_EQ(list->AbstractNumberingListIndex(), k);
  EXPECT_EQ(list->Index(), list_count);
  EXPECT_EQ(Api().NumberingLists()->GetItem(list_count), list);
  EXPECT_EQ(list->Levels()->Count(), 9);
  // All nine override levels are there from the start, though nothing has been overridden yet.
  EXPECT_EQ(list->OverrideLevels()->Count(), 9);
  // Handing a list of this document back changes nothing.
  Api().NumberingLists()->Add(list);
  // The one extra list comes from CreateNew(), which already put it into the collection.
  EXPECT_EQ(Api().NumberingLists()->Count(), list_count + 1);

  // The foreign list is properly registered in its own document, so the refusal below is about
  // which document owns it.
  ApiDocument other(u"x");
  const NumberingListPtr foreign = other.Api().NumberingLists()->CreateNew(
      other.Api().AbstractNumberingLists()->NumberedListTemplate()->CreateNew()->Index());
  EXPECT_EQ(MessageOf<InvalidOperation>([&] { Api().NumberingLists()->Add(foreign); }),
            u"Cannot use a numbering List. The numbering list must be added to "
            u"Document.NumberingLists collection");
}

TEST_F(DocumentApiNumberingLists, LevelObjectsShareTheirModelLevel) {
  const int32_t k = Api().AbstractNumberingLists()->NumberedListTemplate()->CreateNew()->Index();
  const auto levels = Api().AbstractNumberingLists()->GetItem(k)->Levels();
  const ListLevelPtr first = levels->GetItem(0);
  const ListLevelPtr again = levels->GetItem(0);
  // GetItem() makes a new level object on each call. Both were fetched before the writes below, so
  // a value seen through the other one must come from the shared model level and not from a copy.
  EXPECT_NE(first, again);
  first->SetStart(5);
  EXPECT_EQ(again->Start(), 5);
  first->SetDisplayFormatString(u"(%1)");
  EXPECT_EQ(again->DisplayFormatString(), u"(%1)");
  // Levels are numbered 0 to 8, so 9 is the first index refused.
  EXPECT_EQ(MessageOf<ArgumentException>([&] { (void)levels->GetItem(9); }),
            u"Argument out of range");

  const int32_t before = Steps();
  // Writing back the format just read must be recognised as no change and add no undo step.
  first->SetFormat(first->Format());
  EXPECT_EQ(Steps(), before);
  EXPECT_EQ(first->CharacterProperties(), first->CharacterProperties());
}

TEST_F(DocumentApiNumberingLists, OverrideLevelsCountOnceAdded) {
  const int32_t k = Api().AbstractNumberingLists()->NumberedListTemplate()->CreateNew()->Index();
  const auto overrides = Api().NumberingLists()->CreateNew(k)->OverrideLevels();
  // A level made here stands apart from the list: it keeps the start it is given, while the count
  // stays at nine.
  const OverrideListLevelPtr fresh = overrides->CreateNew();
  fresh->SetNewStart(3);
  EXPECT_EQ(fresh->NewStart(), 3);
  EXPECT_EQ(overrides->Count(), 9);
  // Nine levels are all a list holds.
  EXPECT_EQ(MessageOf<ArgumentException>([&] { overrides->Add(fresh); }), u"Argument out of range");
  EXPECT_EQ(overrides->Count(), 9);
  // The level is fetched again for the check, so the flag must have reached the list itself and
  // not just the object written through.
  overrides->GetItem(2)->SetOverrideStart(true);
  EXPECT_TRUE(overrides->GetItem(2)->OverrideStart());
}

}  // namespace
}  // namespace qw
