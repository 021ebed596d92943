// The character-formatting modifiers: one character value (font name, size, bold, colours ...),
// the font size steppers, a whole font, a set of character properties at once, and the letter
// case of the text. Commands apply them with PieceTableFormatting::ApplyCharacterFormatting or to
// the caret's input position with ModifyInputPosition.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "model/core/predefined_font_sizes.h"
#include "model/document/property_modifiers.h"
#include "model/formatting/character_properties.h"
#include "model/story/input_position.h"
#include "model/story/text_run_case_history_items.h"
#include "model/story/text_runs.h"

namespace qw {

class PieceTable;

// Reads and writes one character value: a run's resolved value is read, its own formatting
// written (one undoable change); the input position gets the value in both its formattings.
template <const auto& Value, typename T = typename std::remove_cvref_t<decltype(Value)>::Type>
class RunCharacterValueModifier final : public RunPropertyModifier<T> {
 public:
  explicit RunCharacterValueModifier(T new_value) : RunPropertyModifier<T>(std::move(new_value)) {}

  void ModifyTextRun(RunBase& run, int32_t) override {
    AsTextRun(run).CharacterProperties().Set(Value, this->NewValue());
  }
  T GetRunPropertyValue(const TextRunBase& run) const override {
    return run.MergedCharacterFormatting().*Value.field;
  }
  T GetInputPositionPropertyValue(const InputPosition& position) const override {
    return position.MergedCharacterFormatting().*Value.field;
  }

 protected:
  void ModifyInputPositionCore(InputPosition& position) override {
    position.CharacterFormatting().Set(Value, this->NewValue());
    StoreCharacterValue(position.MergedCharacterFormatting(), Value, this->NewValue());
  }
};

// Font names compare exactly here, letter case included.
using RunFontNamePropertyModifier = RunCharacterValueModifier<character_value::kFontName>;
using RunFontBoldModifier = RunCharacterValueModifier<character_value::kFontBold>;
using RunFontItalicModifier = RunCharacterValueModifier<character_value::kFontItalic>;
using RunFontUnderlineTypeModifier = RunCharacterValueModifier<character_value::kFontUnderlineType>;
using RunFontStrikeoutTypeModifier = RunCharacterValueModifier<character_value::kFontStrikeoutType>;
using RunBackColorModifier = RunCharacterValueModifier<character_value::kBackColor>;
using RunForeColorModifier = RunCharacterValueModifier<character_value::kForeColor>;
using RunFontColorPropertyModifier = RunForeColorModifier;
using RunUnderlineColorModifier = RunCharacterValueModifier<character_value::kUnderlineColor>;
using RunScriptModifier = RunCharacterValueModifier<character_value::kScript>;

std::unique_ptr<RunFontNamePropertyModifier> CreateRunFontNamePropertyModifier(
    std::u16string font_name);
std::unique_ptr<RunFontBoldModifier> CreateRunFontBoldModifier(bool value);
std::unique_ptr<RunFontItalicModifier> CreateRunFontItalicModifier(bool value);
std::unique_ptr<RunFontUnderlineTypeModifier> CreateRunFontUnderlineTypeModifier(
    UnderlineType value);
std::unique_ptr<RunFontStrikeoutTypeModifier> CreateRunFontStrikeoutTypeModifier(
    StrikeoutType value);
std::unique_ptr<RunBackColorModifier> CreateRunBackColorModifier(AlphaColor value);
std::unique_ptr<RunForeColorModifier> CreateRunForeColorModifier(AlphaColor value);
std::unique_ptr<RunFontColorPropertyModifier> CreateRunFontColorPropertyModifier(AlphaColor value);
std::unique_ptr<RunUnderlineColorModifier> CreateRunUnderlineColorModifier(AlphaColor value);
std::unique_ptr<RunScriptModifier> CreateRunScriptModifier(CharacterFormattingScript value);

// The size in points, kept in half points between 1 and 1638 points.
class RunFontSizePropertyModifier final : public RunPropertyModifier<float> {
 public:
  explicit RunFontSizePropertyModifier(float size) : RunPropertyModifier(AdjustNewValue(size)) {}
  static float AdjustNewValue(float size);

  void ModifyTextRun(RunBase& run, int32_t run_index) override;
  float GetRunPropertyValue(const TextRunBase& run) const override;
  float GetInputPositionPropertyValue(const InputPosition& position) const override;

 protected:
  void ModifyInputPositionCore(InputPosition& position) override;

 private:
  int32_t DoubleFontSize() const;
};
std::unique_ptr<RunFontSizePropertyModifier> CreateRunFontSizePropertyModifier(float size);

// Steps the size a run or the input position has (in half points) to the next one.
class RunFontSizeStepModifier : public RunPropertyModifier<int32_t> {
 public:
  RunFontSizeStepModifier() : RunPropertyModifier(0) {}
  void ModifyTextRun(RunBase& run, int32_t run_index) override;
  int32_t GetRunPropertyValue(const TextRunBase& run) const override;
  int32_t GetInputPositionPropertyValue(const InputPosition& position) const override;
  virtual int32_t StepDoubleFontSize(int32_t double_font_size) const = 0;

 protected:
  void ModifyInputPositionCore(InputPosition& position) override;
};

// One point up, cut to whole points: 10.5 becomes 11.
class RunIncrementFontSizeModifier final : public RunFontSizeStepModifier {
 public:
  int32_t StepDoubleFontSize(int32_t double_font_size) const override;
};

// One half point down.
class RunDecrementFontSizeModifier final : public RunFontSizeStepModifier {
 public:
  int32_t StepDoubleFontSize(int32_t double_font_size) const override;
};

// Along the control's ladder of sizes, in tens beyond its top.
class RunIncreaseFontSizeModifier final : public RunFontSizeStepModifier {
 public:
  explicit RunIncreaseFontSizeModifier(const PredefinedFontSizeCollection& sizes)
      : predefined_font_size_collection_(sizes) {}
  int32_t StepDoubleFontSize(int32_t double_font_size) const override;

