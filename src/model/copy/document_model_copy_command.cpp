#include "model/copy/document_model_copy_command.h"

#include "model/copy/document_model_copy_manager.h"
#include "model/document/document_model.h"
#include "model/document/document_model_flags.h"
#include "model/document/document_table_defaults.h"
#include "model/document/field_document_variables.h"
#include "model/document/model_tiers.h"
#include "model/editing/copy_fields_operation.h"
#include "model/marks/bookmark.h"
#include "model/marks/piece_table_marks.h"
#include "model/numbering/document_numbering.h"
#include "model/tables/story_tables.h"
#include "model/tables/table_styles.h"

namespace qw {

namespace {

// Restores a flag of the model when the scope ends, however it ends.
template <typename Get, typename Set>
class FlagScope {
 public:
  FlagScope(Get get, Set set, bool value) : set_(set), old_(get()) { set_(value); }
  ~FlagScope() { set_(old_); }
  FlagScope(const FlagScope&) = delete;
  FlagScope& operator=(const FlagScope&) = delete;

 private:
  Set set_;
  bool old_;
};

void CopyNamesakes(StyleCollectionBase& target, const StyleCollectionBase& source) {
  for (int32_t i = 0; i < target.Count(); ++i) {
    StyleBase& style = *target.GetItemBase(i);
    if (const StyleBase* namesake = source.GetStyleByNameBase(style.StyleName()))
      style.CopyProperties(*namesake);
  }
}

}  // namespace

// --- Bookmarks and permissions ---------------------------------------------------------------

bool CopyBookmarksOperation::ExecuteCore(const RunInfo& run_info, bool) {
  CopyBookmarksToTargetModel(run_info, target_bookmarks_position_);
  return true;
}

void CopyBookmarksOperation::CopyBookmarksToTargetModel(
    const RunInfo& run_info, const DocumentModelPosition& target_position) {
  DocumentModelUpdateScope source_update(*SourceModel());
  DocumentModelUpdateScope target_update(*TargetModel());
  CopyIntervals(run_info, target_position);
}

void CopyBookmarksOperation::CopyIntervals(const RunInfo& run_info,
                                           const DocumentModelPosition& target_position) {
  if (!TargetModel()->DocumentCapabilities().BookmarksAllowed()) return;
  BookmarkCopyOperation bookmarks;
  bookmarks.SetForceUpdateInterval(true);
  const RangePermissionCopyOperation permissions;
  const int32_t start = run_info.NormalizedStart().LogPosition();
  const int32_t length = run_info.NormalizedEnd().LogPosition() - start + 1;
  const int32_t delta = target_position.LogPosition() - start;
  for (const BookmarkCopyOperationBase* operation :
       {static_cast<const BookmarkCopyOperationBase*>(&bookmarks),
        static_cast<const BookmarkCopyOperationBase*>(&permissions)}) {
    for (const BookmarkBase* interval :
         operation->GetEntireBookmarks(*SourcePieceTable(), start, length))
      operation->InsertBookmark(*TargetPieceTable(), interval->NormalizedStart() + delta,
                                static_cast<int32_t>(interval->Length()), *interval);
  }
}

std::vector<BookmarkBase*> BookmarkCopyOperation::GetEntireBookmarks(const qw::PieceTable& source,
                                                                     int32_t start,
                                                                     int32_t length) const {
  return source.Marks().GetEntireBookmarks(start, length);
}

void BookmarkCopyOperation::InsertBookmark(qw::PieceTable& target, int32_t start, int32_t length,
                                           const BookmarkBase& source) const {
  // The bookmark collection holds bookmarks only.
  const auto& bookmark = static_cast<const Bookmark&>(source);
  target.Marks().CreateBookmarkCore(start, length, bookmark.Name(), force_update_interval_);
}

std::vector<BookmarkBase*> RangePermissionCopyOperation::GetEntireBookmarks(
    const qw::PieceTable& source, int32_t start, int32_t length) const {
  return source.Marks().GetEntireRangePermissions(start, length);
}

void RangePermissionCopyOperation::InsertBookmark(qw::PieceTable& target, int32_t start,
                                                  int32_t length,
                                                  const BookmarkBase& source) const {
  const qw::DocumentModel& target_model = *target.DocumentModel();
  const auto& source_model = *AsPieceTable(source.PieceTable())->DocumentModel();
  if (!target_model.ModelForExport() && !target_model.Flags().IntermediateModel() &&
      source_model.Protection().IsDocumentProtectionEnabled())
    return;
  // The permission collection holds permissions only.
  const auto& permission = static_cast<const RangePermission&>(source);
  target.Marks().ApplyDocumentPermission(start, start + length, permission.Properties().Info());
}

std::unique_ptr<DocumentModelCopyCommand> CreateDocumentModelCopyCommand(
    qw::PieceTable& source_piece_table, qw::DocumentModel& target_model,
    const DocumentModelCopyOptions& options) {
  return std::make_unique<DocumentModelCopyCommand>(source_piece_table, target_model, options);
}

// --- The command -----------------------------------------------------------------------------

DocumentModelCopyCommand::DocumentModelCopyCommand(qw::PieceTable& source_piece_table,
                                                   qw::DocumentModel& target_model,
                                                   const DocumentModelCopyOptions& options)
    : CustomPieceTableCommand(source_piece_table),
      target_model_(&target_model),
      options_(&options) {}

qw::PieceTable* DocumentModelCopyCommand::SourcePieceTable() const {
  return AsPieceTable(CustomPieceTableCommand::PieceTable());
}

std::unique_ptr<CopyBookmarksOperation> DocumentModelCopyCommand::CreateCopyBookmarksOperation(
    DocumentModelCopyManager& copy_manager) {
  return std::make_unique<CopyBookmarksOperation>(copy_manager);
}

void DocumentModelCopyCommand::ReplaceDefaultProperties(qw::DocumentModel& target_model,
                                                        qw::DocumentModel& source_model) {
  target_model.DefaultCharacterProperties().CopyFrom(
      source_model.DefaultCharacterProperties().Info());
  target_model.DefaultParagraphProperties().CopyFrom(
      source_model.DefaultParagraphProperties().Info());
  target_model.TableDefaults().DefaultTableCellProperties().CopyFrom(
      source_model.TableDefaults().DefaultTableCellProperties());
  target_model.TableDefaults().DefaultTableProperties().CopyFrom(
      source_model.TableDefaults().DefaultTableProperties());
  target_model.TableDefaults().DefaultTableRowProperties().CopyFrom(
      source_model.TableDefaults().DefaultTableRowProperties());
}

void DocumentModelCopyCommand::ReplaceDefaultStyles(qw::DocumentModel& target_model,
                                                    qw::DocumentModel& source_model) {
  CopyNamesakes(target_model.CharacterStyles(), source_model.CharacterStyles());
  CopyNamesakes(target_model.ParagraphStyles(), source_model.ParagraphStyles());
  CopyNamesakes(TableStylesOf(target_model), TableStylesOf(source_model));
  CopyNamesakes(TableCellStylesOf(target_model), TableCellStylesOf(source_model));
  CopyNamesakes(target_model.Numbering().NumberingListStyles(),
                source_model.Numbering().NumberingListStyles());
}

void DocumentModelCopyCommand::PerformChange() {
  qw::DocumentModel& source_model = *SourcePieceTable()->DocumentModel();
  qw::DocumentModel& target_model = *target_model_;
  if (options_->DefaultPropertiesCopyOptions() == DefaultPropertiesCopyOptions::Always)
    ReplaceDefaultProperties(target_model, source_model);
  ReplaceDefaultStyles(target_model, source_model);
  if (options_->CopyDocumentVariables())
    for (const std::u16string& name : source_model.Variables().GetVariableNames())
      target_model.Variables().Add(name, source_model.Variables().GetItem(name));
  if (target_model.Numbering().NumberingLists().Count() > 0)
    target_model.Numbering().DeleteDefaultNumberingList(target_model.Numbering().NumberingLists());
  qw::PieceTable& target = *target_model.MainPieceTable();
  DocumentModelCopyManager manager(*SourcePieceTable(), target,
                                   options_->ParagraphNumerationCopyOptions(),
                                   options_->FormattingCopyOptions());
  manager.TableCopyHelper().SetCopyFromNestedLevel(table_copy_from_nested_level_);
  std::unique_ptr<CopySectionOperation> operation =
      CreateCopySectionOperation(source_model, manager);
  operation->SetShouldCopyBookmarks(false);
  operation->SetSuppressFieldsUpdate(suppress_fields_update_);
  operation->SetAllowCopyWholeFieldResult(allow_copy_whole_field_result_);
  operation->SetRemoveLeadingPageBreak(remove_leading_page_break_);
  operation->SetUpdateFieldOperationType(update_field_operation_type_);
  const SelectionRangeCollection& ranges = options_->SelectionRanges();
  std::vector<DocumentModelPosition> positions;
  {
    FlagScope integrity([&] { return target.SuppressTableIntegrityCheck(); },
                        [&](bool value) { target.SetSuppressTableIntegrityCheck(value); }, true);
    for (int32_t i = 0; i < ranges.Count(); ++i) {
      positions.push_back(manager.TargetPosition());
      operation->Execute(ranges.GetItem(i).from, ranges.GetItem(i).length, false);
    }
    RepairCopiedTables();
  }
  for (int32_t i = 0; i < ranges.Count(); ++i) {
    std::unique_ptr<CopyBookmarksOperation> bookmarks = CreateCopyBookmarksOperation(manager);
    bookmarks->SetTargetBookmarksPosition(positions[static_cast<size_t>(i)]);
    bookmarks->Execute(ranges.GetItem(i).from, ranges.GetItem(i).length, false);
  }
  if (update_intervals_)
    for (CustomPieceTable* story : target_model.GetPieceTables(true))
      AsPieceTable(story)->Marks().UpdateIntervals();
  {
    FlagScope notify([&] { return target_model.ForceNotifyStructureChanged(); },
                     [&](bool value) { target_model.SetForceNotifyStructureChanged(value); }, true);
    operation->AfterBookmarkCopied();
  }
  if (fix_last_paragraph_) target.FixLastParagraph();
}

void DocumentModelCopyCommand::RepairCopiedTables() {
  StoryTables* tables = FindStoryTables(*target_model_->MainPieceTable());
  if (!tables) return;
  DocumentModelUpdateScope update(*target_model_);
  for (int32_t t = 0; t < tables->Tables().Count(); ++t) {
    Table& table = *tables->Tables().GetTable(t);
    const int32_t columns = table.FindTotalColumnsCountInTable();
    for (int32_t r = 0; r < table.Rows().Count(); ++r) {
      TableRow& row = *table.Rows().GetItem(r);
      const int64_t covered = Table::GetTotalCellsInRowConsiderGrid(row);
      if (covered < columns)
        row.SetGridAfter(row.GridAfter() + static_cast<int32_t>(columns - covered));
    }
    table.Normalize();
    table.NormalizeCellColumnSpans();
    table.NormalizeTableCellVerticalMerging();
  }
}

}  // namespace qw
