// Which field the user points at or has selected, for the views and the field commands.
#pragma once

#include <cstdint>

namespace qw {

class Field;
class PieceTable;
class SimpleSelection;

// What a hit test found, as far as fields care: the story, and the run at the start of the box
// hit when the test got down to boxes (a test that stopped at a row or above found no box).
struct FieldHitTestResult {
  PieceTable* piece_table = nullptr;
  bool reached_box_detail = false;
  int32_t box_start_run_index = -1;
};

class FieldController {
 public:
  // The innermost field holding the box hit; none above box detail.
  static Field* FindFieldByHitTestResult(const FieldHitTestResult& hit_test_result);
  // The innermost field holding the whole selection, which may end just after the field.
  static Field* FindFieldBySelection(const SimpleSelection& selection);
  // The outer of the two fields at the selection's ends when one holds the other.
  static Field* FindTopmostFieldBySelection(const SimpleSelection& selection);

 private:
  struct SelectionFields {
    Field* start_field = nullptr;
    Field* end_field = nullptr;
    bool ends_right_after_start_field = false;
  };
  static SelectionFields FieldsAtSelectionEnds(const SimpleSelection& selection);
};

}  // namespace qw
