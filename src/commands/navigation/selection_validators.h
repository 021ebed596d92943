// Corrections of a selection after it changed: a selection that cuts a field in half takes the
// whole field (the select validator) or lets go of it (the unselect validator), and each item
// learns how many vertically merged continuation cells it starts and ends in, which the selection
// layout skips.
#pragma once

#include <cstdint>

namespace qw {

class DocumentModel;
class Field;
class PieceTable;
class RunInfo;
class Selection;

class SelectionValidator {
 public:
  explicit SelectionValidator(PieceTable& piece_table) : piece_table_(piece_table) {}
  virtual ~SelectionValidator() = default;
  SelectionValidator(const SelectionValidator&) = delete;
  SelectionValidator& operator=(const SelectionValidator&) = delete;

  PieceTable& GetPieceTable() const { return piece_table_; }
  qw::DocumentModel& DocumentModel() const;

  // An empty selection gets its merged-cell offsets; any other has its fields and cells checked.
  virtual void ValidateSelection(Selection& selection);

 protected:
  virtual void ChangeFieldSelection(Selection& selection, Field& field) = 0;
  // One bound of the range lies inside the runs and the other outside.
  virtual bool CrossesOneBound(const RunInfo& run_info, int32_t first_run_index,
                               int32_t last_run_index) const;
  // Against the runs the field shows: its code in code view, else its result with the separator.
  virtual bool IsFieldCutBySelection(const RunInfo& run_info, const Field& field) const;
  virtual void ValidateEmptySelection(Selection& selection);
  // The fields at both ends of the selection and every field around them.
  virtual void ValidateFields(Selection& selection);
  virtual void ValidateTableCells(Selection& selection);

  // Consecutive paragraphs from the one at `paragraph_index`, forward or backward, that lie in
  // continuation cells of a vertical merge.
  int32_t MergedCellCount(int32_t paragraph_index, bool forward) const;

 private:
  PieceTable& piece_table_;
};

// Widens the selection to every field it cuts.
class FieldIsSelectValidator final : public SelectionValidator {
 public:
  using SelectionValidator::SelectionValidator;

 protected:
  void ChangeFieldSelection(Selection& selection, Field& field) override;
};

// Pulls the selection's moving end out of every field it cuts.
class FieldIsUnselectValidator final : public SelectionValidator {
 public:
  using SelectionValidator::SelectionValidator;

 protected:
  void ChangeFieldSelection(Selection& selection, Field& field) override;
};

}  // namespace qw
