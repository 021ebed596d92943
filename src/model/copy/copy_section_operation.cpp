/*
 * Copies a range of one story to the target position held by a DocumentModelCopyManager.
 * CopyOperationBase splits the range into a single piece or into first, middle and last parts, and
 * leaves the parts to virtual steps. CopySectionOperation fills these steps with sections and
 * passes their content to CopyParagraphOperation, which fills the same steps with paragraphs and
 * runs. Both work on the manager's one target position, so the order of steps matters: a closing
 * mark is inserted first and its content is then put in front of it. Tables, fields and bookmarks
 * follow once the text is there.
 */
#include "model/copy/copy_section_operation.h"

#include <climits>
#include <exception>
#include <optional>

#include "base/exception.h"
#include "model/copy/document_model_copy_command.h"
#include "model/copy/document_model_copy_manager.h"
#include "model/core/document_capabilities_options.h"
#include "model/core/history.h"
#include "model/document/document_model.h"
#include "model/document/document_model_flags.h"
#include "model/document/model_tiers.h"
#include "model/document/run_inserters.h"
#include "model/document/section.h"
#include "model/document/section_collection.h"
#include "model/document/section_headers_footers.h"
#include "model/editing/copy_fields_operation.h"
#include "model/formatting/frame_properties.h"
#include "model/formatting/styles.h"
#include "model/numbering/document_numbering.h"
#include "model/numbering/piece_table_numbering.h"
#include "model/tables/story_tables.h"
#include "model/tables/table_history_items.h"
#include "model/tables/table_merge_commands.h"

namespace qw {

namespace {

DocumentCapabilitiesOptions& CapabilitiesOf(DocumentModel& model) {
  return static_cast<DocumentCapabilitiesOptions&>(model.DocumentCapabilities());
}

// What a copy changes in its source only for its own time: layout is held back, a source without
// undo gets undo so that the run splits of the range can be taken back, and those splits are
// taken back. Restored on every way out.
class SourceCopyScope {
 public:
  SourceCopyScope(qw::PieceTable& source, const qw::PieceTable& target)
      : source_(source), model_(*source.DocumentModel()), same_story_(&source == &target) {
    model_.BeginSuppressPerformLayout();
    try {
      // A DisabledHistory would leave nothing to take the run splits back with. The transaction is
      // opened after the option is set, on the history that the model returns by then.
      if (dynamic_cast<DisabledHistory*>(&model_.History())) {
        old_undo_ = CapabilitiesOf(model_).Get(DocumentCapabilityOption::Undo);
        CapabilitiesOf(model_).Set(DocumentCapabilityOption::Undo, DocumentCapability::Enabled);
        transaction_ = std::make_unique<HistoryTransaction>(&model_.History());
      }
      // The baseline for TakeBackSourceItems: items at this index and above were added during the
      // copy. Without a transaction it is 0.
      item_count_ = TransactionItemCount();
    } catch (...) {
      // C++ does not run the destructor of an object whose constructor threw, so the layout
      // suppression begun above has to be ended here.
      Restore();
      throw;
    }
  }
  ~SourceCopyScope() noexcept(false) {
    // More exceptions in flight than at construction means that the scope is being left by a
    // throw. A second exception escaping then would end the process, so it is swallowed. On the
    // normal way out Restore may throw, which is why the destructor is noexcept(false).
    if (std::uncaught_exceptions() > exceptions_) {
      try {
        Restore();
      } catch (...) {  // the first failure is the one that goes on
      }
      return;
    }
    Restore();
  }
  SourceCopyScope(const SourceCopyScope&) = delete;
  SourceCopyScope& operator=(const SourceCopyScope&) = delete;

 private:
  int32_t TransactionItemCount() const {
    CompositeHistoryItem* transaction = model_.History().Transaction();
    return transaction ? transaction->Count() : 0;
  }
  // The work is ordered by the two local guards, which are destroyed in reverse order: the
  // source's items are taken back first, then the transaction is closed and the undo option put
  // back, and layout resumes last. The guards do their part even when taking back the items
  // throws.
  void Restore() {
    if (restored_) return;
    restored_ = true;
    struct LayoutResume {
      DocumentModel& model;
      ~LayoutResume() { model.EndSuppressPerformLayout(); }
    } resume{model_};
    struct UndoRestore {
      SourceCopyScope& scope;
      ~UndoRestore() noexcept(false) {
        if (!scope.old_undo_) return;
        // The transaction was opened while undo was enabled, so it is closed before the option
        // returns to its old value.
        scope.transaction_.reset();
        CapabilitiesOf(scope.model_).Set(DocumentCapabilityOption::Undo, *scope.old_undo_);
      }
    } undo_restore{*this};
    TakeBackSourceItems();
  }
  // Copying into the same story, the source's items are the copy itself and stay.
  void TakeBackSourceItems() {
    if (same_story_) return;
    CompositeHistoryItem* transaction = model_.History().Transaction();
    if (!transaction) return;
    // Runs from the newest item down, because undo has to reverse the order of the changes and
    // because extracting an item leaves the lower indexes valid. With a baseline of 2 and 5 items
    // it visits 4, 3 and 2. Items of other stories are passed over, so a target story in the same
    // model keeps what was copied into it.
    for (int32_t i = transaction->Count() - 1; i >= item_count_; --i) {
      if (transaction->Item(i)->PieceTable() != &source_) continue;
      transaction->Item(i)->Undo();
      transaction->ExtractItem(i);
    }
  }

