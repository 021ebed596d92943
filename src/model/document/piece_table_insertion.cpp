// Insertion of paragraphs, section marks, separators and pictures through the command objects,
// and the plain text of chosen runs.
#include <string>
#include <string_view>

#include "base/exception.h"
#include "model/core/chunked_string_builder.h"
#include "model/core/history.h"
#include "model/document/document_model.h"
#include "model/document/document_model_deferred_changes.h"
#include "model/document/document_selections.h"
#include "model/document/piece_table.h"
#include "model/document/section_inserter.h"
#include "model/numbering/piece_table_numbering.h"
#include "model/story/inline_picture_run.h"
#include "model/story/input_position.h"
#include "model/story/piece_table_commands.h"
#include "model/story/selection.h"
#include "model/story/story_tables_base.h"
#include "model/story/text_runs.h"

namespace qw {

namespace {

// Carries one section mark insertion given by log position. The base class supplies the paragraph
// index, position and visibility flag that ExecuteCore hands on to the story's
// InsertSectionParagraphCore.
class InsertSectionParagraphCommand : public SimplePieceTableInsertObjectAtLogPositionCommand {
 public:
  InsertSectionParagraphCommand(qw::PieceTable& piece_table, int32_t log_position,
                                bool force_visible)
      : SimplePieceTableInsertObjectAtLogPositionCommand(piece_table, log_position, force_visible),
        story_(&piece_table) {}
  DocumentModelChangeType ChangeType() const override {
    return DocumentModelChangeType::InsertSection;
  }

 protected:
  // A section ends outside every table: a break inside a cell is refused before any change.
  void ExecuteCore() override {
    // The test has to come first: InsertSectionParagraphCore appends to the text buffer in its
    // first statement.
    if (story_->GetTableCell(ParagraphIndex()))
      ThrowArgumentExceptionForIntegerValue(u"logPosition", LogPosition());
    story_->InsertSectionParagraphCore(ParagraphIndex(), LogPosition(), ForceVisible());
  }

