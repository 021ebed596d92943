// Objects from outside the document placed in the text: the interface such an object offers, the
// content base shared with pictures, and the run, inserter, undo item and command that would put
// one into a story. Custom objects are not supported yet: making their run raises "Not
// implemented", and every insertion of one ends with that error, the text as it was.
#pragma once

#include <cstdint>
#include <memory>

#include "model/core/size.h"
#include "model/formatting/inline_object_properties.h"
#include "model/story/inline_picture_run.h"
#include "model/story/piece_table_commands.h"
#include "model/story/run_history_items.h"

namespace qw {

class SimpleDocumentModel;

// The object an inline custom object run places; it belongs to whoever inserted it.
class IInlineCustomObject {
 public:
  // Its size in the units of `documentModel`.
  virtual Size GetOriginalSize(const SimpleDocumentModel& document_model) const = 0;

 protected:
  ~IInlineCustomObject() = default;
};

class InlineCustomObjectRun : public InlineObjectRunBase<InlineCustomObjectProperties> {
 public:
  static constexpr bool IsKind(RunKind kind) { return kind == RunKind::InlineCustomObject; }
  RunKind Kind() const override { return RunKind::InlineCustomObject; }
  // Raises "Not implemented": the object cannot be set up yet.
  InlineCustomObjectRun(SimpleParagraph* paragraph, int32_t start_index,
                        IInlineCustomObject& custom_object);
  ~InlineCustomObjectRun() override;

  IInlineCustomObject& CustomObject() const { return *custom_object_; }
  Size OriginalSize() const override { return original_size_; }
  void SetOriginalSize(Size value) override { original_size_ = value; }
  void InitOriginalSize(Size value) override { original_size_ = value; }
  // Raises "Not implemented", as making the run does.
  TextRunBase* Copy(SimpleDocumentModelCopyManager& copy_manager) const override;

 private:
  IInlineCustomObject* custom_object_;  // not owned
  Size original_size_{1, 1};
};

// Inserts the run of a custom object at its scales.
class InlineCustomObjectRunInsertedHistoryItem : public MarkRunInsertedHistoryItemBase {
 public:
  InlineCustomObjectRunInsertedHistoryItem(SimplePieceTable* piece_table,
                                           const InsertedRunPlace& place,
                                           IInlineCustomObject& custom_object, float scale_x,
                                           float scale_y);
  IInlineCustomObject& CustomObject() const { return *custom_object_; }
  float ScaleX() const { return scale_x_; }
  float ScaleY() const { return scale_y_; }

 protected:
  std::unique_ptr<TextRunBase> CreateRun(SimpleParagraph* paragraph) const override;

 private:
  IInlineCustomObject* custom_object_;  // not owned
  const float scale_x_;
  const float scale_y_;
};

class InlineCustomObjectInserter : public SimplePieceTableObjectInserter {
 public:
  InlineCustomObjectInserter(SimplePieceTable& piece_table, IInlineCustomObject& custom_object,
                             float scale_x, float scale_y);
  // The item runs before it is recorded, so that a run that cannot be made leaves no undo step
  // behind that would take out a run never inserted.
  void PerformInsert(SimpleParagraph& paragraph, int32_t run_index, int32_t log_position,
                     bool force_visible) override;

 private:
  IInlineCustomObject* custom_object_;  // not owned
  const float scale_x_;
  const float scale_y_;
};

// Without the update bracket; returns the run index.
int32_t InsertInlineCustomObjectCore(SimplePieceTable& piece_table, int32_t paragraph_index,
                                     int32_t log_position, IInlineCustomObject& custom_object,
                                     float scale_x, float scale_y, bool force_visible);

class PieceTableInsertInlineCustomObjectAtLogPositionCommand
    : public SimplePieceTableInsertObjectAtLogPositionCommand {
 public:
  PieceTableInsertInlineCustomObjectAtLogPositionCommand(SimplePieceTable& piece_table,
                                                         int32_t log_position,
                                                         IInlineCustomObject& custom_object,
                                                         float scale_x, float scale_y,
                                                         bool force_visible);
  DocumentModelChangeType ChangeType() const override {
    return DocumentModelChangeType::InsertInlineCustomObject;
  }

 protected:
  void ExecuteCore() override;

 private:
  IInlineCustomObject* custom_object_;  // not owned
  const float scale_x_;
  const float scale_y_;
};

}  // namespace qw
