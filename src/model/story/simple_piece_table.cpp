/*
 * Keeps one story as paragraphs, runs and fields over a text buffer, and changes them through
 * inserters and undo items. An insertion appends its characters to the buffer first, then an
 * inserter either lengthens the last inserted run or puts a new one in, splitting a run where the
 * position falls inside it. After a structural change the On… handlers bring paragraph lengths,
 * run indexes, field ranges and hyperlink keys into line before the model's listener is told. They
 * also drop the kept run start, which position queries reuse and which is right only while nothing
 * before it changes. Bulk line insertion and the splitting of runs by font are built on the same
 * parts.
 */
#include "model/story/simple_piece_table.h"

#include <algorithm>
#include <cassert>

#include "base/exception.h"
#include "base/utf.h"
#include "model/core/chunked_string_builder.h"
#include "model/core/font_cache_interface.h"
#include "model/core/history.h"
#include "model/story/field.h"
#include "model/story/field_hyperlink_info.h"
#include "model/story/input_position.h"
#include "model/story/last_inserted_run_info.h"
#include "model/story/paragraph_box_collection.h"
#include "model/story/run_history_items.h"
#include "model/story/simple_document_model.h"
#include "model/story/simple_paragraph.h"
#include "model/story/story_tiers.h"
#include "model/story/text_runs.h"

