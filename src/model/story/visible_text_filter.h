// Which runs of a story count as visible to the caret, the selection and the text iterators, and
// how log positions move forward and backward over what is hidden.
//
// Hidden text and field-mark runs are handled here; what a field shows (code or result) and the
// paragraph marks of merged table cells need fields and tables in the model, and until those
// exist every run counts as outside any field and any table.
#pragma once

#include <cstdint>
#include <memory>

#include "model/core/document_model_position.h"

namespace qw {

class SimplePieceTable;

class IVisibleTextFilter {
 public:
  virtual ~IVisibleTextFilter() = default;
  virtual bool IsRunVisible(int32_t run_index) const = 0;
};

enum class RunVisibility : uint8_t { Hidden = 0, Visible = 1, ForceVisible = 2 };

class VisibleTextFilterBase : public IVisibleTextFilter {
 public:
  explicit VisibleTextFilterBase(const SimplePieceTable* piece_table) : piece_table_(piece_table) {}
  const SimplePieceTable* PieceTable() const { return piece_table_; }

  // A new filter of the same kind over another story.
  virtual std::unique_ptr<VisibleTextFilterBase> Clone(
      const SimplePieceTable* piece_table) const = 0;

  bool IsRunVisible(int32_t run_index) const override;
  // Core answers how the run shows; IsRunVisible is that answer short of hidden.
  virtual RunVisibility IsRunVisibleCore(int32_t run_index) const;
  RunVisibility GetRunVisibilityInField(int32_t run_index) const;
  bool HasVisibleRunInParagraph(int32_t run_index) const;

  // Run searches; each stops at the story's last run (or run 0 backwards).
  int32_t FindVisibleRunForward(int32_t run_index) const;
  int32_t FindVisibleParagraphRunForward(int32_t run_index) const;
  int32_t GetNextVisibleRunIndex(int32_t run_index) const;
  int32_t GetPrevVisibleRunIndex(int32_t run_index) const;

  bool IsPositionAfterFieldCodeEndRun(const DocumentModelPosition& position) const;
  bool IsPositionBeforeFieldResultEndRun(const DocumentModelPosition& position) const;
  bool IsPositionBeforeInvisibleFieldCodeStartRun(const DocumentModelPosition& position) const;
  // Tests for a code start mark too, exactly like the start-run test.
  bool IsPositionBeforeInvisibleFieldCodeEndRun(const DocumentModelPosition& position) const;
  bool IsPositionVisible(int32_t field_code_start_run_index) const;
  bool IsPositionOnInvisibleCellParagraph(const DocumentModelPosition& position) const;

  DocumentModelPosition GetModelPosition(int32_t log_position) const;
  // The next position after at least one visible character. Never past the story's end: at the
  // end it stays there.
  struct NextVisibleOptions {
    bool skip_field_result_end = false;
    // Moves the answer on to a visible position (GetVisibleLogPosition).
    bool insure_visible = false;
  };
  int32_t GetNextVisibleLogPosition(int32_t log_position, NextVisibleOptions options) const;
  int32_t GetNextVisibleLogPosition(const DocumentModelPosition& position,
                                    NextVisibleOptions options) const;
  int32_t GetPrevVisibleLogPosition(int32_t log_position, bool skip_field_boundaries) const;
  int32_t GetPrevVisibleLogPosition(const DocumentModelPosition& position,
                                    bool skip_field_boundaries) const;
  int32_t GetVisibleLogPosition(const DocumentModelPosition& position,
                                bool skip_field_boundary_ranges) const;
  int32_t GetVisibleLogPosition(const DocumentModelPosition& position) const;

 protected:
  // One step; true when a visible character was passed.
  bool GetNextVisibleLogPositionCore(DocumentModelPosition& position,
                                     bool break_after_result_end) const;
  // The same one step back; GetPrevVisibleLogPosition repeats it.
  bool GetPrevVisiblePositionCore(DocumentModelPosition& position, bool break_on_code_start) const;
  int32_t LastRunIndex() const;
  int32_t RunLength(int32_t run_index) const;
  bool IsHiddenRun(int32_t run_index) const;

 private:
  const SimplePieceTable* piece_table_;  // not owned
};

// Hidden text shown: every run counts as formatted, hidden or not.
class EmptyTextFilter : public VisibleTextFilterBase {
 public:
  explicit EmptyTextFilter(const SimplePieceTable* piece_table = nullptr)
      : VisibleTextFilterBase(piece_table) {}
  // Without a story every run is visible.
  bool IsRunVisible(int32_t run_index) const override {
    return !PieceTable() || VisibleTextFilterBase::IsRunVisible(run_index);
  }
  std::unique_ptr<VisibleTextFilterBase> Clone(const SimplePieceTable* piece_table) const override {
    return std::make_unique<EmptyTextFilter>(piece_table);
  }
};

// Hidden text not shown: a run formatted as hidden is not visible, except the story's last run.
class VisibleTextFilter : public VisibleTextFilterBase {
 public:
  explicit VisibleTextFilter(const SimplePieceTable& piece_table)
      : VisibleTextFilterBase(&piece_table) {}
  bool IsRunVisible(int32_t run_index) const override;
  RunVisibility IsRunVisibleCore(int32_t run_index) const override;
  std::unique_ptr<VisibleTextFilterBase> Clone(const SimplePieceTable* piece_table) const override {
    return std::make_unique<VisibleTextFilter>(*piece_table);
  }
};

// The caret's filters: as the two above, and never stopping on a floating object's anchor run,
// whose one character is not the caret's.
class EmptyTextFilterSkipFloatingObjects : public EmptyTextFilter {
 public:
  using EmptyTextFilter::EmptyTextFilter;
  bool IsRunVisible(int32_t run_index) const override;
  std::unique_ptr<VisibleTextFilterBase> Clone(const SimplePieceTable* piece_table) const override {
    return std::make_unique<EmptyTextFilterSkipFloatingObjects>(piece_table);
  }
};

class VisibleTextFilterSkipFloatingObjects : public VisibleTextFilter {
 public:
  using VisibleTextFilter::VisibleTextFilter;
  bool IsRunVisible(int32_t run_index) const override;
  std::unique_ptr<VisibleTextFilterBase> Clone(const SimplePieceTable* piece_table) const override {
    return std::make_unique<VisibleTextFilterSkipFloatingObjects>(*piece_table);
  }
};

// Hidden text invisible whatever the display options, for callers that must ignore it.
class VisibleOnlyTextFilter : public VisibleTextFilter {
 public:
  using VisibleTextFilter::VisibleTextFilter;
  RunVisibility IsRunVisibleCore(int32_t run_index) const override;
  std::unique_ptr<VisibleTextFilterBase> Clone(const SimplePieceTable* piece_table) const override {
    return std::make_unique<VisibleOnlyTextFilter>(*piece_table);
  }
};

}  // namespace qw
