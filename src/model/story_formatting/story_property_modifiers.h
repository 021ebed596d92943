// Property modifiers of a story's runs and paragraphs: short-lived objects that carry one new
// formatting value (or a rule, such as stepping to the next font size) and know how to write it to
// a run or a paragraph and how to read the object's current value. The story's range formatting
// walks a range and hands each object to the modifier (ApplyCharacterFormatting,
// ApplyParagraphFormatting); the same modifier reads back the value a range has in common, or the
// merged value of a range whose parts differ.
//
// Values are C++ values: what a read-back returns belongs to the caller and is freed with it, so
// there is nothing to clean up by hand. A member that must adjust its new value does so in its
// constructor before handing the value to the base.
#pragma once

#include <concepts>
#include <cstdint>
#include <utility>

#include "model/core/custom_document_model.h"

namespace qw {

class InputPosition;
class Paragraph;
class SimplePieceTable;
class TextRunBase;

// The value of a range: the first object's, and whether every object of the range has it.
template <typename T>
struct RangePropertyValue {
  T value{};
  bool is_uniform = false;
};
using RunsPropertyValue = RangePropertyValue<int32_t>;

// Inclusive index ranges of a story or a document, found without splitting anything.
struct IndexRange {
  int32_t first = 0;
  int32_t last = -1;
};
IndexRange FindRunIndexRange(const SimplePieceTable& piece_table, int32_t log_position,
                             int32_t length);
const TextRunBase& RunAt(const SimplePieceTable& piece_table, int32_t run_index);
// Every run of a story is a text run; the walks hand them over as the core's runs.
TextRunBase& AsTextRun(RunBase& run);

// Sets one character value of runs and of the caret's input position.
template <typename T>
class RunPropertyModifier : public RunPropertyModifierBase {
 public:
  using ValueType = T;
  const T& NewValue() const { return new_value_; }

  void ModifyInputPosition(InputPosition& position) { ModifyInputPositionCore(position); }
  virtual T GetRunPropertyValue(const TextRunBase& run) const = 0;
  virtual T GetInputPositionPropertyValue(const InputPosition& position) const = 0;
  // Values without an equality of their own compare by identity; their members override this.
  virtual bool IsValueEquals(const T& left, const T& right) const {
    if constexpr (std::equality_comparable<T>) {
      return left == right;
    } else {
      return &left == &right;
    }
  }
  // Only the merged members answer; the others give the empty value.
  virtual T ObtainMergedRunsPropertyValue(const SimplePieceTable&, int32_t, int32_t) const {
    return T{};
  }
  // Over the runs that hold the characters log_position .. log_position + length - 1, every kind
  // of run included; on the first difference the answer holds the first run's value.
  RangePropertyValue<T> ObtainRunsPropertyValue(const SimplePieceTable& piece_table,
                                                int32_t log_position, int32_t length) const {
    const IndexRange runs = FindRunIndexRange(piece_table, log_position, length);
    RangePropertyValue<T> result{GetRunPropertyValue(RunAt(piece_table, runs.first)), true};
    for (int32_t i = runs.first + 1; i <= runs.last; ++i) {
      if (IsValueEquals(result.value, GetRunPropertyValue(RunAt(piece_table, i)))) continue;
      result.is_uniform = false;
      break;
    }
    return result;
  }

 protected:
  explicit RunPropertyModifier(T new_value) : new_value_(std::move(new_value)) {}
  // Core sets the value at the position; ModifyInputPosition above is the public form of it.
  virtual void ModifyInputPositionCore(InputPosition& position) = 0;

 private:
  const T new_value_;
};

// Reads a range whose runs differ as one merged value.
template <typename T>
class MergedRunPropertyModifier : public RunPropertyModifier<T> {
 public:
  // Starts at the first run the modifier can modify (the first run when there is none) and merges
  // every later such run into the result, in place: no value object per run.
  T ObtainMergedRunsPropertyValue(const SimplePieceTable& piece_table, int32_t log_position,
                                  int32_t length) const override {
    const IndexRange runs = FindRunIndexRange(piece_table, log_position, length);
    int32_t first = runs.first;
    while (first <= runs.last && !CanModifyRun(RunAt(piece_table, first))) ++first;
    if (first > runs.last) first = runs.first;
    T result = this->GetRunPropertyValue(RunAt(piece_table, first));
    for (int32_t i = first + 1; i <= runs.last; ++i) {
      const TextRunBase& run = RunAt(piece_table, i);
      if (CanModifyRun(run)) MergeRun(result, run);
    }
    return result;
  }

 protected:
  using RunPropertyModifier<T>::RunPropertyModifier;
  virtual bool CanModifyRun(const TextRunBase&) const { return true; }
  // What the left value keeps of itself once the right one is seen.
  virtual void Merge(T& left, const T& right) const = 0;
  // A member can merge straight from the run's cached values instead of reading a new value.
  virtual void MergeRun(T& left, const TextRunBase& run) const {
    Merge(left, this->GetRunPropertyValue(run));
  }
};

class ParagraphPropertyModifierBase {
 public:
  virtual ~ParagraphPropertyModifierBase() = default;
  virtual void ModifyParagraph(Paragraph& paragraph, int32_t paragraph_index) = 0;
};

template <typename T>
class ParagraphPropertyModifier : public ParagraphPropertyModifierBase {
 public:
  using ValueType = T;
  explicit ParagraphPropertyModifier(T new_value) : new_value_(std::move(new_value)) {}
  const T& NewValue() const { return new_value_; }
  virtual T GetParagraphPropertyValue(const Paragraph& paragraph) const = 0;
  bool IsValueEquals(const T& left, const T& right) const { return left == right; }

 protected:
  T& MutableNewValue() { return new_value_; }

 private:
  T new_value_;
};

template <typename T>
class MergedParagraphPropertyModifier : public ParagraphPropertyModifier<T> {
 public:
  using ParagraphPropertyModifier<T>::ParagraphPropertyModifier;
  virtual void Merge(T& left, const T& right) const = 0;
};

}  // namespace qw
