// The characters of one field's code in a story, with every nested field standing for its
// current result: the codes of nested fields are never read, and their result ends are stepped
// over.
#pragma once
#include <cstdint>
#include <string>

#include "model/core/document_model_position.h"
#include "model/fields/field_scanner.h"
#include "model/story/piece_table_iterators.h"

namespace qw {

class SimplePieceTable;

class DocumentFieldIterator final : public IFieldIterator {
 public:
  // The field's code start run and code end run; everything read lies between them.
  DocumentFieldIterator(SimplePieceTable& piece_table, int32_t code_start_run_index,
                        int32_t code_end_run_index);

  int32_t GetPosition() const override { return position_.LogPosition(); }
  char16_t ReadNextChar() override;
  bool IsEnd() const override { return position_.RunIndex() >= last_run_index_; }
  char16_t PeekNextChar() const override;
  void AdvanceNextChar(bool skip_nested_fields) override;
  bool IsFieldCodeStart() const override;
  bool IsFieldEnd() const override;
  bool IsFieldCodeEnd() const override;

  SimplePieceTable& GetPieceTable() const { return piece_table_; }

 private:
  bool IsFieldCodeStartRun(int32_t run_index) const;
  bool IsNestedFieldResultEnd(int32_t run_index) const;
  void SkipNestedFieldCode();
  void LeaveNestedFieldResult();
  void SkipNestedFields();
  // To the start of `run_index`, never past the field's code end.
  void MoveToRunStart(int32_t run_index);
  void CacheRunText();
  // False when the step left the run.
  bool StepForward();

  SimplePieceTable& piece_table_;
  DocumentModelPosition position_;
  int32_t last_run_index_;
  std::u16string current_run_text_;
  int32_t nested_level_ = 0;
};

}  // namespace qw
