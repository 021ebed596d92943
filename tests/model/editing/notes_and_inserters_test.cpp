/*
 * Tests note references, and the inserters that create such runs, against a real document model.
 * The fixture fills the main story; its helper first creates a note and then inserts a reference
 * that points to it by index, because a reference in the main story is refused when the note does
 * not exist. Numbers are worked out without a layout: a fake formatter holds the position and the
 * counters, and a test moves it to a place before asking a run's formatting for its value. Several
 * tests also follow a reference through copying, undo and redo.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <memory>
#include <string>

#include "model/core/chunked_string_builder.h"
#include "model/document/document_model.h"
#include "model/document/document_stories.h"
#include "model/document/layout_dependent_runs.h"
#include "model/document/piece_table.h"
#include "model/document/run_inserters.h"
#include "model/document/section.h"
#include "model/document/section_collection.h"
#include "model/drawing/foot_notes.h"
#include "model/story/copy_manager.h"
#include "support/message_of.h"

namespace qw {
namespace {

using testing_support::MessageOf;

// Stands in for the layout's formatter: counters that give a position met before its number
// again and a new position the next one.
class FakeFormatter : public ILayoutDependentTextFormatter {
 public:
  // The type is written qw::PieceTable inside this class because the PieceTable() override hides
  // the plain name.
  explicit FakeFormatter(qw::PieceTable& story) : story_(&story) {}
  void At(qw::PieceTable& story, int32_t log_position) {
    story_ = &story;
    position_ = log_position;
  }
  qw::PieceTable& PieceTable() const override { return *story_; }
  int32_t CurrentLogPosition() const override { return position_; }
  int32_t IncrementCounter(std::u16string_view name, int32_t log_position) override {
    std::map<int32_t, int32_t>& counter = counters_[std::u16string(name)];
    // The size is read before the insertion, so the first position gets 1. emplace leaves an
    // existing entry alone, which is how a position met before keeps its number. Numbers follow
    // the order of asking and not the order of positions: asking for 4, then 1, then 4 again gives
    // 1, 2, 1.
    auto [it, added] = counter.emplace(log_position, static_cast<int32_t>(counter.size()) + 1);
    return it->second;
  }
  const Section* CurrentSection() const override { return section_; }
  void SetSection(const Section* section) { section_ = section; }

 private:
  qw::PieceTable* story_;
  int32_t position_ = 0;
  // Null until SetSection is called, so a test that leaves it unset gets the number with no
  // section's note format applied.
  const Section* section_ = nullptr;
  std::map<std::u16string, std::map<int32_t, int32_t>> counters_;
};

class NotesTest : public ::testing::Test {
 protected:
  void SetUp() override { Main().InsertText(0, u"abcd"); }
  // Goes through model_ on each call, so it stays right in a test that replaces the model halfway.
  PieceTable& Main() { return *model_->MainPieceTable(); }
  template <typename Action>
  auto Edit(Action&& action) {
    return InModelUpdate(*model_, action);
  }
  // A footnote with `text` and its reference in the main story at `position`.
  FootNoteRunBase* AddFootNote(int32_t position, std::u16string_view text) {
    // The count before the creation is the index the new note will have, so it must be read first.
    const int32_t index = model_->Stories().FootNotes().Count();
    FootNote* note = model_->Stories().CreateFootNote();
    // With an empty text the note's story stays as it was created.
    if (!text.empty()) DocumentModel::PieceTableOf(*note).InsertText(0, text);
    return Edit([&] { return InsertFootNoteRun(Main(), 0, position, index); });
  }

  std::unique_ptr<DocumentModel> model_ = DocumentModel::Create();
};

TEST_F(NotesTest, AReferenceReadsAsItsPlaceholderWhateverTheLayoutShows) {
  FootNoteRunBase* reference = AddFootNote(4, u"note");
  FakeFormatter formatter(Main());
  // Positions 0, 1 and 4 take the numbers 1, 2 and 3. The only reference stands at 4 and so reads
  // 3, which shows that the number comes from the counter and not from the note's index, 0.
  for (int32_t position : {0, 1, 4}) {
    formatter.At(Main(), position);
    formatter.IncrementCounter(u"_counter_footnotes", position);
  }
  formatter.At(Main(), 4);
  EXPECT_EQ(reference->FieldResultFormatting()->GetValue(formatter, *model_), u"3");
  // The story's text keeps the placeholder even after a value has been calculated; the number is
  // never written into the buffer.
  EXPECT_EQ(reference->GetText(Main().TextBuffer(), 0, 0), u"#");
  EXPECT_EQ(Main().GetPlainText(4, 1), u"#");
  EXPECT_TRUE(
      reference->GetRowProcessingFlags().Contains(RowProcessingFlag::ProcessLayoutDependentText));
  EXPECT_FALSE(reference->FieldResultFormatting()->RecalculateOnSecondaryFormatting());
  EXPECT_EQ(reference->Note(), model_->Stories().FootNotes().GetItem(0));
  EXPECT_EQ(model_->Stories().FootNotes().GetItem(0)->ReferenceRun(), reference);
  // A note reference cannot be created again from a stretch of text; the attempt has to throw.
  EXPECT_EQ(MessageOf([&] { reference->CreateRun(reference->Paragraph(), 0, 1); }),
            u"An internal error occurred");
}

TEST_F(NotesTest, ReferencesAreNumberedInLayoutOrderAndKeepTheirNumbers) {
  FootNoteRunBase* first = AddFootNote(1, u"one");
  FootNoteRunBase* second = AddFootNote(4, u"two");
  FakeFormatter formatter(Main());
  auto number_of = [&](FootNoteRunBase* run) {
    // GetValue takes the position from the formatter, so the formatter must stand on the run
    // before each call.
    formatter.At(Main(), Main().GetRunLogPosition(run));
    return run->FieldResultFormatting()->GetValue(formatter, *model_);
  };
  EXPECT_EQ(number_of(first), u"1");
  EXPECT_EQ(number_of(second), u"2");
  // Laid out again: the same numbers.
  EXPECT_EQ(number_of(first), u"1");
  EXPECT_EQ(number_of(second), u"2");
  // The section's note format shows the number.
  model_->Sections().First()->FootNote().SetNumberingFormat(NumberingFormat::UpperRoman);
  // Only the format changes here. The second reference was already counted as 2, so it now reads
  // II without using up a new number.
  formatter.SetSection(model_->Sections().First());
  EXPECT_EQ(number_of(second), u"II");
}

TEST_F(NotesTest, AReferenceInsideANoteTakesItsNotesNumber) {
  AddFootNote(1, u"one");
  AddFootNote(3, u"two");
  PieceTable& second_story = DocumentModel::PieceTableOf(*model_->Stories().FootNotes().GetItem(1));
  // Inside a note story the index -1, meaning no note of its own, is accepted.
  FootNoteRunBase* inner = Edit([&] { return InsertFootNoteRun(second_story, 0, 0, -1); });
  EXPECT_EQ(inner->NoteIndex(), -1);
  FakeFormatter formatter(Main());
  // Only the first reference, at position 1, is counted beforehand. The next position the counter
  // has not met therefore gets 2, the number expected for the second note.
  formatter.At(Main(), Main().GetRunLogPosition(Main().Run(1)));
  formatter.IncrementCounter(u"_counter_footnotes", formatter.CurrentLogPosition());
  formatter.At(second_story, 0);
  EXPECT_EQ(inner->FieldResultFormatting()->GetValue(formatter, *model_), u"2");
}

// A reference in a main story needs its note; one inside a note story has none, whatever index
// it was given. A refused reference changes nothing.
TEST_F(NotesTest, AReferenceNeedsAnExistingNoteAndInsideANoteHasNone) {
  AddFootNote(1, u"one");
  // Taken after the valid reference is in place, so the loop can show that a refusal adds no
  // history step and leaves the text alone.
  const int32_t steps = model_->History().Count();
  const std::u16string text = Main().GetPlainText(0, Main().DocumentEndLogPosition());
  struct Case {
    bool end_note;
    int32_t note_index;
    std::u16string message;
  };
  // The three ways to miss: an index past the last note, a negative one other than -1, and an
  // index that is valid for footnotes but not for endnotes, of which there are none. The last one
  // shows that the two collections are checked separately.
  const Case cases[] = {
      {false, 42, u"'42' is not a valid value for 'noteIndex'"},
      {false, -2, u"'-2' is not a valid value for 'noteIndex'"},
      {true, 0, u"'0' is not a valid value for 'noteIndex'"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MessageOf([&] {
                Edit([&] {
                  return c.end_note ? InsertEndNoteRun(Main(), 0, 2, c.note_index)
                                    : InsertFootNoteRun(Main(), 0, 2, c.note_index);
                });
              }),
              c.message)
        << c.note_index;
    EXPECT_EQ(model_->History().Count(), steps);
    EXPECT_EQ(Main().GetPlainText(0, Main().DocumentEndLogPosition()), text);
    Main().CheckInvariants();
  }
  PieceTable& note_story = DocumentModel::PieceTableOf(*model_->Stories().FootNotes().GetItem(0));
  // Index 0 names an existing note, yet the run ends up with -1. If the index were kept, the note
  // would hold a reference to itself and its link to the run in the main story could be lost.
  FootNoteRunBase* inner = Edit([&] { return InsertFootNoteRun(note_story, 0, 0, 0); });
  EXPECT_EQ(inner->NoteIndex(), -1);
  EXPECT_EQ(model_->Stories().FootNotes().GetItem(0)->ReferenceRun(), Main().Run(1));
}

TEST_F(NotesTest, CopyingAReferenceCopiesItsNoteOnlyOutsideNotes) {
  FootNoteRunBase* reference = AddFootNote(2, u"text of the note");
  // The source is the main story in both uses and only the target differs. A copy of another run
  // type would come back as null from the cast, which the ASSERT_NE after each call catches.
  auto copy_to = [&](PieceTable& target, int32_t position) {
    SimpleDocumentModelCopyManager manager(&Main(), &target,
                                           ParagraphNumerationCopyOptions::CopyAlways,
                                           FormattingCopyOptions::KeepSourceFormatting);
    manager.TargetPosition() = DocumentModelPosition::FromLogPosition(&target, position);
    return dynamic_cast<FootNoteRunBase*>(reference->Copy(manager));
  };
  PieceTable& note_story = DocumentModel::PieceTableOf(*model_->Stories().FootNotes().GetItem(0));
  // The first copy goes into the note's own story: no second note appears and the original keeps
  // its link. The order matters, because the second half copies a note that already contains this
  // run.
  FootNoteRunBase* in_note = copy_to(note_story, 0);
  ASSERT_NE(in_note, nullptr);
  EXPECT_EQ(in_note->NoteIndex(), -1);
  EXPECT_EQ(model_->Stories().FootNotes().Count(), 1);
  EXPECT_EQ(model_->Stories().FootNotes().GetItem(0)->ReferenceRun(), reference);

  FootNoteRunBase* in_main = copy_to(Main(), 0);
  ASSERT_NE(in_main, nullptr);
  EXPECT_EQ(in_main->NoteIndex(), 1);
  ASSERT_EQ(model_->Stories().FootNotes().Count(), 2);
  EXPECT_EQ(model_->Stories().FootNotes().GetItem(1)->ReferenceRun(), in_main);
  PieceTable& copied = DocumentModel::PieceTableOf(*model_->Stories().FootNotes().GetItem(1));
  // The leading # is the reference placed in the first note above; the new note receives the story
  // as it stands at the time of copying.
  EXPECT_EQ(copied.GetPlainText(0, copied.DocumentEndLogPosition()), u"#text of the note");
  copied.CheckInvariants();
  Main().CheckInvariants();
}

TEST_F(NotesTest, UndoingAReferenceClearsItsNotesReference) {
  AddFootNote(2, u"n");
  // The note is held across undo and redo: it outlives its reference, and only the link is cleared
  // and set again.
  FootNoteBase* note = model_->Stories().FootNotes().GetItem(0);
  ASSERT_NE(note->ReferenceRun(), nullptr);
  model_->Undo();
  EXPECT_EQ(note->ReferenceRun(), nullptr);
  model_->Redo();
  EXPECT_EQ(note->ReferenceRun(), Main().Run(1));
}

// --- Inserters --------------------------------------------------------------------------------

TEST_F(NotesTest, TypingGrowsTheLastRunExceptAfterAPageNumberOrANoteReference) {
  enum class Before { Text, PageNumber, FootNote, EndNote };
  struct Case {
    Before before;
    bool grows;
  };
  for (const Case& c : {Case{Before::Text, true}, Case{Before::PageNumber, false},
                        Case{Before::FootNote, false}, Case{Before::EndNote, false}}) {
    SCOPED_TRACE(static_cast<int>(c.before));
    // A fresh document for each case, so that runs from the case before cannot affect the count.
    model_ = DocumentModel::Create();
    Main().InsertText(0, u"ab");
    // Each case puts exactly one character at position 2, so the typing below always starts at 3,
    // directly behind it.
    Edit([&] {
      switch (c.before) {
        case Before::Text:
          Main().InsertTextCore(0, 2, u"c", false);
          break;
        case Before::PageNumber:
          InsertLayoutDependentTextRun(Main(), 0, 2, FootNoteNumberResultFormatting::Shared());
          break;
        case Before::FootNote:
          InsertFootNoteRun(Main(), 0, 2, -1);
          break;
        case Before::EndNote:
          InsertEndNoteRun(Main(), 0, 2, -1);
          break;
      }
    });
    // Counted after the setup, so it does not matter whether "c" joined "ab" or became a run of
    // its own; only what typing "x" does is measured.
    const int32_t runs = Main().Runs().Count();
    Edit([&] { Main().InsertTextCore(0, 3, u"x", false); });
    EXPECT_EQ(Main().Runs().Count(), c.grows ? runs : runs + 1);
    Main().CheckInvariants();
  }
}

TEST_F(NotesTest, EverySymbolIsARunOfItsOwn) {
  const int32_t runs = Main().Runs().Count();
  // The same character twice in a row, the case in which ordinary text would be most likely to
  // merge into one run.
  Main().InsertFieldSymbolResult(4, u'\u263A');
  Main().InsertFieldSymbolResult(5, u'\u263A');
  EXPECT_EQ(Main().Runs().Count(), runs + 2);
  EXPECT_TRUE(static_cast<TextRun*>(Main().Run(1))->IsFieldSymbolRun());
  EXPECT_EQ(Main().GetPlainText(0, 6), u"abcd\u263A\u263A");
  // One undo takes back one symbol, so each insertion is a step of its own.
  model_->Undo();
  EXPECT_EQ(Main().Runs().Count(), runs + 1);
}

TEST_F(NotesTest, ObjectInsertersRefuseToMerge) {
  LayoutDependentTextInserter layout_dependent(Main());
  FootNoteRunInserter foot_note(Main());
  EndNoteRunInserter end_note(Main());
  FloatingObjectAnchorInserter anchor(Main());
  EXPECT_EQ(anchor.TextLength(), 1);
  for (ObjectInserter* inserter :
       std::initializer_list<ObjectInserter*>{&layout_dependent, &foot_note, &end_note, &anchor}) {
    // Merge is not a silent no-op here: a caller has to ask CanMerge first, as merging anyway
    // throws.
    EXPECT_FALSE(inserter->CanMerge(4));
    EXPECT_EQ(MessageOf([&] { inserter->Merge(4, 0); }), u"An internal error occurred");
  }
}

// Counts the formattings freed.
class CountedFormatting : public FootNoteNumberResultFormattingBase {
 public:
  explicit CountedFormatting(int32_t& freed) : freed_(&freed) {}
  ~CountedFormatting() override { ++*freed_; }
  // The clone is of the plain type and leaves the counter alone, so the count covers only the
  // objects the test makes itself.
  std::unique_ptr<FieldResultFormatting> Clone() const override {
    return std::make_unique<FootNoteNumberResultFormatting>();
  }
  std::u16string_view GetCounterName() const override { return u"c"; }
  const SectionFootNote& GetSectionNoteSettings(const Section& section) const override {
    return section.FootNote();
  }

 private:
  // Points at the test's local variable, which must outlive each formatting that holds it.
  int32_t* freed_;
};

TEST_F(NotesTest, ANewFormattingFreesTheOneItReplaces) {
  int32_t freed = 0;
  {
    // The inner block ends the inserter's life before the last check. The second call frees the
    // first formatting, giving 1, and the end of the block frees the second, giving 2.
    LayoutDependentTextInserter inserter(Main());
    inserter.SetFieldResultFormatting(std::make_unique<CountedFormatting>(freed));
    inserter.SetFieldResultFormatting(std::make_unique<CountedFormatting>(freed));
    EXPECT_EQ(freed, 1);
  }
  EXPECT_EQ(freed, 2);
}

}  // namespace
}  // namespace qw
