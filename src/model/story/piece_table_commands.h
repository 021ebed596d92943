// The command objects through which content enters a story as one undo step.
//
// A command lives for one Execute. BeginExecute opens the model's update and a history
// transaction, finds where the edit goes and reports the affected paragraphs before the edit;
// ExecuteCore makes the edit; EndExecute reports the paragraphs again and closes the transaction
// and the update, also when ExecuteCore failed. Arguments are checked when the command is made,
// so a refused command changes nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "model/core/document_model_change_actions.h"
#include "model/story/simple_document_model.h"
#include "model/story/simple_piece_table.h"

namespace qw {

class CustomDocumentModel;
class CustomPieceTable;
class HistoryTransaction;
class InlinePictureRun;
class InputPosition;
class OfficeImageReference;

class CustomPieceTableCommand {
 public:
  explicit CustomPieceTableCommand(CustomPieceTable& piece_table);
  virtual ~CustomPieceTableCommand();
  CustomPieceTableCommand(const CustomPieceTableCommand&) = delete;
  CustomPieceTableCommand& operator=(const CustomPieceTableCommand&) = delete;

  virtual CustomPieceTable* PieceTable() const { return piece_table_; }
  virtual CustomDocumentModel* DocumentModel() const;
  // Open from BeginExecute to EndExecute only.
  HistoryTransaction* Transaction() const { return transaction_.get(); }

  void Execute();

 protected:
  virtual void BeginExecute();
  virtual void EndExecute();
  // Execute runs ExecuteCore between BeginExecute and EndExecute, rolling it back if it fails.
  virtual void ExecuteCore() = 0;
  virtual void CalculateExecutionParameters() = 0;
  virtual void CalculateApplyChangesParameters() = 0;
  virtual void ApplyChanges() = 0;

 private:
  // Closes the transaction and the update; the first failure is the one that propagates.
  void CloseExecution();

  CustomPieceTable* piece_table_;
  std::unique_ptr<HistoryTransaction> transaction_;
};

class SimplePieceTableCommand : public CustomPieceTableCommand {
 public:
  explicit SimplePieceTableCommand(SimplePieceTable& piece_table);
  SimplePieceTable* PieceTable() const override { return piece_table_; }
  SimpleDocumentModel* DocumentModel() const override;

 private:
  SimplePieceTable* const piece_table_;  // not owned; the base keeps the same story
};

// Inserts one kind of object into the paragraph that CalculateInsertParagraphIndex finds, and
// reports the change of that paragraph (from the one before it when it closes a section).
class PieceTableInsertObjectCommand : public CustomPieceTableCommand {
 public:
  using CustomPieceTableCommand::CustomPieceTableCommand;
  int32_t ParagraphIndex() const { return paragraph_index_; }
  virtual DocumentModelChangeType ChangeType() const = 0;

 protected:
  virtual int32_t CalculateInsertParagraphIndex() = 0;
  void CalculateExecutionParameters() override;
  void CalculateApplyChangesParameters() override;
  void ApplyChanges() override;

 private:
  int32_t paragraph_index_ = -1;
  int32_t apply_changes_paragraph_index_ = -1;
};

class SimplePieceTableInsertObjectCommand : public PieceTableInsertObjectCommand {
 public:
  explicit SimplePieceTableInsertObjectCommand(SimplePieceTable& piece_table);
  SimplePieceTable* PieceTable() const override { return piece_table_; }
  SimpleDocumentModel* DocumentModel() const override;

 private:
  SimplePieceTable* const piece_table_;  // not owned; the base keeps the same story
};

class PieceTableInsertObjectAtLogPositionCommand : public PieceTableInsertObjectCommand {
 public:
  // A position outside the story raises the "logPosition" error.
  PieceTableInsertObjectAtLogPositionCommand(CustomPieceTable& piece_table, int32_t log_position,
                                             bool force_visible);
  int32_t LogPosition() const { return log_position_; }
  bool ForceVisible() const { return force_visible_; }

 protected:
  int32_t CalculateInsertParagraphIndex() override;

 private:
  const int32_t log_position_;
  const bool force_visible_;
};

class SimplePieceTableInsertObjectAtLogPositionCommand
    : public PieceTableInsertObjectAtLogPositionCommand {
 public:
  SimplePieceTableInsertObjectAtLogPositionCommand(SimplePieceTable& piece_table,
                                                   int32_t log_position, bool force_visible);
  SimplePieceTable* PieceTable() const override { return piece_table_; }
  SimpleDocumentModel* DocumentModel() const override;

 private:
  SimplePieceTable* const piece_table_;  // not owned; the base keeps the same story
};

class PieceTableInsertObjectAtInputPositionCommand : public SimplePieceTableInsertObjectCommand {
 public:
  PieceTableInsertObjectAtInputPositionCommand(SimplePieceTable& piece_table,
                                               InputPosition& position, bool force_visible);
  InputPosition& Position() const { return *position_; }
  bool ForceVisible() const { return force_visible_; }

