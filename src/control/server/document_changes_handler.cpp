#include "control/server/document_changes_handler.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "base/finally.h"
#include "layout/formatter/document_formatting_controller.h"
#include "layout/formatter/tables_controller.h"
#include "model/document/document_model_deferred_changes.h"
#include "model/document/model_tiers.h"
#include "model/document/piece_table.h"
#include "model/story/text_runs.h"
#include "model/tables/table.h"
#include "view/core/background_formatter.h"
#include "view/core/rich_edit_view.h"

namespace qw {

using ChangeAction = DocumentModelChangeAction;

namespace {

// The restart at the row before a change inside one paragraph of several pages, or empty where
// layout must restart at `from`, the start of the changed block.
std::optional<DocumentFormattingController::RowRestart> ResetFromTheRowBeforeChange(
    DocumentFormattingController& controller, const DocumentModelPosition& change_start,
    const DocumentModelPosition& from, const DocumentModelPosition& to) {
  // Only where nothing before the change's own paragraph is laid out again (no contextual
  // spacing, hidden mark, table or frame took the restart back) and the change stays in it. In
  // a table cell `from` is the start of the table that holds the cell: the controller may
  // resume the table at a row above the change instead.
  // In a table the change may end in another paragraph of the same table (an Enter in a cell).
  const int32_t paragraph = change_start.ParagraphIndex();
  if (change_start.PieceTable() != from.PieceTable() || to.PieceTable() != from.PieceTable())
    return std::nullopt;
  auto* piece_table = AsPieceTable(change_start.PieceTable());
  const bool in_cell = piece_table && paragraph >= 0 &&
                       paragraph < piece_table->Paragraphs().Count() &&
                       piece_table->Paragraphs()[paragraph]->IsInCell();
  // An Enter or a join records its runs from the start of the run it split or ended on to the
  // story's end: the controller finds where the paragraph's text first differs itself.
  const bool split_or_join =
      piece_table && piece_table->Paragraphs().Count() != controller.LaidOutParagraphCount();
  if (!in_cell && !split_or_join && to.ParagraphIndex() != paragraph) return std::nullopt;
  if (in_cell) {
    const auto table_start = [piece_table](int32_t index) {
      return EnsureTopLevelParagraph(DocumentModelPosition::FromParagraphStart(piece_table, index))
          .ParagraphIndex();
    };
    const int32_t last = to.ParagraphIndex();
    if (from.ParagraphIndex() != table_start(paragraph) || last < paragraph ||
        last >= piece_table->Paragraphs().Count() ||
        (last != paragraph && (!piece_table->Paragraphs()[last]->IsInCell() ||
                               table_start(last) != table_start(paragraph))))
      return std::nullopt;
  } else if (from.ParagraphIndex() != paragraph ||
             (!split_or_join && change_start.LogPosition() <= from.LogPosition())) {
    return std::nullopt;
  }
  return controller.ResetFromTheRowBeforeChange(change_start, to, false);
}

// The runs of the main story the update's edits changed, as a start and an end, or empty where
// the changes do not tell them.
std::optional<std::pair<DocumentModelPosition, DocumentModelPosition>> EditedRange(
    PieceTable& piece_table, const DocumentModelDeferredChanges& changes) {
  const int32_t first = changes.EditedFirstRunIndex();
  const int32_t last = std::min(changes.EditedLastRunIndex(), piece_table.Runs().Count() - 1);
  if (!piece_table.IsMain() || first < 0 || last < first) return std::nullopt;
  return std::pair{piece_table.RunStartPosition(first), piece_table.RunEndPosition(last)};
}

}  // namespace

DocumentModelPosition DocumentChangesHandler::NotifyDocumentChanged(
    PieceTable& piece_table, const DocumentModelDeferredChanges& changes,
    bool debug_suppress_controller_reset, DocumentLayoutResetType reset_type) {
  const DocumentModelChangeActions actions = changes.ChangeActions();
  DocumentModelPosition change_start = changes.ChangeStart();
  DocumentModelPosition change_end = changes.ChangeEnd();
  if (reset_type == DocumentLayoutResetType::AllPrimaryLayout) {
    change_start = DocumentModelPosition::FromParagraphStart(&piece_table, 0);
    change_end =
        DocumentModelPosition::FromParagraphEnd(&piece_table, piece_table.Paragraphs().Count() - 1);
  }
  ProcessSelectionChanges(actions);
  DocumentModelPosition from =
      CalculateResetFromPosition(formatting_controller_, piece_table, change_start, reset_type);
  DocumentModelPosition to = change_end;
  if (to.LogPosition() < from.LogPosition()) to = from;
  ResetUncheckedIntervals(actions);

  if (reset_type == DocumentLayoutResetType::AllPrimaryLayout && !debug_suppress_controller_reset) {
    ResetPages();
    formatting_controller_.Reset(false);
    formatter_.UpdateSecondaryPositions(from, to);
    formatter_.NotifyDocumentChanged(from, to, DocumentLayoutResetType::AllPrimaryLayout);
    return DocumentModelPosition::FromParagraphStart(&piece_table, 0);
  }
  if (reset_type == DocumentLayoutResetType::PrimaryLayoutFormPosition) {
    piece_table.ResetEditedParagraphs(from.ParagraphIndex(), to.ParagraphIndex());
    ResetPages();
    UnsubscribePageFormattingComplete();
    DocumentModelPosition reset_position;
    {
      // The view hears of formatted pages again also when clearing the layout fails.
      Finally subscribe([this] { SubscribePageFormattingComplete(); });
      // A change inside one paragraph that began on an earlier page restarts at the row before
      // it where the controller finds that sound; `from` becomes that row's start. The edits
      // themselves tell where in the paragraph they are: a typed key records its whole paragraph
      // and the next one's first run for layout to reset.
      const auto edited = EditedRange(piece_table, changes);
      if (const auto row = ResetFromTheRowBeforeChange(formatting_controller_,
                                                       edited ? edited->first : change_start, from,
                                                       edited ? edited->second : to)) {
        from = row->from;
        reset_position = row->secondary;
      } else {
        // The controller may go back further than `from`; `from` becomes the paragraph start
        // the primary pass restarts from. Told where the change ends, it keeps the pages after
        // it for layout to take back once the pages come out as before.
        reset_position = formatting_controller_.ResetFrom(from, to, false);
      }
    }
    formatter_.UpdateSecondaryPositions(reset_position, to);
    formatter_.NotifyDocumentChanged(from, to, reset_type);
    GeneratePages();
    return reset_position;
  }
  // A change that resets no layout leaves the secondary range where the view or the last reset
  // put it. Its bounds need not be pages laid out (with nothing changed they are the story's end),
  // and a range that starts on no page makes secondary layout go over every page from the first.
  if (reset_type == DocumentLayoutResetType::None) return from;
  formatter_.UpdateSecondaryPositions(from, to);
  formatter_.NotifyDocumentChanged(from, to, reset_type);
  return from;
}

DocumentModelPosition DocumentChangesHandler::CalculateResetFromPosition(
    DocumentFormattingController& controller, PieceTable& piece_table,
    const DocumentModelPosition& change_start, DocumentLayoutResetType reset_type) {
  if (reset_type != DocumentLayoutResetType::PrimaryLayoutFormPosition) return change_start;
  const ParagraphCollection& paragraphs = piece_table.Paragraphs();
  int32_t paragraph_index = std::clamp(change_start.ParagraphIndex(), 0, paragraphs.Count() - 1);
  // Contextual spacing joins a paragraph's spacing with the one before it.
  if (paragraph_index > 0 && paragraphs[paragraph_index]->ContextualSpacing()) --paragraph_index;
  const TablesController& tables = controller.GetRowsController().GetTablesController();
  if (tables.IsInsideTable()) {
    // A table half laid out is laid out again from its start.
    if (const TableCell* cell = AsTableCell(tables.CurrentCell())) {
      const Table* table = cell->Table();
      // Bounded by the nesting depth of the story's tables.
      while (table != nullptr && table->ParentCell() != nullptr)
        table = table->ParentCell()->Table();
      if (table != nullptr && table->FirstRow() != nullptr &&
          table->FirstRow()->FirstCell() != nullptr)
        paragraph_index =
            std::min(paragraph_index, table->FirstRow()->FirstCell()->StartParagraphIndex());
    }
  }
  // A change that begins right after a table (outside tables, or at the start of the next one)
  // may have taken that table's last rows: the table's pieces on the pages still hold the cells
  // taken out, and the table is laid out again from its start. Only an edit that added or removed
  // paragraphs can take rows out of a table; a key typed after a table leaves it as laid out.
  const auto top_level_start = [&piece_table](int32_t index) {
    return EnsureTopLevelParagraph(DocumentModelPosition::FromParagraphStart(&piece_table, index))
        .ParagraphIndex();
  };
  if (paragraph_index > 0 && paragraph_index < paragraphs.Count() &&
      paragraphs.Count() != controller.LaidOutParagraphCount() &&
      paragraphs[paragraph_index - 1]->IsInCell() &&
      top_level_start(paragraph_index) == paragraph_index)
    paragraph_index = top_level_start(paragraph_index - 1);
  DocumentModelPosition position = SetNewPosition(change_start, paragraph_index);
  position = EnsurePositionVisibleWhenHiddenTextNotShown(*piece_table.DocumentModel(), position);
  position = EnsurePositionNotBeforeSectionBreakAfterParagraphBreak(position);
  return EnsureTopLevelParagraph(position);
}

DocumentModelPosition DocumentChangesHandler::EnsurePositionVisibleWhenHiddenTextNotShown(
    DocumentModel& document_model, const DocumentModelPosition& position) {
  return RichEditView::EnsurePositionVisibleWhenHiddenTextNotShown(document_model, position);
}

DocumentModelPosition
DocumentChangesHandler::EnsurePositionNotBeforeSectionBreakAfterParagraphBreak(
    const DocumentModelPosition& position) {
  auto* piece_table = AsPieceTable(position.PieceTable());
  if (piece_table == nullptr) return position;
  const ParagraphCollection& paragraphs = piece_table->Paragraphs();
  DocumentModelPosition result = position;
  // Each step moves one paragraph back: bounded by the paragraph index.
  while (result.RunIndex() > 0 && result.ParagraphIndex() > 0 &&
         paragraphs[result.ParagraphIndex()]->Length() == 1 &&
         RunIs<SectionRun>(piece_table->Runs()[result.RunIndex()]))
    result = SetNewPosition(result, result.ParagraphIndex() - 1);
  return result;
}

DocumentModelPosition DocumentChangesHandler::EnsureTopLevelParagraph(
    const DocumentModelPosition& position) {
  return qw::EnsureTopLevelParagraph(position);
}

DocumentModelPosition DocumentChangesHandler::SetNewPosition(const DocumentModelPosition& position,
                                                             int32_t paragraph_index) {
  return DocumentModelPosition::FromParagraphStart(position.PieceTable(), paragraph_index);
}

// ---- The editing control's handler

ControlDocumentChangesHandler::ControlDocumentChangesHandler(RichEditView& view,
                                                             BackgroundFormatter& formatter)
    : DocumentChangesHandler(formatter, view.FormattingController()), view_(view) {}

DocumentModelPosition ControlDocumentChangesHandler::NotifyDocumentChanged(
    PieceTable& piece_table, const DocumentModelDeferredChanges& changes,
    bool debug_suppress_controller_reset, DocumentLayoutResetType reset_type) {
  if (changes.ChangeActions().Contains(ChangeAction::ActivePieceTableChanged))
    view_.OnActivePieceTableChanged();
  return DocumentChangesHandler::NotifyDocumentChanged(piece_table, changes,
                                                       debug_suppress_controller_reset, reset_type);
}

namespace {

// The view keeps its page-event subscription to itself and its subclasses; the handler switches
// it off around clearing the layout, as a subclass would.
struct PageEventsOfView : RichEditView {
  using RichEditView::SubscribePageFormattingComplete;
  using RichEditView::UnsubscribePageFormattingComplete;
};

}  // namespace

void ControlDocumentChangesHandler::SubscribePageFormattingComplete() {
  (view_.*(&PageEventsOfView::SubscribePageFormattingComplete))();
}

void ControlDocumentChangesHandler::UnsubscribePageFormattingComplete() {
  (view_.*(&PageEventsOfView::UnsubscribePageFormattingComplete))();
}

void ControlDocumentChangesHandler::ProcessSelectionChanges(DocumentModelChangeActions actions) {
  view_.ProcessSelectionChanges(actions);
}

void ControlDocumentChangesHandler::ResetUncheckedIntervals(DocumentModelChangeActions actions) {
  if (!actions.Contains(ChangeAction::ResetUncheckedIntervals)) return;
  // The spell-check state is kept by the model's lower tier, which the main story names.
  view_.MainPieceTable().SimplePieceTable::DocumentModel()->ResetUncheckedSpellIntervals();
}

void ControlDocumentChangesHandler::ResetPages() {
  view_.ResetPages(PageGenerationStrategyType::RunningHeight);
}

void ControlDocumentChangesHandler::GeneratePages() { view_.GeneratePages(); }

// ---- The server's handler

DocumentModelPosition ServerDocumentChangesHandler::NotifyDocumentChanged(
    PieceTable& piece_table, const DocumentModelDeferredChanges& changes,
    bool debug_suppress_controller_reset, DocumentLayoutResetType reset_type) {
  if (reset_type == DocumentLayoutResetType::None) return DocumentModelPosition::Null();
  return DocumentChangesHandler::NotifyDocumentChanged(piece_table, changes,
                                                       debug_suppress_controller_reset, reset_type);
}

}  // namespace qw
