// The bookmarks of a story: names tested as they are stored, look-up without case, removal of
// the very bookmark given, and selection only in the story being edited.
#include "api/bookmarks.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "api/sections.h"
#include "api_test_support.h"
#include "base/exception.h"
#include "model/document/document_model.h"
#include "support/message_of.h"

namespace qw {
namespace {

using testing::ApiDocument;
using testing::Span;
using testing::SpanOf;
using testing_support::MessageOf;

class DocumentApiBookmarks : public ::testing::Test {
 protected:
  IRichEditDocument& Api() { return doc_.Api(); }
  std::shared_ptr<IRichEditBookmarkCollection> Bookmarks() { return Api().Bookmarks(); }
  int32_t Steps() const { return doc_.Model().History().CurrentIndex(); }

  ApiDocument doc_{u"Intro text and a total"};
};

TEST_F(DocumentApiBookmarks, NamesAreTestedAsStored) {
  const BookmarkPtr intro = Bookmarks()->CreateBookmark(Api().CreateRange(0, 5), u"Intro");
  ASSERT_NE(intro, nullptr);
  EXPECT_EQ(intro->Name(), u"Intro");
  EXPECT_EQ(SpanOf(intro->Range()), (Span{0, 5}));
  EXPECT_EQ(Steps(), 0);

  for (const std::u16string_view name : {u"Intro", u" Intro ", u"\tIntro"}) {
    EXPECT_EQ(MessageOf<InvalidOperation>(
                  [&] { Bookmarks()->CreateBookmark(Api().CreateRange(6, 4), name); }),
              u"Bookmark with that name already exists in the document")
        << std::string(name.begin(), name.end());
  }
  EXPECT_EQ(Bookmarks()->Count(), 1);
  EXPECT_EQ(Steps(), 0);

  // Another case is another name; a padded one is stored trimmed. A range made backward marks
  // the same text as one made forward.
  const BookmarkPtr total = Bookmarks()->CreateBookmark(Api().CreateRange(22, -5), u"  Total ");
  ASSERT_NE(total, nullptr);
  EXPECT_EQ(total->Name(), u"Total");
  EXPECT_EQ(SpanOf(total->Range()), (Span{17, 5}));
  EXPECT_EQ(Bookmarks()->GetByName(u"intro"), intro);
  EXPECT_EQ(Bookmarks()->GetByName(u"TOTAL"), total);
  EXPECT_EQ(Bookmarks()->GetByName(u"none"), nullptr);
  EXPECT_EQ(Bookmarks()->GetItem(1), total);
  EXPECT_EQ(MessageOf<ArgumentException>([&] { (void)Bookmarks()->GetItem(2); }),
            u"Argument out of range");
  // A range query gives the story collection's own objects.
  const auto found = Bookmarks()->Get(Api().CreateRange(15, 7));
  ASSERT_EQ(found->Count(), 1);
  EXPECT_EQ(found->GetItem(0), total);
}

TEST_F(DocumentApiBookmarks, RemovalTakesTheVeryBookmark) {
  const BookmarkPtr first = Bookmarks()->CreateBookmark(Api().CreateRange(0, 5), u"Intro");
  const BookmarkPtr second = Bookmarks()->CreateBookmark(Api().CreateRange(6, 4), u"INTRO");
  ASSERT_EQ(Bookmarks()->Count(), 2);
  Bookmarks()->RemoveBookmark(second);
  ASSERT_EQ(Bookmarks()->Count(), 1);
  EXPECT_EQ(Bookmarks()->GetItem(0), first);
  EXPECT_EQ(first->Name(), u"Intro");

  const int32_t steps = Steps();
  for (const auto& use : {std::function<void()>([&] { Bookmarks()->RemoveBookmark(second); }),
                          std::function<void()>([&] { (void)second->Name(); }),
                          std::function<void()>([&] { (void)second->Range(); })})
    EXPECT_EQ(MessageOf<InvalidOperation>(use), u"Error: using deleted bookmark");
  EXPECT_EQ(Steps(), steps);
  EXPECT_EQ(Bookmarks()->Count(), 1);

  // Undo brings the bookmark back under a new object.
  doc_.Model().History().Undo();
  ASSERT_EQ(Bookmarks()->Count(), 2);
  EXPECT_EQ(Bookmarks()->GetItem(1)->Name(), u"INTRO");
  EXPECT_NE(Bookmarks()->GetItem(1), second);
}

TEST_F(DocumentApiBookmarks, SelectionOnlyInTheStoryBeingEdited) {
  const BookmarkPtr intro = Bookmarks()->CreateBookmark(Api().CreateRange(6, 4), u"Intro");
  Bookmarks()->SelectBookmark(intro);
  EXPECT_EQ(SpanOf(Api().Selection()), (Span{6, 4}));

  const SectionPtr section = Api().Sections()->GetItem(0);
  const auto header = section->BeginUpdateHeader();
  header->AppendText(u"head");
  const BookmarkPtr in_header =
      header->Bookmarks()->CreateBookmark(header->CreateRange(0, 4), u"Head");
  section->EndUpdateHeader();
  ASSERT_NE(in_header, nullptr);
  EXPECT_EQ(MessageOf<InvalidOperation>([&] { header->Bookmarks()->SelectBookmark(in_header); }),
            u"Cannot select a bookmark of inactive SubDocument.");
  EXPECT_THROW(Bookmarks()->SelectBookmark(in_header), InvalidOperation);
  EXPECT_THROW(Bookmarks()->RemoveBookmark(in_header), InvalidOperation);
  EXPECT_EQ(header->Bookmarks()->Count(), 1);

  // A new content lets the bookmarks go.
  Api().SetText(u"new");
  EXPECT_THROW((void)intro->Name(), InvalidOperation);
  EXPECT_EQ(Bookmarks()->Count(), 0);
}

}  // namespace
}  // namespace qw