 protected:
  int32_t CalculateInsertParagraphIndex() override;

 private:
  InputPosition* position_;  // not owned
  const bool force_visible_;
};

class PieceTableInsertTextAtLogPositionCommand
    : public SimplePieceTableInsertObjectAtLogPositionCommand {
 public:
  // An empty text raises the "text" error.
  PieceTableInsertTextAtLogPositionCommand(SimplePieceTable& piece_table, int32_t log_position,
                                           std::u16string_view text, bool force_visible);
  DocumentModelChangeType ChangeType() const override {
    return DocumentModelChangeType::InsertText;
  }
  const std::u16string& Text() const { return text_; }

 protected:
  void ExecuteCore() override;

 private:
  const std::u16string text_;
};

// Line breaks (CR, LF or CR LF) become paragraphs; every line after the first takes the first
// line's formatting.
class PieceTableInsertPlainTextAtLogPositionCommand
    : public PieceTableInsertTextAtLogPositionCommand {
 public:
  using PieceTableInsertTextAtLogPositionCommand::PieceTableInsertTextAtLogPositionCommand;

 protected:
  void ExecuteCore() override;

 private:
  void InsertLines(SimplePieceTable& piece_table);
};

class PieceTableInsertTextAtInputPositionCommand
    : public PieceTableInsertObjectAtInputPositionCommand {
 public:
  // An empty text raises the "text" error.
  PieceTableInsertTextAtInputPositionCommand(SimplePieceTable& piece_table, InputPosition& position,
                                             std::u16string_view text, bool force_visible);
  DocumentModelChangeType ChangeType() const override {
    return DocumentModelChangeType::InsertText;
  }
  const std::u16string& Text() const { return text_; }

 protected:
  void ExecuteCore() override;

 private:
  const std::u16string text_;
};

// As the log-position form, but the lines take the position's formatting and the position moves.
class PieceTableInsertPlainTextAtInputPositionCommand
    : public PieceTableInsertTextAtInputPositionCommand {
 public:
  using PieceTableInsertTextAtInputPositionCommand::PieceTableInsertTextAtInputPositionCommand;

 protected:
  void ExecuteCore() override;
};

class PieceTableInsertParagraphAtLogPositionCommand
    : public SimplePieceTableInsertObjectAtLogPositionCommand {
 public:
  using SimplePieceTableInsertObjectAtLogPositionCommand::
      SimplePieceTableInsertObjectAtLogPositionCommand;
  DocumentModelChangeType ChangeType() const override {
    return DocumentModelChangeType::InsertParagraph;
  }

 protected:
  void ExecuteCore() override;
  // The mark run gets what it should look like before the paragraph is complete.
  virtual void AfterParagraphRunInserted(int32_t) {}
};

// The new paragraph mark takes the input position's formatting.
class PieceTableInsertParagraphAtInputPositionCommand
    : public PieceTableInsertParagraphAtLogPositionCommand {
 public:
  PieceTableInsertParagraphAtInputPositionCommand(SimplePieceTable& piece_table,
                                                  int32_t log_position, bool force_visible,
                                                  InputPosition& position);

 protected:
  void AfterParagraphRunInserted(int32_t run_index) override;

 private:
  InputPosition* position_;  // not owned
};

class PieceTableInsertInlinePictureAtLogPositionCommand
    : public SimplePieceTableInsertObjectAtLogPositionCommand {
 public:
  PieceTableInsertInlinePictureAtLogPositionCommand(SimplePieceTable& piece_table,
                                                    int32_t log_position,
                                                    const OfficeImageReference& image,
                                                    float scale_x, float scale_y,
                                                    bool force_visible);
  ~PieceTableInsertInlinePictureAtLogPositionCommand() override;
  DocumentModelChangeType ChangeType() const override {
    return DocumentModelChangeType::InsertInlinePicture;
  }
  // The new picture run, once executed.
  InlinePictureRun* Result() const { return result_; }

 protected:
  void ExecuteCore() override;

 private:
  std::unique_ptr<OfficeImageReference> image_;
  const float scale_x_;
  const float scale_y_;
  InlinePictureRun* result_ = nullptr;
};

class PieceTableInsertSeparatorAtLogPositionCommand
    : public SimplePieceTableInsertObjectAtLogPositionCommand {
 public:
  using SimplePieceTableInsertObjectAtLogPositionCommand::
      SimplePieceTableInsertObjectAtLogPositionCommand;
  DocumentModelChangeType ChangeType() const override {
    return DocumentModelChangeType::InsertText;
  }

 protected:
  void ExecuteCore() override;
};

}  // namespace qw