namespace qw {

SimplePieceTable::SimplePieceTable(CreationKey key, SimpleDocumentModel* document_model,
                                   ContentTypeBase* content_type)
    : CustomPieceTable(key, document_model, content_type),
      document_model_(document_model),
      hyperlink_infos_(std::make_unique<HyperlinkInfoCollection>()) {
  // Gives visible_text_filter_ its first target, so the filter can be asked as soon as the story
  // exists.
  SetShowHiddenText(false);
}

SimplePieceTable::~SimplePieceTable() = default;

// Each filter is made the first time it is wanted and then kept, and visible_text_filter_ only
// points at one of the two. Switching back and forth therefore costs one pointer assignment. No
// boxes are invalidated here: a caller that changes the setting has to see to the layout itself.
void SimplePieceTable::SetShowHiddenText(bool value) {
  if (value) {
    if (!hidden_text_shown_filter_)
      hidden_text_shown_filter_ = std::make_unique<EmptyTextFilter>(this);
    visible_text_filter_ = hidden_text_shown_filter_.get();
  } else {
    if (!hidden_text_hidden_filter_)
      hidden_text_hidden_filter_ = std::make_unique<VisibleTextFilter>(*this);
    visible_text_filter_ = hidden_text_hidden_filter_.get();
  }
}

// The cast holds because CreateParagraphCollection makes a SimpleParagraphCollection; an override
// has to return that type or one derived from it.
SimpleParagraphCollection& SimplePieceTable::Paragraphs() const {
  return static_cast<SimpleParagraphCollection&>(CustomPieceTable::Paragraphs());
}

TextRunBase* SimplePieceTable::Run(int32_t index) const { return Runs().GetItem(index); }

// The buffer is made on first use and dropped by Clear, so a reference to it must not be kept
// across Clear. The const form goes through this one, so even reading a story without text may
// create it.
ChunkedStringBuilder& SimplePieceTable::TextBuffer() {
  if (!text_buffer_) text_buffer_ = std::make_unique<ChunkedStringBuilder>();
  return *text_buffer_;
}

const ChunkedStringBuilder& SimplePieceTable::TextBuffer() const {
  return const_cast<SimplePieceTable*>(this)->TextBuffer();
}

std::unique_ptr<ParagraphBaseCollection> SimplePieceTable::CreateParagraphCollection() {
  return std::make_unique<SimpleParagraphCollection>();
}

// Clear uses fields_ without a null test, so this has to have run before a story is cleared.
void SimplePieceTable::CreateTierCollections() { fields_ = CreateFieldCollection(); }

std::unique_ptr<FieldCollection> SimplePieceTable::CreateFieldCollection() {
  return std::make_unique<FieldCollection>();
}

std::unique_ptr<RunCollection> SimplePieceTable::CreateRunCollection() {
  return std::make_unique<TextRunCollection>();
}

TextRunCollection& SimplePieceTable::Runs() const {
  // CreateRunCollection made it: a simple story holds only text runs.
  return static_cast<TextRunCollection&>(CustomPieceTable::Runs());
}

std::unique_ptr<SimpleTextRunsDeletedHistoryItem>
SimplePieceTable::CreateTextRunsDeletedHistoryItem(int32_t paragraph_index, int32_t start_run_index,
                                                   int32_t count) {
  return std::make_unique<SimpleTextRunsDeletedHistoryItem>(this, paragraph_index, start_run_index,
                                                            count);
}

std::unique_ptr<SimpleParagraph> SimplePieceTable::CreateParagraph() {
  return std::make_unique<SimpleParagraph>(this);
}

// Walks all paragraphs and runs once and throws at the first mismatch. Starts and first runs must
// follow on without gaps: after a paragraph at position 0 with runs 0 to 1 and length 6, the next
// one has to start at position 6 with run 2. Runs must point back to their paragraph, and no run
// may be left over after the last paragraph.
void SimplePieceTable::CheckInvariants() const {
  const SimpleParagraphCollection& paragraphs = Paragraphs();
  paragraphs.Check();
  int32_t log_position = 0;
  int32_t run_index = 0;
  for (int32_t p = 0; p < paragraphs.Count(); ++p) {
    const SimpleParagraph* paragraph = paragraphs.GetItem(p);
    if (paragraph->LogPosition() != log_position || paragraph->FirstRunIndex() != run_index ||
        paragraph->LastRunIndex() < run_index || paragraph->LastRunIndex() >= Runs().Count())
      ThrowInternalException();
    int32_t length = 0;
    for (; run_index <= paragraph->LastRunIndex(); ++run_index) {
      if (Run(run_index)->Paragraph() != paragraph) ThrowInternalException();
      length += Run(run_index)->Length();
    }
    // The inner loop stops one past the paragraph's last run, so run_index - 1 is that run, and it
    // has to be the paragraph mark. The test above has already refused a paragraph without runs,
    // so the index cannot fall before the paragraph.
    if (paragraph->Length() != length || !RunAs<ParagraphRun>(Run(run_index - 1)))
      ThrowInternalException();
    log_position += length;
  }
  if (run_index != Runs().Count()) ThrowInternalException();
  CheckFieldInvariants();
}

// A story without paragraphs answers 0, which InsertText would take as a position in range; there
// has to be a paragraph before anything is inserted.
int32_t SimplePieceTable::GetDocumentEndLogPosition() const {
  const SimpleParagraph* last = Paragraphs().Last();
  return last ? last->EndLogPosition() : 0;
}

bool SimplePieceTable::GetIsEmpty() const {
  return Paragraphs().Count() == 1 && Paragraphs().First()->IsEmpty();
}

void SimplePieceTable::AddPieceTables(std::vector<CustomPieceTable*>& result, bool) {
  result.push_back(this);
}

void SimplePieceTable::ResetParagraphs(int32_t from, int32_t to) {
  ResetParagraphsCore(from, to, false);
}

void SimplePieceTable::ResetEditedParagraphs(int32_t from, int32_t to) {
  ResetParagraphsCore(from, to, true);
}

// The range is inclusive and is cut to the paragraphs there are: with 5 paragraphs, 2 to 100
// becomes 2 to 4. An empty range does nothing. The start then moves back over hidden marks: if the
// last run of paragraph 1 is not visible, the reset begins at 1, and goes on to 0 if that one's
// mark is hidden too.
void SimplePieceTable::ResetParagraphsCore(int32_t from, int32_t to, bool edited) {
  const SimpleParagraphCollection& paragraphs = Paragraphs();
  int32_t first = std::max(from, 0);
  const int32_t last = std::min(to, paragraphs.Count() - 1);
  if (first > last) return;
  // A paragraph joined to the one before by a hidden mark is laid out with it.
  while (first > 0 && !GetVisibleTextFilter().IsRunVisible(paragraphs[first - 1]->LastRunIndex()))
    --first;
  for (int32_t i = first; i <= last; ++i)
    if (IParagraphBoxCollection* boxes = paragraphs[i]->BoxCollection()) {
      if (edited)
        boxes->InvalidateBoxesAfterEdit();
      else
        boxes->InvalidateBoxes();
    }
}

// One position is remembered, for the run asked about last, so asking again for the same run needs
// no walk. It is written from a const method. Any edit that moves the start of the kept run has to
// call ForgetRunStart, or a stale position is handed out in builds without asserts.
DocumentModelPosition SimplePieceTable::RunStartPosition(int32_t run_index) const {
  auto* self = const_cast<SimplePieceTable*>(this);
  if (!kept_run_start_ || kept_run_start_->RunIndex() != run_index) {
    kept_run_start_ = DocumentModelPosition::FromRunStart(self, run_index);
    return *kept_run_start_;
  }
  // Debug builds check that every edit before the kept run forgot it. A position just worked out
  // needs no second look: the walk from the paragraph costs the runs before it each time.
  assert(*kept_run_start_ == DocumentModelPosition::FromRunStart(self, run_index));
  return *kept_run_start_;
}

// Works the end out from the start instead of walking again. A run 4 that starts at position 10
// with length 3 ends at 13, which is the start of run 5.
DocumentModelPosition SimplePieceTable::RunEndPosition(int32_t run_index) const {
  // The end is checked with the start it is worked out from: a start just worked out from the
  // paragraph gives an end that is right by construction.
  [[maybe_unused]] const bool kept = kept_run_start_ && kept_run_start_->RunIndex() == run_index;
  DocumentModelPosition end = RunStartPosition(run_index);
  const TextRunBase& run = *Run(run_index);
  const int32_t log_position = end.LogPosition() + run.Length();
  end.SetLogPosition(log_position);
  end.SetRunStartLogPosition(log_position);
  end.SetRunIndex(run_index + 1);
  // The end belongs to the next run, so after a paragraph's last run it lies in the next
  // paragraph. For the last run of the story both indexes are one past the end, and must not be
  // used for a lookup.
  if (run_index == run.Paragraph()->LastRunIndex()) end.SetParagraphIndex(end.ParagraphIndex() + 1);
  assert(!kept ||
         end == DocumentModelPosition::FromRunEnd(const_cast<SimplePieceTable*>(this), run_index));
  return end;
}

void SimplePieceTable::Clear() {
  // A kept position would otherwise outlive the runs it was measured in.
  ForgetRunStart();
  CustomPieceTable::Clear();
  fields_->Clear();
  hyperlink_infos_->Clear();
  // The buffer goes too: a cleared story costs what a new one does.
  text_buffer_.reset();
}

std::u16string SimplePieceTable::GetRunText(int32_t run_index) const {
  return Run(run_index)->GetTextFast(TextBuffer());
}

std::u16string SimplePieceTable::GetRunPlainText(int32_t run_index) const {
  return Run(run_index)->GetPlainText(TextBuffer());
}

std::u16string SimplePieceTable::GetRunNonEmptyText(int32_t run_index) const {
  return Run(run_index)->GetNonEmptyText(TextBuffer());
}

// Offsets are inclusive at both ends, since the end position names the last character and not the
// one after it. With runs of 5 and 4 characters, start 3 and length 4 take offsets 3 to 4 of the
// first run and 0 to 1 of the second. A length of 0 or less gives an empty text.
std::u16string SimplePieceTable::GetPlainText(int32_t start, int32_t length) const {
  std::u16string result;
  if (length <= 0) return result;
  RunInfo info = FindRunInfo(start, length);
  for (int32_t i = info.Start().RunIndex(); i <= info.End().RunIndex(); ++i) {
    const TextRunBase* run = Run(i);
    int32_t from = i == info.Start().RunIndex() ? info.Start().GetRunOffset() : 0;
    int32_t to = i == info.End().RunIndex() ? info.End().GetRunOffset() : run->Length() - 1;
    result += run->GetPlainText(TextBuffer(), from, to);
  }
  return result;
}

// ---------------------------------------------------------------------------------------------
// Insertion

int32_t SimplePieceTable::InsertObjectCore(ObjectInserter& inserter, int32_t paragraph_index,
                                           int32_t log_position, bool force_visible) {
  // Where the inserter can go on from the last inserted run, that run grows and no run is added,
  // so the index returned may be that of an older run. The characters have to be in the text
  // buffer already on either path.
  if (inserter.CanMerge(log_position)) {
    inserter.Merge(log_position, paragraph_index);
    return GetLastInsertedRunInfo().run_index;
  }
  SimpleParagraph* paragraph = Paragraphs().GetItem(paragraph_index);
  int32_t run_index = -1;
  int32_t run_start = FindRunStartLogPosition(*paragraph, log_position, run_index);
  // The search leaves run_index at -1 when no run of the paragraph holds the position; nothing has
  // been changed by then.
  if (run_index < 0) ThrowArgumentExceptionForIntegerValue(u"logPosition", log_position);
  int32_t insert_index = run_index;
  // At a run's start the new run goes in before it. Inside a run the run is cut first: for a run
  // starting at 10 and an insertion at 13, the first 3 characters stay in place and the new run
  // goes between the two parts, at run_index + 1.
  if (run_start != log_position) {
    SplitTextRun(paragraph_index, run_index, log_position - run_start);
    insert_index = run_index + 1;
  }
  inserter.PerformInsert(*paragraph, insert_index, log_position, force_visible);
  return insert_index;
}

bool SimplePieceTable::InsertPlainTextLinesInBulk(std::u16string_view text,
                                                  NoBreakSpaces no_break_spaces) {
  const CustomDocumentModelDeferredChanges* deferred = DocumentModel()->DeferredChanges();
  // Returning false leaves the story as it was, and the caller has to insert the text some other
  // way. This path records no undo item for its runs and paragraphs, and insert_run leaves out
  // NotifyListenersRunInserted, so it is taken only while content is being set and no such
  // listener is to be told.
  if (!deferred || !deferred->IsSetContentMode() || ShouldNotifyListeners()) return false;
  SimpleParagraphCollection& paragraphs = Paragraphs();
  TextRunCollection& runs = Runs();
  if (paragraphs.Count() != 1 || runs.Count() != 1) return false;
  // The last paragraph and its mark stay last; everything goes in before them.
  SimpleParagraph& last = *paragraphs.GetItem(0);
  const TextRunBase& mark = *runs.GetItem(0);
  // Looked up while paragraph 0 is still in the tree. One value serves for all the lines, since
  // they all go in before the same last paragraph.
  const int32_t section = LookupSectionIndexByParagraphIndex(0);
  DocumentHistory& history = DocumentModel()->History();
  ChunkedStringBuilder& buffer = TextBuffer();
  // The last paragraph waits outside the tree while the paragraphs of the lines are appended in
  // order, and goes back after them: no paragraph is looked up or inserted by its index. Its
  // index, first run and start are kept here meanwhile.
  std::unique_ptr<CustomParagraph> last_owned = paragraphs.RemoveAt(0);
  IndexedTree::Appender appender(paragraphs);
  int32_t last_index = 0;
  int32_t last_first_run = 0;
  int32_t last_start = 0;
  int32_t log_position = 0;

  // A run over the characters just added to the buffer, before the last mark.
  const auto insert_run = [&](std::unique_ptr<TextRunBase> run) {
    const int32_t run_index = runs.Count() - 1;
    // Read now, because the run is handed over to the collection below.
    const int32_t length = run->Length();
    run->InheritStyleAndFormattingFromCore(mark, false);
    runs.Insert(run_index, std::move(run));
    // What OnRunInserted does, on the last paragraph at hand rather than found by its index.
    const RunInserted inserted{.piece_table = this,
                               .paragraph_index = last_index,
                               .new_run_index = run_index,
                               .length = length,
                               .history_notification_id = history.GetNotificationId()};
    last.SetLength(last.Length() + length);
    ShiftFields(run_index, 1);
    OnRunInsertedCore(inserted);
    ModelListener().OnRunInserted(inserted);
    log_position += length;
    return run_index;
  };
  // The last paragraph ends at the mark just inserted, and a new one starts after it: the part
  // before becomes a paragraph of its own, appended before the last.
  const auto split_last = [&](int32_t mark_index) {
    // Two lines, "ab" and "cd", show the bookkeeping. After "ab" and its mark the last paragraph
    // has length 4, own mark included. The new paragraph takes length 3 and runs 0 to 1, and the
    // last one is left with length 1, first run 2 and start 3. After "cd" it goes back with runs 2
    // to 3 and length 3.
    std::unique_ptr<SimpleParagraph> fresh = CreateParagraph();
    SimpleParagraph* made = fresh.get();
    const int32_t length = log_position - last_start;
    made->SetLength(length);
    appender.Append(std::move(fresh), last_first_run, mark_index, last_start);
    // The runs were made with the last paragraph as their owner, so each is handed to the new one
    // here; CheckInvariants would throw on a run that still pointed at the other.
    for (int32_t i = last_first_run; i <= mark_index; ++i) runs.GetItem(i)->SetParagraph(made);
    last.SetLength(last.Length() - length);
    last_first_run = mark_index + 1;
    last_start = log_position;
    OnParagraphInserted({.piece_table = this,
                         .section_index = section,
                         .paragraph_index = last_index,
                         .run_index = mark_index + 1,
                         .actual_paragraph_index = last_index,
                         .history_notification_id = history.GetNotificationId()});
    ++last_index;
    made->InheritStyleAndFormattingFromCore(last);
  };
  const auto put_back_last = [&] {
    appender.Append(std::move(last_owned), last_first_run, runs.Count() - 1, last_start);
  };

  try {
    bool first = true;
    ForEachPlainTextLine(text, no_break_spaces, [&](std::u16string_view line) {
      // A mark goes in before each line except the first, so three lines give two new marks and
      // the last line ends at the mark the story already had. An empty line adds no text run, only
      // the marks around it.
      if (!first) {
        buffer.Append(u'\r');
        // The mark's run has to be inserted before the split, since split_last counts it into the
        // paragraph it closes and needs its index.
        split_last(insert_run(std::make_unique<ParagraphRun>(&last, buffer.Length() - 1)));
      }
      first = false;
      if (line.empty()) return;
      buffer.Append(line);
      const auto length = static_cast<int32_t>(line.size());
      // The line is already in the buffer, so its run starts at the buffer's length less the
      // line's: 10 characters in all, 4 of them new, give offset 6.
      insert_run(std::make_unique<TextRun>(&last, buffer.Length() - length, length));
    });
  } catch (...) {
    // What went in so far stays whole, with the last paragraph after it.
    put_back_last();
    throw;
  }
  put_back_last();
  // The runs above went in without an inserter, so the remembered last insertion does not describe
  // them. Forgetting it keeps the next insertion from lengthening a run chosen before this one.
  DocumentModel()->ResetMerging();
  ApplyChangesCore({DocumentModelChangeAction::RaiseContentChanged}, -1, -1);
  return true;
}

std::unique_ptr<SimpleTextInserter> SimplePieceTable::CreateTextInserter() {
  return std::make_unique<SimpleTextInserter>(*this);
}

// The inserter is told only the length, so the text has to be the last thing appended to the
// buffer when it runs.
int32_t SimplePieceTable::InsertTextCoreWithoutSplit(int32_t paragraph_index, int32_t log_position,
                                                     std::u16string_view text, bool force_visible) {
  TextBuffer().Append(text);
  std::unique_ptr<SimpleTextInserter> inserter = CreateTextInserter();
  inserter->SetTextLength(static_cast<int32_t>(text.size()));
  return InsertObjectCore(*inserter, paragraph_index, log_position, force_visible);
}

int32_t SimplePieceTable::InsertTextCore(int32_t paragraph_index, int32_t log_position,
                                         std::u16string_view text, bool force_visible) {
  int32_t run_index =
      InsertTextCoreWithoutSplit(paragraph_index, log_position, text, force_visible);
  CustomDocumentModelDeferredChanges* deferred = DocumentModel()->DeferredChanges();
  // While content is being set, the run is neither split nor noted, so characters its font lacks
  // are left for SplitTextRunsByCharset. Under an update lock the run's index is noted in the
  // deferred changes instead, so that splitting can wait until the edits are done.
  if (deferred && deferred->IsSetContentMode()) return run_index;
  if (DocumentModel()->IsUpdateLocked() && deferred) {
    static_cast<SimpleDocumentModelDeferredChanges*>(deferred)->GetRunIndicesForSplit(this).Add(
        run_index);
  }
  return run_index;
}

int32_t SimplePieceTable::InsertTextCore(InputPosition& position, std::u16string_view text,
                                         bool force_visible) {
  std::unique_ptr<SimpleTextInserter> probe = CreateTextInserter();
  // Merging would give the new text the formatting of the run it joins. The last run is therefore
  // compared with the formatting asked for, and merging is switched off when they differ or when
  // hidden formatting meets text that is to be visible. The text then gets a run of its own.
  if (probe->CanMerge(position.LogPosition())) {
    const TextRunBase* last = GetLastInsertedRunInfo().run;
    const CharacterFormattingBase& formatting = position.CharacterFormatting();
    if (!last->MatchFormatting(formatting.Info(), formatting.Options(),
                               position.CharacterStyleIndex()) ||
        (force_visible && position.IsHidden()))
      DocumentModel()->ResetMerging();
  }
  InsertTextCoreWithoutSplit(position.ParagraphIndex(), position.LogPosition(), text,
                             force_visible);
  LastInsertedRunInfo& info = GetLastInsertedRunInfo();
  TextRunBase* run = info.run;
  // Copied before the formatting and the split below, because info is a reference into the model's
  // shared store. If the split cuts the run, this index still names its first part.
  int32_t run_index = info.run_index;
  run->ApplyFormatting(position, force_visible);
  CustomDocumentModelDeferredChanges* deferred = DocumentModel()->DeferredChanges();
  if (!(deferred && deferred->IsSetContentMode())) SplitTextRunByCharset(run_index);
  // Moves on by UTF-16 units, so a surrogate pair counts as 2 and the next call goes on right
  // after this text. The paragraph index stays, so the text must not stand for a paragraph break.
  position.SetLogPosition(position.LogPosition() + static_cast<int32_t>(text.size()));
  return run_index;
}

// Every mark takes exactly one character of the buffer, as text does, so that run lengths and log
// positions count marks and text alike.
int32_t SimplePieceTable::InsertMarkRun(ObjectInserter& inserter, char16_t mark,
                                        int32_t paragraph_index, int32_t log_position,
                                        bool force_visible) {
  TextBuffer().Append(mark);
  inserter.SetTextLength(1);
  return InsertObjectCore(inserter, paragraph_index, log_position, force_visible);
}

int32_t SimplePieceTable::InsertParagraphCore(int32_t paragraph_index, int32_t log_position,
                                              bool force_visible) {
  ParagraphInserter inserter(*this);
  return InsertMarkRun(inserter, u'\r', paragraph_index, log_position, force_visible);
}

int32_t SimplePieceTable::InsertFieldCodeStartRunCore(int32_t paragraph_index, int32_t log_position,
                                                      bool force_visible) {
  MarkRunInserter<MarkRunInsertedHistoryItem<FieldCodeStartRun>> inserter(*this);
  return InsertMarkRun(inserter, u'{', paragraph_index, log_position, force_visible);
}

int32_t SimplePieceTable::InsertFieldCodeEndRunCore(int32_t paragraph_index, int32_t log_position,
                                                    bool force_visible) {
  MarkRunInserter<MarkRunInsertedHistoryItem<FieldCodeEndRun>> inserter(*this);
  return InsertMarkRun(inserter, u'}', paragraph_index, log_position, force_visible);
}

int32_t SimplePieceTable::InsertFieldResultEndRunCore(int32_t paragraph_index, int32_t log_position,
                                                      bool force_visible) {
  MarkRunInserter<MarkRunInsertedHistoryItem<FieldResultEndRun>> inserter(*this);
  return InsertMarkRun(inserter, u'\u203A', paragraph_index, log_position, force_visible);
}

int32_t SimplePieceTable::InsertSeparatorTextRunCore(int32_t paragraph_index,
                                                     int32_t log_position) {
  SeparatorTextRunInserter inserter(*this);
  return InsertMarkRun(inserter, u'|', paragraph_index, log_position, false);
}

void SimplePieceTable::InsertText(int32_t log_position, std::u16string_view text,
                                  bool force_visible) {
  // Past the final paragraph mark there is no paragraph to insert into: refuse before the text
  // buffer is touched.
  if (log_position < 0 || log_position > DocumentEndLogPosition())
    ThrowArgumentExceptionForIntegerValue(u"logPosition", log_position);
  // Empty text is let go only after the range test, so a bad position throws even when there is
  // nothing to insert.
  if (text.empty()) return;
  SimpleDocumentModel& model = *DocumentModel();
  DocumentModelUpdateScope update(model);
  int32_t paragraph_index = FindParagraphIndex(log_position);
  int32_t run_index = InsertTextCore(paragraph_index, log_position, text, force_visible);
  ApplyChanges(DocumentModelChangeType::InsertText, run_index, run_index);
}

SimpleParagraph* SimplePieceTable::InsertParagraph(int32_t log_position, bool force_visible) {
  if (log_position < 0 || log_position > DocumentEndLogPosition())
    ThrowArgumentExceptionForIntegerValue(u"logPosition", log_position);
  SimpleDocumentModel& model = *DocumentModel();
  SimpleParagraph* result = nullptr;
  {
    DocumentModelUpdateScope update(model);
    int32_t paragraph_index = FindParagraphIndex(log_position);
    int32_t run_index = InsertParagraphCore(paragraph_index, log_position, force_visible);
    // The new mark moves the paragraphs behind it, so the change reaches to the end of the story,
    // where InsertText reports just its own run.
    ApplyChanges(DocumentModelChangeType::InsertParagraph, run_index, kWholeStoryEndRunIndex);
    // The paragraph at the old index is the one that ends at the new mark; the text after the mark
    // now belongs to paragraph_index + 1.
    result = Paragraphs().GetItem(paragraph_index);
  }
  return result;
}

// ---------------------------------------------------------------------------------------------
// Split and join

namespace {

// Text typed on in a field's code changed that code without adding a run: the field and the
// ones after it are counted again.
void ForgetSequenceNumbersOfCodeAt(const SimplePieceTable& piece_table, int32_t run_index) {
  const int32_t index =
      piece_table.FindFieldIndexByRunIndex(run_index, [run_index](const Field& field) {
        // Both bounds are excluded: with a code range of 3 to 7, only runs 4, 5 and 6 count as its
        // text.
        return field.Code().Start() < run_index && run_index < field.Code().End();
      });
  if (index >= 0) piece_table.Fields().ClearCountersFrom(index);
}

// The item is done before it is recorded: one that refuses its indexes throws before it changes
// anything, and must not stay behind as an undo step that was never done.
void ExecuteInOwnTransaction(DocumentHistory& history, std::unique_ptr<HistoryItem> item) {
  HistoryTransaction transaction(&history);
  item->Execute();
  history.Add(std::move(item));
}

}  // namespace

// The first `offset` characters stay at run_index and the rest becomes run_index + 1. The callers
// here rely on that, and ask for a split only where both parts have characters.
void SimplePieceTable::SplitTextRun(int32_t paragraph_index, int32_t run_index, int32_t offset) {
  ExecuteInOwnTransaction(
      DocumentModel()->History(),
      std::make_unique<TextRunSplitHistoryItem>(this, paragraph_index, run_index, offset));
}

void SimplePieceTable::JoinTextRuns(int32_t paragraph_index, int32_t first_run_index) {
  ExecuteInOwnTransaction(DocumentModel()->History(), std::make_unique<TextRunsJoinedHistoryItem>(
                                                          this, paragraph_index, first_run_index));
}

// Cuts runs so that the range covers whole runs and formatting can be applied to it alone. For one
// run of 10 characters, start 3 and length 4, the end is cut at 7 and then the start at 3. That
// leaves runs of 3, 4 and 3 characters, and the result names run 1 for both ends.
RunInfo SimplePieceTable::ObtainAffectedRunInfo(int32_t log_position_start, int32_t length) {
  RunInfo info = FindRunInfo(log_position_start, length);
  DocumentModelPosition& end = info.End();
  if (end.GetRunOffset() + 1 < Run(end.RunIndex())->Length())
    SplitTextRun(end.ParagraphIndex(), end.RunIndex(), end.GetRunOffset() + 1);
  DocumentModelPosition& start = info.Start();
  if (start.GetRunOffset() != 0) {
    // The end was split first, so the start's run index is still valid here.
    SplitTextRun(start.ParagraphIndex(), start.RunIndex(), start.GetRunOffset());
    start.SetRunStartLogPosition(start.LogPosition());
    // The part inside the range is the second half of the split, so the start moves to it. The end
    // moves as well, since a run was added at or before it.
    start.SetRunIndex(start.RunIndex() + 1);
    end.SetRunIndex(end.RunIndex() + 1);
  }
  return info;
}

void SimplePieceTable::JoinRunsInParagraphs(const RunInfo& run_info) {
  for (int32_t p = run_info.Start().ParagraphIndex(); p <= run_info.End().ParagraphIndex(); ++p) {
    SimpleParagraph* paragraph = Paragraphs().GetItem(p);
    // The paragraph mark is left out by the - 1, so it is never joined to text. In a paragraph
    // with runs 2 to 6 and a wider range, the pairs tried are 4 with 5, 3 with 4, and 2 with 3.
    int32_t upper = std::min(run_info.End().RunIndex(), paragraph->LastRunIndex() - 1);
    int32_t lower = std::max(run_info.Start().RunIndex(), paragraph->FirstRunIndex());
    // From the back, because a join removes run i and moves only the indexes behind it. The pairs
    // still to come keep theirs.
    for (int32_t i = upper; i > lower; --i)
      if (Run(i - 1)->CanJoinWith(Run(i))) JoinTextRuns(p, i - 1);
  }
}

void SimplePieceTable::ModifyRunsInParagraphs(const RunInfo& run_info,
                                              RunPropertyModifierBase& modifier) {
  for (int32_t p = run_info.Start().ParagraphIndex(); p <= run_info.End().ParagraphIndex(); ++p) {
    SimpleParagraph* paragraph = Paragraphs().GetItem(p);
    // Unlike the join above, this takes in the paragraph mark. The bounds are read once for each
    // paragraph, so a modifier must not add or remove runs.
    const int32_t first = std::max(run_info.Start().RunIndex(), paragraph->FirstRunIndex());
    const int32_t last = std::min(run_info.End().RunIndex(), paragraph->LastRunIndex());
    for (int32_t i = first; i <= last; ++i) modifier.ModifyTextRun(*Run(i), i);
  }
}

// Both positions have to lie in the same run: only the offset of end_pos is read.
std::u16string SimplePieceTable::GetTextFromSingleRun(const FormatterPosition& start_pos,
                                                      const FormatterPosition& end_pos) const {
  return Run(start_pos.run_index)->GetText(TextBuffer(), start_pos.offset, end_pos.offset);
}

void SimplePieceTable::ResetFormattingCaches(ResetFormattingCacheType type) {
  // ForEach walks the tree without lookups.
  Paragraphs().ForEach(
      [type](CustomParagraph* p) { AsSimpleParagraph(p)->ResetCachedIndices(type); });
}

void SimplePieceTable::SplitTextRunByCharset(int32_t run_index) {
  if (DocumentModel()->GetUseFontSubstitution()) SplitTextRunByCharsetCore(run_index);
}

void SimplePieceTable::SplitTextRunsByCharset() {
  if (!DocumentModel()->GetUseFontSubstitution()) return;
  // Neighbouring runs usually share their formatting: it is merged once for all of them.
  RunMergedCharacterPropertiesCachedResult cached_result;
  // From the last run back: a split of run i adds runs behind it, which are done, so the index
  // stays right.
  for (int32_t i = Runs().Count() - 1; i >= 0; --i) {
    if (!RunAs<TextRun>(Run(i))) continue;
    Run(i)->EnsureMergedCharacterFormattingCacheIndexCalculated(cached_result);
    SplitTextRunByCharsetCore(i);
  }
}

void SimplePieceTable::PerformTextRunSplit(const SortedRunIndexCollection& run_indices) {
  // A snapshot: the collection follows the splits made here. From the last run back, a split
  // moves only runs already handled.
  const std::vector<int32_t> items = run_indices.Items();
  for (auto it = items.rbegin(); it != items.rend(); ++it)
    if (*it >= 0 && *it < Runs().Count()) SplitTextRunByCharset(*it);
}

void SimplePieceTable::SplitTextRunByCharsetCore(int32_t run_index) {
  IFontCache* font_cache = DocumentModel()->FontCache();
  if (!font_cache || !RunAs<TextRun>(Run(run_index))) return;
  // Font name and text are held as copies, because the splits below change the run they come from.
  // Offsets in `text` stay valid throughout, while offsets in the current run are counted from
  // run_start.
  const std::u16string run_font = Run(run_index)->FontName();
  const IFontCharacterSet* character_set = &font_cache->GetFontCharacterSet(run_font);
  const std::u16string text = GetRunText(run_index);
  const int32_t paragraph_index = Run(run_index)->Paragraph()->Index();
  // Walk code points: a surrogate pair is one character and is never cut.
  size_t first = 0;
  // Looks for the first character the run's font lacks. A run whose font has them all returns
  // below without a split or an undo item.
  while (first < text.size()) {
    int length = 1;
    char32_t cp = CodePointAt(text, first, &length);
    if (!character_set->ContainsChar(cp)) break;
    first += static_cast<size_t>(length);
  }
  if (first >= text.size()) return;
  auto offset = static_cast<int32_t>(first);
  int32_t run_start = 0;  // offset of the current run in `text`
  if (offset > 0) {
    SplitTextRun(paragraph_index, run_index, offset);
    ++run_index;
    run_start = offset;
  }
  auto& capabilities = DocumentModel()->DocumentCapabilities();
  auto* options = dynamic_cast<DocumentCapabilitiesOptions*>(&capabilities);
  const DocumentCapability saved = options
                                       ? options->Get(DocumentCapabilityOption::CharacterFormatting)
                                       : DocumentCapability::Default;
  // The character formatting capability is put to its default while fonts are set, so that a
  // document that restricts it still gets its substitute fonts. Both ways out put the saved value
  // back; a new return between here and the end would have to do so too.
  if (options)
    options->Set(DocumentCapabilityOption::CharacterFormatting, DocumentCapability::Default);
  try {
    std::u16string current_font = run_font;
    for (size_t i = first; i < text.size();) {
      int length = 1;
      char32_t cp = CodePointAt(text, i, &length);
      std::u16string font = character_set->ContainsChar(cp)
                                ? run_font
                                : font_cache->FindSubstituteFont(run_font, cp, character_set);
      // A piece ends where the font changes. Take "abXYc", where the run's font lacks X and Y and
      // one font replaces both. "ab" was cut off above, at X the substitute becomes current, and
      // at c, offset 4, the run is cut after 2 characters and "XY" gets the substitute. "c" keeps
      // the run's own font.
      if (font != current_font) {
        auto at = static_cast<int32_t>(i);
        // False at the first lacking character, where the current run already begins: a split
        // there would have an empty first part.
        if (at > run_start) {
          SplitTextRun(paragraph_index, run_index, at - run_start);
          if (current_font != run_font)
            Run(run_index)->CharacterProperties().SetFontName(current_font);
          ++run_index;
          run_start = at;
        }
        current_font = font;
      }
      i += static_cast<size_t>(length);
    }
    // No change of font follows the last piece, so it gets its font here.
    if (current_font != run_font) Run(run_index)->CharacterProperties().SetFontName(current_font);
  } catch (...) {
    if (options) options->Set(DocumentCapabilityOption::CharacterFormatting, saved);
    throw;
  }
  if (options) options->Set(DocumentCapabilityOption::CharacterFormatting, saved);
}

LastInsertedRunInfo& SimplePieceTable::GetLastInsertedRunInfo() {
  LastInsertedRunInfo& info = DocumentModel()->LastInsertedRunInfoStore();
  // The store belongs to the model and is shared by its stories. An entry left by another story is
  // reset, or text typed here could be merged into a run over there. The two getters below keep
  // the same rule for their own stores.
  if (info.piece_table != this) info.Reset(this);
  return info;
}

LastInsertedInlinePictureRunInfo& SimplePieceTable::GetLastInsertedInlinePictureRunInfo() {
  LastInsertedInlinePictureRunInfo& info = DocumentModel()->LastInsertedInlinePictureRunInfoStore();
  if (info.piece_table != this) info.Reset(this);
  return info;
}

LastInsertedSeparatorRunInfo& SimplePieceTable::GetLastInsertedSeparatorRunInfo() {
  LastInsertedSeparatorRunInfo& info = DocumentModel()->LastInsertedSeparatorRunInfoStore();
  if (info.piece_table != this) info.Reset(this);
  return info;
}

// ---------------------------------------------------------------------------------------------
// Structure notifications

bool SimplePieceTable::ShouldNotifyListeners() const {
  const CustomDocumentModelDeferredChanges* deferred = DocumentModel()->DeferredChanges();
  return !(deferred && deferred->IsSetContentMode()) ||
         DocumentModel()->ForceNotifyStructureChanged();
}

IDocumentModelStructureChangedListener& SimplePieceTable::ModelListener() const {
  return DocumentModel()->StructureListener();
}

// Applies a change of length and run count to one paragraph and shifts the paragraphs after it. In
// a multiple split the shift is put off and summed up. With 10 paragraphs, a split in 2 and one in
// 5, paragraphs 3 to 5 move by 1 run at the second split and 6 to 9 by 2 at the end. Edits in such
// a batch have to come in ascending paragraph order; going back would shift some paragraphs twice.
void SimplePieceTable::ParagraphDelta(int32_t paragraph_index, int32_t delta_length,
                                      int32_t delta_runs) {
  SimpleParagraphCollection& paragraphs = Paragraphs();
  if (multiple_run_split_count_ > 0) {
    // The range takes in paragraph_index itself, so that the last run index read below already
    // counts the earlier splits.
    paragraphs.RecalcParagraphsPositionsCore(last_shifted_paragraph_index_ + 1, paragraph_index,
                                             last_delta_length_, last_delta_run_index_);
  }
  SimpleParagraph* p = paragraphs.GetItem(paragraph_index);
  p->SetLength(p->Length() + delta_length);
  p->SetRelativeLastRunIndexWithoutCheck(p->LastRunIndex() + delta_runs);
  if (multiple_run_split_count_ > 0) {
    last_shifted_paragraph_index_ = paragraph_index;
    last_delta_length_ += delta_length;
    last_delta_run_index_ += delta_runs;
  } else {
    paragraphs.RecalcParagraphsPositionsCore(paragraph_index + 1, paragraphs.Count() - 1,
                                             delta_length, delta_runs);
  }
}

// The handlers share an order: the kept position is dropped before anyone can ask for one, and the
// listeners hear of the change after the story's own indexes have been set right.
void SimplePieceTable::OnParagraphInserted(const ParagraphInserted& n) {
  ForgetRunStart();
  NotifyListenersParagraphInserted(n);
  OnParagraphInsertedCore(n);
  ModelListener().OnParagraphInserted(n);
}

void SimplePieceTable::OnParagraphRemoved(const ParagraphRemoved& n) {
  ForgetRunStart();
  NotifyListenersParagraphRemoved(n);
  OnParagraphRemovedCore(n);
  ModelListener().OnParagraphRemoved(n);
}

void SimplePieceTable::OnParagraphMerged(const ParagraphMerged& n) {
  ForgetRunStart();
  NotifyListenersParagraphMerged(n);
  OnParagraphMergedCore(n);
  ModelListener().OnParagraphMerged(n);
}

// The run is in the collection by now. Lengths and field ranges are corrected first, so that
// listeners which ask for positions get those after the insertion.
void SimplePieceTable::OnRunInserted(const RunInserted& n) {
  ForgetRunStart();
  ParagraphDelta(n.paragraph_index, n.length, 1);
  ShiftFields(n.new_run_index, 1);
  NotifyListenersRunInserted(n);
  OnRunInsertedCore(n);
  ModelListener().OnRunInserted(n);
}

void SimplePieceTable::OnRunRemoved(const RunRemoved& n) {
  ForgetRunStart();
  ParagraphDelta(n.paragraph_index, -n.length, -1);
  ShiftFields(n.run_index, -1);
  NotifyListenersRunRemoved(n);
  OnRunRemovedCore(n);
  ModelListener().OnRunRemoved(n);
}

void SimplePieceTable::OnRunSplit(const RunSplit& n) {
  ForgetRunStart();
  // A split changes no text, so the paragraph's length stays and only its run count grows.
  // OnRunJoined does the reverse.
  ParagraphDelta(n.paragraph_index, 0, 1);
  ShiftFields(n.run_index, 1);
  NotifyListenersRunSplit(n);
  OnRunSplitCore(n);
  ModelListener().OnRunSplit(n);
}

void SimplePieceTable::OnRunJoined(const RunJoined& n) {
  ForgetRunStart();
  ParagraphDelta(n.paragraph_index, 0, -1);
  ShiftFields(n.joined_run_index, -1);
  NotifyListenersRunJoined(n);
  OnRunJoinedCore(n);
  ModelListener().OnRunJoined(n);
}

void SimplePieceTable::OnRunMerged(const RunMerged& n) {
  // A merge lengthens a run at its end and adds none, so the kept start is wrong only if the run
  // lies before it. With run 5 kept, growth in run 5 leaves its start alone, and RunEndPosition
  // reads the length afresh; growth in run 3 moves it.
  if (kept_run_start_ && n.run_index < kept_run_start_->RunIndex()) ForgetRunStart();
  ParagraphDelta(n.paragraph_index, n.delta_run_length, 0);
  ForgetSequenceNumbersOfCodeAt(*this, n.run_index);
  ModelListener().OnRunMerged(n);
  NotifyListenersRunMerged(n);
  OnRunMergedCore(n);
}

void SimplePieceTable::OnRunUnmerged(const RunUnmerged& n) {
  if (kept_run_start_ && n.run_index < kept_run_start_->RunIndex()) ForgetRunStart();
  // The delta is passed with the sign it comes with, where OnRunRemoved turns a length into a
  // negative one.
  ParagraphDelta(n.paragraph_index, n.delta_run_length, 0);
  ForgetSequenceNumbersOfCodeAt(*this, n.run_index);
  ModelListener().OnRunUnmerged(n);
  NotifyListenersRunUnmerged(n);
  OnRunUnmergedCore(n);
}

// Hyperlink infos are looked up by field index, so their keys have to move along with the fields:
// up by one here, down by one in OnFieldRemoved. Without this a link would be found under its
// neighbour's index.
void SimplePieceTable::OnFieldInserted(const FieldInserted& n) {
  // The fields after it are numbered again by the collection when next asked.
  hyperlink_infos_->RecalcKeys(n.field_index, 1);
  OnFieldInsertedCore(n);
  ModelListener().OnFieldInserted(n);
}

void SimplePieceTable::OnFieldRemoved(const FieldRemoved& n) {
  hyperlink_infos_->RecalcKeys(n.field_index, -1);
  OnFieldRemovedCore(n);
  ModelListener().OnFieldRemoved(n);
}

void SimplePieceTable::OnBeginMultipleRunSplit(const BeginMultipleRunSplit& n) {
  ForgetRunStart();
  // Batches may nest, and only the outermost one starts the sums afresh. The -1 makes the first
  // range in ParagraphDelta begin at paragraph 0.
  if (multiple_run_split_count_++ == 0) {
    last_shifted_paragraph_index_ = -1;
    last_delta_length_ = 0;
    last_delta_run_index_ = 0;
  }
  Paragraphs().OnBeginMultipleRunSplit();
  ModelListener().OnBeginMultipleRunSplit(n);
}

void SimplePieceTable::OnEndMultipleRunSplit(const EndMultipleRunSplit& n) {
  ForgetRunStart();
  // Only the outermost end shifts the paragraphs behind the last edited one. Until then their
  // positions are out of date, so each begin needs its end.
  if (--multiple_run_split_count_ == 0) {
    Paragraphs().RecalcParagraphsPositionsCore(last_shifted_paragraph_index_ + 1,
                                               Paragraphs().Count() - 1, last_delta_length_,
                                               last_delta_run_index_);
  }
  Paragraphs().OnEndMultipleRunSplit();
  ModelListener().OnEndMultipleRunSplit(n);
}

// Gives each pair of list and level one number, the same each time it is asked. The number is an
// index into list_references_, so entry 0 there has to stand for no list at level 0, which is
// answered without a lookup.
int32_t SimplePieceTable::ListReferenceId(int32_t numbering_list_index, int32_t list_level_index) {
  if (numbering_list_index == -1 && list_level_index == 0) return 0;
  // The list goes into the upper 32 bits and the level into the lower: list 3 at level 1 gives
  // 0x0000000300000001. Both pass through uint32_t because they can be negative; a level of -1
  // widened directly would set the upper half too and wipe out the list.
  const uint64_t key = (static_cast<uint64_t>(static_cast<uint32_t>(numbering_list_index)) << 32) |
                       static_cast<uint32_t>(list_level_index);
  const auto [found, added] =
      list_reference_ids_.try_emplace(key, static_cast<int32_t>(list_references_.size()));
  // The new number was the size before this append, so map and vector have to grow together, and
  // entries must not be removed or reordered while paragraphs hold their numbers.
  if (added) list_references_.emplace_back(numbering_list_index, list_level_index);
  return found->second;
}

}  // namespace qw