 private:
  // Not owned. The same object the base receives, kept at its full type because GetTableCell and
  // InsertSectionParagraphCore are declared on PieceTable.
  qw::PieceTable* story_;
};

// A mark takes up one position and what follows it belongs to the next paragraph, so both values
// move together: position 10 in paragraph 2 becomes position 11 in paragraph 3.
void AdvancePastParagraphMark(InputPosition& position) {
  position.SetLogPosition(position.LogPosition() + 1);
  position.SetParagraphIndex(position.ParagraphIndex() + 1);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Paragraph and section marks

int32_t PieceTable::InsertParagraphCore(InputPosition& position) {
  // The lower tier inserts the mark from plain indexes and leaves the InputPosition alone. The
  // formatting and the move past the mark follow in InheritParagraphRunStyle, which needs the run
  // to exist already.
  const int32_t run_index = SimplePieceTable::InsertParagraphCore(position.ParagraphIndex(),
                                                                  position.LogPosition(), false);
  InheritParagraphRunStyle(position, *Run(run_index));
  return run_index;
}

void PieceTable::ApplyNumberingToInsertedParagraph(int32_t paragraph_index) {
  Numbering().ApplyNumberingToInsertedParagraph(paragraph_index);
}

// Inserts the text within the position's current paragraph and returns the run index recorded for
// that insertion. The position's character formatting is not applied here.
int32_t PieceTable::InsertTextCoreNoResetMergeNoApplyFormatting(InputPosition& position,
                                                                std::u16string_view text,
                                                                bool force_visible) {
  InsertTextCoreWithoutSplit(position.ParagraphIndex(), position.LogPosition(), text,
                             force_visible);
  // Read before the split below, which may divide this run.
  const int32_t run_index = GetLastInsertedRunInfo().run_index;
  // While content is set in bulk the split is left out, because every run is checked once the
  // whole content is there. With no deferred changes at all, the split is done at once.
  if (!DocumentModel()->DeferredChanges() ||
      !DocumentModel()->DeferredChanges()->IsSetContentMode())
    SplitTextRunByCharset(run_index);
  // Positions count UTF-16 units, so a surrogate pair moves the position by two. The paragraph
  // index stays as it is.
  position.SetLogPosition(position.LogPosition() + static_cast<int32_t>(text.size()));
  return run_index;
}

// The virtual step sees the position as it was at the insertion; only afterwards does it move. An
// override of the Core method therefore need not advance it.
void PieceTable::InheritParagraphRunStyle(InputPosition& position, TextRunBase& paragraph_run) {
  InheritParagraphRunStyleCore(position, paragraph_run);
  AdvancePastParagraphMark(position);
}

void PieceTable::InheritParagraphRunStyleCore(const InputPosition& position,
                                              TextRunBase& paragraph_run) {
  paragraph_run.CharacterProperties().CopyFrom(position.CharacterFormatting());
  paragraph_run.SetCharacterStyleIndex(position.CharacterStyleIndex());
}

// The mark's character goes into the text buffer first, and the inserter's length of 1 must match
// that single character. This overload copies no formatting from an input position.
int32_t PieceTable::InsertSectionParagraphCore(int32_t paragraph_index, int32_t log_position,
                                               bool force_visible) {
  TextBuffer().Append(u'\u001D');
  SectionInserter inserter(*this);
  inserter.SetTextLength(1);
  return InsertObjectCore(inserter, paragraph_index, log_position, force_visible);
}

int32_t PieceTable::InsertSectionParagraphCore(InputPosition& position) {
  const int32_t run_index =
      InsertSectionParagraphCore(position.ParagraphIndex(), position.LogPosition(), false);
  InheritParagraphRunStyle(position, *Run(run_index));
  return run_index;
}

void PieceTable::InsertSectionParagraph(int32_t log_position, bool force_visible) {
  InsertSectionParagraphCommand(*this, log_position, force_visible).Execute();
}

// A count of zero or less returns before the update opens, so the position is not checked either.
// Otherwise one insertion comes before the loop and count - 1 in it: for count 3 at position 10
// the calls go to 10, 10 and 11.
void PieceTable::InsertParagraphs(int32_t log_position, int32_t count, bool force_visible) {
  if (count <= 0) return;
  DocumentModelUpdateScope update(*DocumentModel());
  InsertParagraph(log_position, force_visible);
  for (int32_t i = 0; i < count - 1; ++i) InsertParagraph(log_position + i, force_visible);
}

void PieceTable::InsertSeparator(int32_t log_position, bool force_visible) {
  PieceTableInsertSeparatorAtLogPositionCommand(*this, log_position, force_visible).Execute();
}

// ---------------------------------------------------------------------------------------------
// Replacement

// Refuses a range outside the story before anything changes; the final paragraph mark stays, so a
// replacement never takes the story's last paragraph. The new content goes in after the range
// before the range goes, as ReplaceText does: a deletion can take more than its range (a field
// whose whole visible result it is), and the range's start may then lie past the story's end.
void PieceTable::ReplaceRange(int32_t log_position, int32_t length,
                              const std::function<void(int32_t)>& insert) {
  // The end position itself is accepted, which allows a pure insertion before the final mark.
  if (log_position < 0 || log_position > DocumentEndLogPosition())
    ThrowArgumentExceptionForIntegerValue(u"logPosition", log_position);
  // The sum is taken in 64 bits so that a huge length cannot overflow and pass the test. With the
  // end at 20 and a start of 15, length 5 is accepted and 6 is refused.
  if (length < 0 || int64_t{log_position} + length > DocumentEndLogPosition())
    ThrowArgumentExceptionForIntegerValue(u"length", length);
  DocumentModelUpdateScope update(*DocumentModel());
  HistoryTransaction transaction(&DocumentModel()->History());
  // Inserting behind the range leaves its positions valid for the deletion: replacing 3 characters
  // at 10 inserts at 13, then deletes 10 to 12, and the new content moves up to 10.
  insert(log_position + length);
  if (length > 0) DeleteContent(log_position, length);
}

void PieceTable::ReplaceTextWithMultilineText(int32_t log_position, int32_t length,
                                              std::u16string_view text) {
  ReplaceRange(log_position, length, [&](int32_t at) { InsertPlainText(at, text); });
  // The new paragraphs may have moved the selection's start into another cell, or out of one.
  qw::Selection* selection = DocumentModel()->Selections().Full();
  // Only a selection in this story can need its start cell worked out again, and only once the
  // story has tables.
  if (!selection || selection->PieceTable() != this || !StoryTables()) return;
  StoryTables()->SetStartCell(*selection, selection->Start());
}

void PieceTable::ReplaceTextWithPicture(int32_t log_position, int32_t length,
                                        const OfficeImageReference& image) {
  // The picture command executes inside the update and history transaction that ReplaceRange has
  // already opened.
  ReplaceRange(log_position, length, [&](int32_t at) {
    PieceTableInsertInlinePictureAtLogPositionCommand(*this, at, image, 100, 100, false).Execute();
  });
}

// ---------------------------------------------------------------------------------------------
// Reading

std::u16string PieceTable::GetFilteredPlainText(
    const DocumentModelPosition& start, const DocumentModelPosition& end,
    const std::function<bool(int32_t)>& accepts_run) const {
  std::u16string result;
  // An empty or reversed range gives an empty text without asking the predicate.
  if (end.LogPosition() <= start.LogPosition()) return result;
  const ChunkedStringBuilder& buffer = TextBuffer();
  const int32_t first = start.RunIndex();
  const int32_t last = end.RunIndex();
  // The end position is exclusive while GetPlainText takes an inclusive last offset, hence the -
  // 1: offsets 2 to 5 within one run read characters 2 to 4.
  if (first == last) {
    if (accepts_run(first))
      result = Run(first)->GetPlainText(buffer, start.GetRunOffset(), end.GetRunOffset() - 1);
    return result;
  }
  if (accepts_run(first))
    result += Run(first)->GetPlainText(buffer, start.GetRunOffset(), Run(first)->Length() - 1);
  for (int32_t i = first + 1; i < last; ++i)
    if (accepts_run(i)) result += Run(i)->GetPlainText(buffer);
  // An end at offset 0 takes nothing from its run; without this test the last offset would be -1.
  if (end.GetRunOffset() > 0 && accepts_run(last))
    result += Run(last)->GetPlainText(buffer, 0, end.GetRunOffset() - 1);
  return result;
}

std::optional<std::u16string> PieceTable::GetLanguageInfo(const DocumentModelPosition&,
                                                          const DocumentModelPosition&) const {
  return std::nullopt;
}

bool PieceTable::HasInlinePicture(const RunInfo& run_info) const {
  // The end run is where the range stops, not part of it.
  for (int32_t i = run_info.NormalizedStart().RunIndex(); i < run_info.NormalizedEnd().RunIndex();
       ++i)
    if (RunAs<InlinePictureRun>(Run(i))) return true;
  return false;
}

bool PieceTable::ShouldCheckWord(const DocumentModelPosition& start,
                                 const DocumentModelPosition& end) const {
  // The start's run is tested outside the loop, so a word lying within a single run is still
  // judged by that run.
  if (!Run(start.RunIndex())->NoProof()) return true;
  for (int32_t i = start.RunIndex() + 1; i < end.RunIndex(); ++i)
    if (!Run(i)->NoProof()) return true;
  return false;
}

}  // namespace qw
