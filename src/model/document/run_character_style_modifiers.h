// Modifiers that give runs another character style. Removing a style hands its look to the runs
// that used it as their own formatting; switching a run to another style can keep the look of the
// old one as the run's own formatting.
#pragma once

#include <cstdint>
#include <memory>

#include "model/core/custom_document_model.h"
#include "model/formatting/character_formatting_info.h"
#include "model/formatting/character_properties.h"

namespace qw {

class InputPosition;
class SimplePieceTable;
class TextRunBase;

// The value of a range: the first run's, and whether every run of the range has it.
struct RunsPropertyValue {
  int32_t value = 0;
  bool is_uniform = false;
};

// Sets one integer property of runs and of the input position.
class RunPropertyModifier : public RunPropertyModifierBase {
 public:
  explicit RunPropertyModifier(int32_t new_value) : new_value_(new_value) {}
  int32_t NewValue() const { return new_value_; }

  void ModifyInputPosition(InputPosition& position) { ModifyInputPositionCore(position); }
  virtual int32_t GetRunPropertyValue(const TextRunBase& run) const = 0;
  virtual int32_t GetInputPositionPropertyValue(const InputPosition& position) const = 0;
  virtual bool IsValueEquals(int32_t left, int32_t right) const { return left == right; }
  // Over the runs that hold the characters log_position .. log_position + length - 1.
  RunsPropertyValue ObtainRunsPropertyValue(const SimplePieceTable& piece_table,
                                            int32_t log_position, int32_t length) const;

 protected:
  virtual void ModifyInputPositionCore(InputPosition& position) = 0;

 private:
  const int32_t new_value_;
};

class RunCharacterStyleModifier : public RunPropertyModifier {
 public:
  // With reset_properties the run's own formatting goes before the style is set.
  RunCharacterStyleModifier(int32_t style_index, bool reset_properties)
      : RunPropertyModifier(style_index), reset_properties_(reset_properties) {}

  static std::unique_ptr<RunCharacterStyleModifier> CreateReplaceRunCharacterStyleProperties(
      int32_t style_index, const MergedCharacterProperties& source_properties);
  static std::unique_ptr<RunCharacterStyleModifier> CreateRunCharacterStyleKeepOldStyleProperties(
      int32_t style_index, bool apply_default_hyperlink_style,
      CharacterFormattingOptions ignored_options);

  void ModifyTextRun(RunBase& run, int32_t run_index) override;
  int32_t GetRunPropertyValue(const TextRunBase& run) const override;
  int32_t GetInputPositionPropertyValue(const InputPosition& position) const override;

 protected:
  // The input position keeps its style: typing goes on as before.
  void ModifyInputPositionCore(InputPosition&) override {}

 private:
  const bool reset_properties_;
};

// For the runs of the style being replaced: the style's look (the source values under the
// style's use flags) becomes their own formatting, below what they set themselves, and they fall
// back to the default style. Other runs stay as they are.
class ReplaceRunCharacterStylePropertiesModifier : public RunCharacterStyleModifier {
 public:
  ReplaceRunCharacterStylePropertiesModifier(int32_t style_index,
                                             const MergedCharacterProperties& source_properties)
      : RunCharacterStyleModifier(style_index, false), source_properties_(&source_properties) {}
  void ModifyTextRun(RunBase& run, int32_t run_index) override;

 private:
  const MergedCharacterProperties* source_properties_;  // not owned
};

// The run takes the new style and keeps the old style's look as its own formatting. With
// apply_default_hyperlink_style the values the new style defines (less the ignored ones) are
// dropped from both, so that the new style shows.
class RunCharacterStyleKeepOldStylePropertiesModifier : public RunCharacterStyleModifier {
 public:
  RunCharacterStyleKeepOldStylePropertiesModifier(int32_t style_index,
                                                  bool apply_default_hyperlink_style,
                                                  CharacterFormattingOptions ignored_options)
      : RunCharacterStyleModifier(style_index, false),
        apply_default_hyperlink_style_(apply_default_hyperlink_style),
        ignored_options_(ignored_options) {}
  void ModifyTextRun(RunBase& run, int32_t run_index) override;

 protected:
  void ModifyTextRunCore(TextRunBase& run);

 private:
  const bool apply_default_hyperlink_style_;
  const CharacterFormattingOptions ignored_options_;
};

}  // namespace qw