 private:
  const PredefinedFontSizeCollection& predefined_font_size_collection_;  // not owned
};

class RunDecreaseFontSizeModifier final : public RunFontSizeStepModifier {
 public:
  explicit RunDecreaseFontSizeModifier(const PredefinedFontSizeCollection& sizes)
      : predefined_font_size_collection_(sizes) {}
  int32_t StepDoubleFontSize(int32_t double_font_size) const override;

 private:
  const PredefinedFontSizeCollection& predefined_font_size_collection_;  // not owned
};

std::unique_ptr<RunIncrementFontSizeModifier> CreateRunIncrementFontSizeModifier();
std::unique_ptr<RunDecrementFontSizeModifier> CreateRunDecrementFontSizeModifier();
std::unique_ptr<RunIncreaseFontSizeModifier> CreateRunIncreaseFontSizeModifier(
    const PredefinedFontSizeCollection& sizes);
std::unique_ptr<RunDecreaseFontSizeModifier> CreateRunDecreaseFontSizeModifier(
    const PredefinedFontSizeCollection& sizes);

// A whole font: name, size, bold, italic, single or no underline and strikeout. Runs read no font
// back, so every range answers the same.
class RunFontModifier final : public RunPropertyModifier<FontDescription> {
 public:
  explicit RunFontModifier(FontDescription font) : RunPropertyModifier(std::move(font)) {}
  void ModifyTextRun(RunBase& run, int32_t run_index) override;
  FontDescription GetRunPropertyValue(const TextRunBase&) const override { return {}; }
  FontDescription GetInputPositionPropertyValue(const InputPosition&) const override { return {}; }
  bool IsValueEquals(const FontDescription&, const FontDescription&) const override { return true; }

 protected:
  // The resolved formatting of the input position is left as it is.
  void ModifyInputPositionCore(InputPosition& position) override;
};
std::unique_ptr<RunFontModifier> CreateRunFontModifier(FontDescription font);

// A set of character properties: the font dialog and the document API. Read back over a range,
// a use flag stays set only where every run (separators aside) agrees on that value.
class FontPropertiesModifier : public MergedRunPropertyModifier<MergedCharacterProperties> {
 public:
  explicit FontPropertiesModifier(MergedCharacterProperties properties)
      : MergedRunPropertyModifier(std::move(properties)) {}

  void ModifyTextRun(RunBase& run, int32_t run_index) override;
  MergedCharacterProperties GetRunPropertyValue(const TextRunBase& run) const override;
  MergedCharacterProperties GetInputPositionPropertyValue(
      const InputPosition& position) const override;
  bool IsValueEquals(const MergedCharacterProperties& left,
                     const MergedCharacterProperties& right) const override;
  // Writes the values the new value uses, except back colour, strikeout colour, strikeout of
  // words only and no-proof, which this dialog does not own.
  virtual void ApplyCharacterProperties(ICharacterProperties& properties) const;

 protected:
  void ModifyInputPositionCore(InputPosition& position) override;
  bool CanModifyRun(const TextRunBase& run) const override;
  void Merge(MergedCharacterProperties& left,
             const MergedCharacterProperties& right) const override;
  void MergeRun(MergedCharacterProperties& left, const TextRunBase& run) const override;
};

// Changes the letter case of the text runs of a range through an undo item of the chosen kind.
// Field codes hidden behind their results, and every run that is not a text run, stay as they
// are. The modifier remembers the field nesting up to the last run it saw, so a walk in story
// order scans the story once.
class RunChangeCaseModifierBase : public RunPropertyModifierBase {
 public:
  using HistoryItemFactory = std::unique_ptr<TextRunChangeCaseHistoryItem> (*)(SimplePieceTable*,
                                                                               int32_t);
  explicit RunChangeCaseModifierBase(HistoryItemFactory rich_edit_history_item_class)
      : rich_edit_history_item_class_(rich_edit_history_item_class) {}
  void ModifyTextRun(RunBase& run, int32_t run_index) override;

 protected:
  void ChangeRunCase(TextRunBase& text_run, int32_t run_index);

 private:
  bool IsInHiddenFieldCode(const SimplePieceTable& piece_table, int32_t run_index);

  const HistoryItemFactory rich_edit_history_item_class_;
  // The field nesting before run `scanned_to_` of `scanned_piece_table_`: per open field, whether
  // its code is still running.
  const SimplePieceTable* scanned_piece_table_ = nullptr;
  int32_t scanned_run_count_ = 0;
  int32_t scanned_to_ = 0;
  std::vector<bool> open_fields_in_code_;
};

std::unique_ptr<RunChangeCaseModifierBase> CreateRunMakeUpperCaseModifier();
std::unique_ptr<RunChangeCaseModifierBase> CreateRunMakeLowerCaseModifier();
std::unique_ptr<RunChangeCaseModifierBase> CreateRunToggleCaseModifier();

// Range forms of the most used character commands.
void SetBackColor(PieceTable& piece_table, int32_t log_position_start, int32_t length,
                  AlphaColor color);
void SetForeColor(PieceTable& piece_table, int32_t log_position_start, int32_t length,
                  AlphaColor color);
void SetFont(PieceTable& piece_table, int32_t log_position_start, int32_t length,
             const FontDescription& font);

}  // namespace qw
