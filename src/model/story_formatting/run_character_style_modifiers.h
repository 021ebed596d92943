// Modifiers that give runs another character style. Removing a style hands its look to the runs
// that used it as their own formatting; switching a run to another style can keep the look of the
// old one as the run's own formatting.
#pragma once

#include <cstdint>
#include <memory>

#include "model/core/custom_document_model.h"
#include "model/formatting/character_formatting_info.h"
#include "model/formatting/character_properties.h"
#include "model/story_formatting/story_property_modifiers.h"

namespace qw {

class RunCharacterStyleModifier : public RunPropertyModifier<int32_t> {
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
  // Core restyles the run; ModifyTextRun skips a run of that style and opens the transaction.
  void ModifyTextRunCore(TextRunBase& run);

 private:
  const bool apply_default_hyperlink_style_;
  const CharacterFormattingOptions ignored_options_;
};

}  // namespace qw
