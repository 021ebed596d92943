/*
 * Reads and changes character formatting through a set of values with a use flag for each. For a
 * range, the constructor gathers what its runs have in common, resets are noted in a mask, and
 * Apply hands values and mask to a modifier that goes over the runs. The range is looked up again
 * at each use, so nothing is written once it has gone. Character styles bypass this set: Style
 * reads them from the runs and SetStyle writes them at once, without waiting for Apply.
 */
#include "api/character_properties.h"

#include <cmath>

#include "api/api_errors.h"
#include "api/native_sub_document.h"
#include "api/styles.h"
#include "base/exception.h"
#include "base/utf.h"
#include "model/core/history.h"
#include "model/document/piece_table.h"
#include "model/formatting/styles.h"
#include "model/story/simple_document_model.h"
#include "model/story/text_runs.h"
#include "model/story_formatting/piece_table_formatting.h"
#include "model/story_formatting/run_character_style_modifiers.h"
#include "model/story_formatting/story_property_modifiers.h"

namespace qw {
namespace {

// The sizes the run font-size modifier accepts, in half points.
constexpr int32_t kMinDoubleFontSize = 2;
// In points the limits are 1 and 1638.
constexpr int32_t kMaxDoubleFontSize = 3276;

}  // namespace

std::optional<float> NativeCharacterPropertiesBase::FontSize() const {
  const std::optional<int32_t> half_points = Read(character_value::kDoubleFontSize);
  // No value is passed on as no value, not as size 0. A stored 23 gives 11.5 points.
  if (!half_points) return std::nullopt;
  return static_cast<float>(*half_points) / 2.0f;
}

void NativeCharacterPropertiesBase::SetFontSize(std::optional<float> value) {
  if (!value) {
    Reset(CharacterFormattingOptions::Mask(UsedCharacterFormattingOption::UseDoubleFontSize));
    return;
  }
  // Truncated as before; refused, before anything is written, where the model would not take it.
  const double half_points = std::trunc(static_cast<double>(*value) * 2.0);
  // The condition is written as a negated range so that NaN, which fails every comparison, is
  // refused before the cast to an integer. A size of 11.3 gives 22.6, cut to 22 and so 11 points;
  // 0.9 gives 1 and is refused.
  if (!(half_points >= kMinDoubleFontSize && half_points <= kMaxDoubleFontSize))
    ThrowArgumentException(u"FontSize", Utf8ToUtf16(std::to_string(*value)));
  WriteCore(character_value::kDoubleFontSize, static_cast<int32_t>(half_points));
}

std::optional<bool> NativeCharacterPropertiesBase::ReadScript(
    CharacterFormattingScript script) const {
  const std::optional<CharacterFormattingScript> value = Read(character_value::kScript);
  if (!value) return std::nullopt;
  // Subscript and superscript share one stored value, so at most one of them reads true; when the
  // value is absent both read empty.
  return *value == script;
}

std::optional<bool> NativeCharacterPropertiesBase::Subscript() const {
  return ReadScript(CharacterFormattingScript::Subscript);
}

std::optional<bool> NativeCharacterPropertiesBase::Superscript() const {
  return ReadScript(CharacterFormattingScript::Superscript);
}

void NativeCharacterPropertiesBase::WriteScript(CharacterFormattingScript script,
                                                std::optional<bool> value,
                                                std::optional<bool> current) {
  // An empty value resets the shared script option, and with it both subscript and superscript.
  // For false, the current reading decides: on superscript text Subscript() is false, so clearing
  // subscript writes nothing, while a true or empty reading writes Normal.
  if (!value) {
    Reset(CharacterFormattingOptions::Mask(UsedCharacterFormattingOption::UseScript));
    return;
  }
  if (*value) {
    WriteCore(character_value::kScript, script);
    return;
  }
  // Clearing one script leaves the other one alone.
  if (current != std::optional<bool>(false))
    WriteCore(character_value::kScript, CharacterFormattingScript::Normal);
}

void NativeCharacterPropertiesBase::SetSubscript(std::optional<bool> value) {
  WriteScript(CharacterFormattingScript::Subscript, value, Subscript());
}

void NativeCharacterPropertiesBase::SetSuperscript(std::optional<bool> value) {
  WriteScript(CharacterFormattingScript::Superscript, value, Superscript());
}

// --- a range ---

NativeCharacterProperties::NativeCharacterProperties(NativeSubDocument& document, int32_t from,
                                                     int32_t length)
    : bracket_(document), document_(document), empty_from_start_(length <= 0) {
  // This modifier is never applied; it only supplies the rules for reading a run and merging it
  // with the others.
  const NativeApiFontPropertiesModifier reader(MergedCharacterProperties(), reset_options_);
  const MergedCharacterProperties common =
      reader.ObtainMergedRunsPropertyValue(document_.PieceTable(), from, length);
  info_ = common.Info();
  used_ = common.Options();
  // Later calls ask span_ for the range through Target, not the from and length given here.
  span_.Keep(document_, LogSpan{from, length});
}

std::optional<LogSpan> NativeCharacterProperties::Target() const {
  std::optional<LogSpan> span = span_.Followed();
  // A range that had text and lost it all is no target any more, so Apply does nothing. One
  // created with length 0 remains a target.
  if (span && span->length <= 0 && !empty_from_start_) return std::nullopt;
  return span;
}

void NativeCharacterProperties::Reset(uint16_t mask) {
  // A cleared bit here marks a property to drop from the runs; ModifyTextRun inverts the mask to
  // find it. Clearing the same bit in used_ keeps the old value from being written back.
  reset_options_.ResetUse(mask);
  used_.ResetUse(mask);
}

void NativeCharacterProperties::Apply() {
  const std::optional<LogSpan> span = Target();
  if (!span) return;
  NativeApiFontPropertiesModifier modifier(MergedCharacterProperties(info_, used_), reset_options_);
  document_.PieceTable().Formatting().ApplyCharacterFormatting(span->start, span->length, modifier);
}

std::shared_ptr<IRichEditCharacterStyle> NativeCharacterProperties::Style() const {
  document_.CheckValid();
  const std::optional<LogSpan> span = Target();
  if (!span) return nullptr;
  // Built only to read the style index from the runs; nothing is applied with it.
  const RunCharacterStyleModifier reader(0, false);
  const RangePropertyValue<int32_t> index =
      reader.ObtainRunsPropertyValue(document_.PieceTable(), span->start, span->length);
  // Runs with different character styles have no single answer, so the result is null, as it is
  // for a range that has gone.
  if (!index.is_uniform || document_.MainDocument() == nullptr) return nullptr;
  CharacterStyleCollection& styles = document_.SimpleModel().CharacterStyles();
  if (index.value < 0 || index.value >= styles.Count()) return nullptr;
  return GetNativeCharacterStyle(*document_.MainDocument(), styles.GetItem(index.value));
}

void NativeCharacterProperties::SetStyle(const std::shared_ptr<IRichEditCharacterStyle>& value) {
  document_.CheckValid();
  if (document_.MainDocument() == nullptr) ThrowInvalidOperationException(kNotValidMessage);
  // The style is resolved before the target is looked up, so its index is known before any run is
  // changed. The values in info_ and used_ are not refreshed by a style change.
  CharacterStyle& style = GetInnerCharacterStyle(*document_.MainDocument(), value);
  const int32_t index = document_.SimpleModel().CharacterStyles().IndexOf(&style);
  const std::optional<LogSpan> span = Target();
  if (!span) return;
  RunCharacterStyleModifier modifier(index, /*reset_properties=*/true);
  // Clearing and setting are one undo step.
  const HistoryTransaction transaction(&document_.SimpleModel().History());
  // The transaction has to stay open across this call; it closes when the function returns.
  document_.PieceTable().Formatting().ApplyCharacterFormatting(span->start, span->length, modifier);
}

// --- defaults ---

void NativeDefaultCharacterProperties::Reset() {
  ThrowInvalidOperationException(u"Can not reset default style settings.");
}

void NativeDefaultCharacterProperties::Reset(uint16_t) {
  // The setters for font size and script call this overload when given an empty value, so on the
  // defaults an empty value raises.
  ThrowInvalidOperationException(u"Can not reset default style settings.");
}

// --- the modifier ---

void NativeApiFontPropertiesModifier::ModifyTextRun(RunBase& run, int32_t run_index) {
  TextRunBase& text_run = AsTextRun(run);
  // The inversion is done in int, and the cast brings it back to 16 bits: a mask of 0xFFFB gives
  // 0x0004, the one property to drop.
  const auto dropped = static_cast<uint16_t>(~reset_options_.Value());
  // Runs that do not set a dropped property themselves are left alone. Dropping comes before the
  // new values are written, so a property that was reset and then set again ends with its new
  // value.
  if (dropped != 0 && (text_run.CharacterPropertiesInfo().Options().Value() & dropped) != 0)
    text_run.CharacterProperties().ResetUse(dropped);
  FontPropertiesModifier::ModifyTextRun(run, run_index);
  const MergedCharacterProperties& value = NewValue();
  CharacterProperties& properties = text_run.CharacterProperties();
  // Without the use flag the run keeps its own background colour.
  if (value.Options().GetValue(UsedCharacterFormattingOption::UseBackColor))
    properties.SetBackColor(value.Info().back_color);
  // A strikeout colour written to the range reaches the runs as well.
  if (value.Options().GetValue(UsedCharacterFormattingOption::UseStrikeoutColor))
    properties.SetStrikeoutColor(value.Info().strikeout_color);
}

MergedCharacterProperties NativeApiFontPropertiesModifier::GetRunPropertyValue(
    const TextRunBase& run) const {
  // The values are the effective ones, styles included, but the flags are the run's own. A run
  // that is bold only through its style therefore carries the bold value with its flag off.
  return MergedCharacterProperties(run.GetMergedCharacterProperties().Info(),
                                   run.CharacterPropertiesInfo().Options());
}

void NativeApiFontPropertiesModifier::Merge(MergedCharacterProperties& left,
                                            const MergedCharacterProperties& right) const {
  CharacterFormattingOptions options = left.Options();
  ForEachCharacterValue([&](const auto& value) {
    // This flag stays as the left side has it, whatever the right side says.
    if (value.option == UsedCharacterFormattingOption::UseNoProof) return;
    // A flag survives only while both sides set it to the same value. For sizes 24, 24 and 28 it
    // holds after the second run and is cleared at the third, and no later run can bring it back.
    const bool keep = options.GetValue(value.option) && right.Options().GetValue(value.option) &&
                      left.Info().*value.field == right.Info().*value.field;
    options.SetValue(value.option, keep);
  });
  // Only the flags change; the left side's values stay, so a value is common to the runs only
  // where its flag is still set.
  left.SetOptions(options);
}

}  // namespace qw
