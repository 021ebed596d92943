/*
 * Turns an insertion into a bracketed edit: Execute opens a model update and a history
 * transaction, finds the target paragraph, reports the affected runs, lets the subclass insert
 * through the piece table, then reports again and closes both. The classes in the middle decide
 * how the paragraph is found, by log position or from an InputPosition, and narrow the table and
 * model types. The classes at the end hold the content and insert it. Paragraph indices found
 * before the edit are used again after it, so the steps depend on this order.
 */
#include "model/story/piece_table_commands.h"

#include "model/core/custom_section.h"
#include "model/core/history.h"
#include "model/core/history_rollback.h"
#include "model/story/inline_picture_run.h"
#include "model/story/input_position.h"
#include "model/story/last_inserted_run_info.h"
#include "model/story/simple_document_model.h"
#include "model/story/simple_paragraph.h"
#include "model/story/simple_piece_table.h"
#include "model/story/text_runs.h"

namespace qw {

namespace {

// Both ends are valid: 0 and DocumentEndLogPosition pass, while -1 and the end plus 1 throw.
void CheckLogPosition(const CustomPieceTable& piece_table, int32_t log_position) {
  // Past the final paragraph mark there is no paragraph to insert into.
  if (log_position < 0 || log_position > piece_table.DocumentEndLogPosition())
    ThrowArgumentExceptionForIntegerValue(u"logPosition", log_position);
}

void CheckText(std::u16string_view text) {
  if (text.empty()) ThrowArgumentException(u"text", u"");
}

// Walks a text line by line: a line holds no CR and no LF, and CR, LF and CR LF each end one.
class LineReader {
 public:
  explicit LineReader(std::u16string_view text) : text_(text) {}
  bool AtEnd() const { return cursor_ >= text_.size(); }
  // Stops on the break without consuming it, so SkipLineBreak has to follow; a second call in its
  // place would return an empty line and make no progress. Two breaks in a row give an empty line
  // between them.
  std::u16string_view NextLine() {
    const size_t start = cursor_;
    while (cursor_ < text_.size() && text_[cursor_] != u'\r' && text_[cursor_] != u'\n') ++cursor_;
    return text_.substr(start, cursor_ - start);
  }
  // Testing CR before LF makes CR LF one break. LF CR counts as two, with an empty line between.
  void SkipLineBreak() {
    if (cursor_ < text_.size() && text_[cursor_] == u'\r') ++cursor_;
    if (cursor_ < text_.size() && text_[cursor_] == u'\n') ++cursor_;
  }

