/*
 * Puts runs into a story as history items and copies one story's content into another. The story
 * operations append a run's characters to the text buffer first, then set up an inserter and pass
 * it to InsertObjectCore; the inserters locate those characters by counting back from the buffer's
 * end, so nothing may be appended in between. The layout-dependent and anchor inserters also
 * update the story's record of what was inserted last, which later typing consults. Story copying
 * uses an installed copier if there is one, and otherwise walks paragraphs and runs.
 */
#include "model/document/run_inserters.h"

#include "model/core/chunked_string_builder.h"
#include "model/document/document_model.h"
#include "model/document/document_stories.h"
#include "model/document/piece_table.h"
#include "model/drawing/foot_notes.h"
#include "model/story/copy_manager.h"
#include "model/story/last_inserted_run_info.h"
#include "model/story/simple_paragraph.h"
#include "model/story/simple_piece_table.h"

namespace qw {

// --- Text ------------------------------------------------------------------------------------

bool TextInserter::CanMerge(int32_t log_position) {
  // The position test alone is not enough: LayoutDependentTextInserter::PerformInsert records the
  // end of its run in the same last-inserted info, so typing right after a page number can match
  // by position. The kind of that last run decides then.
  if (!SimpleTextInserter::CanMerge(log_position)) return false;
  return !RunAs<LayoutDependentTextRun>(PieceTable().GetLastInsertedRunInfo().run);
}

// Differs from typed text in the history item it names, and in never merging.
void FieldSymbolResultInserter::PerformInsert(SimpleParagraph& paragraph, int32_t run_index,
                                              int32_t log_position, bool force_visible) {
  InsertTextRun<FieldSymbolResultInsertedHistoryItem>(paragraph, run_index, log_position,
                                                      force_visible);
}

// Answers the TextInserter of this file, so that typing in this story also gets the test for
// layout-dependent runs.
std::unique_ptr<SimpleTextInserter> PieceTable::CreateTextInserter() {
  return std::make_unique<TextInserter>(*this);
}

// --- Layout-dependent text -------------------------------------------------------------------

qw::DocumentModel& PieceTableObjectInserter::DocumentModel() const {
  return *piece_table_->DocumentModel();
}

void LayoutDependentTextInserter::PerformInsert(SimpleParagraph& paragraph, int32_t run_index,
                                                int32_t log_position, bool force_visible) {
  qw::PieceTable& pt = PieceTable();
  // The run's characters are already the last ones in the buffer. With 120 characters there and a
  // text length of 1, the run starts at index 119.
  InsertRun(paragraph, run_index, pt.TextBuffer().Length() - TextLength(), TextLength(),
            force_visible);
  // The position just past the new run: a run of length 1 inserted at 40 leaves 41.
  pt.GetLastInsertedRunInfo().log_position = log_position + TextLength();
}

void LayoutDependentTextInserter::InsertRun(SimpleParagraph& paragraph, int32_t run_index,
                                            int32_t start_index, int32_t length,
                                            bool force_visible) {
  // Creation and initialization are separate virtual steps, so a derived inserter can change the
  // item's type, add data to it, or both, while the place is worked out only here.
  std::unique_ptr<LayoutDependentTextRunInsertedHistoryItem> item =
      CreateHistoryItem(InsertedRunPlace{.paragraph_index = paragraph.Index(),
                                         .run_index = run_index,
                                         .start_index = start_index,
                                         .force_visible = force_visible},
                        length);
  // Must come before AddAndExecute, which takes the item over and performs it; the local pointer
  // is empty afterwards.
  InitializeHistoryItem(*item);
  AddAndExecute(PieceTable(), std::move(item));
}

// An override may answer a derived item. It has to fit what InitializeHistoryItem of the same
// inserter casts to, since that cast is not checked at run time.
std::unique_ptr<LayoutDependentTextRunInsertedHistoryItem>
LayoutDependentTextInserter::CreateHistoryItem(const InsertedRunPlace& place, int32_t length) {
  return std::make_unique<LayoutDependentTextRunInsertedHistoryItem>(&PieceTable(), place, length);
}

void LayoutDependentTextInserter::InitializeHistoryItem(
    LayoutDependentTextRunInsertedHistoryItem& item) {
  // The inserter stays the owner, so this pointer is good only while the inserter lives and keeps
  // the same formatting. It is null if none was set.
  item.SetFieldResultFormatting(field_result_formatting_.get());
}

void FootNoteRunInserterBase::InitializeHistoryItem(
    LayoutDependentTextRunInsertedHistoryItem& item) {
  // The base step hands over the formatting; leaving it out would give the item a note index but
  // no number format.
  LayoutDependentTextInserter::InitializeHistoryItem(item);
  // The inserter makes the items, each of the note kind.
  static_cast<FootNoteRunInsertedHistoryItemBase&>(item).SetNoteIndex(note_index_);
}

// --- Anchors ---------------------------------------------------------------------------------

void FloatingObjectAnchorInserter::PerformInsert(SimpleParagraph& paragraph, int32_t run_index,
                                                 int32_t, bool force_visible) {
  // An anchor takes one character, which the caller must have appended already: it is the last in
  // the buffer. The log position is not needed, because the run index fixes the place.
  InsertAnchorRun(paragraph, run_index, PieceTable().TextBuffer().Length() - 1, force_visible);
}

void FloatingObjectAnchorInserter::InsertAnchorRun(SimpleParagraph& paragraph, int32_t run_index,
                                                   int32_t start_index, bool force_visible) {
  // The item creates the run while it executes, so the run can be asked for only after that.
  FloatingObjectAnchorRun* run =
      ExecuteRunInsertion<FloatingObjectAnchorRunInsertedHistoryItem>(
          PieceTable(), InsertedRunPlace{.paragraph_index = paragraph.Index(),
                                         .run_index = run_index,
                                         .start_index = start_index,
                                         .force_visible = force_visible})
          .NewRun();
  LastInsertedFloatingObjectAnchorRunInfo& info =
      PieceTable().GetLastInsertedFloatingObjectAnchorRunInfo();
  info.run = run;
  info.run_index = run_index;
}

// --- Factories and story operations ----------------------------------------------------------

std::unique_ptr<FootNoteRunInserter> CreateFootNoteRunInserter(PieceTable& piece_table) {
  // The caller owns the new inserter. It starts without formatting and with note index -1;
  // InsertFootNoteRunCore fills in both.
  return std::make_unique<FootNoteRunInserter>(piece_table);
}

std::unique_ptr<EndNoteRunInserter> CreateEndNoteRunInserter(PieceTable& piece_table) {
  return std::make_unique<EndNoteRunInserter>(piece_table);
}

// Needs no SetTextLength from the caller, as the constructor already sets it to 1.
std::unique_ptr<FloatingObjectAnchorInserter> CreateFloatingObjectAnchorInserter(
    PieceTable& piece_table) {
  return std::make_unique<FloatingObjectAnchorInserter>(piece_table);
}

std::unique_ptr<FieldSymbolResultInserter> CreateFieldSymbolResultInserter(
    PieceTable& piece_table) {
  return std::make_unique<FieldSymbolResultInserter>(piece_table);
}

std::unique_ptr<SectionInserter> CreateSectionInserter(PieceTable& piece_table) {
  return std::make_unique<SectionInserter>(piece_table);
}

LayoutDependentTextRun* InsertLayoutDependentTextRun(PieceTable& piece_table,
                                                     int32_t paragraph_index, int32_t log_position,
                                                     const FieldResultFormatting& formatting) {
  // Comes before the insertion because PerformInsert derives the run's start from the buffer's
  // length.
  piece_table.TextBuffer().Append(LayoutDependentTextRun::kPlaceholder);
  LayoutDependentTextInserter inserter(piece_table);
  // The inserter owns its formatting, so it gets a clone and the caller's object stays untouched.
  inserter.SetFieldResultFormatting(formatting.Clone());
  inserter.SetTextLength(1);
  const int32_t run_index =
      piece_table.InsertObjectCore(inserter, paragraph_index, log_position, false);
  // The cast holds because this inserter never merges and creates layout-dependent runs.
  return static_cast<LayoutDependentTextRun*>(piece_table.Run(run_index));
}

FootNoteRunBase* InsertFootNoteRunCore(PieceTable& piece_table, int32_t paragraph_index,
                                       int32_t log_position,
                                       const FieldResultFormatting& formatting, int32_t note_index,
                                       FootNoteRunInserterBase& inserter) {
  // The same steps as for a plain layout-dependent run, but on the caller's inserter, whose
  // length, formatting and note index are overwritten. The note index is used as given here;
  // InsertFootNoteRun and InsertEndNoteRun check it beforehand.
  piece_table.TextBuffer().Append(LayoutDependentTextRun::kPlaceholder);
  inserter.SetTextLength(1);
  inserter.SetFieldResultFormatting(formatting.Clone());
  inserter.SetNoteIndex(note_index);
  const int32_t run_index =
      piece_table.InsertObjectCore(inserter, paragraph_index, log_position, false);
  // The note inserters make note runs only.
  return static_cast<FootNoteRunBase*>(piece_table.Run(run_index));
}

namespace {

// A reference inside a note story has no note of its own (it shows its note's number); any other
// refers to a note that exists, or to none (-1). Checked before anything goes in, so that `Note()`
// of a reference never fails later.
int32_t CheckedNoteIndex(const PieceTable& piece_table, int32_t note_index,
                         const FootNoteBaseCollection& notes) {
  // Tested before the range, so inside a note story even an index out of range becomes -1 and
  // raises nothing.
  if (piece_table.ContentType()->IsNote()) return -1;
  // With three notes, -1 to 2 pass while -2 and 3 raise; with no notes only -1 passes.
  if (note_index < -1 || note_index >= notes.Count())
    ThrowArgumentExceptionForIntegerValue(u"noteIndex", note_index);
  return note_index;
}

// A note reference of the kind `Inserter` makes, numbered with `formatting`, to the note at
// `note_index` of `notes`.
template <typename Inserter>
FootNoteRunBase* InsertNoteReferenceRun(PieceTable& piece_table, int32_t paragraph_index,
                                        int32_t log_position, int32_t note_index,
                                        const FootNoteBaseCollection& notes,
                                        const FieldResultFormatting& formatting) {
  // Runs before InsertFootNoteRunCore appends the placeholder, so a refused index leaves the text
  // buffer as it was.
  note_index = CheckedNoteIndex(piece_table, note_index, notes);
  Inserter inserter(piece_table);
  return InsertFootNoteRunCore(piece_table, paragraph_index, log_position, formatting, note_index,
                               inserter);
}

}  // namespace

FootNoteRunBase* InsertFootNoteRun(PieceTable& piece_table, int32_t paragraph_index,
                                   int32_t log_position, int32_t note_index) {
  // The inserter, the collection and the formatting must be of one kind: the index is checked
  // against the collection given here. The shared formatting is cloned further down, so no
  // inserter takes ownership of it.
  return InsertNoteReferenceRun<FootNoteRunInserter>(
      piece_table, paragraph_index, log_position, note_index,
      piece_table.DocumentModel()->Stories().FootNotes(), FootNoteNumberResultFormatting::Shared());
}

FootNoteRunBase* InsertEndNoteRun(PieceTable& piece_table, int32_t paragraph_index,
                                  int32_t log_position, int32_t note_index) {
  // The index counts among the end notes, so the same number names a different note than in
  // InsertFootNoteRun.
  return InsertNoteReferenceRun<EndNoteRunInserter>(
      piece_table, paragraph_index, log_position, note_index,
      piece_table.DocumentModel()->Stories().EndNotes(), EndNoteNumberResultFormatting::Shared());
}

int32_t InsertInsertFieldSymbolResultCore(PieceTable& piece_table, int32_t paragraph_index,
                                          int32_t log_position, char16_t symbol,
                                          bool force_visible) {
  // One character, matching the text length of 1 set below. Unlike the note operations, this one
  // answers the run's index and not the run.
  piece_table.TextBuffer().Append(symbol);
  FieldSymbolResultInserter inserter(piece_table);
  inserter.SetTextLength(1);
  return piece_table.InsertObjectCore(inserter, paragraph_index, log_position, force_visible);
}

void CopyStoryContent(const PieceTable& source, SimpleDocumentModelCopyManager& manager) {
  SimplePieceTable& target = *manager.TargetPieceTable();
  // Copying starts at the beginning of the target. The loops below never move this position
  // themselves; they rely on the copy calls and the manager for that.
  manager.TargetPosition() = DocumentModelPosition::FromLogPosition(&target, 0);
  const ParagraphCollection& paragraphs = source.Paragraphs();
  for (int32_t p = 0; p < paragraphs.Count(); ++p) {
    const SimpleParagraph& paragraph = *paragraphs.GetItem(p);
    // Stops before the last run, which is the paragraph's mark. With runs 4 to 7, runs 4, 5 and 6
    // are copied and 7 is left to InsertParagraphCore; a paragraph holding only its mark copies no
    // runs.
    for (int32_t r = paragraph.FirstRunIndex(); r < paragraph.LastRunIndex(); ++r) {
      const TextRunBase& run = *source.Run(r);
      TextRunBase* copy = run.Copy(manager);
      manager.OnTargetRunInserted(run, *copy);
    }
    // The target's own mark closes the last paragraph, so three source paragraphs insert two
    // marks.
    if (p == paragraphs.Count() - 1) break;
    const DocumentModelPosition& pos = manager.TargetPosition();
    // Saved before the insertion, since `pos` refers to the manager's live position. The new
    // paragraph goes in before the one it cuts, so afterwards this index names the paragraph just
    // completed.
    const int32_t target_paragraph = pos.ParagraphIndex();
    const int32_t mark = target.InsertParagraphCore(target_paragraph, pos.LogPosition(), false);
    manager.OnTargetParagraphInserted(paragraph, *target.Paragraphs().GetItem(target_paragraph),
                                      *source.Run(paragraph.LastRunIndex()), *target.Run(mark));
  }
}

namespace {

// A local static is built at the first call, so a copier can be installed even during static
// initialization. It starts empty.
StoryCopier& InstalledStoryCopier() {
  static StoryCopier copier;
  return copier;
}

}  // namespace

// Installing an empty function brings back the plain copy in CopyStory.
void SetStoryCopier(StoryCopier copier) { InstalledStoryCopier() = std::move(copier); }

void CopyStory(PieceTable& source, PieceTable& target, FormattingCopyOptions options) {
  // An empty std::function tests false, which selects the run-by-run copy below.
  if (const StoryCopier& copier = InstalledStoryCopier()) {
    copier(source, target, options);
    return;
  }
  SimpleDocumentModelCopyManager manager(&source, &target,
                                         ParagraphNumerationCopyOptions::CopyAlways, options);
  CopyStoryContent(source, manager);
}

}  // namespace qw
