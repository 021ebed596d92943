#include "model/fields/characters_group_iterator.h"

#include <gtest/gtest.h>

#include <vector>

#include "field_story.h"
#include "model/document/piece_table.h"

namespace qw {
namespace {

// The log positions at which the groups of the story's text start.
std::vector<int32_t> GroupStarts(std::u16string_view text) {
  testing_support::FieldStory story(text);
  CharactersGroupIterator groups(story.Story());
  std::vector<int32_t> starts;
  DocumentModelPosition position = DocumentModelPosition::FromLogPosition(&story.Story(), 0);
  for (int i = 0; i < 50; ++i) {
    starts.push_back(position.LogPosition());
    DocumentModelPosition next = groups.MoveNext(position);
    if (next.LogPosition() == position.LogPosition()) break;
    position = next;
  }
  return starts;
}

TEST(CharactersGroupIterator, GroupsAreWordsSpacesOrSingleCharacters) {
  // "don't" 0..4, ' ' 5, "stop-now" 6..13, then the paragraph mark at 14 and the story end.
  EXPECT_EQ(GroupStarts(u"don't stop-now"), (std::vector<int32_t>{0, 5, 6, 14}));
  // Punctuation and digits: "a1" word, '.', "  " spaces, '!' '?' one each, "+2,5" word.
  EXPECT_EQ(GroupStarts(u"a1.  !?+2,5"), (std::vector<int32_t>{0, 2, 3, 5, 6, 7, 11}));
  EXPECT_EQ(GroupStarts(u""), (std::vector<int32_t>{0}));
}

TEST(CharactersGroupIterator, TheStoryEndStays) {
  testing_support::FieldStory story(u"ab");
  CharactersGroupIterator groups(story.Story());
  const int32_t end = story.Story().DocumentEndLogPosition();
  DocumentModelPosition at_end = DocumentModelPosition::FromLogPosition(&story.Story(), end);
  EXPECT_EQ(groups.MoveNext(at_end).LogPosition(), end);
  EXPECT_EQ(groups.DocumentModel(), &story.Model());
}

}  // namespace
}  // namespace qw
