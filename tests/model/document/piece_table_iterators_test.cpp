#include "model/story/piece_table_iterators.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/document/text_manipulator_helper.h"
#include "model/story/text_runs.h"
#include "model/story/visible_text_filter.h"

namespace qw {
namespace {

class PieceTableIteratorsTest : public ::testing::Test {
 protected:
  void Load(std::u16string_view text) {
    SetDocumentPlainText(*model_, text, DocumentModelChangeType::LoadNewDocument);
  }
  PieceTable* Main() { return model_->MainPieceTable(); }
  DocumentModelPosition At(int32_t log_position) {
    return DocumentModelPosition::FromLogPosition(Main(), log_position);
  }
  // The log positions reached by stepping from `from` until the position stops moving.
  std::vector<int32_t> Walk(PieceTableIterator& iterator, int32_t from, bool forward) {
    std::vector<int32_t> stops;
    DocumentModelPosition position = At(from);
    for (int i = 0; i < 100; ++i) {
      DocumentModelPosition next =
          forward ? iterator.MoveForward(position) : iterator.MoveBack(position);
      if (next.LogPosition() == position.LogPosition()) break;
      position = next;
      // The repaired paragraph and run agree with a fresh lookup.
      if (position.LogPosition() <= Main()->DocumentEndLogPosition()) {
        DocumentModelPosition fresh = At(position.LogPosition());
        EXPECT_EQ(position.ParagraphIndex(), fresh.ParagraphIndex()) << position.LogPosition();
        EXPECT_EQ(position.RunIndex(), fresh.RunIndex()) << position.LogPosition();
        EXPECT_EQ(position.RunStartLogPosition(), fresh.RunStartLogPosition());
      }
      stops.push_back(position.LogPosition());
    }
    return stops;
  }

