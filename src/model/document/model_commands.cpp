/*
 * Runs the structural changes of the document and its stories as command objects, each made on the
 * stack by an entry point at the end and executed once. A command on the whole document passes
 * through Execute, which brackets PerformChange with an update, a history transaction and two
 * change reports. The paragraph index found while preparing is shared by all later steps, so
 * preparing must come first. Commands on one story take their bracket from the story library's
 * base and supply only the change itself.
 */
#include "model/document/model_commands.h"

#include <utility>

#include "base/exception.h"
#include "model/core/document_capabilities_options.h"
#include "model/core/history.h"
#include "model/core/history_rollback.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/document/run_inserters.h"
#include "model/document/safe_document_model_editor.h"
#include "model/document/section_collection.h"
#include "model/document/spell_check_state.h"
#include "model/drawing/floating_object_anchor_run.h"
#include "model/numbering/piece_table_numbering.h"
#include "model/story/simple_paragraph.h"

namespace qw {

// ---------------------------------------------------------------------------------------------
// PieceTableCommand

PieceTableCommand::PieceTableCommand(qw::PieceTable& piece_table)
    : SimplePieceTableCommand(piece_table), piece_table_(&piece_table) {}

// ---------------------------------------------------------------------------------------------
// DocumentModelCommand

DocumentModelCommand::DocumentModelCommand(qw::DocumentModel& document_model)
    : document_model_(&document_model) {}

// Defined here, where history.h makes HistoryTransaction complete: the unique_ptr member must see
// the whole type to delete it, and the header only names it.
DocumentModelCommand::~DocumentModelCommand() = default;

qw::PieceTable* DocumentModelCommand::PieceTable() const {
  return document_model_->MainPieceTable();
}

// OpenExecution and CloseExecution stay outside the try because each cleans up after its own
// failure. Inside it, a failure in either would reach CloseAfterFailure twice and end the update
// twice.
void DocumentModelCommand::Execute() {
  OpenExecution();
  try {
    // The rollback has to run while the transaction is still open, so it wraps PerformChange
    // directly and the catch below closes only afterwards.
    RunRollingBackOnFailure(document_model_->History(), [this] { PerformChange(); });
  } catch (...) {
    CloseAfterFailure();
    throw;
  }
  CloseExecution();
}

void DocumentModelCommand::OpenExecution() {
  document_model_->BeginUpdate();
  // Opened after BeginUpdate and freed before EndUpdate, so the transaction lies wholly inside the
  // update.
  transaction_ = std::make_unique<HistoryTransaction>(&document_model_->History());
  try {
    PrepareExecution();
    PrepareChangeNotification();
  } catch (...) {
    CloseAfterFailure();
    throw;
  }
}

void DocumentModelCommand::CloseExecution() {
  try {
    NotifyChanges();
  } catch (...) {
    CloseAfterFailure();
    throw;
  }
  transaction_.reset();
  document_model_->EndUpdate();
}

// The update is ended even when closing the transaction raises. That second error is swallowed,
// and the callers then rethrow the first with a bare throw.
void DocumentModelCommand::CloseAfterFailure() {
  try {
    transaction_.reset();
  } catch (...) {
  }
  document_model_->EndUpdate();
}

// ---------------------------------------------------------------------------------------------
// Insert-object commands of the whole document

void DocumentModelInsertObjectCommand::PrepareExecution() {
  // Kept for the whole execution: the reports and PerformChange use this index and do not search
  // again after the text has changed.
  paragraph_index_ = FindInsertParagraphIndex();
}

// Works out which paragraph both reports cover. If the insertion goes into paragraph 5 and 5 is
// the last of its section, the reports use paragraph 4; if it is not the last, they use 5.
// Paragraph 0 has none before it and stays 0. A negative section index counts as closing no
// section.
void DocumentModelInsertObjectCommand::PrepareChangeNotification() {
  qw::PieceTable& main = *PieceTable();
  const int32_t section_index = main.LookupSectionIndexByParagraphIndex(paragraph_index_);
  const bool closes_section =
      section_index >= 0 &&
      DocumentModel()->Sections().GetItem(section_index)->LastParagraphIndex() == paragraph_index_;
  apply_changes_paragraph_index_ =
      closes_section && paragraph_index_ > 0 ? paragraph_index_ - 1 : paragraph_index_;
  const Paragraph& paragraph = *main.Paragraphs()[apply_changes_paragraph_index_];
  main.ApplyChanges(InsertedChangeType(), paragraph.FirstRunIndex(), paragraph.LastRunIndex() + 1);
}

// Reuses the paragraph index chosen before the change but fetches the paragraph again, since the
// insertion can shift its run indexes.
void DocumentModelInsertObjectCommand::NotifyChanges() {
  const Paragraph& paragraph = *PieceTable()->Paragraphs()[apply_changes_paragraph_index_];
  PieceTable()->ApplyChanges(InsertedChangeType(), paragraph.FirstRunIndex(),
                             paragraph.LastRunIndex());
}

DocumentModelInsertObjectAtLogPositionCommand::DocumentModelInsertObjectAtLogPositionCommand(
    qw::DocumentModel& document_model, int32_t log_position, bool force_visible)
    : DocumentModelInsertObjectCommand(document_model),
      force_visible_(force_visible),
      log_position_(log_position) {
  // Only the lower bound is checked here. The upper bound is checked in FindInsertParagraphIndex,
  // against the story's end at the time of execution.
  if (log_position < 0) ThrowArgumentExceptionForIntegerValue(u"logPosition", log_position);
}

int32_t DocumentModelInsertObjectAtLogPositionCommand::FindInsertParagraphIndex() {
  qw::PieceTable& main = *PieceTable();
  // With the story's end at 10, position 11 gives the last paragraph, 12 raises, and 10 or less is
  // searched for. This test must come before the range check, which would refuse 11.
  if (log_position_ == main.DocumentEndLogPosition() + 1) return main.Paragraphs().Count() - 1;
  if (log_position_ > main.DocumentEndLogPosition())
    ThrowArgumentExceptionForIntegerValue(u"logPosition", log_position_);
  return main.FindParagraphIndex(log_position_, true);
}

void DocumentModelInsertSectionAtLogPositionCommand::PerformChange() {
  qw::DocumentModel& model = *DocumentModel();
  if (model.DocumentCapabilities().SectionsAllowed())
    model.SafeEditor().InsertSectionCore(ParagraphIndex(), LogPosition(), ForceVisible());
  else
    PieceTable()->InsertParagraphCore(ParagraphIndex(), LogPosition(), ForceVisible());
  // Runs after either branch, because the numbering is carried to a paragraph that must already
  // have been inserted.
  PieceTable()->Numbering().ApplyNumberingToInsertedParagraph(ParagraphIndex());
}

// ---------------------------------------------------------------------------------------------
// Insert commands of a story

PieceTableInsertFieldSymbolResultAtInputPositionCommand::
    PieceTableInsertFieldSymbolResultAtInputPositionCommand(qw::PieceTable& piece_table,
                                                            int32_t log_position, char16_t symbol)
    : PieceTableInsertTextAtLogPositionCommand(piece_table, log_position, std::u16string(1, symbol),
                                               false),
      story_(&piece_table),
      symbol_(symbol) {}

// The base received the symbol as a one-character text, but this override inserts through the
// field-symbol routine and passes the character itself.
void PieceTableInsertFieldSymbolResultAtInputPositionCommand::ExecuteCore() {
  InsertInsertFieldSymbolResultCore(*story_, ParagraphIndex(), LogPosition(), symbol_,
                                    ForceVisible());
}

PieceTableInsertFloatingObjectAnchorAtLogPositionCommand::
    PieceTableInsertFloatingObjectAnchorAtLogPositionCommand(qw::PieceTable& piece_table,
                                                             int32_t log_position,
                                                             bool force_visible)
    : PieceTableInsertObjectAtLogPositionCommand(piece_table, log_position, force_visible),
      story_(&piece_table) {}

void PieceTableInsertFloatingObjectAnchorAtLogPositionCommand::ExecuteCore() {
  InsertFloatingObjectAnchorCore(*story_, ParagraphIndex(), LogPosition(), ForceVisible());
}

// ---------------------------------------------------------------------------------------------
// Autocorrect

RichEditAutoCorrectHistoryItem::RichEditAutoCorrectHistoryItem(
    qw::PieceTable& piece_table, SpellCheckerAutoCorrectCustomRulePtr rule)
    : RichEditHistoryItem(&piece_table), story_(&piece_table), rule_(std::move(rule)) {}

void RichEditAutoCorrectHistoryItem::RedoCore() { spell_checker_ = &story_->SpellCheckerManager(); }

void RichEditAutoCorrectHistoryItem::UndoCore() {
  // A null rule is accepted and makes the undo do nothing. The managers are compared by address
  // only; the remembered one is not dereferenced.
  if (rule_ && spell_checker_ == &story_->SpellCheckerManager()) rule_->Undo();
}

PieceTableApplyAutoCorrectCommand::PieceTableApplyAutoCorrectCommand(
    qw::PieceTable& piece_table, int32_t log_position, int32_t length, std::u16string_view text,
    SpellCheckerAutoCorrectCustomRulePtr rule)
    : PieceTableCommand(piece_table),
      length_(length),
      log_position_(log_position),
      text_(text),
      rule_(std::move(rule)) {
  // Checked here, before the range is deleted: an empty replacement would only delete.
  if (text_.empty()) ThrowArgumentException(u"text", u"");
  if (log_position < 0 || log_position > piece_table.DocumentEndLogPosition())
    ThrowArgumentExceptionForIntegerValue(u"logPosition", log_position);
  // Added in 64 bits, because a position of 10 with the largest 32-bit length would overflow. With
  // the end at 20, position 15 accepts length 5 and refuses 6. Length 0 is valid and makes a pure
  // insertion.
  if (length < 0 || int64_t{log_position} + length > piece_table.DocumentEndLogPosition())
    ThrowArgumentExceptionForIntegerValue(u"length", length);
}

void PieceTableApplyAutoCorrectCommand::PerformChange() {
  qw::PieceTable& story = *PieceTable();
  qw::DocumentModel& model = *story.DocumentModel();
  // Recorded ahead of the text edits, so an undo that steps backwards reaches the rule last, once
  // the old text is back.
  model.History().Add(std::make_unique<RichEditAutoCorrectHistoryItem>(story, rule_))->Execute();
  // Deleting first leaves log_position_ as the place of the new text: for position 4 and length 3,
  // characters 4 to 6 go and the text is inserted at 4.
  if (length_ > 0) story.DeleteContent(log_position_, length_);
  PieceTableInsertPlainTextAtLogPositionCommand(story, log_position_, text_, false).Execute();
}

// ---------------------------------------------------------------------------------------------
// The model's entry points

void DocumentModel::InsertSection(int32_t log_position, bool force_visible) {
  DocumentModelInsertSectionAtLogPositionCommand(*this, log_position, force_visible).Execute();
}

void PieceTable::InsertFieldSymbolResult(int32_t log_position, char16_t symbol) {
  PieceTableInsertFieldSymbolResultAtInputPositionCommand(*this, log_position, symbol).Execute();
}

void PieceTable::ApplyAutoCorrect(int32_t log_position, int32_t length, std::u16string_view text,
                                  SpellCheckerAutoCorrectCustomRulePtr rule) {
  // The constructor checks the arguments and copies the text, so a bad range raises before Execute
  // opens anything.
  PieceTableApplyAutoCorrectCommand(*this, log_position, length, text, std::move(rule)).Execute();
}

}  // namespace qw
