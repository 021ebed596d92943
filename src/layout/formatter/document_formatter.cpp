/*
 * Drives layout of one story as a state machine: FormatNextRow runs the current state object over
 * and over until one reports Finish, then turns the state it ended in into the caller's result. A
 * paragraph goes from a begin state, which readies its boxes and the iterator over them, through
 * row after row, to an end state that picks the next paragraph. The states share the paragraph
 * index, the paragraph box formatter and the controller's rows controller. The index is moved up
 * on entry to a begin state, so code that leads there leaves it one below the paragraph wanted.
 */
#include "layout/formatter/document_formatter.h"

#include <optional>

#include "layout/boxes/row.h"
#include "layout/floating/text_areas.h"
#include "layout/formatter/box_formatter_states.h"
#include "layout/formatter/document_formatting_controller.h"
#include "layout/formatter/paragraph_box_formatter.h"
#include "layout/formatter/paragraph_character_formatter.h"
#include "model/core/custom_document_model.h"
#include "model/core/service_manager.h"
#include "model/document/piece_table.h"
#include "model/formatting/frame_properties.h"
#include "model/story/simple_paragraph.h"
#include "model/story/visible_text_filter.h"

namespace qw {

namespace {

SimpleParagraphBoxCollection* BoxesOf(const Paragraph& paragraph) {
  return static_cast<SimpleParagraphBoxCollection*>(paragraph.BoxCollection());
}

// False outside tables, where the paragraph has no cell.
bool IsInContinuedMergedCell(const Paragraph& paragraph) {
  const CustomTableCell* cell = paragraph.GetCellCore();
  return cell && cell->IsContinueVerticalMerging();
}

// Null when the document has no service manager; the formatter then works without hyphenation.
std::shared_ptr<IHyphenationService> RegisteredHyphenationService(
    DocumentFormattingController& controller) {
  ServiceManager* services = controller.GetDocumentLayout().DocumentModel()->Services();
  return services ? services->GetService<IHyphenationService>() : nullptr;
}

}  // namespace

// --- states ---

void BeginParagraphFormatting::Activate() {
  // Any story other than the main one counts as header or footer here, and PrepareParagraphBoxes
  // then measures its paragraphs anew even when their cached boxes are valid.
  DocumentFormatter& formatter = Formatter();
  is_header_footer_ = &formatter.GetPieceTable() !=
                      formatter.Controller().GetDocumentLayout().DocumentModel()->MainPieceTable();
}

std::unique_ptr<ParagraphBoxIterator> BeginParagraphFormatting::CreateIterator() {
  DocumentFormatter& formatter = Formatter();
  PieceTable& piece_table = formatter.GetPieceTable();
  return std::make_unique<ParagraphBoxIterator>(
      *piece_table.Paragraphs()[formatter.ParagraphIndex()], piece_table,
      formatter.Controller().VisibleTextFilter());
}

// Reuses valid cached boxes of a main story paragraph and otherwise runs the character pass over
// it. The result decides between row layout and the hidden path: cached boxes count as visible
// when there is at least one, measured ones when a visible run was found inside the paragraph.
bool BeginParagraphFormatting::PrepareParagraphBoxes() {
  DocumentFormatter& formatter = Formatter();
  PieceTable& piece_table = formatter.GetPieceTable();
  Paragraph& paragraph = *piece_table.Paragraphs()[formatter.ParagraphIndex()];
  SimpleParagraphBoxCollection* boxes = BoxesOf(paragraph);
  bool result = false;
  if (!boxes || !boxes->IsValid() || is_header_footer_) {
    auto iterator = std::make_unique<ParagraphCharacterIterator>(
        paragraph, piece_table, formatter.Controller().VisibleTextFilter());
    // The search for the first visible run stops at the story's last run, visible or not.
    if (paragraph.LastRunIndex() < iterator->RunIndex() ||
        !formatter.Controller().VisibleTextFilter().IsRunVisible(iterator->RunIndex())) {
      // With runs 5 to 8 all hidden and the next visible run at 9, 8 < 9 holds: nothing is
      // measured, and boxes of an earlier pass are dropped so that no row is built from them.
      if (boxes) boxes->Clear();
    } else {
      ParagraphCharacterFormatter characters(piece_table, formatter.GetMeasurer());
      characters.Format(std::move(iterator));
      result = true;
    }
  } else {
    result = boxes->Count() > 0;
  }
  // Set on every path, cached boxes included: runs added or removed earlier in the story shift the
  // paragraph's first run index without making its boxes invalid.
  if (boxes) boxes->SetParagraphStartRunIndex(paragraph.FirstRunIndex());
  return result;
}

// Serves both begin states: the virtual PrepareParagraphBoxes, CreateIterator and
// BeginFromParagraphStart supply what differs. It chooses between a hidden paragraph, a new frame,
// a paragraph already placed in a frame, and plain rows.
FormattingProcess BeginParagraphFormatting::FormatNextRow() {
  DocumentFormatter& formatter = Formatter();
  ParagraphBoxFormatter& paragraph_formatter = formatter.ParagraphFormatter();
  RowsController& rows = formatter.Controller().GetRowsController();
  PieceTable& piece_table = formatter.GetPieceTable();
  const int32_t last_index = piece_table.Paragraphs().Count() - 1;
  if (!PrepareParagraphBoxes()) {
    // Hidden: one call of its own, and the iterator says how far layout came.
    if (!paragraph_formatter.HasIterator()) paragraph_formatter.SetIterator(CreateIterator());
    formatter.ChangeState(DocumentFormatterStateType::EndHiddenParagraphFormatting);
    return FormattingProcess::Continue;
  }
  Paragraph& paragraph = *piece_table.Paragraphs()[formatter.ParagraphIndex()];
  ParagraphFramesLayout* frames = rows.GetFloatingObjectsController().GetParagraphFramesLayout();
  const bool in_frames_layout = frames && frames->ContainsParagraph(paragraph);
  // A frame paragraph index of -1 means that no frame result is pending. A paragraph the frames
  // layout already contains must not start its frame again, so it falls to the skip below.
  if (rows.GetFloatingObjectsController().FrameParagraphIndex() == -1 &&
      paragraph_formatter.HasActualParagraphFrameProperties(paragraph) && !in_frames_layout) {
    paragraph_formatter.BeginParagraphFormatting(CreateIterator(), BeginFromParagraphStart(), true);
    std::unique_ptr<BoxFormatterStateBase> frame_state =
        CreateBoxFormatterState(ParagraphBoxFormatterState::ParagraphFrame, paragraph_formatter);
    // Must follow BeginParagraphFormatting, since the state taken as the previous one is the one
    // that call left in the paragraph formatter.
    frame_state->SetPreviousState(&paragraph_formatter.State());
    const StateContinueFormatResult result = frame_state->ContinueFormat();
    frame_state.reset();
    // One frame can take in several paragraphs, and the index left here is the last of them. If a
    // frame starting at paragraph 4 leaves 6, the formatter's index becomes 6, the newest frame
    // item records 6 as its last paragraph, and the step below goes on at 7.
    if (rows.GetFloatingObjectsController().FrameParagraphIndex() != -1) {
      formatter.SetParagraphIndex(rows.GetFloatingObjectsController().FrameParagraphIndex());
      if (frames && !frames->Items().IsEmpty())
        frames->Items()
            .GetItem(frames->Items().Count() - 1)
            ->SetLastParagraphIndex(rows.GetFloatingObjectsController().FrameParagraphIndex());
      // Cleared once read; left set, it would keep the next framed paragraph from passing the test
      // for a new frame.
      rows.GetFloatingObjectsController().SetFrameParagraphIndex(-1);
    }
    if (result == StateContinueFormatResult::RestartDueFloatingObject) {
      // The restart sets the paragraph index itself, so this return comes before the step to the
      // next paragraph.
      formatter.RestartFromTheStartOfRow(rows.RestartModelPosition(), true, false);
      return FormattingProcess::Continue;
    }
    if (formatter.ParagraphIndex() < last_index) {
      // Moved by hand because the begin state stays current: without ChangeState nothing else
      // raises the index.
      formatter.SetParagraphIndex(formatter.ParagraphIndex() + 1);
    } else {
      formatter.ChangeState(DocumentFormatterStateType::Final);
    }
    return FormattingProcess::Finish;
  }
  // The paragraph was placed with its frame earlier, so it gets no rows here; the loop goes on
  // with the next one within the same call.
  if (in_frames_layout && rows.GetFloatingObjectsController().FrameParagraphIndex() == -1) {
    if (formatter.ParagraphIndex() < last_index) {
      formatter.SetParagraphIndex(formatter.ParagraphIndex() + 1);
    } else {
      formatter.ChangeState(DocumentFormatterStateType::ContinueParagraphFormatting);
    }
    return FormattingProcess::Continue;
  }
  paragraph_formatter.BeginParagraphFormatting(CreateIterator(), BeginFromParagraphStart(), false);
  formatter.ChangeState(DocumentFormatterStateType::ContinueParagraphFormatting);
  return FormattingProcess::Continue;
}

// Always true, as layout resumes among rows the paragraph already has and must not take the hidden
// path. Unlike the base version, it keeps valid boxes in every story.
bool BeginParagraphFormattingFromTheMiddleOfParagraphAndStartOfRow::PrepareParagraphBoxes() {
  DocumentFormatter& formatter = Formatter();
  Paragraph& paragraph = *formatter.GetPieceTable().Paragraphs()[formatter.ParagraphIndex()];
  const SimpleParagraphBoxCollection* boxes = BoxesOf(paragraph);
  if (!boxes || !boxes->IsValid()) (void)BeginParagraphFormatting::PrepareParagraphBoxes();
  return true;
}

std::unique_ptr<ParagraphBoxIterator>
BeginParagraphFormattingFromTheMiddleOfParagraphAndStartOfRow::CreateIterator() {
  std::unique_ptr<ParagraphBoxIterator> iterator = BeginParagraphFormatting::CreateIterator();
  const VisibleTextFilterBase& filter = Formatter().Controller().VisibleTextFilter();
  // Where the start run is hidden, its offset means nothing in the run used instead. A start at
  // run 5, offset 12, with run 5 hidden and run 7 the next visible one, becomes run 7, offset 0.
  FormatterPosition pos;
  if (filter.IsRunVisible(start_model_position_.RunIndex())) {
    pos.run_index = start_model_position_.RunIndex();
    pos.offset = start_model_position_.GetRunOffset();
  } else {
    pos.run_index = filter.GetNextVisibleRunIndex(start_model_position_.RunIndex());
    pos.offset = 0;
  }
  // The box index is looked up from the run and offset, so both must be set first; the iterator
  // then stands on the box holding the row's start.
  pos.box_index = iterator->Boxes().InnerCollection().BinarySearchBoxIndex(pos);
  iterator->SetPosition(pos);
  return iterator;
}

// Translates the row formatter's answer into a state change. A plain Continue leaves this state
// current, so the next call lays out the next row of the same paragraph.
FormattingProcess ContinueParagraphFormatting::FormatNextRow() {
  DocumentFormatter& formatter = Formatter();
  const FormattingProcessResult result = formatter.ParagraphFormatter().FormatNextRow();
  switch (result.formatting_process) {
    case FormattingProcess::Finish:
      formatter.ChangeState(DocumentFormatterStateType::EndParagraphFormatting);
      // Continue here runs the end state in the same call, so the last row of the story and the
      // end of the story are reported together.
      return FormattingProcess::Continue;
    case FormattingProcess::ContinueFromParagraph:
      formatter.ChangeStateContinueFromParagraph(result.paragraph_index);
      return FormattingProcess::Finish;
    case FormattingProcess::RestartFromTheStartOfRow:
      // The restart leaves the middle-of-paragraph begin state current, and the row is laid out
      // again before this call returns.
      formatter.RestartFromTheStartOfRow(result.restart_position, true, result.force_restart);
      return FormattingProcess::Continue;
    case FormattingProcess::Continue:
      break;
  }
  return FormattingProcess::Finish;
}

FormattingProcess EndParagraphFormatting::FormatNextRow() {
  DocumentFormatter& formatter = Formatter();
  ParagraphBoxFormatter& paragraph_formatter = formatter.ParagraphFormatter();
  paragraph_formatter.EndParagraphFormatting();
  PieceTable& piece_table = formatter.GetPieceTable();
  const auto& paragraphs = piece_table.Paragraphs();
  const int32_t count = paragraphs.Count();
  const VisibleTextFilterBase& filter = formatter.Controller().VisibleTextFilter();
  // The index is moved to the last paragraph that needs no more layout. Paragraphs whose last run
  // is hidden are passed up to the first with a visible one, then those in continued cells of a
  // vertical merge. Ending paragraph 3 with its mark hidden, 4 visible and 5 and 6 in continued
  // cells gives 6, and the begin state moves on to 7.
  int32_t index = formatter.ParagraphIndex();
  while (index < count && !filter.IsRunVisible(paragraphs[index]->LastRunIndex())) ++index;
  while (index + 1 < count && IsInContinuedMergedCell(*paragraphs[index + 1])) ++index;
  // A hidden last paragraph mark runs the index to the count: the story is done.
  if (index >= count) {
    // Brought back into range, as the index is used to look up paragraphs.
    formatter.SetParagraphIndex(count - 1);
    formatter.ChangeState(DocumentFormatterStateType::Final);
    return FormattingProcess::Finish;
  }
  formatter.SetParagraphIndex(index);
  const std::unique_ptr<MergedFrameProperties> frame =
      ParagraphBoxFormatter::GetActualParagraphFrameProperties(*paragraphs[index]);
  // A framed paragraph leads on only to a next one whose frame can merge with its own; otherwise
  // the walk ends at the frame, even with paragraphs left.
  if (frame && index + 1 < count) {
    const std::unique_ptr<MergedFrameProperties> next =
        paragraphs[index + 1]->GetMergedFrameProperties();
    if (next && frame->CanMerge(*next)) {
      formatter.ChangeState(DocumentFormatterStateType::BeginParagraphFormatting);
      return FormattingProcess::Finish;
    }
  }
  if (index + 1 >= count || frame) {
    formatter.ChangeState(DocumentFormatterStateType::Final);
  } else {
    formatter.ChangeState(DocumentFormatterStateType::BeginParagraphFormatting);
  }
  return FormattingProcess::Finish;
}

// Lays out nothing: it moves the iterator past the paragraph and picks the next state.
FormattingProcess EndHiddenParagraphFormatting::FormatNextRow() {
  DocumentFormatter& formatter = Formatter();
  PieceTable& piece_table = formatter.GetPieceTable();
  const Paragraph& paragraph = *piece_table.Paragraphs()[formatter.ParagraphIndex()];
  // This iterator may still belong to an earlier paragraph, as one is made only when there is
  // none. Its run index is therefore taken from the hidden paragraph: with last run 9 it becomes
  // 10.
  if (formatter.ParagraphFormatter().HasIterator()) {
    ParagraphBoxIterator& iterator = formatter.ParagraphFormatter().Iterator();
    FormatterPosition pos = iterator.GetCurrentPosition();
    pos.run_index = paragraph.LastRunIndex() + 1;
    iterator.SetPositionCore(pos);
  }
  if (formatter.ParagraphIndex() + 1 < piece_table.Paragraphs().Count()) {
    formatter.ChangeState(DocumentFormatterStateType::BeginParagraphFormatting);
  } else {
    formatter.ChangeState(DocumentFormatterStateType::Final);
  }
  return FormattingProcess::Finish;
}

FormattingProcess ContinueFromParagraph::FormatNextRow() {
  // One below the target, because entering the begin state adds one: for paragraph 7 the index is
  // set to 6 and becomes 7.
  Formatter().SetParagraphIndex(next_paragraph_index_ - 1);
  Formatter().ChangeState(DocumentFormatterStateType::BeginParagraphFormatting);
  return FormattingProcess::Continue;
}

// --- the formatter ---

DocumentFormatter::DocumentFormatter(DocumentFormattingController& controller)
    : DocumentFormatter(controller, RegisteredHyphenationService(controller)) {}

DocumentFormatter::DocumentFormatter(DocumentFormattingController& controller,
                                     std::shared_ptr<IHyphenationService> hyphenation_service)
    : controller_(controller), hyphenation_service_(std::move(hyphenation_service)) {
  // The states must exist before ChangeState looks one up, and the paragraph formatter takes the
  // hyphenation service already stored. Starting from -1, the first begin state lands on paragraph
  // 0.
  CreateStates();
  paragraph_index_ = -1;
  paragraph_formatter_ = CreateParagraphBoxFormatter(controller);
  ChangeState(DocumentFormatterStateType::BeginParagraphFormatting);
}

DocumentFormatter::~DocumentFormatter() {
  // Goes before the states, the reverse of what member order alone would give. The current state
  // pointer only borrows from the array, so it is cleared before the objects are freed.
  paragraph_formatter_.reset();
  state_ = nullptr;
  for (auto& state : states_) state.reset();
}

void DocumentFormatter::CreateStates() {
  using T = DocumentFormatterStateType;
  // Slots are indexed by the enum value. StateObject dereferences them unchecked, so each enum
  // value needs an object here, and a new one also a larger state count.
  auto at = [this](T type) -> std::unique_ptr<DocumentFormatterState>& {
    return states_[static_cast<size_t>(type)];
  };
  at(T::BeginParagraphFormatting) = std::make_unique<BeginParagraphFormatting>(*this);
  at(T::BeginParagraphFormattingFromTheMiddleOfParagraphAndStartOfRow) =
      std::make_unique<BeginParagraphFormattingFromTheMiddleOfParagraphAndStartOfRow>(*this);
  at(T::ContinueParagraphFormatting) = std::make_unique<ContinueParagraphFormatting>(*this);
  at(T::EndParagraphFormatting) = std::make_unique<EndParagraphFormatting>(*this);
  at(T::EndHiddenParagraphFormatting) = std::make_unique<EndHiddenParagraphFormatting>(*this);
  at(T::ContinueFromParagraph) = std::make_unique<ContinueFromParagraph>(*this);
  at(T::Final) = std::make_unique<DocumentFormattingFinished>(*this);
}

std::unique_ptr<ParagraphBoxFormatter> DocumentFormatter::CreateParagraphBoxFormatter(
    DocumentFormattingController& controller) {
  return std::make_unique<ParagraphBoxFormatter>(controller.GetPieceTable(), GetMeasurer(),
                                                 &controller.GetRowsController(),
                                                 hyphenation_service_);
}

DocumentModel& DocumentFormatter::GetDocumentModel() const {
  return controller_.GetDocumentModel();
}

PieceTable& DocumentFormatter::GetPieceTable() const { return controller_.GetPieceTable(); }

// Read from the document layout at each call, so a replaced measurer is seen here at once, while
// the paragraph formatter has to be handed it.
BoxMeasurer& DocumentFormatter::GetMeasurer() const {
  return *controller_.GetDocumentLayout().Measurer();
}

void DocumentFormatter::ChangeState(DocumentFormatterStateType state_type) {
  // Activate runs inside this call, before the index moves, so a state's Activate must not rely on
  // the paragraph index.
  SetState(StateObject(state_type));
  if (state_type == DocumentFormatterStateType::BeginParagraphFormatting ||
      state_type ==
          DocumentFormatterStateType::BeginParagraphFormattingFromTheMiddleOfParagraphAndStartOfRow)
    ++paragraph_index_;
}

void DocumentFormatter::SetState(DocumentFormatterState& state) {
  state_ = &state;
  state_->Activate();
}

// Goes through SetState and leaves the paragraph index alone; the state sets it when it runs.
// Until then the target is kept in the state, where FormatNextRow reads it for the caller.
void DocumentFormatter::ChangeStateContinueFromParagraph(int32_t paragraph_index) {
  auto& state = static_cast<ContinueFromParagraph&>(
      StateObject(DocumentFormatterStateType::ContinueFromParagraph));
  SetState(state);
  state.SetNextParagraphIndex(paragraph_index);
}

// Changes only the index. The caller must enter a begin state next: for a position in paragraph 4
// the index is 3 until then.
void DocumentFormatter::Restart(const DocumentModelPosition& from) {
  paragraph_index_ = from.ParagraphIndex() - 1;
}

void DocumentFormatter::RestartFromTheStartOfRow(const DocumentModelPosition& position,
                                                 bool keep_floating_objects, bool force_restart) {
  // The old rows are cleared first, so that the begin state starts on a page that ends where the
  // new row goes.
  controller_.ResetFromTheStartOfRowAtCurrentPage(position, keep_floating_objects, force_restart);
  BeginAtTheStartOfRow(position);
}

void DocumentFormatter::BeginAtTheStartOfRow(const DocumentModelPosition& position) {
  Restart(position);
  ChangeState(
      DocumentFormatterStateType::BeginParagraphFormattingFromTheMiddleOfParagraphAndStartOfRow);
  // The cast holds because ChangeState has just made this state current. Its start position is set
  // after entry, in time for the next FormatNextRow, which is where it is read.
  auto& state =
      static_cast<BeginParagraphFormattingFromTheMiddleOfParagraphAndStartOfRow&>(*state_);
  const Paragraph& paragraph = *GetPieceTable().Paragraphs()[position.ParagraphIndex()];
  // True only when the row is the paragraph's first, which the row formatter is told when it
  // begins.
  state.SetBeginFromParagraphStart(position.LogPosition() == paragraph.LogPosition());
  state.SetStartModelPosition(position);
}

void DocumentFormatter::OnNewMeasurementAndDrawingStrategyChanged() {
  paragraph_formatter_->OnNewMeasurementAndDrawingStrategyChanged(GetMeasurer());
}

FormattingProcessResult DocumentFormatter::FormatNextRow() {
  // Every state that does not end the call moves on to another state or paragraph.
  DocumentFormatterState* finishing = state_;
  while (finishing->FormatNextRow() != FormattingProcess::Finish) finishing = state_;
  // Layout came to pages an edit left as they were: they are taken back, and layout goes on in
  // the last one.
  if (controller_.PageController().SettledPageIndex() >= 0) {
    // With no position given back, the pages stay as laid out and the call ends in the usual way.
    if (const std::optional<DocumentModelPosition> from = controller_.TakeBackSettledPages()) {
      // Inside a paragraph: at the start of the last page's first row.
      if (from->LogPosition() !=
          GetPieceTable().Paragraphs()[from->ParagraphIndex()]->LogPosition()) {
        BeginAtTheStartOfRow(*from);
      } else {
        // Index first, then the state, whose entry adds the one that Restart took off.
        Restart(*from);
        ChangeState(DocumentFormatterStateType::BeginParagraphFormatting);
      }
      // Returned even if the loop had already reached the final state, since the last page must
      // still be laid out again.
      return FormattingProcessResult::Of(FormattingProcess::Continue);
    }
  }
  // A hidden paragraph takes a call of its own, the last one too; the story ends on the next.
  if (finishing->GetType() == DocumentFormatterStateType::EndHiddenParagraphFormatting)
    return FormattingProcessResult::Of(FormattingProcess::Continue);
  // The result follows from the state the loop left current, not from the one that ran last.
  switch (state_->GetType()) {
    case DocumentFormatterStateType::ContinueFromParagraph: {
      FormattingProcessResult result =
          FormattingProcessResult::Of(FormattingProcess::ContinueFromParagraph);
      result.paragraph_index = static_cast<ContinueFromParagraph&>(*state_).NextParagraphIndex();
      return result;
    }
    case DocumentFormatterStateType::Final:
      // Raised for the call that reaches the final state, before the caller is told to stop.
      controller_.NotifyDocumentFormattingComplete();
      return FormattingProcessResult::Of(FormattingProcess::Finish);
    default:
      return FormattingProcessResult::Of(FormattingProcess::Continue);
  }
}

}  // namespace qw