  std::unique_ptr<DocumentModel> model_ = DocumentModel::Create();
};

TEST_F(PieceTableIteratorsTest, EditingWordsStopAtWordsDelimitersAndMarks) {
  // o n e ,   t w o \t x ! ! y ¶
  // 0 1 2 3 4 5 6 7 8  9 ...
  Load(u"one, two\tx!! y");
  WordsDocumentModelIterator words(Main());
  EXPECT_EQ(Walk(words, 0, true), (std::vector<int32_t>{3, 5, 8, 9, 10, 13, 14}));
  EXPECT_EQ(Walk(words, 14, false), (std::vector<int32_t>{13, 10, 9, 8, 5, 3, 0}));
  EXPECT_TRUE(words.IsAtWord(At(6)));
  EXPECT_TRUE(words.IsInsideWord(At(6)));
  EXPECT_FALSE(words.IsInsideWord(At(5)));
  EXPECT_FALSE(words.IsAtWord(At(3)));
  // At the story's end the final mark is the character.
  EXPECT_EQ(words.GetCharacter(At(14)), u'\r');
}

TEST_F(PieceTableIteratorsTest, CharactersAndParagraphsStepAcrossRunsAndParagraphs) {
  Load(u"ab\r\nc\r\n\r\nde");
  Main()->InsertText(1, u"X");  // a run of its own inside the first paragraph
  // a X b ¶ c ¶ ¶ d e ¶ : positions 0 to 9
  CharactersDocumentModelIterator characters(Main());
  EXPECT_EQ(Walk(characters, 0, true), (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(Walk(characters, 9, false), (std::vector<int32_t>{8, 7, 6, 5, 4, 3, 2, 1, 0}));

  ParagraphsDocumentModelIterator paragraphs(Main());
  EXPECT_EQ(Walk(paragraphs, 1, true), (std::vector<int32_t>{4, 6, 7, 10}));
  EXPECT_EQ(Walk(paragraphs, 8, false), (std::vector<int32_t>{7, 6, 4, 0}));
  EXPECT_TRUE(paragraphs.IsNewElement(At(4)));
  EXPECT_FALSE(paragraphs.IsNewElement(At(5)));
  // From the last paragraph forward: one beyond the story's end.
  DocumentModelPosition last = paragraphs.MoveForward(At(7));
  EXPECT_EQ(last.LogPosition(), 10);
  EXPECT_EQ(last.ParagraphIndex(), 4);
  EXPECT_EQ(last.RunIndex(), Main()->Runs().Count());
}

TEST_F(PieceTableIteratorsTest, SpellCheckWordsJoinInnerMarksButNotSeparators) {
  // 0         1         2
  // 0123456789012345678901234
  // Say don't e.g. eg. (word)
  Load(u"Say don't e.g. eg. (word)");
  EmptyTextFilter filter;
  SpellCheckerWordIterator words(Main(), filter);
  struct Case {
    int32_t inside, start, end;
  } const cases[] = {
      {1, 0, 3}, {6, 4, 9}, {10, 10, 14}, {16, 15, 17}, {22, 20, 24},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(words.MoveToWordStart(At(c.inside), false).LogPosition(), c.start) << c.inside;
    EXPECT_EQ(words.MoveToWordEnd(At(c.inside)).LogPosition(), c.end) << c.inside;
  }
  // Forward: to the end of the current or next word; back: to the end of the previous word.
  EXPECT_EQ(Walk(words, 0, true), (std::vector<int32_t>{3, 9, 14, 17, 24, 25}));
  EXPECT_EQ(words.MoveBack(At(12)).LogPosition(), 9);
}

// A layout hands out positions past the story's end (a page without rows gives the maximum one,
// in the first run) or before its start: every move and skip goes from the nearer end, ends in
// the story, and takes no more steps than the story has characters.
TEST_F(PieceTableIteratorsTest, SpellCheckMovesFromOutsideTheStoryGoFromItsNearerEnd) {
  using Move = std::function<int32_t(SpellCheckerWordIterator&, DocumentModelPosition)>;
  const struct {
    const char* name;
    Move move;
  } moves[] = {
      {"word start", [](auto& w, auto p) { return w.MoveToWordStart(p, false).LogPosition(); }},
      {"word start over non-letters",
       [](auto& w, auto p) { return w.MoveToWordStart(p, true).LogPosition(); }},
      {"word end", [](auto& w, auto p) { return w.MoveToWordEnd(p).LogPosition(); }},
      {"back", [](auto& w, auto p) { return w.MoveBack(p).LogPosition(); }},
      {"previous word start",
       [](auto& w, auto p) {
         w.MoveToPrevWordStart(p);
         return p.LogPosition();
       }},
      {"next word end",
       [](auto& w, auto p) {
         w.MoveToNextWordEnd(p);
         return p.LogPosition();
       }},
      {"skip back over letters",
       [](auto& w, auto p) {
         w.SkipBackward(p, SpellCheckerWordIterator::IsLetterOrDigit);
         return p.LogPosition();
       }},
      {"skip back over the rest",
       [](auto& w, auto p) {
         w.SkipBackward(p, SpellCheckerWordIterator::IsNotLetterOrDigit);
         return p.LogPosition();
       }},
      {"skip forward over letters",
       [](auto& w, auto p) {
         w.SkipForward(p, SpellCheckerWordIterator::IsLetterOrDigit);
         return p.LogPosition();
       }},
  };
  const struct {
    const char* name;
    int32_t past_end;  // how far past the end; 0: the maximum position; -1: before the start
  } outside[] = {{"one past the end", 1},
                 {"seven past the end", 7},
                 {"the maximum position", 0},
                 {"before the start", -1}};
  // Ends of words and skips from the story's own ends.
  const struct {
    std::u16string_view text;
    int32_t word_start_from_end;  // over non-letters
  } stories[] = {{u"one two", 4}, {u"one\rtwo", 4}, {u"", 0}, {u" () [] ", 1}};
  EmptyTextFilter filter;
  for (const auto& story : stories) {
    Load(story.text);
    const int32_t end = Main()->DocumentEndLogPosition();
    SpellCheckerWordIterator words(Main(), filter);
    EXPECT_EQ(
        words.MoveToWordStart(DocumentModelPosition::FromDocumentEnd(Main()), true).LogPosition(),
        story.word_start_from_end);
    for (const auto& place : outside) {
      DocumentModelPosition position = DocumentModelPosition::FromDocumentEnd(Main());
      DocumentModelPosition reference = position;
      if (place.past_end > 0) {
        position.SetLogPosition(end + place.past_end);
      } else if (place.past_end == 0) {
        position = DocumentModelPosition::MaxValue();
      } else {
        position = DocumentModelPosition::Null();
        reference = At(0);
      }
      for (const auto& move : moves) {
        SCOPED_TRACE(::testing::Message()
                     << "story " << &story - stories << ", " << place.name << ", " << move.name);
        const int32_t result = move.move(words, position);
        EXPECT_EQ(result, move.move(words, reference));
        EXPECT_GE(result, 0);
        EXPECT_LE(result, end);
      }
    }
  }
}

TEST_F(PieceTableIteratorsTest, HiddenTextNeverEndsAWord) {
  Load(u"wo");
  Main()->InsertText(2, u" ");
  model_->ResetMerging();
  Main()->InsertText(3, u"rd");
  Main()->Run(1)->CharacterProperties().SetHidden(true);  // "wo| |rd|¶"
  VisibleTextFilter filter(*Main());
  VisibleWordsIterator visible(Main(), filter);
  EXPECT_EQ(visible.MoveForward(At(0)).LogPosition(), 5);
  WordsDocumentModelIterator plain(Main());
  EXPECT_EQ(plain.MoveForward(At(0)).LogPosition(), 3);
  SpellCheckerWordIterator spelling(Main(), filter);
  EXPECT_EQ(spelling.MoveToWordEnd(At(0)).LogPosition(), 5);
  EmptyTextFilter all;
  SpellCheckerWordIterator shown(Main(), all);
  EXPECT_EQ(shown.MoveToWordEnd(At(0)).LogPosition(), 2);
}

TEST_F(PieceTableIteratorsTest, VisibleCharactersSkipHiddenTextAndStopAtFieldMarks) {
  Load(u"ab");
  Main()->InsertText(1, u"XY");  // a|XY|b|¶, the middle run hidden
  ASSERT_EQ(Main()->GetRunText(1), u"XY");
  Main()->Run(1)->CharacterProperties().SetHidden(true);
  VisibleTextFilter filter(*Main());
  VisibleCharactersStopAtFieldsDocumentModelIterator characters(Main(), filter);
  EXPECT_EQ(characters.MoveForward(At(0)).LogPosition(), 3);
  EXPECT_EQ(characters.MoveBack(At(3)).LogPosition(), 0);

  Load(u"ab");
  model_->BeginUpdate();
  Main()->InsertFieldCodeStartRunCore(0, 1, false);  // a { b
  model_->EndUpdate();
  EXPECT_EQ(characters.MoveForward(At(0)).LogPosition(), 0);  // never onto the mark
  EXPECT_EQ(characters.MoveForward(At(1)).LogPosition(), 1);  // standing on it: no move
  EXPECT_EQ(characters.MoveForward(At(2)).LogPosition(), 3);
}

}  // namespace
}  // namespace qw