  qw::PieceTable& source_;
  DocumentModel& model_;
  const bool same_story_;
  const int exceptions_ = std::uncaught_exceptions();
  // Set only when this scope switched undo on; an empty value tells Restore to leave the option
  // and the transaction alone.
  std::optional<DocumentCapability> old_undo_;
  std::unique_ptr<HistoryTransaction> transaction_;
  int32_t item_count_ = 0;
  bool restored_ = false;
};

const Paragraph& ParagraphOf(const qw::PieceTable& piece_table, int32_t index) {
  return *piece_table.Paragraphs().GetItem(index);
}

int32_t StartRun(const RunInfo& r) { return r.NormalizedStart().RunIndex(); }
int32_t EndRun(const RunInfo& r) { return r.NormalizedEnd().RunIndex(); }
int32_t StartParagraph(const RunInfo& r) { return r.NormalizedStart().ParagraphIndex(); }
int32_t EndParagraph(const RunInfo& r) { return r.NormalizedEnd().ParagraphIndex(); }

// The paragraph's look, its tab stops, its style mapped by name into the target document, its
// own numbering (the list mapped into the target) and its frame.
void CopyParagraphFormatting(const Paragraph& source, Paragraph& target) {
  auto& target_story = AsPieceTable(*target.PieceTable());
  DocumentModel& target_model = *target_story.DocumentModel();
  const CustomDocumentCapabilitiesOptions& allowed = target_model.DocumentCapabilities();
  if (allowed.ParagraphFormattingAllowed()) {
    target.ParagraphProperties().CopyFrom(source.ParagraphProperties().Info());
    target.SetOwnTabs(*source.GetOwnTabs());
  }
  DocumentModel& source_model = *AsPieceTable(*source.PieceTable()).DocumentModel();
  ParagraphStyle* source_style =
      source_model.ParagraphStyles().GetItem(source.ParagraphStyleIndex());
  if (allowed.ParagraphStyleAllowed()) {
    // Has to be asked before Copy, because afterwards the target holds a style of this name in
    // either case.
    const bool new_style =
        !target_model.ParagraphStyles().GetStyleByName(source_style->StyleName());
    const int32_t style_index = source_style->Copy(target_model);
    target.SetParagraphStyleIndex(style_index);
    // A style made here takes the source style's own list, carried into the target (a heading
    // numbered by its style lost its number); a style the target had keeps its own.
    ParagraphStyle* copied = target_model.ParagraphStyles().GetItem(style_index);
    const int32_t list = source_style->GetOwnNumberingListIndex();
    if (new_style && copied && list >= 0 && copied->GetOwnNumberingListIndex() < 0 &&
        target_model.DocumentCapabilities().BulletedAllowed() &&
        target_model.DocumentCapabilities().SimpleAllowed() &&
        target_model.DocumentCapabilities().MultiLevelAllowed())
      copied->SetNumberingListIndex(source_model.Numbering().GetNumberingListIndex(
          target_model.Numbering(), list, INT32_MAX));
  }
  const int32_t own_list = source.GetOwnNumberingListIndex();
  // An own index of 3, or of -2, is carried over as the paragraph's own numbering. With -1 and a
  // style that has a list, no list is set on the paragraph; instead the source's number text is
  // stored for the target paragraph, provided the target story keeps such a map.
  if (own_list >= 0 || own_list == -2) {
    source.CopyNumberingListProperties(target);
  } else if (PreCalculatedNumberingListTextMap* texts =
                 target_story.Numbering().PreCalculatedNumberingListTexts();
             texts && own_list == -1 && source_style->GetNumberingListIndex() >= 0) {
    (*texts)[&target] = source.GetNumberingListText();
  }
  // A source without a frame leaves the target paragraph's frame as it is.
  if (const FrameProperties* frame = source.FrameProperties())
    target.CreateFrameProperties().CopyFrom(frame->Info());
}

// The mark's own look and its character style, mapped by name into the target document.
void CopyMarkFormatting(const TextRunBase& source_mark, TextRunBase& target_mark) {
  DocumentModel& target_model = *AsPieceTable(*target_mark.PieceTable()).DocumentModel();
  DocumentModel& source_model = *AsPieceTable(*source_mark.PieceTable()).DocumentModel();
  const CustomDocumentCapabilitiesOptions& allowed = target_model.DocumentCapabilities();
  if (allowed.CharacterFormattingAllowed())
    target_mark.CharacterProperties().CopyFrom(source_mark.CharacterProperties().Info());
  if (allowed.CharacterStyleAllowed())
    target_mark.SetCharacterStyleIndex(source_model.CharacterStyles()
                                           .GetItem(source_mark.CharacterStyleIndex())
                                           ->Copy(target_model));
}

// A paragraph mark at the target position when the target may hold paragraphs; the paragraph at
// the position then takes the source paragraph's formatting.
Paragraph& CopyParagraphToTarget(const Paragraph& source, DocumentModelCopyManager& manager) {
  qw::PieceTable& target = *manager.TargetPieceTable();
  const DocumentModelPosition& pos = manager.TargetPosition();
  if (manager.TargetModel()->DocumentCapabilities().ParagraphsAllowed())
    target.InsertParagraphCore(pos.ParagraphIndex(), pos.LogPosition(), false);
  // If the target may not hold paragraphs, this is the paragraph that was already at the position,
  // and it is formatted all the same.
  Paragraph& copy = *target.Paragraphs().GetItem(pos.ParagraphIndex());
  CopyParagraphFormatting(source, copy);
  return copy;
}

}  // namespace

// --- The walk --------------------------------------------------------------------------------

CopyOperationBase::CopyOperationBase(DocumentModelCopyManager& copy_manager)
    : copy_manager_(&copy_manager) {}

qw::PieceTable* CopyOperationBase::SourcePieceTable() const {
  return copy_manager_->SourcePieceTable();
}
qw::PieceTable* CopyOperationBase::TargetPieceTable() const {
  return copy_manager_->TargetPieceTable();
}
DocumentModel* CopyOperationBase::SourceModel() const { return copy_manager_->SourceModel(); }
DocumentModel* CopyOperationBase::TargetModel() const { return copy_manager_->TargetModel(); }
// The reference leads to the manager's own position, not to a copy, so operations built over the
// same manager continue where the previous one stopped.
DocumentModelPosition& CopyOperationBase::TargetPosition() const {
  return copy_manager_->TargetPosition();
}

bool CopyOperationBase::Execute(int32_t start, int32_t length,
                                bool document_last_paragraph_selected) {
  // Checked before the start position, so an empty range returns false even when its start lies
  // outside the story.
  if (length <= 0) return false;
  // A range must start in the story; one reaching past its end is cut there.
  if (start < 0 || start > SourcePieceTable()->DocumentEndLogPosition())
    ThrowArgumentExceptionForIntegerValue(u"logPosition", start);
  DocumentModel& model = *SourceModel();
  DocumentModelUpdateScope update(model);
  HistoryTransaction transaction(&model.History());
  // Declared after the transaction and so destroyed before it: the source's run splits must be
  // taken out while the transaction that recorded them is still open.
  SourceCopyScope scope(*SourcePieceTable(), *TargetPieceTable());
  // This may split runs at the ends of the range, so it has to come after the scope that takes
  // such splits back.
  const RunInfo run_info = SourcePieceTable()->ObtainAffectedRunInfo(start, length);
  return ExecuteCore(run_info, document_last_paragraph_selected);
}

bool CopyOperationBase::ExecuteCore(const RunInfo& run_info,
                                    bool document_last_paragraph_selected) {
  if (ShouldProcessSingleParagraph(run_info))
    return ProcessSingleParagraphRange(run_info, document_last_paragraph_selected);
  ProcessMultiParagraphRange(run_info, document_last_paragraph_selected);
  return true;
}

// The result tells whether the range included its closing mark: true after a mark was processed,
// false for a partial piece.
bool CopyOperationBase::ProcessSingleParagraphRange(const RunInfo& run_info, bool) {
  if (ShouldProcessParagraphMark(run_info)) {
    ProcessParagraphMark(run_info);
    return true;
  }
  ProcessPartialParagraph(run_info);
  return false;
}

// The count passed between the steps is the number of units, paragraphs or sections, still to be
// handled, counted back from the unit in which the range ends and including it.
// ProcessMiddleParagraphs returns true when that last unit still has to be copied by
// ProcessLastParagraph.
void CopyOperationBase::ProcessMultiParagraphRange(const RunInfo& run_info,
                                                   bool document_last_paragraph_selected) {
  const int32_t count = ProcessFirstParagraph(run_info);
  if (ProcessMiddleParagraphs(run_info, count))
    ProcessLastParagraph(run_info, document_last_paragraph_selected);
}

// Both ends are inclusive: end is the position of the last character, not the one after it. For a
// paragraph at 100 with length 5, the range 100 to 104 includes the mark and 100 to 103 leaves it
// out.
RunInfo CopyOperationBase::SourceRange(int32_t start, int32_t end) const {
  RunInfo range(SourcePieceTable());
  range.Start() = DocumentModelPosition::FromLogPosition(SourcePieceTable(), start);
  range.End() = DocumentModelPosition::FromLogPosition(SourcePieceTable(), end);
  return range;
}

// --- Paragraph copy --------------------------------------------------------------------------

bool CopyParagraphOperation::ExecuteCore(const RunInfo& run_info, bool) {
  // Execute opens its transaction on the source model's history. The changes made here belong to
  // the target model, whose history may be another one, and CopySectionOperation calls this method
  // directly.
  HistoryTransaction transaction(&TargetModel()->History());
  return CopyOperationBase::ExecuteCore(run_info, false);
}

// A paragraph taken whole is deliberately not a single piece: for a paragraph of runs 5 to 8, the
// range 5 to 8 goes through the multi-paragraph steps and is copied by CopyParagraphs, while 6 to
// 8 or 5 to 7 is handled as one piece.
bool CopyParagraphOperation::ShouldProcessSingleParagraph(const RunInfo& run_info) const {
  if (StartParagraph(run_info) != EndParagraph(run_info)) return false;
  const Paragraph& paragraph = ParagraphOf(*SourcePieceTable(), StartParagraph(run_info));
  return !(StartRun(run_info) == paragraph.FirstRunIndex() &&
           EndRun(run_info) == paragraph.LastRunIndex());
}

// Asked for ranges within one paragraph, where ending on a ParagraphRun means that the mark was
// selected too and a new paragraph is due in the target.
bool CopyParagraphOperation::ShouldProcessParagraphMark(const RunInfo& run_info) const {
  return RunIs<ParagraphRun>(SourcePieceTable()->Run(EndRun(run_info)));
}

// Inserts the target paragraph first and fills it afterwards, so the copied runs land in front of
// the new mark. start_run_index may lie inside the paragraph, in which case the copy holds just
// the tail but still takes the full paragraph formatting.
void CopyParagraphOperation::CopyParagraph(int32_t start_run_index, int32_t paragraph_index) {
  qw::PieceTable& source = *SourcePieceTable();
  DocumentModel& target_model = *TargetModel();
  const Paragraph& paragraph = ParagraphOf(source, paragraph_index);
  DocumentModelUpdateScope update(target_model);
  Paragraph& copy = CopyParagraphToTarget(paragraph, CopyManager());
  TextRunBase& source_mark = *source.Run(paragraph.LastRunIndex());
  // Looked up before the runs are copied, because their insertion shifts the run indexes in the
  // target.
  TextRunBase& target_mark = *TargetPieceTable()->Run(copy.LastRunIndex());
  CopyMarkFormatting(source_mark, target_mark);
  const CustomDocumentCapabilitiesOptions& allowed = target_model.DocumentCapabilities();
  // The mark's own run is left out, as the target already has its counterpart. For runs 5 to 8 and
  // a start at 6, runs 6 and 7 are copied; a paragraph with nothing but its mark gives an upper
  // bound below the start, and CopyRuns returns at once.
  CopyRuns(start_run_index, paragraph.LastRunIndex() - 1);
  // Where paragraphs are not allowed, a space keeps the texts of neighbouring paragraphs apart. No
  // paragraph was inserted, so the manager is not told of one, and the space moves the target
  // position itself.
  if (!allowed.ParagraphsAllowed()) {
    InsertSpaceInsteadOfParagraph();
    return;
  }
  CopyManager().OnTargetParagraphInserted(paragraph, copy, source_mark, target_mark);
}

void CopyParagraphOperation::CopyRuns(int32_t from, int32_t to) {
  if (from > to) return;
  qw::PieceTable& source = *SourcePieceTable();
  DocumentModel& target_model = *TargetModel();
  // Merging is reset before the first run and after each copy, so that text is not joined to a
  // neighbouring run and each source run keeps a target run of its own to report to the manager.
  target_model.ResetMerging();
  for (int32_t i = from; i <= to; ++i) {
    const TextRunBase& run = *source.Run(i);
    TextRunBase* copy = run.Copy(CopyManager());
    target_model.ResetMerging();
    CopyManager().OnTargetRunInserted(run, *copy);
  }
}

// Copies nothing when first is above last. This happens for a range from the middle of paragraph 4
// into paragraph 5: paragraph 4 is done already, and the middle step asks for 5 to 4.
void CopyParagraphOperation::CopyParagraphs(int32_t first, int32_t last) {
  for (int32_t p = first; p <= last; ++p)
    CopyParagraph(ParagraphOf(*SourcePieceTable(), p).FirstRunIndex(), p);
}

void CopyParagraphOperation::InsertSpaceInsteadOfParagraph() {
  DocumentModelPosition& pos = TargetPosition();
  DocumentModel& target_model = *TargetModel();
  {
    DocumentModelUpdateScope update(target_model);
    TargetPieceTable()->InsertTextCore(pos.ParagraphIndex(), pos.LogPosition(), u" ", false);
  }
  target_model.ResetMerging();
  // The space is one character in a run of its own, so the log position, the run index and the
  // run's start each move by one. The paragraph index stays, since no mark was inserted.
  pos.SetLogPosition(pos.LogPosition() + 1);
  pos.SetRunIndex(pos.RunIndex() + 1);
  pos.SetRunStartLogPosition(pos.RunStartLogPosition() + 1);
}

void CopyParagraphOperation::ProcessParagraphMark(const RunInfo& run_info) {
  CopyParagraph(StartRun(run_info), EndParagraph(run_info));
}

bool CopyParagraphOperation::CarriesOwnNumbering(int32_t paragraph_index) const {
  const int32_t own = ParagraphOf(*SourcePieceTable(), paragraph_index).GetOwnNumberingListIndex();
  return own >= 0 || own == -2;
}

// For pieces copied without their mark, where CopyParagraphFormatting does not run: the paragraph
// that receives the text takes the source's own list, but only under CopyAlways.
void CopyParagraphOperation::CopyNumbering(int32_t source_paragraph_index) {
  if (!CarriesOwnNumbering(source_paragraph_index) ||
      CopyManager().ParagraphNumerationCopyOptionsValue() !=
          ParagraphNumerationCopyOptions::CopyAlways)
    return;
  ParagraphOf(*SourcePieceTable(), source_paragraph_index)
      .CopyNumberingListProperties(
          *TargetPieceTable()->Paragraphs().GetItem(TargetPosition().ParagraphIndex()));
}

void CopyParagraphOperation::ProcessPartialParagraph(const RunInfo& run_info) {
  const int32_t p = StartParagraph(run_info);
  CopyRuns(StartRun(run_info), EndRun(run_info));
  // Numbering belongs to the beginning of a paragraph, so text taken from its middle leaves the
  // target paragraph's numbering untouched.
  if (StartRun(run_info) == ParagraphOf(*SourcePieceTable(), p).FirstRunIndex()) CopyNumbering(p);
}

// Returns how many paragraphs remain. For paragraphs 4 to 7 with the range starting at the first
// run of 4, nothing is copied yet and the result is 4. If it starts inside paragraph 4, the tail
// of that paragraph is copied here and the result is 3.
int32_t CopyParagraphOperation::ProcessFirstParagraph(const RunInfo& run_info) {
  const int32_t p = StartParagraph(run_info);
  if (StartRun(run_info) == ParagraphOf(*SourcePieceTable(), p).FirstRunIndex())
    return EndParagraph(run_info) - p + 1;
  CopyParagraph(StartRun(run_info), p);
  return EndParagraph(run_info) - p;
}

// True when the copied content starts in a table cell while the target position lies inside a
// paragraph. With a target paragraph starting at 40, position 46 needs a break so that the table
// can start on a paragraph of its own; position 40 does not.
bool CopyParagraphOperation::ShouldInsertParagraphBeforeCopy(const RunInfo& run_info) const {
  if (!SourcePieceTable()->GetTableCell(StartParagraph(run_info))) return false;
  const DocumentModelPosition& pos = TargetPosition();
  return pos.LogPosition() !=
         TargetPieceTable()->Paragraphs().GetItem(pos.ParagraphIndex())->LogPosition();
}

void CopyParagraphOperation::InsertParagraphBeforeTable() {
  DocumentModelPosition& pos = TargetPosition();
  DocumentModel& target_model = *TargetModel();
  {
    DocumentModelUpdateScope update(target_model);
    TargetPieceTable()->InsertParagraphCore(pos.ParagraphIndex(), pos.LogPosition(), false);
  }
  // The copied tables begin one paragraph later than ProcessPartialParagraph had noted. The flag
  // set next makes CopySectionOperation::ExecuteCore move its saved start past this mark as well,
  // so fields and bookmarks do not land one place too early.
  TableCopyHelper& helper = CopyManager().TableCopyHelper();
  helper.SetTargetStartParagraphIndex(helper.TargetStartParagraphIndex() + 1);
  CopyManager().SetParagraphWasInsertedBeforeTable(true);
  target_model.ResetMerging();
  // Steps over the new mark, which is one character and one run, into the paragraph behind it.
  pos.SetParagraphIndex(pos.ParagraphIndex() + 1);
  pos.SetLogPosition(pos.LogPosition() + 1);
  pos.SetRunIndex(pos.RunIndex() + 1);
  pos.SetRunStartLogPosition(pos.RunStartLogPosition() + 1);
}

void CopyParagraphOperation::DeleteTargetParagraphMark() {
  TargetPieceTable()->DeleteContent(TargetPosition().LogPosition(), 1);
}

// The first paragraph left is last - count + 1: with last 7 and count 3 that is 5. If the range
// includes the mark of paragraph 7, paragraphs 5 to 7 are copied whole and no last step follows;
// otherwise 5 and 6 are copied and 7 is left to ProcessLastParagraph.
bool CopyParagraphOperation::ProcessMiddleParagraphs(const RunInfo& run_info, int32_t count) {
  if (ShouldInsertParagraphBeforeCopy(run_info) || is_merging_table_cell_)
    InsertParagraphBeforeTable();
  const int32_t last = EndParagraph(run_info);
  if (EndRun(run_info) == ParagraphOf(*SourcePieceTable(), last).LastRunIndex()) {
    CopyParagraphs(last - count + 1, last);
    // A merged cell got a mark ahead of its content and each copied paragraph brought its own, so
    // one mark too many is left at the target position.
    if (is_merging_table_cell_) DeleteTargetParagraphMark();
    return false;
  }
  CopyParagraphs(last - count + 1, last - 1);
  return true;
}

void CopyParagraphOperation::ProcessLastParagraph(const RunInfo& run_info, bool) {
  // The target paragraph takes the source's style by name; the style itself is left as it is.
  const int32_t p = EndParagraph(run_info);
  const Paragraph& paragraph = ParagraphOf(*SourcePieceTable(), p);
  DocumentModel& target_model = *TargetModel();
  // The source paragraph's mark is not part of the range, so the receiving paragraph keeps its own
  // properties and tab stops and takes just the style and, through CopyNumbering, the list.
  if (target_model.DocumentCapabilities().ParagraphStyleAllowed()) {
    ParagraphStyle* style =
        SourceModel()->ParagraphStyles().GetItem(paragraph.ParagraphStyleIndex());
    TargetPieceTable()
        ->Paragraphs()
        .GetItem(TargetPosition().ParagraphIndex())
        ->SetParagraphStyleIndex(style->Copy(target_model));
  }
  CopyRuns(paragraph.FirstRunIndex(), EndRun(run_info));
  CopyNumbering(p);
}

std::unique_ptr<CopySectionOperation> CreateCopySectionOperation(
    DocumentModel&, DocumentModelCopyManager& manager) {
  return std::make_unique<CopySectionOperation>(manager);
}

// Registers the routine that fills one story with the content of another. For a story that holds
// only its final mark the range is empty, Execute does nothing, and the formatting of the last
// paragraph is still carried over below.
void InstallStoryCopier() {
  SetStoryCopier([](qw::PieceTable& source, qw::PieceTable& target, FormattingCopyOptions options) {
    DocumentModelCopyManager manager(source, target, ParagraphNumerationCopyOptions::CopyAlways,
                                     options);
    CopySectionOperation operation(manager);
    // The copy shows what the source showed; its fields are updated with the story around it.
    operation.SetSuppressFieldsUpdate(true);
    // Up to, not including, the source's last paragraph mark.
    operation.Execute(0, source.DocumentEndLogPosition(), false);
    // The target's last paragraph mark is its own: it takes the source's last paragraph's style,
    // look and tab stops, and its mark the source mark's formatting. A footer or note of one
    // paragraph printed in the target's default style without its tab stops and font.
    const int32_t source_count = source.Paragraphs().Count();
    // Counted after the copy, so the last index is the target's own closing paragraph. A source of
    // three paragraphs copied into a target of one adds two marks, and paragraph 2 of the source
    // meets paragraph 2 of the target.
    const int32_t target_count = target.Paragraphs().Count();
    if (source_count == 0 || target_count == 0) return;
    const Paragraph& last = ParagraphOf(source, source_count - 1);
    Paragraph& into = *target.Paragraphs().GetItem(target_count - 1);
    DocumentModelUpdateScope update(*target.DocumentModel());
    CopyParagraphFormatting(last, into);
    source.Run(last.LastRunIndex())->CopyFormattingCore(*target.Run(into.LastRunIndex()));
  });
}

// --- Section copy ----------------------------------------------------------------------------

CopySectionOperation::CopySectionOperation(DocumentModelCopyManager& copy_manager)
    : CopyOperationBase(copy_manager) {}

CopySectionOperation::~CopySectionOperation() = default;

bool CopySectionOperation::IsMainPieceTable() const {
  return SourcePieceTable() == SourceModel()->MainPieceTable();
}

bool CopySectionOperation::IsCopyBetweenModels() const { return SourceModel() != TargetModel(); }

// Sections divide the main story, so the index must come from there. The callers in this class
// either check IsMainPieceTable first or are reached only after ShouldProcessSingleParagraph has
// sent the other stories another way.
int32_t CopySectionOperation::SourceSectionIndex(int32_t paragraph_index) const {
  return SourceModel()->LookupSectionIndexByParagraphIndex(paragraph_index);
}

Section& CopySectionOperation::SourceSection(int32_t paragraph_index) const {
  return *SourceModel()->Sections().GetItem(SourceSectionIndex(paragraph_index));
}

std::unique_ptr<CopyBookmarksOperation> CopySectionOperation::CreateCopyBookmarksOperation() {
  return std::make_unique<CopyBookmarksOperation>(CopyManager());
}

// Runs the copy in a fixed order: the field operation adjusts the range, the text and tables are
// copied, the fields are rebuilt over the new runs, the bookmarks follow, and the copied fields
// are updated after that.
bool CopySectionOperation::ExecuteCore(const RunInfo& original_run_info,
                                       bool document_last_paragraph_selected) {
  DocumentModel& source_model = *SourceModel();
  DocumentModel& target_model = *TargetModel();
  DocumentModelUpdateScope source_update(source_model);
  DocumentModelUpdateScope target_update(target_model);
  std::optional<DocumentVariablesEventRouter> router;
  // The optional keeps the router alive until the method ends; there is none within one model or
  // for a source flagged as intermediate.
  if (IsCopyBetweenModels() && !source_model.Flags().IntermediateModel())
    router.emplace(source_model, target_model);
  auto fields = std::make_unique<CopyFieldsOperation>(*SourcePieceTable(), *TargetPieceTable());
  fields->SetAllowCopyWholeFieldResult(allow_copy_whole_field_result_);
  fields->SetSuppressFieldsUpdate(suppress_fields_update_);
  fields->SetUpdateFieldOperationType(update_field_operation_type_);
  RunInfo run_info(SourcePieceTable());
  // A copy, because RecalculateRunInfo may change the range, and the text, field and bookmark
  // steps all have to work on the same adjusted one.
  run_info.CopyFrom(original_run_info);
  fields->RecalculateRunInfo(run_info);
  // Taken by value: the manager's position moves on during the copy, and the later steps need the
  // place where the content began.
  DocumentModelPosition start = TargetPosition();
  const bool result = CopyOperationBase::ExecuteCore(run_info, document_last_paragraph_selected);
  // A mark was put in ahead of the content, so the content begins one character and one run later:
  // a start at position 46, run 9 becomes position 47, run 10.
  if (CopyManager().ParagraphWasInsertedBeforeTable() || is_merging_table_cell_) {
    start.SetLogPosition(start.LogPosition() + 1);
    start.SetRunIndex(start.RunIndex() + 1);
  }
  fields->Execute(run_info, start.RunIndex());
  // When the bookmarks are not copied here, the field operation is kept, and its fields are
  // updated later, when AfterBookmarkCopied is called without arguments.
  if (should_copy_bookmarks_) {
    std::unique_ptr<CopyBookmarksOperation> bookmarks = CreateCopyBookmarksOperation();
    bookmarks->CopyBookmarksToTargetModel(run_info, start);
    AfterBookmarkCopied(*fields);
  } else {
    unfinished_copy_operations_.push_back(std::move(fields));
  }
  if (fix_last_paragraph_) TargetPieceTable()->FixLastParagraph();
  // This is the first paragraph of the target story, whatever position the content was copied to.
  if (remove_leading_page_break_)
    TargetPieceTable()->Paragraphs().GetItem(0)->ParagraphProperties().SetPageBreakBefore(false);
  return result;
}

void CopySectionOperation::AfterBookmarkCopied(CopyFieldsOperation& operation) {
  operation.UpdateCopiedFields();
}

void CopySectionOperation::AfterBookmarkCopied() {
  std::vector<std::unique_ptr<CopyFieldsOperation>> operations;
  // The list is emptied before any field is updated, so a copy started by an update adds to a
  // fresh list, and a second call does not update the same operations again.
  operations.swap(unfinished_copy_operations_);
  for (const std::unique_ptr<CopyFieldsOperation>& operation : operations)
    AfterBookmarkCopied(*operation);
}

// At this level the single piece is a part of one section. Other stories have no sections and take
// this way throughout. A section covered from its first run to its last one returns false, so that
// it is copied with its properties by the multi-part steps.
bool CopySectionOperation::ShouldProcessSingleParagraph(const RunInfo& run_info) const {
  if (!IsMainPieceTable()) return true;
  const int32_t start_section = SourceSectionIndex(StartParagraph(run_info));
  if (start_section != SourceSectionIndex(EndParagraph(run_info))) return false;
  const Section& section = *SourceModel()->Sections().GetItem(start_section);
  const qw::PieceTable& source = *SourcePieceTable();
  const bool whole =
      StartRun(run_info) == ParagraphOf(source, section.FirstParagraphIndex()).FirstRunIndex() &&
      EndRun(run_info) == ParagraphOf(source, section.LastParagraphIndex()).LastRunIndex();
  return !whole;
}

bool CopySectionOperation::ShouldProcessParagraphMark(const RunInfo& run_info) const {
  if (!IsMainPieceTable()) return false;
  const Section& section = SourceSection(StartParagraph(run_info));
  const int32_t last_run =
      ParagraphOf(*SourcePieceTable(), section.LastParagraphIndex()).LastRunIndex();
  // Reaching the end of the section is not enough: its last run must be a SectionRun, since
  // otherwise there is no section break to copy and the content goes as a partial piece.
  return EndRun(run_info) == last_run && RunIs<SectionRun>(SourcePieceTable()->Run(last_run));
}

bool CopySectionOperation::ProcessSingleParagraphRange(const RunInfo& run_info,
                                                       bool document_last_paragraph_selected) {
  // If the target's last section has taken over the source's properties, it stands for the copied
  // section already. The content then goes in without a section break, and the result is true as
  // if the mark had been copied.
  if (!SourceModel()->Flags().FieldResultModel() &&
      TryCopyLastSectionProperties(run_info, document_last_paragraph_selected)) {
    ProcessPartialParagraph(run_info);
    return true;
  }
  return CopyOperationBase::ProcessSingleParagraphRange(run_info, document_last_paragraph_selected);
}

void CopySectionOperation::ProcessParagraphMark(const RunInfo& run_info) {
  if (!IsMainPieceTable()) {
    ProcessPartialParagraph(run_info);
    return;
  }
  // The mark at the end of the range is left out of the content, because CopySectionWithContent
  // makes the closing mark itself.
  CopySectionWithContent(SourceSection(StartParagraph(run_info)),
                         run_info.NormalizedStart().LogPosition(),
                         run_info.NormalizedEnd().LogPosition() - 1);
}

void CopySectionOperation::CopySectionWithContent(const Section& section, int32_t content_start,
                                                  int32_t content_end) {
  qw::PieceTable& source = *SourcePieceTable();
  qw::PieceTable& target = *TargetPieceTable();
  DocumentModel& target_model = *TargetModel();
  const Paragraph& last_paragraph = ParagraphOf(source, section.LastParagraphIndex());
  // A reference to the live position: its indexes are read again after the content has moved it.
  const DocumentModelPosition& pos = TargetPosition();
  // A section ends outside every table: inside a cell the break comes as a paragraph mark.
  const bool as_section = &target == target_model.MainPieceTable() &&
                          target_model.DocumentCapabilities().SectionsAllowed() &&
                          !target.GetTableCell(pos.ParagraphIndex());
  Section* target_section = nullptr;
  {
    DocumentModelUpdateScope update(target_model);
    // Stays false when the target allows neither sections nor paragraphs. The paragraph formatted
    // below is then one that was there before, and its mark keeps its own character formatting.
    bool inserted = as_section;
    if (as_section) {
      target.InsertSectionParagraphCore(pos.ParagraphIndex(), pos.LogPosition(), false);
      // After the insertion the paragraph at the position is closed by the new section mark, so
      // the lookup finds the section just made and not the rest that follows it.
      target_section = target_model.Sections().GetItem(
          target_model.LookupSectionIndexByParagraphIndex(pos.ParagraphIndex()));
      target_section->CopyFromCore(section);
      if (target_model.DocumentCapabilities().HeadersFootersAllowed()) {
        if (IsCopyBetweenModels()) {
          target_section->Headers().CopyFrom(section);
          target_section->Footers().CopyFrom(section);
        } else {
          target_section->Headers().CopyFrom(section.Headers());
          target_section->Footers().CopyFrom(section.Footers());
        }
      }
    } else if (target_model.DocumentCapabilities().ParagraphsAllowed()) {
      target.InsertParagraphCore(pos.ParagraphIndex(), pos.LogPosition(), false);
      inserted = true;
    }
    Paragraph& made = *target.Paragraphs().GetItem(pos.ParagraphIndex());
    CopyParagraphFormatting(last_paragraph, made);
    // The new mark looks as the section's own did (a bold section mark after a right tab's text
    // moved that text by its width's difference).
    if (inserted)
      CopyMarkFormatting(*source.Run(last_paragraph.LastRunIndex()),
                         *target.Run(made.LastRunIndex()));
  }
  const int32_t target_paragraph = pos.ParagraphIndex();
  // A section holding just its mark has no content: its paragraph at 100 with length 1 gives an
  // end of 99, below the start, and nothing is copied.
  if (content_end >= content_start)
    ProcessPartialParagraph(SourceRange(content_start, content_end));
  if (target_section) {
    CopyManager().OnTargetSectionInserted(section, *target_section);
    return;
  }
  const int32_t mark_paragraph = target_paragraph + (pos.ParagraphIndex() - target_paragraph);
  Paragraph& copy = *target.Paragraphs().GetItem(mark_paragraph);
  CopyManager().OnTargetParagraphInserted(last_paragraph, copy,
                                          *source.Run(last_paragraph.LastRunIndex()),
                                          *target.Run(copy.LastRunIndex()));
}

void CopySectionOperation::ProcessPartialParagraph(const RunInfo& run_info) {
  TableCopyHelper& helper = CopyManager().TableCopyHelper();
  // The order counts. The paragraph copy may move this start by one when it inserts a mark before
  // a table, CopyTables needs the copied paragraphs in place, and joining needs the copied tables.
  // ExecuteCore is called and not Execute, because the range is already worked out and the source
  // scope is already open.
  helper.SetTargetStartParagraphIndex(TargetPosition().ParagraphIndex());
  CopyParagraphOperation paragraphs(CopyManager());
  paragraphs.SetIsMergingTableCell(is_merging_table_cell_);
  paragraphs.ExecuteCore(run_info, false);
  helper.CopyTables(run_info);
  if (!suppress_join_tables_) JoinTablesAtCopyStart(run_info);
}

void CopySectionOperation::JoinTablesAtCopyStart(const RunInfo& run_info) {
  // Read after the copy, since a mark inserted before the table moves it. At index 0 there is no
  // paragraph above that could belong to a table.
  const int32_t target_start = CopyManager().TableCopyHelper().TargetStartParagraphIndex();
  if (!SourcePieceTable()->GetTableCell(StartParagraph(run_info)) || target_start == 0) return;
  qw::PieceTable& target = *TargetPieceTable();
  StoryTables* tables = FindStoryTables(target);
  if (!tables) return;
  TableCell* before = tables->TableCellsManager().GetCell(target_start - 1);
  if (!before) return;
  Table& upper = *before->Table();
  // If the upper table ends at paragraph 9 and the copy began at 10, this finds the copied table
  // directly below it. When the copy went into the middle of the upper table, the lookup goes past
  // the end of that table, not to the copied paragraphs.
  TableCell* after = tables->TableCellsManager().GetCell(upper.EndParagraphIndex() + 1);
  // Tables of different cells (one nested at the end of a cell, the paste at the next cell's
  // start) stay apart.
  if (!after || after->Table() == &upper || after->Table()->NestedLevel() != upper.NestedLevel() ||
      after->Table()->ParentCell() != upper.ParentCell())
    return;
  JoinTables(target, upper, *after->Table());
}

// Counts sections as the paragraph version counts paragraphs: for a range over sections 1 to 3 the
// result is 3 if it starts at the first run of section 1, and 2 if it starts later, after the rest
// of section 1 has been copied here.
int32_t CopySectionOperation::ProcessFirstParagraph(const RunInfo& run_info) {
  const int32_t first = SourceSectionIndex(StartParagraph(run_info));
  const int32_t last = SourceSectionIndex(EndParagraph(run_info));
  const Section& section = *SourceModel()->Sections().GetItem(first);
  if (StartRun(run_info) ==
      ParagraphOf(*SourcePieceTable(), section.FirstParagraphIndex()).FirstRunIndex())
    return last - first + 1;
  CopyFirstSectionPart(run_info, section);
  return last - first;
}

void CopySectionOperation::CopyFirstSectionPart(const RunInfo& run_info, const Section& section) {
  const Paragraph& last_paragraph = ParagraphOf(*SourcePieceTable(), section.LastParagraphIndex());
  // The end is the position of the section's mark: a last paragraph at 100 with length 5 gives
  // 104. ProcessParagraphMark then takes one off for the content.
  ProcessParagraphMark(SourceRange(run_info.NormalizedStart().LogPosition(),
                                   last_paragraph.LogPosition() + last_paragraph.Length() - 1));
}

bool CopySectionOperation::ProcessMiddleParagraphs(const RunInfo& run_info, int32_t count) {
  const int32_t last = SourceSectionIndex(EndParagraph(run_info));
  const Section& section = *SourceModel()->Sections().GetItem(last);
  const int32_t last_run =
      ParagraphOf(*SourcePieceTable(), section.LastParagraphIndex()).LastRunIndex();
  // The document's last section is left to ProcessLastParagraph even when it is covered whole,
  // because its properties may go to the target's last section without a new break. With last 3
  // and count 3, sections 1 and 2 are copied here and 3 remains. A range ending at the mark of an
  // earlier section copies all three and is finished.
  if (EndRun(run_info) != last_run || last_run == SourcePieceTable()->Runs().Count() - 1) {
    CopyWholeSections(last - count + 1, count - 1);
    return true;
  }
  CopyWholeSections(last - count + 1, count);
  return false;
}

void CopySectionOperation::CopyWholeSections(int32_t first_section_index, int32_t count) {
  const qw::PieceTable& source = *SourcePieceTable();
  for (int32_t i = first_section_index; i < first_section_index + count; ++i) {
    const Section& section = *SourceModel()->Sections().GetItem(i);
    const Paragraph& first = ParagraphOf(source, section.FirstParagraphIndex());
    const Paragraph& last = ParagraphOf(source, section.LastParagraphIndex());
    // The content ends just before the section's mark: a last paragraph at 200 with length 6 has
    // its mark at 205 and its content up to 204.
    CopySectionWithContent(section, first.LogPosition(), last.LogPosition() + last.Length() - 2);
  }
}

void CopySectionOperation::ProcessLastParagraph(const RunInfo& run_info,
                                                bool document_last_paragraph_selected) {
  // Has to come before the content, because the properties are normally taken over only while the
  // target's last section is still empty. The result is not needed: the content is copied either
  // way.
  TryCopyLastSectionProperties(run_info, document_last_paragraph_selected);
  const Section& section = SourceSection(EndParagraph(run_info));
  ProcessPartialParagraph(
      SourceRange(ParagraphOf(*SourcePieceTable(), section.FirstParagraphIndex()).LogPosition(),
                  run_info.NormalizedEnd().LogPosition()));
}

// Compares a paragraph index of the main story, so TryCopyLastSectionProperties first makes sure
// that the target is that story.
bool CopySectionOperation::IsTargetInLastSection() const {
  DocumentModel& target_model = *TargetModel();
  return TargetPosition().ParagraphIndex() >= target_model.Sections().Last()->FirstParagraphIndex();
}

// Empty means one paragraph that holds nothing but its mark, and no header or footer with content;
// a section with a filled header would lose it if it were overwritten.
bool CopySectionOperation::IsEmptySection(const Section& section) {
  if (section.HasNonEmptyHeadersOrFooters()) return false;
  if (section.FirstParagraphIndex() != section.LastParagraphIndex()) return false;
  const auto& main = *section.GetDocumentModel().MainPieceTable();
  return ParagraphOf(main, section.FirstParagraphIndex()).Length() <= 1;
}

// Text already in the target keeps its section's page setup, headers and footers, except in a
// model for export, which takes the source's even when the section is not empty.
bool CopySectionOperation::ShouldCopyLastSectionProperties(const Section&,
                                                           const Section& target) const {
  return !suppress_copy_section_properties_ &&
         (TargetModel()->ModelForExport() || IsEmptySection(target));
}

bool CopySectionOperation::TryCopyLastSectionProperties(const RunInfo& run_info,
                                                        bool document_last_paragraph_selected) {
  if (!IsMainPieceTable() || TargetPieceTable() != TargetModel()->MainPieceTable()) return false;
  // True when the range includes the story's final run. A caller that selected the last paragraph
  // without that mark can ask for the same treatment through document_last_paragraph_selected.
  const bool reaches_end = EndRun(run_info) == SourcePieceTable()->Runs().Count() - 1;
  if (!(document_last_paragraph_selected || reaches_end) || !IsTargetInLastSection()) return false;
  const Section& source = *SourceModel()->Sections().Last();
  Section& target = *TargetModel()->Sections().Last();
  if (!ShouldCopyLastSectionProperties(source, target)) return false;
  DocumentModelUpdateScope update(*TargetModel());
  target.CopyFromCore(source);
  if (IsCopyBetweenModels()) {
    target.Headers().CopyFrom(source);
    target.Footers().CopyFrom(source);
  } else {
    target.Headers().CopyFrom(source.Headers());
    target.Footers().CopyFrom(source.Footers());
  }
  return true;
}

}  // namespace qw
