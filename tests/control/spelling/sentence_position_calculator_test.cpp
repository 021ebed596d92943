#include <gtest/gtest.h>

#include <string>

#include "control/spelling/sentence_position_calculator.h"
#include "model/story/piece_table_iterators.h"
#include "spelling_fixture.h"

namespace qw {
namespace {

using SentenceTest = testing::SpellingControlTest;

TEST_F(SentenceTest, WhereSentencesStartAndEnd) {
  struct Case {
    std::u16string text;
    int32_t at;     // a position inside the text
    int32_t start;  // its sentence's start
    int32_t end;    // its sentence's end
  };
  const Case cases[] = {
      {u"One. Two", 6, 5, 8},             // the second sentence
      {u"One. Two", 1, 0, 4},             // the first ends after the dot
      {u"J. Smith went.", 4, 0, 14},      // a one-letter abbreviation
      {u"Wait... then go", 9, 0, 15},     // lower case after the dots: one sentence
      {u"Wait... Then go", 1, 0, 7},      // upper case: the first ends after the dots
      {u"Wait... , then go", 11, 0, 17},  // the comma keeps it going
      {u"One\vTwo", 5, 4, 7},             // a line break always ends one
      {u"One\uFFFCTwo", 1, 0, 3},         // so does an object
  };
  for (const Case& c : cases) {
    Load(c.text);
    SpellCheckerWordIterator words(&Main(), Main().GetVisibleTextFilter());
    SentencePositionCalculator sentences(words);
    const DocumentModelPosition at = DocumentModelPosition::FromLogPosition(&Main(), c.at);
    const std::string name(c.text.begin(), c.text.end());
    EXPECT_EQ(sentences.GetSentenceStartPosition(at).LogPosition(), c.start) << name;
    EXPECT_EQ(sentences.GetSentenceEndPosition(at).LogPosition(), c.end) << name;
  }
  Load(u"Alpha beta.");
  SpellCheckerWordIterator words(&Main(), Main().GetVisibleTextFilter());
  SentencePositionCalculator sentences(words);
  const DocumentModelPosition start = DocumentModelPosition::FromLogPosition(&Main(), 0);
  const DocumentModelPosition end = DocumentModelPosition::FromDocumentEnd(&Main());
  EXPECT_EQ(sentences.GetSentenceStartPosition(start), start);
  EXPECT_EQ(sentences.GetSentenceEndPosition(end), end);
}

}  // namespace
}  // namespace qw