 private:
  // A view, not a copy: the text has to outlive the reader and the lines it returns.
  std::u16string_view text_;
  size_t cursor_ = 0;
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// CustomPieceTableCommand

CustomPieceTableCommand::CustomPieceTableCommand(CustomPieceTable& piece_table)
    : piece_table_(&piece_table) {}

// Defined here because the header only declares HistoryTransaction, and unique_ptr needs the
// complete type to delete it.
CustomPieceTableCommand::~CustomPieceTableCommand() = default;

CustomDocumentModel* CustomPieceTableCommand::DocumentModel() const {
  return piece_table_->DocumentModel();
}

// What a failing ExecuteCore recorded is undone before the transaction closes, so a failed
// command leaves no half-made change and no undo step behind.
void CustomPieceTableCommand::Execute() {
  // Stays outside the try block: when its calculations throw, BeginExecute has already closed what
  // it opened, and a second CloseExecution would end the update twice.
  BeginExecute();
  try {
    RunRollingBackOnFailure(DocumentModel()->History(), [this] { ExecuteCore(); });
  } catch (...) {
    // A failed edit goes straight to closing; ApplyChanges does not run for it.
    CloseExecution();
    throw;
  }
  EndExecute();
}

// The transaction sits inside the update: opened second, closed first. The parameters are
// calculated with both open, because calculating them already reports changes to the piece table.
void CustomPieceTableCommand::BeginExecute() {
  DocumentModel()->BeginUpdate();
  transaction_ = std::make_unique<HistoryTransaction>(&DocumentModel()->History());
  try {
    CalculateExecutionParameters();
    CalculateApplyChangesParameters();
  } catch (...) {
    CloseExecution();
    throw;
  }
}

// The second report is made while the update and the transaction are still open. If it throws,
// both are closed before the error travels on.
void CustomPieceTableCommand::EndExecute() {
  try {
    ApplyChanges();
  } catch (...) {
    CloseExecution();
    throw;
  }
  transaction_.reset();
  DocumentModel()->EndUpdate();
}

void CustomPieceTableCommand::CloseExecution() {
  // Called while a failure is handled: a second failure while closing must not replace it.
  try {
    transaction_.reset();
  } catch (...) {
  }
  DocumentModel()->EndUpdate();
}

SimplePieceTableCommand::SimplePieceTableCommand(SimplePieceTable& piece_table)
    : CustomPieceTableCommand(piece_table), piece_table_(&piece_table) {}

// PieceTable() already returns the simple type here, so the model comes back narrowed without a
// cast.
SimpleDocumentModel* SimplePieceTableCommand::DocumentModel() const {
  return PieceTable()->DocumentModel();
}

// ---------------------------------------------------------------------------------------------
// Insert-object commands

void PieceTableInsertObjectCommand::CalculateExecutionParameters() {
  // Found once, before the edit, and then kept, so ExecuteCore and both reports speak of the same
  // paragraph.
  paragraph_index_ = CalculateInsertParagraphIndex();
}

// Besides choosing the first paragraph to report, this makes the report that precedes the edit.
// With sections holding paragraphs 0 to 4 and 5 to 7, an insertion into 7 reports from 6, one into
// 6 reports from 6, and one into 4 reports from 4, since section 0 is exempt.
void PieceTableInsertObjectCommand::CalculateApplyChangesParameters() {
  CustomPieceTable& piece_table = *PieceTable();
  apply_changes_paragraph_index_ = paragraph_index_;
  const int32_t section_index = piece_table.LookupSectionIndexByParagraphIndex(paragraph_index_);
  // A paragraph that closes a section changes how the paragraph before it ends as well.
  if (section_index > 0 && paragraph_index_ > 0 &&
      DocumentModel()->Sections().GetItem(section_index)->LastParagraphIndex() == paragraph_index_)
    apply_changes_paragraph_index_ = paragraph_index_ - 1;
  const ParagraphBaseCollection& paragraphs = piece_table.Paragraphs();
  // The end passed here is one past the paragraph's last run; the report after the edit passes
  // LastRunIndex itself.
  piece_table.ApplyChanges(ChangeType(),
                           paragraphs.GetItemBase(apply_changes_paragraph_index_)->FirstRunIndex(),
                           paragraphs.GetItemBase(paragraph_index_)->LastRunIndex() + 1);
}

// The paragraph indices are the stored ones, but the run indices are read again, because the
// insertion may have added runs and moved those behind them.
void PieceTableInsertObjectCommand::ApplyChanges() {
  CustomPieceTable& piece_table = *PieceTable();
  const ParagraphBaseCollection& paragraphs = piece_table.Paragraphs();
  piece_table.ApplyChanges(ChangeType(),
                           paragraphs.GetItemBase(apply_changes_paragraph_index_)->FirstRunIndex(),
                           paragraphs.GetItemBase(paragraph_index_)->LastRunIndex());
}

SimplePieceTableInsertObjectCommand::SimplePieceTableInsertObjectCommand(
    SimplePieceTable& piece_table)
    : PieceTableInsertObjectCommand(piece_table), piece_table_(&piece_table) {}

SimpleDocumentModel* SimplePieceTableInsertObjectCommand::DocumentModel() const {
  return PieceTable()->DocumentModel();
}

PieceTableInsertObjectAtLogPositionCommand::PieceTableInsertObjectAtLogPositionCommand(
    CustomPieceTable& piece_table, int32_t log_position, bool force_visible)
    : PieceTableInsertObjectCommand(piece_table),
      log_position_(log_position),
      force_visible_(force_visible) {
  CheckLogPosition(piece_table, log_position);
}

// The lookup happens during Execute, while the range was checked at construction, so the story
// must not shrink between the two.
int32_t PieceTableInsertObjectAtLogPositionCommand::CalculateInsertParagraphIndex() {
  return PieceTable()->FindParagraphIndex(log_position_, true);
}

SimplePieceTableInsertObjectAtLogPositionCommand::SimplePieceTableInsertObjectAtLogPositionCommand(
    SimplePieceTable& piece_table, int32_t log_position, bool force_visible)
    : PieceTableInsertObjectAtLogPositionCommand(piece_table, log_position, force_visible),
      piece_table_(&piece_table) {}

SimpleDocumentModel* SimplePieceTableInsertObjectAtLogPositionCommand::DocumentModel() const {
  return PieceTable()->DocumentModel();
}

// Keeps the address of the caller's position, which therefore has to outlive the command and can
// be moved by it.
PieceTableInsertObjectAtInputPositionCommand::PieceTableInsertObjectAtInputPositionCommand(
    SimplePieceTable& piece_table, InputPosition& position, bool force_visible)
    : SimplePieceTableInsertObjectCommand(piece_table),
      position_(&position),
      force_visible_(force_visible) {}

// Uses the paragraph index the position carries instead of searching, so its paragraph and log
// position must already agree.
int32_t PieceTableInsertObjectAtInputPositionCommand::CalculateInsertParagraphIndex() {
  return position_->ParagraphIndex();
}

// ---------------------------------------------------------------------------------------------
// Text

PieceTableInsertTextAtLogPositionCommand::PieceTableInsertTextAtLogPositionCommand(
    SimplePieceTable& piece_table, int32_t log_position, std::u16string_view text,
    bool force_visible)
    : SimplePieceTableInsertObjectAtLogPositionCommand(piece_table, log_position, force_visible),
      text_(text) {
  CheckText(text);
}

void PieceTableInsertTextAtLogPositionCommand::ExecuteCore() {
  PieceTable()->InsertTextCore(ParagraphIndex(), LogPosition(), text_, ForceVisible());
}

namespace {

// The later lines of plain text look like its first line. A new run takes its neighbour's look
// when it is inserted, also on redo, so the change to the first line's look goes through the
// history to be redone after it.
void TakeLookOf(TextRunBase& run, const TextRunBase& first_run) {
  run.CharacterProperties().CopyFrom(first_run.CharacterProperties());
  run.SetCharacterStyleIndex(first_run.CharacterStyleIndex());
}

}  // namespace

void PieceTableInsertPlainTextAtLogPositionCommand::ExecuteCore() {
  SimplePieceTable& piece_table = *PieceTable();
  // Lines are no typing: they neither extend the typing before them nor let typing after them
  // fold into their undo step.
  const bool has_lines = Text().find_first_of(u"\r\n") != std::u16string::npos;
  if (has_lines) piece_table.DocumentModel()->ResetMerging();
  InsertLines(piece_table);
  if (has_lines) piece_table.DocumentModel()->ResetMerging();
}

// Each mark splits a paragraph, so the paragraph is looked up again for every insertion. With
// "ab", CR LF, "cd" at 10, "ab" goes to 10, the mark to 12 and "cd" to 13: the two-character break
// takes one log position.
void PieceTableInsertPlainTextAtLogPositionCommand::InsertLines(SimplePieceTable& piece_table) {
  LineReader reader(Text());
  int32_t log_position = LogPosition();
  const TextRunBase* first_run = nullptr;
  while (!reader.AtEnd()) {
    const std::u16string_view line = reader.NextLine();
    if (!line.empty()) {
      piece_table.InsertTextCore(piece_table.FindParagraphIndex(log_position), log_position, line,
                                 ForceVisible());
      // Read right after the insertion, before another one can replace it. The first line with
      // text sets the look, so leading empty lines do not count.
      TextRunBase* run = piece_table.GetLastInsertedRunInfo().run;
      if (first_run)
        TakeLookOf(*run, *first_run);
      else
        first_run = run;
      log_position += static_cast<int32_t>(line.size());
    }
    // Text without a closing break ends here and gets no extra paragraph. Text that ends in a
    // break goes on to insert its mark, and the loop condition then stops it.
    if (reader.AtEnd()) break;
    reader.SkipLineBreak();
    piece_table.InsertParagraphCore(piece_table.FindParagraphIndex(log_position), log_position,
                                    ForceVisible());
    ++log_position;
  }
}

PieceTableInsertTextAtInputPositionCommand::PieceTableInsertTextAtInputPositionCommand(
    SimplePieceTable& piece_table, InputPosition& position, std::u16string_view text,
    bool force_visible)
    : PieceTableInsertObjectAtInputPositionCommand(piece_table, position, force_visible),
      text_(text) {
  // The text is checked before the position here; the log-position form checks its position first,
  // in a base constructor.
  CheckText(text);
  CheckLogPosition(piece_table, position.LogPosition());
}

void PieceTableInsertTextAtInputPositionCommand::ExecuteCore() {
  PieceTable()->InsertTextCore(Position(), Text(), ForceVisible());
}

void PieceTableInsertPlainTextAtInputPositionCommand::ExecuteCore() {
  SimplePieceTable& piece_table = *PieceTable();
  InputPosition& position = Position();
  // There is no running log position as in InsertLines: the loop relies on both insertions moving
  // the position past what they inserted.
  LineReader reader(Text());
  while (!reader.AtEnd()) {
    const std::u16string_view line = reader.NextLine();
    // Each line takes the position's own formatting, whatever the command was asked to force.
    if (!line.empty()) piece_table.InsertTextCore(position, line, false);
    if (reader.AtEnd()) break;
    reader.SkipLineBreak();
    piece_table.InsertParagraphCore(position);
  }
}

// ---------------------------------------------------------------------------------------------
// Paragraphs, pictures, separators

void PieceTableInsertParagraphAtLogPositionCommand::ExecuteCore() {
  const int32_t run_index =
      PieceTable()->InsertParagraphCore(ParagraphIndex(), LogPosition(), ForceVisible());
  // The hook gets the index of the mark run just inserted and runs before numbering is applied, so
  // numbering meets a mark that already has its formatting.
  AfterParagraphRunInserted(run_index);
  PieceTable()->ApplyNumberingToInsertedParagraph(ParagraphIndex());
}

// The insertion point is log_position; the input position supplies formatting only.
PieceTableInsertParagraphAtInputPositionCommand::PieceTableInsertParagraphAtInputPositionCommand(
    SimplePieceTable& piece_table, int32_t log_position, bool force_visible,
    InputPosition& position)
    : PieceTableInsertParagraphAtLogPositionCommand(piece_table, log_position, force_visible),
      position_(&position) {}

// Formats the mark run and leaves the input position where it is, unlike InsertParagraphCore with
// an InputPosition.
void PieceTableInsertParagraphAtInputPositionCommand::AfterParagraphRunInserted(int32_t run_index) {
  PieceTable()->Run(run_index)->ApplyFormatting(*position_, false);
}

// The image reference is cloned against the target model's image cache at construction, so the
// command owns its own reference until it is destroyed.
PieceTableInsertInlinePictureAtLogPositionCommand::
    PieceTableInsertInlinePictureAtLogPositionCommand(SimplePieceTable& piece_table,
                                                      int32_t log_position,
                                                      const OfficeImageReference& image,
                                                      float scale_x, float scale_y,
                                                      bool force_visible)
    : SimplePieceTableInsertObjectAtLogPositionCommand(piece_table, log_position, force_visible),
      image_(image.Clone(piece_table.DocumentModel()->ImageCache())),
      scale_x_(scale_x),
      scale_y_(scale_y) {}

PieceTableInsertInlinePictureAtLogPositionCommand::
    ~PieceTableInsertInlinePictureAtLogPositionCommand() = default;

void PieceTableInsertInlinePictureAtLogPositionCommand::ExecuteCore() {
  SimplePieceTable& piece_table = *PieceTable();
  const int32_t run_index = InsertInlineImageCore(piece_table, ParagraphIndex(), LogPosition(),
                                                  *image_, scale_x_, scale_y_, ForceVisible());
  // The cast relies on the returned index naming the picture run just inserted. The pointer is
  // borrowed from the piece table, and stays null if the insertion throws.
  result_ = static_cast<InlinePictureRun*>(piece_table.Run(run_index));
}

void PieceTableInsertSeparatorAtLogPositionCommand::ExecuteCore() {
  PieceTable()->InsertSeparatorTextRunCore(ParagraphIndex(), LogPosition());
}

// ---------------------------------------------------------------------------------------------
// The simple tier's insertion through the commands above

int32_t SimplePieceTable::InsertParagraphCore(InputPosition& position) {
  // The position moves only after the insertion has returned, so a throw leaves it unchanged. From
  // paragraph 2, log position 10, it goes to paragraph 3, log position 11.
  const int32_t run_index =
      InsertParagraphCore(position.ParagraphIndex(), position.LogPosition(), false);
  // Past the new paragraph mark, at the start of the paragraph that follows it.
  position.SetLogPosition(position.LogPosition() + 1);
  position.SetParagraphIndex(position.ParagraphIndex() + 1);
  return run_index;
}

void SimplePieceTable::InsertPlainText(int32_t log_position, std::u16string_view text,
                                       bool force_visible) {
  // The command's constructor throws on empty text; this return makes inserting nothing a no-op,
  // whatever the log position.
  if (text.empty()) return;
  PieceTableInsertPlainTextAtLogPositionCommand(*this, log_position, text, force_visible).Execute();
}

}  // namespace qw
