/*
 * Changes character formatting run by run, and also at an input position, where formatting is held
 * for text still to be typed. Most modifiers write through the CharacterProperties of a run or the
 * CharacterFormatting of an input position; the case modifiers replace the text itself through
 * history items. Font sizes are stored doubled, as whole numbers of half points, and are converted
 * to points only at the edges. FontPropertiesModifier writes a flagged set of properties, and its
 * merge functions clear the flags on which runs disagree. The range functions at the end build a
 * modifier and pass it to ApplyCharacterFormatting, which takes it over the range.
 */
#include "model/editing/run_property_modifiers.h"

#include <type_traits>

#include "base/rounding.h"
#include "model/core/history.h"
#include "model/document/piece_table.h"
#include "model/story/simple_document_model.h"
#include "model/story/simple_piece_table.h"
#include "model/story_formatting/piece_table_formatting.h"

namespace qw {

namespace {

// Forwarding keeps the kind of each argument: a moved font name or font description is moved on
// into the modifier, and a size collection is passed on as the caller's object, not as a temporary
// copy.
template <typename Modifier, typename... Args>
std::unique_ptr<Modifier> Make(Args&&... args) {
  return std::make_unique<Modifier>(std::forward<Args>(args)...);
}

}  // namespace

// The name is taken by value and moved, so the caller's string is copied at most once. The simple
// factories that follow pass a small value straight to the modifier class.
std::unique_ptr<RunFontNamePropertyModifier> CreateRunFontNamePropertyModifier(
    std::u16string font_name) {
  return Make<RunFontNamePropertyModifier>(std::move(font_name));
}
std::unique_ptr<RunFontBoldModifier> CreateRunFontBoldModifier(bool value) {
  return Make<RunFontBoldModifier>(value);
}
std::unique_ptr<RunFontItalicModifier> CreateRunFontItalicModifier(bool value) {
  return Make<RunFontItalicModifier>(value);
}
std::unique_ptr<RunFontUnderlineTypeModifier> CreateRunFontUnderlineTypeModifier(
    UnderlineType value) {
  return Make<RunFontUnderlineTypeModifier>(value);
}
std::unique_ptr<RunFontStrikeoutTypeModifier> CreateRunFontStrikeoutTypeModifier(
    StrikeoutType value) {
  return Make<RunFontStrikeoutTypeModifier>(value);
}
std::unique_ptr<RunBackColorModifier> CreateRunBackColorModifier(AlphaColor value) {
  return Make<RunBackColorModifier>(value);
}
std::unique_ptr<RunForeColorModifier> CreateRunForeColorModifier(AlphaColor value) {
  return Make<RunForeColorModifier>(value);
}
std::unique_ptr<RunFontColorPropertyModifier> CreateRunFontColorPropertyModifier(AlphaColor value) {
  return Make<RunFontColorPropertyModifier>(value);
}
std::unique_ptr<RunUnderlineColorModifier> CreateRunUnderlineColorModifier(AlphaColor value) {
  return Make<RunUnderlineColorModifier>(value);
}
std::unique_ptr<RunScriptModifier> CreateRunScriptModifier(CharacterFormattingScript value) {
  return Make<RunScriptModifier>(value);
}

// ---------------------------------------------------------------------------------------------
// Font size

float RunFontSizePropertyModifier::AdjustNewValue(float size) {
  // Puts the requested size through the same validation as the step modifiers, so that both ways
  // of setting a size keep to the same rules.
  return PredefinedFontSizeCollection::ValidateFontSize(size);
}

int32_t RunFontSizePropertyModifier::DoubleFontSize() const {
  return RoundHalfEvenToInt32(static_cast<double>(NewValue()) * 2);
}

void RunFontSizePropertyModifier::ModifyTextRun(RunBase& run, int32_t) {
  AsTextRun(run).CharacterProperties().SetDoubleFontSize(DoubleFontSize());
}

// The inverse of DoubleFontSize. Dividing as a float keeps the half, so 21 reads back as 10.5 and
// not as 10.
float RunFontSizePropertyModifier::GetRunPropertyValue(const TextRunBase& run) const {
  return static_cast<float>(run.DoubleFontSize()) / 2.0f;
}

float RunFontSizePropertyModifier::GetInputPositionPropertyValue(
    const InputPosition& position) const {
  return static_cast<float>(position.MergedCharacterFormatting().double_font_size) / 2.0f;
}

// An input position holds its own formatting and a merged record, and the size goes into both.
// GetInputPositionPropertyValue reads the merged one, so without the second write it would go on
// reporting the old size.
void RunFontSizePropertyModifier::ModifyInputPositionCore(InputPosition& position) {
  position.CharacterFormatting().SetDoubleFontSize(DoubleFontSize());
  position.MergedCharacterFormatting().SetDoubleFontSize(DoubleFontSize());
}

std::unique_ptr<RunFontSizePropertyModifier> CreateRunFontSizePropertyModifier(float size) {
  return Make<RunFontSizePropertyModifier>(size);
}

// The new size is computed from the run's effective size, whether that is its own or inherited,
// and stored as its own. Each run steps from where it stands, so a range with mixed sizes stays
// mixed.
void RunFontSizeStepModifier::ModifyTextRun(RunBase& run, int32_t) {
  TextRunBase& text_run = AsTextRun(run);
  text_run.CharacterProperties().SetDoubleFontSize(StepDoubleFontSize(text_run.DoubleFontSize()));
}

// Step modifiers report the size in half points as an integer, unlike RunFontSizePropertyModifier,
// which reports points; the two results must not be compared directly.
int32_t RunFontSizeStepModifier::GetRunPropertyValue(const TextRunBase& run) const {
  return run.DoubleFontSize();
}

int32_t RunFontSizeStepModifier::GetInputPositionPropertyValue(
    const InputPosition& position) const {
  return position.MergedCharacterFormatting().double_font_size;
}

void RunFontSizeStepModifier::ModifyInputPositionCore(InputPosition& position) {
  // The step is computed once and the result stored in both places, so the own formatting and the
  // merged record end with the same size.
  const int32_t size = StepDoubleFontSize(position.CharacterFormatting().DoubleFontSize());
  position.CharacterFormatting().SetDoubleFontSize(size);
  position.MergedCharacterFormatting().SetDoubleFontSize(size);
}

// Adds one point and then cuts off any half. Where validation leaves the sum as it is, 22 (11
// points) becomes 24, and 21 (10.5 points) gives 11.5, is cut to 11 and becomes 22.
int32_t RunIncrementFontSizeModifier::StepDoubleFontSize(int32_t double_font_size) const {
  const float points = PredefinedFontSizeCollection::ValidateFontSize(
      static_cast<float>(double_font_size) / 2.0f + 1.0f);
  // Cutting to whole points before doubling makes the result even, so this step always ends on a
  // full point size.
  return 2 * static_cast<int32_t>(points);
}

int32_t RunDecrementFontSizeModifier::StepDoubleFontSize(int32_t double_font_size) const {
  return PredefinedFontSizeCollection::ValidateDoubleFontSize(double_font_size - 1);
}

// Moves to the next size of the given collection instead of by a fixed amount; the decreasing
// modifier below uses the same collection in the other direction.
int32_t RunIncreaseFontSizeModifier::StepDoubleFontSize(int32_t double_font_size) const {
  return predefined_font_size_collection_.CalculateNextDoubleFontSize(double_font_size);
}

int32_t RunDecreaseFontSizeModifier::StepDoubleFontSize(int32_t double_font_size) const {
  return predefined_font_size_collection_.CalculatePreviousDoubleFontSize(double_font_size);
}

std::unique_ptr<RunIncrementFontSizeModifier> CreateRunIncrementFontSizeModifier() {
  return Make<RunIncrementFontSizeModifier>();
}
std::unique_ptr<RunDecrementFontSizeModifier> CreateRunDecrementFontSizeModifier() {
  return Make<RunDecrementFontSizeModifier>();
}
std::unique_ptr<RunIncreaseFontSizeModifier> CreateRunIncreaseFontSizeModifier(
    const PredefinedFontSizeCollection& sizes) {
  return Make<RunIncreaseFontSizeModifier>(sizes);
}
std::unique_ptr<RunDecreaseFontSizeModifier> CreateRunDecreaseFontSizeModifier(
    const PredefinedFontSizeCollection& sizes) {
  return Make<RunDecreaseFontSizeModifier>(sizes);
}

// ---------------------------------------------------------------------------------------------
// Whole font

void RunFontModifier::ModifyTextRun(RunBase& run, int32_t) {
  TextRunBase& text_run = AsTextRun(run);
  // A font sets several properties, each through its own undoable setter. The transaction joins
  // them into one undo step, and it has to be a named local so that it stays open until the call
  // below has returned.
  HistoryTransaction transaction(&text_run.PieceTable()->DocumentModel()->History());
  ApplyFontToCharacterProperties(text_run.CharacterProperties(), NewValue());
}

void RunFontModifier::ModifyInputPositionCore(InputPosition& position) {
  ApplyFontToCharacterProperties(position.CharacterFormatting(), NewValue());
}

std::unique_ptr<RunFontModifier> CreateRunFontModifier(FontDescription font) {
  return Make<RunFontModifier>(std::move(font));
}

// ---------------------------------------------------------------------------------------------
// Character properties

namespace {

using Option = UsedCharacterFormattingOption;

// Writes into an undoable properties object or a plain record alike, in the dialog's order:
// the properties object through its setters, the record into its fields or through its checked
// setters.
template <typename Target>
void WriteCharacterProperties(const MergedCharacterProperties& source, Target& target) {
  using Info = CharacterFormattingInfo;
  using Properties = ICharacterProperties;
  const Info& info = source.Info();
  const CharacterFormattingOptions use = source.Options();
  // Takes the field to read and two ways to write it: `setter` for a properties object and `store`
  // for a plain record. The `if constexpr` tests are required, not an optimization: a setter of
  // ICharacterProperties cannot be called on a CharacterFormattingInfo, so the branch that does
  // not fit the target must not be compiled.
  auto put = [&](Option option, auto field, auto setter, auto store) {
    if (!use.GetValue(option)) return;
    if constexpr (!std::is_same_v<Target, Info>)
      (target.*setter)(info.*field);
    else if constexpr (std::is_member_function_pointer_v<decltype(store)>)
      (target.*store)(info.*field);
    else
      target.*store = info.*field;
  };
  put(Option::UseFontName, &Info::font_name, &Properties::SetFontName, &Info::font_name);
  put(Option::UseFontBold, &Info::font_bold, &Properties::SetFontBold, &Info::font_bold);
  put(Option::UseFontItalic, &Info::font_italic, &Properties::SetFontItalic, &Info::font_italic);
  // For a record the last argument is a member function here, so the value goes through the
  // record's setter. The entries above give a data member instead and are assigned directly.
  // Choose the form with care when adding a property, since a plain assignment skips what the
  // setter does.
  put(Option::UseDoubleFontSize, &Info::double_font_size, &Properties::SetDoubleFontSize,
      &Info::SetDoubleFontSize);
  put(Option::UseForeColor, &Info::fore_color, &Properties::SetForeColor, &Info::fore_color);
  put(Option::UseFontUnderlineType, &Info::font_underline_type, &Properties::SetFontUnderlineType,
      &Info::SetFontUnderlineType);
  put(Option::UseUnderlineColor, &Info::underline_color, &Properties::SetUnderlineColor,
      &Info::underline_color);
  put(Option::UseFontStrikeoutType, &Info::font_strikeout_type, &Properties::SetFontStrikeoutType,
      &Info::SetFontStrikeoutType);
  put(Option::UseScript, &Info::script, &Properties::SetScript, &Info::SetScript);
  put(Option::UseAllCaps, &Info::all_caps, &Properties::SetAllCaps, &Info::all_caps);
  put(Option::UseUnderlineWordsOnly, &Info::underline_words_only,
      &Properties::SetUnderlineWordsOnly, &Info::underline_words_only);
  put(Option::UseHidden, &Info::hidden, &Properties::SetHidden, &Info::hidden);
}

// Font names compare exactly here, unlike the records' own equality.
CharacterFormattingOptions AgreeingOptions(const CharacterFormattingInfo& left,
                                           CharacterFormattingOptions options,
                                           const CharacterFormattingInfo& right) {
  // `options` is a by-value parameter that serves as the working copy, and flags are only ever
  // cleared in it. A bold run followed by a plain one clears UseFontBold; a third bold run does
  // not restore it. The values on the left stay those of the first run and count only where the
  // flag survives.
  auto keep_if = [&options](Option option, bool equal) {
    if (!equal) options.SetValue(option, false);
  };
  keep_if(Option::UseAllCaps, left.all_caps == right.all_caps);
  keep_if(Option::UseBackColor, left.back_color == right.back_color);
  keep_if(Option::UseFontBold, left.font_bold == right.font_bold);
  keep_if(Option::UseFontItalic, left.font_italic == right.font_italic);
  keep_if(Option::UseFontName, left.font_name == right.font_name);
  keep_if(Option::UseDoubleFontSize, left.double_font_size == right.double_font_size);
  keep_if(Option::UseFontStrikeoutType, left.font_strikeout_type == right.font_strikeout_type);
  keep_if(Option::UseFontUnderlineType, left.font_underline_type == right.font_underline_type);
  keep_if(Option::UseForeColor, left.fore_color == right.fore_color);
  keep_if(Option::UseScript, left.script == right.script);
  keep_if(Option::UseStrikeoutColor, left.strikeout_color == right.strikeout_color);
  keep_if(Option::UseStrikeoutWordsOnly, left.strikeout_words_only == right.strikeout_words_only);
  keep_if(Option::UseUnderlineColor, left.underline_color == right.underline_color);
  keep_if(Option::UseUnderlineWordsOnly, left.underline_words_only == right.underline_words_only);
  keep_if(Option::UseHidden, left.hidden == right.hidden);
  return options;
}

}  // namespace

// The run is converted first because its character properties are reached through the text run
// type; the flags in the new value then decide what is written.
void FontPropertiesModifier::ModifyTextRun(RunBase& run, int32_t) {
  ApplyCharacterProperties(AsTextRun(run).CharacterProperties());
}

// A run's merged formatting has a value for every property, so all flags start set. The merge
// functions can then only take flags away, which is what marks a property as mixed.
MergedCharacterProperties FontPropertiesModifier::GetRunPropertyValue(
    const TextRunBase& run) const {
  return {run.MergedCharacterFormatting(),
          CharacterFormattingOptions(CharacterFormattingOptions::kAll)};
}

MergedCharacterProperties FontPropertiesModifier::GetInputPositionPropertyValue(
    const InputPosition& position) const {
  return {position.MergedCharacterFormatting(),
          CharacterFormattingOptions(CharacterFormattingOptions::kAll)};
}

// The flags count as well: two sets with the same values but different flags are not equal,
// because they would write different properties. Info equality follows the record's own rule for
// font names, not the exact comparison used when merging.
bool FontPropertiesModifier::IsValueEquals(const MergedCharacterProperties& left,
                                           const MergedCharacterProperties& right) const {
  return left.Options() == right.Options() && left.Info() == right.Info();
}

// Works on the interface, so the same code serves the properties of a run and the formatting of an
// input position.
void FontPropertiesModifier::ApplyCharacterProperties(ICharacterProperties& properties) const {
  WriteCharacterProperties(NewValue(), properties);
}

// The first call writes through setters, the second fills the plain merged record with the other
// form of the same template. Both are needed, as reads of the input position use the merged
// record.
void FontPropertiesModifier::ModifyInputPositionCore(InputPosition& position) {
  ApplyCharacterProperties(position.CharacterFormatting());
  WriteCharacterProperties(NewValue(), position.MergedCharacterFormatting());
}

// Separator runs are excluded from these changes; a run of another kind passes this test.
bool FontPropertiesModifier::CanModifyRun(const TextRunBase& run) const {
  return RunAs<SeparatorTextRun>(&run) == nullptr;
}

void FontPropertiesModifier::Merge(MergedCharacterProperties& left,
                                   const MergedCharacterProperties& right) const {
  left.SetOptions(AgreeingOptions(left.Info(), left.Options(), right.Info()));
}

// Gives the same result as Merge with the value of GetRunPropertyValue, but compares with the
// run's formatting directly and builds no intermediate set. A change to the merge rule belongs in
// AgreeingOptions, so that both stay alike.
void FontPropertiesModifier::MergeRun(MergedCharacterProperties& left,
                                      const TextRunBase& run) const {
  left.SetOptions(AgreeingOptions(left.Info(), left.Options(), run.MergedCharacterFormatting()));
}

// ---------------------------------------------------------------------------------------------
// Letter case

bool RunChangeCaseModifierBase::IsInHiddenFieldCode(const SimplePieceTable& piece_table,
                                                    int32_t run_index) {
  // Tells whether a run lies in the code part of a field, at any nesting depth. The scan position
  // is kept between calls, so visiting runs in ascending order reads each run once, where starting
  // over for each run would make the cost quadratic.
  const int32_t run_count = piece_table.Runs().Count();
  // The kept scan is valid only for the same piece table, an unchanged run count and an index that
  // does not go back. In other cases the state is reset and the scan starts at run 0. Asking again
  // for the same index needs no reset, because scanned_to_ is the first run not yet read.
  if (&piece_table != scanned_piece_table_ || run_count != scanned_run_count_ ||
      run_index < scanned_to_) {
    scanned_piece_table_ = &piece_table;
    scanned_run_count_ = run_count;
    scanned_to_ = 0;
    open_fields_in_code_.clear();
  }
  // The stack has one entry per open field, true while in its code and false in its result. For
  // the runs start mark, code, code end, result, result end, the code run at index 1 sees [true]
  // and is hidden, and the result run at index 3 sees [false]. A field nested in another's code
  // gives [true, false] in its result, which is still hidden.
  for (; scanned_to_ < run_index; ++scanned_to_) {
    const TextRunBase& run = *piece_table.Run(scanned_to_);
    if (RunAs<FieldCodeStartRun>(&run)) {
      open_fields_in_code_.push_back(true);
    } else if (RunAs<FieldCodeEndRun>(&run)) {
      // An end mark with no open field is ignored; calling back() or pop_back() on an empty stack
      // would be undefined.
      if (!open_fields_in_code_.empty()) open_fields_in_code_.back() = false;
    } else if (RunAs<FieldResultEndRun>(&run)) {
      if (!open_fields_in_code_.empty()) open_fields_in_code_.pop_back();
    }
  }
  // Every field shows its result, so any code still running around the run hides it.
  for (bool in_code : open_fields_in_code_)
    if (in_code) return true;
  return false;
}

void RunChangeCaseModifierBase::ModifyTextRun(RunBase& run, int32_t run_index) {
  auto* text_run = RunAs<TextRun>(&run);
  // Field marks and runs that are not TextRun keep their content, as changing the letters of a
  // mark would damage the field structure. This test comes first because it is cheap and needs no
  // scan.
  if (!text_run || text_run->IsFieldMarkRun()) return;
  // Field code is left alone since its letters are instructions, not text the reader sees. The
  // next test likewise skips runs that the visible text filter leaves out.
  if (IsInHiddenFieldCode(*text_run->PieceTable(), run_index)) return;
  if (!text_run->PieceTable()->GetVisibleTextFilter().IsRunVisible(run_index)) return;
  ChangeRunCase(*text_run, run_index);
}

void RunChangeCaseModifierBase::ChangeRunCase(TextRunBase& text_run, int32_t run_index) {
  SimplePieceTable* piece_table = text_run.PieceTable();
  DocumentHistory& history = piece_table->DocumentModel()->History();
  // Opened before the text changes, so the new letters and the reset of all caps are undone
  // together.
  HistoryTransaction transaction(&history);
  // The item class decides between upper, lower and toggled case; this function is the same for
  // all three. The item is given the run's index, not a pointer to the run.
  std::unique_ptr<TextRunChangeCaseHistoryItem> item =
      rich_edit_history_item_class_(piece_table, run_index);
  // Execute has to come before Add: the move gives the item to the history and leaves this pointer
  // empty.
  item->Execute();
  history.Add(std::move(item));
  CharacterProperties& own = text_run.CharacterProperties();
  // All caps would hide the new letter case, so the run's own setting goes first; AllCaps below
  // then shows what is inherited. If the style has no all caps, nothing more is written and the
  // run keeps inheriting. If it has, an explicit false is stored.
  if (own.Uses(character_value::kAllCaps))
    own.ResetUse(CharacterFormattingOptions::Mask(Option::UseAllCaps));
  // The style may still ask for capitals; the run's own value overrides it.
  if (text_run.AllCaps()) own.SetAllCaps(false);
}

namespace {

// Gives every item class the same function signature, so that the modifier can keep a plain
// function and needs no subclass for each kind of case change. The result converts to a pointer to
// the common base class.
template <typename Item>
std::unique_ptr<TextRunChangeCaseHistoryItem> CreateCaseItem(SimplePieceTable* piece_table,
                                                             int32_t run_index) {
  return std::make_unique<Item>(piece_table, run_index);
}

}  // namespace

// The three case factories return the same modifier class and differ only in the item function
// they pass in. A new kind of case change needs a new history item class and one more factory like
// these.
std::unique_ptr<RunChangeCaseModifierBase> CreateRunMakeUpperCaseModifier() {
  return Make<RunChangeCaseModifierBase>(&CreateCaseItem<TextRunMakeUpperCaseHistoryItem>);
}
std::unique_ptr<RunChangeCaseModifierBase> CreateRunMakeLowerCaseModifier() {
  return Make<RunChangeCaseModifierBase>(&CreateCaseItem<TextRunMakeLowerCaseHistoryItem>);
}
std::unique_ptr<RunChangeCaseModifierBase> CreateRunToggleCaseModifier() {
  return Make<RunChangeCaseModifierBase>(&CreateCaseItem<TextRunToggleCaseHistoryItem>);
}

// ---------------------------------------------------------------------------------------------
// Range forms

void SetBackColor(PieceTable& piece_table, int32_t log_position_start, int32_t length,
                  AlphaColor color) {
  // The modifier lives on the stack and is passed by reference, so it exists only for the length
  // of this call. The other two range functions work the same way.
  RunBackColorModifier modifier(color);
  piece_table.Formatting().ApplyCharacterFormatting(log_position_start, length, modifier);
}

void SetForeColor(PieceTable& piece_table, int32_t log_position_start, int32_t length,
                  AlphaColor color) {
  RunForeColorModifier modifier(color);
  piece_table.Formatting().ApplyCharacterFormatting(log_position_start, length, modifier);
}

void SetFont(PieceTable& piece_table, int32_t log_position_start, int32_t length,
             const FontDescription& font) {
  // The modifier is built from the caller's font description, and RunFontModifier wraps the
  // properties of each run in a transaction of its own.
  RunFontModifier modifier(font);
  piece_table.Formatting().ApplyCharacterFormatting(log_position_start, length, modifier);
}

}  // namespace qw
