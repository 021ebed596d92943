// The model commands: one object per structural change, executed once and freed by its creator.
//
// A command opens the model's update and one history transaction (OpenExecution), prepares what
// the change needs and reports the range it is about to change, performs the change, then
// reports the changed range again and closes the transaction and the update (CloseExecution).
// When the change raises, what it recorded so far is undone before the transaction closes, so a
// failed command leaves neither a half-made change nor an undo step behind; the error then
// reaches the caller.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "model/core/document_model_change_actions.h"
#include "model/core/spell_check_interfaces.h"
#include "model/document/piece_table.h"
#include "model/story/piece_table_commands.h"
#include "model/story/run_history_items.h"

namespace qw {

class DocumentModel;
class HistoryTransaction;
class RichEditSpellCheckerManager;

// Base of the table, paste, copy and autocorrect commands: the steps of the piece-table command
// under their model-command names. Preparing and reporting do nothing unless a command says
// otherwise; the change's own edits report what they change.
class PieceTableCommand : public SimplePieceTableCommand {
 public:
  explicit PieceTableCommand(qw::PieceTable& piece_table);
  qw::PieceTable* PieceTable() const override { return piece_table_; }

 protected:
  virtual void PerformChange() = 0;
  virtual void PrepareExecution() {}
  virtual void PrepareChangeNotification() {}
  virtual void NotifyChanges() {}

  void ExecuteCore() override { PerformChange(); }
  void CalculateExecutionParameters() final { PrepareExecution(); }
  void CalculateApplyChangesParameters() final { PrepareChangeNotification(); }
  void ApplyChanges() final { NotifyChanges(); }

 private:
  qw::PieceTable* const piece_table_;  // not owned; the base keeps the same story
};

// Base of the commands that change the whole document rather than one story.
class DocumentModelCommand {
 public:
  explicit DocumentModelCommand(qw::DocumentModel& document_model);
  virtual ~DocumentModelCommand();
  DocumentModelCommand(const DocumentModelCommand&) = delete;
  DocumentModelCommand& operator=(const DocumentModelCommand&) = delete;

  qw::DocumentModel* DocumentModel() const { return document_model_; }
  // The main story.
  qw::PieceTable* PieceTable() const;
  // Open from OpenExecution to CloseExecution only.
  HistoryTransaction* Transaction() const { return transaction_.get(); }

  void Execute();

 protected:
  virtual void OpenExecution();
  virtual void CloseExecution();
  virtual void PerformChange() = 0;
  virtual void PrepareExecution() = 0;
  virtual void PrepareChangeNotification() = 0;
  virtual void NotifyChanges() = 0;

 private:
  // Frees the transaction and ends the update while a failure is handled: a second failure must
  // not replace the first.
  void CloseAfterFailure();

  qw::DocumentModel* const document_model_;  // not owned
  std::unique_ptr<HistoryTransaction> transaction_;
};

// Inserts one kind of object into a paragraph of the main story and reports the change of that
// paragraph (from the one before it when the paragraph closes a section).
class DocumentModelInsertObjectCommand : public DocumentModelCommand {
 public:
  using DocumentModelCommand::DocumentModelCommand;
  int32_t ParagraphIndex() const { return paragraph_index_; }
  int32_t ApplyChangesParagraphIndex() const { return apply_changes_paragraph_index_; }
  virtual DocumentModelChangeType InsertedChangeType() const = 0;

 protected:
  virtual int32_t FindInsertParagraphIndex() = 0;
  void PrepareExecution() override;
  void PrepareChangeNotification() override;
  void NotifyChanges() override;

 private:
  int32_t paragraph_index_ = -1;
  int32_t apply_changes_paragraph_index_ = -1;
};

class DocumentModelInsertObjectAtLogPositionCommand : public DocumentModelInsertObjectCommand {
 public:
  // A negative position raises the "logPosition" error before anything changes.
  DocumentModelInsertObjectAtLogPositionCommand(qw::DocumentModel& document_model,
                                                int32_t log_position, bool force_visible);
  int32_t LogPosition() const { return log_position_; }
  bool ForceVisible() const { return force_visible_; }

 protected:
  // The paragraph holding the position; just past the story's end, the last paragraph.
  int32_t FindInsertParagraphIndex() override;

 private:
  const bool force_visible_;
  const int32_t log_position_;
};

// A section break; where the document allows no sections, a plain paragraph. Either way the new
// paragraph continues a list the way a paragraph break does.
class DocumentModelInsertSectionAtLogPositionCommand
    : public DocumentModelInsertObjectAtLogPositionCommand {
 public:
  using DocumentModelInsertObjectAtLogPositionCommand::
      DocumentModelInsertObjectAtLogPositionCommand;
  DocumentModelChangeType InsertedChangeType() const override {
    return DocumentModelChangeType::InsertSection;
  }

 protected:
  void PerformChange() override;
};

// The one-character result of a symbol field.
class PieceTableInsertFieldSymbolResultAtInputPositionCommand
    : public PieceTableInsertTextAtLogPositionCommand {
 public:
  PieceTableInsertFieldSymbolResultAtInputPositionCommand(qw::PieceTable& piece_table,
                                                          int32_t log_position, char16_t symbol);
  char16_t Symbol() const { return symbol_; }

 protected:
  void ExecuteCore() override;

 private:
  qw::PieceTable* const story_;  // not owned; the base keeps the same story
  const char16_t symbol_;
};

class PieceTableInsertFloatingObjectAnchorAtLogPositionCommand
    : public PieceTableInsertObjectAtLogPositionCommand {
 public:
  PieceTableInsertFloatingObjectAnchorAtLogPositionCommand(qw::PieceTable& piece_table,
                                                           int32_t log_position,
                                                           bool force_visible);
  DocumentModelChangeType ChangeType() const override {
    return DocumentModelChangeType::InsertFloatingObjectAnchor;
  }

 protected:
  void ExecuteCore() override;

 private:
  qw::PieceTable* const story_;  // not owned; the base keeps the same story
};

// Remembers the story's spell checker when it is done; undone while that spell checker is still
// the story's, it asks the rule that corrected the word to undo itself.
class RichEditAutoCorrectHistoryItem : public RichEditHistoryItem {
 public:
  RichEditAutoCorrectHistoryItem(qw::PieceTable& piece_table,
                                 SpellCheckerAutoCorrectCustomRulePtr rule);

 protected:
  void RedoCore() override;
  void UndoCore() override;

 private:
  qw::PieceTable* const story_;  // not owned; the base keeps the same story
  SpellCheckerAutoCorrectCustomRulePtr rule_;
  const RichEditSpellCheckerManager* spell_checker_ = nullptr;  // not owned; compared only
};

// Replaces `length` characters at the position with an autocorrection's text, as one undo step
// with the rule's own undo. An empty text is refused before anything is deleted.
class PieceTableApplyAutoCorrectCommand : public PieceTableCommand {
 public:
  PieceTableApplyAutoCorrectCommand(qw::PieceTable& piece_table, int32_t log_position,
                                    int32_t length, std::u16string_view text,
                                    SpellCheckerAutoCorrectCustomRulePtr rule);

 protected:
  void PerformChange() override;

 private:
  const int32_t length_;
  const int32_t log_position_;
  const std::u16string text_;
  SpellCheckerAutoCorrectCustomRulePtr rule_;
};

}  // namespace qw
