// Undoable paragraph formatting of a paragraph or a style, its cached records and the merge that
// resolves a paragraph's look over its styles and the document defaults.
#pragma once
#include <cstdint>
#include <memory>
#include <type_traits>

#include "model/formatting/formatting_properties.h"
#include "model/formatting/formatting_record.h"
#include "model/formatting/paragraph_formatting_info.h"
#include "model/formatting/unique_items_cache.h"

namespace qw {

// Tells ParagraphChangeActions what an edit touched. Values that share a use flag still have kinds
// of their own, so an indent amount and its type can be told apart. None, ParagraphStyle,
// BatchUpdate and NumberingList have no ParagraphValue descriptor below; the other kinds have one
// each.
enum class ParagraphChangeKind : uint8_t {
  None,
  Alignment,
  LeftIndent,
  RightIndent,
  SpacingBefore,
  SpacingAfter,
  LineSpacingType,
  LineSpacing,
  FirstLineIndentType,
  FirstLineIndent,
  SuppressHyphenation,
  SuppressLineNumbers,
  ContextualSpacing,
  PageBreakBefore,
  BeforeAutoSpacing,
  AfterAutoSpacing,
  KeepWithNext,
  KeepLinesTogether,
  WidowOrphanControl,
  OutlineLevel,
  BackColor,
  ParagraphStyle,
  BatchUpdate,
  NumberingList,
  LeftBorder,
  RightBorder,
  TopBorder,
  BottomBorder,
  RightToLeft
};
// Single-value edits pass the kind from their descriptor, while ParagraphTraits passes BatchUpdate
// for a whole batch.
DocumentModelChangeActions ParagraphChangeActions(ParagraphChangeKind kind);

// One paragraph value: its field in the record, its use flag and the kind of change it makes.
// The indent and its type share one flag, as do the line spacing and its type.
template <typename V>
struct ParagraphValue {
  using Type = V;
  // A pointer to member lets one template read or write whichever field it is given, as
  // `info.*value.field`. V has to be the field's own type, or the descriptor does not compile.
  V ParagraphFormattingInfo::*field;
  // The flag records that the value was set on purpose. Comparing the field alone can't show that,
  // because an unset field still holds some value.
  UsedParagraphFormattingOption option;
  ParagraphChangeKind kind;
};

namespace paragraph_value {
using I = ParagraphFormattingInfo;
using O = UsedParagraphFormattingOption;
using K = ParagraphChangeKind;
// The three parts of a descriptor must name the same value. The compiler checks just the field's
// type against V, so pairing left_indent with UseRightIndent would compile and mark the wrong
// value as set.
inline constexpr ParagraphValue<bool> kAfterAutoSpacing{
    &I::after_auto_spacing, O::UseAfterAutoSpacing, K::AfterAutoSpacing};
inline constexpr ParagraphValue<ParagraphAlignment> kAlignment{&I::alignment, O::UseAlignment,
                                                               K::Alignment};
inline constexpr ParagraphValue<AlphaColor> kBackColor{&I::back_color, O::UseBackColor,
                                                       K::BackColor};
inline constexpr ParagraphValue<bool> kBeforeAutoSpacing{
    &I::before_auto_spacing, O::UseBeforeAutoSpacing, K::BeforeAutoSpacing};
inline constexpr ParagraphValue<bool> kContextualSpacing{
    &I::contextual_spacing, O::UseContextualSpacing, K::ContextualSpacing};
inline constexpr ParagraphValue<int32_t> kFirstLineIndent{
    &I::first_line_indent, O::UseFirstLineIndent, K::FirstLineIndent};
// With one flag for both, setting only the type also marks the amount as set, and the reverse.
inline constexpr ParagraphValue<ParagraphFirstLineIndent> kFirstLineIndentType{
    &I::first_line_indent_type, O::UseFirstLineIndent, K::FirstLineIndentType};
inline constexpr ParagraphValue<bool> kKeepLinesTogether{
    &I::keep_lines_together, O::UseKeepLinesTogether, K::KeepLinesTogether};
inline constexpr ParagraphValue<bool> kKeepWithNext{&I::keep_with_next, O::UseKeepWithNext,
                                                    K::KeepWithNext};
inline constexpr ParagraphValue<int32_t> kLeftIndent{&I::left_indent, O::UseLeftIndent,
                                                     K::LeftIndent};
inline constexpr ParagraphValue<float> kLineSpacing{&I::line_spacing, O::UseLineSpacing,
                                                    K::LineSpacing};
inline constexpr ParagraphValue<ParagraphLineSpacing> kLineSpacingType{
    &I::line_spacing_type, O::UseLineSpacing, K::LineSpacingType};
inline constexpr ParagraphValue<int32_t> kOutlineLevel{&I::outline_level, O::UseOutlineLevel,
                                                       K::OutlineLevel};
inline constexpr ParagraphValue<bool> kPageBreakBefore{&I::page_break_before, O::UsePageBreakBefore,
                                                       K::PageBreakBefore};
inline constexpr ParagraphValue<int32_t> kRightIndent{&I::right_indent, O::UseRightIndent,
                                                      K::RightIndent};
inline constexpr ParagraphValue<int32_t> kSpacingAfter{&I::spacing_after, O::UseSpacingAfter,
                                                       K::SpacingAfter};
inline constexpr ParagraphValue<int32_t> kSpacingBefore{&I::spacing_before, O::UseSpacingBefore,
                                                        K::SpacingBefore};
inline constexpr ParagraphValue<bool> kSuppressHyphenation{
    &I::suppress_hyphenation, O::UseSuppressHyphenation, K::SuppressHyphenation};
inline constexpr ParagraphValue<bool> kSuppressLineNumbers{
    &I::suppress_line_numbers, O::UseSuppressLineNumbers, K::SuppressLineNumbers};
inline constexpr ParagraphValue<bool> kRightToLeft{&I::right_to_left, O::UseRightToLeft,
                                                   K::RightToLeft};
inline constexpr ParagraphValue<bool> kWidowOrphanControl{
    &I::widow_orphan_control, O::UseWidowOrphanControl, K::WidowOrphanControl};
inline constexpr ParagraphValue<BorderInfo> kLeftBorder{&I::left_border, O::UseLeftBorder,
                                                        K::LeftBorder};
inline constexpr ParagraphValue<BorderInfo> kRightBorder{&I::right_border, O::UseRightBorder,
                                                         K::RightBorder};
inline constexpr ParagraphValue<BorderInfo> kTopBorder{&I::top_border, O::UseTopBorder,
                                                       K::TopBorder};
inline constexpr ParagraphValue<BorderInfo> kBottomBorder{&I::bottom_border, O::UseBottomBorder,
                                                          K::BottomBorder};
}  // namespace paragraph_value

// Calls `visit` with each of the values, in the order writers and the random editing walk use.
template <typename Visit>
void ForEachParagraphValue(Visit&& visit) {
  namespace v = paragraph_value;
  // The visitor must accept a ParagraphValue of every value type, so in practice it is a generic
  // lambda. A new descriptor has to be added here too, or walks will pass over it. The amounts
  // come before their types in this order, while StoreParagraphValue zeroes the amount when it
  // writes a type, so a visitor that stores values has to write the amount last.
  visit(v::kAfterAutoSpacing);
  visit(v::kAlignment);
  visit(v::kBackColor);
  visit(v::kBeforeAutoSpacing);
  visit(v::kContextualSpacing);
  visit(v::kFirstLineIndent);
  visit(v::kFirstLineIndentType);
  visit(v::kKeepLinesTogether);
  visit(v::kKeepWithNext);
  visit(v::kLeftIndent);
  visit(v::kLineSpacing);
  visit(v::kLineSpacingType);
  visit(v::kOutlineLevel);
  visit(v::kPageBreakBefore);
  visit(v::kRightIndent);
  visit(v::kSpacingAfter);
  visit(v::kSpacingBefore);
  visit(v::kSuppressHyphenation);
  visit(v::kSuppressLineNumbers);
  visit(v::kWidowOrphanControl);
  visit(v::kLeftBorder);
  visit(v::kRightBorder);
  visit(v::kTopBorder);
  visit(v::kBottomBorder);
  visit(v::kRightToLeft);
}

// Writes one value into a record as its checked setters do. Writing the indent type or the line
// spacing type also resets its amount.
template <typename V>
void StoreParagraphValue(ParagraphFormattingInfo& info, const ParagraphValue<V>& value,
                         const V& new_value) {
  using K = ParagraphChangeKind;
  // The branch is picked at compile time from V alone. That works for the indent type, the line
  // spacing type and float because just one descriptor uses each of them; a second descriptor of
  // such a type would be written to the wrong field.
  if constexpr (std::is_same_v<V, ParagraphFirstLineIndent>) {
    info.SetFirstLineIndentType(new_value);
    // An amount means something only together with its type, so the old one is dropped. With an
    // indent of 720, storing a new type leaves 0, and the caller must then store the amount it
    // wants. Storing the amount first would lose it.
    info.SetFirstLineIndent(0);
  } else if constexpr (std::is_same_v<V, ParagraphLineSpacing>) {
    info.SetLineSpacingType(new_value);
    info.SetLineSpacing(0.0f);
  } else if constexpr (std::is_same_v<V, float>) {
    info.SetLineSpacing(new_value);
  } else if constexpr (std::is_same_v<V, int32_t>) {
    // Six descriptors hold an int32_t, so here the kind has to choose at run time. Four go through
    // a setter of the record; the left and right indents fall to the last branch and are stored as
    // given, negative numbers included. A new int32_t value that needs a check must get its own
    // branch, or it is stored unchecked.
    if (value.kind == K::FirstLineIndent)
      info.SetFirstLineIndent(new_value);
    else if (value.kind == K::OutlineLevel)
      info.SetOutlineLevel(new_value);
    else if (value.kind == K::SpacingAfter)
      info.SetSpacingAfter(new_value);
    else if (value.kind == K::SpacingBefore)
      info.SetSpacingBefore(new_value);
    else
      info.*value.field = new_value;
  } else {
    // Flags, alignment, color and borders are plain assignments with no effect on other fields.
    info.*value.field = new_value;
  }
}

// The named reads of the paragraph values, over the class's `ParagraphValues()`: a record, an
// undoable object, or a paragraph's or list level's merged formatting.
template <typename Derived>
class ParagraphValueGetters {
 public:
  bool AfterAutoSpacing() const { return Values().after_auto_spacing; }
  ParagraphAlignment Alignment() const { return Values().alignment; }
  AlphaColor BackColor() const { return Values().back_color; }
  bool BeforeAutoSpacing() const { return Values().before_auto_spacing; }
  bool ContextualSpacing() const { return Values().contextual_spacing; }
  int32_t FirstLineIndent() const { return Values().first_line_indent; }
  ParagraphFirstLineIndent FirstLineIndentType() const { return Values().first_line_indent_type; }
  bool KeepLinesTogether() const { return Values().keep_lines_together; }
  bool KeepWithNext() const { return Values().keep_with_next; }
  int32_t LeftIndent() const { return Values().left_indent; }
  float LineSpacing() const { return Values().line_spacing; }
  ParagraphLineSpacing LineSpacingType() const { return Values().line_spacing_type; }
  int32_t OutlineLevel() const { return Values().outline_level; }
  bool PageBreakBefore() const { return Values().page_break_before; }
  int32_t RightIndent() const { return Values().right_indent; }
  int32_t SpacingAfter() const { return Values().spacing_after; }
  int32_t SpacingBefore() const { return Values().spacing_before; }
  bool SuppressHyphenation() const { return Values().suppress_hyphenation; }
  bool SuppressLineNumbers() const { return Values().suppress_line_numbers; }
  bool WidowOrphanControl() const { return Values().widow_orphan_control; }
  bool RightToLeft() const { return Values().right_to_left; }
  // The borders are returned by reference into the record behind Values(), so the reference must
  // not be kept longer than that record. The getters above return copies.
  const BorderInfo& LeftBorder() const { return Values().left_border; }
  const BorderInfo& RightBorder() const { return Values().right_border; }
  const BorderInfo& TopBorder() const { return Values().top_border; }
  const BorderInfo& BottomBorder() const { return Values().bottom_border; }

 protected:
  // Protected and not virtual, so nobody can delete an object through this base.
  ~ParagraphValueGetters() = default;

 private:
  // The cast resolves the derived class at compile time and needs no virtual function in this
  // base. It holds only if Derived is the class that inherits from this very instantiation, and
  // Derived must make ParagraphValues() accessible here.
  const ParagraphFormattingInfo& Values() const {
    return static_cast<const Derived&>(*this).ParagraphValues();
  }
};

// Importers and commands read and write a record or an undoable properties object through one
// face: the values it holds, and a setter per value type.
class IParagraphProperties
    : public ParagraphValueGetters<IParagraphProperties>,
      public IValueSetters<ParagraphValue, bool, int32_t, float, AlphaColor, ParagraphAlignment,
                           ParagraphFirstLineIndent, ParagraphLineSpacing, BorderInfo> {
 public:
  // The one read an implementing class has to supply; the inherited getters all go through it.
  virtual const ParagraphFormattingInfo& ParagraphValues() const = 0;

  // The named setters only pair a value with its descriptor. The argument's type selects the Set
  // overload, and the implementing class decides what a write means: a plain change of a record or
  // an undoable one.
  void SetAfterAutoSpacing(bool value) { Set(paragraph_value::kAfterAutoSpacing, value); }
  void SetAlignment(ParagraphAlignment value) { Set(paragraph_value::kAlignment, value); }
  void SetBackColor(AlphaColor value) { Set(paragraph_value::kBackColor, value); }
  void SetBeforeAutoSpacing(bool value) { Set(paragraph_value::kBeforeAutoSpacing, value); }
  void SetContextualSpacing(bool value) { Set(paragraph_value::kContextualSpacing, value); }
  void SetFirstLineIndent(int32_t value) { Set(paragraph_value::kFirstLineIndent, value); }
  // Call this before SetFirstLineIndent, since a change of type resets the amount to 0. Setting
  // the type that is already there, with its flag on, changes nothing and keeps the amount.
  void SetFirstLineIndentType(ParagraphFirstLineIndent value) {
    Set(paragraph_value::kFirstLineIndentType, value);
  }
  void SetKeepLinesTogether(bool value) { Set(paragraph_value::kKeepLinesTogether, value); }
  void SetKeepWithNext(bool value) { Set(paragraph_value::kKeepWithNext, value); }
  void SetLeftIndent(int32_t value) { Set(paragraph_value::kLeftIndent, value); }
  void SetLineSpacing(float value) { Set(paragraph_value::kLineSpacing, value); }
  // The same order applies as for the indent: type first, then SetLineSpacing, because a new type
  // resets the spacing to 0.
  void SetLineSpacingType(ParagraphLineSpacing value) {
    Set(paragraph_value::kLineSpacingType, value);
  }
  void SetOutlineLevel(int32_t value) { Set(paragraph_value::kOutlineLevel, value); }
  void SetPageBreakBefore(bool value) { Set(paragraph_value::kPageBreakBefore, value); }
  void SetRightIndent(int32_t value) { Set(paragraph_value::kRightIndent, value); }
  void SetSpacingAfter(int32_t value) { Set(paragraph_value::kSpacingAfter, value); }
  void SetSpacingBefore(int32_t value) { Set(paragraph_value::kSpacingBefore, value); }
  void SetSuppressHyphenation(bool value) { Set(paragraph_value::kSuppressHyphenation, value); }
  void SetSuppressLineNumbers(bool value) { Set(paragraph_value::kSuppressLineNumbers, value); }
  void SetWidowOrphanControl(bool value) { Set(paragraph_value::kWidowOrphanControl, value); }
  void SetRightToLeft(bool value) { Set(paragraph_value::kRightToLeft, value); }
  void SetLeftBorder(const BorderInfo& value) { Set(paragraph_value::kLeftBorder, value); }
  void SetRightBorder(const BorderInfo& value) { Set(paragraph_value::kRightBorder, value); }
  void SetTopBorder(const BorderInfo& value) { Set(paragraph_value::kTopBorder, value); }
  void SetBottomBorder(const BorderInfo& value) { Set(paragraph_value::kBottomBorder, value); }

 protected:
  ~IParagraphProperties() = default;
};

// The overrides of IParagraphProperties' setters, forwarded to the class's one template
// `SetValue`.
template <typename Derived>
using ParagraphValueSetters =
    ValueSetterOverrides<Derived, IParagraphProperties, ParagraphValue, bool, int32_t, float,
                         AlphaColor, ParagraphAlignment, ParagraphFirstLineIndent,
                         ParagraphLineSpacing, BorderInfo>;

// A record of paragraph values together with the flags that say which of them are set. Writes here
// go straight into the record and make no undo step; ParagraphProperties wraps them for that. The
// using declarations keep the base's CopyFrom overloads and constructors available.
class ParagraphFormattingBase
    : public FormattingRecord<ParagraphFormattingInfo, ParagraphFormattingOptions>,
      public ParagraphValueSetters<ParagraphFormattingBase> {
 public:
  using FormattingRecord::CopyFrom;
  using FormattingRecord::FormattingRecord;

  const ParagraphFormattingInfo& ParagraphValues() const override { return Info(); }
  // Nothing when the document refuses paragraph formatting or the value and its flag are set.
  template <typename V>
  void SetValue(const ParagraphValue<V>& value, const V& new_value) {
    // A refused write is dropped silently, with no exception or result, so a caller that needs to
    // know must ask IsChangeAllowed() itself.
    if (!IsChangeAllowed()) return;
    // Both tests are needed. If left_indent is 0 with its flag off, setting 0 still goes on and
    // turns the flag on, which makes the 0 an explicit choice instead of a value left open. Only a
    // second call with 0 stops here.
    if (Info().*value.field == new_value && Options().GetValue(value.option)) return;
    StoreParagraphValue(MutableInfo(), value, new_value);
    // For a type this flag also covers the amount that was just reset, so the pair counts as set
    // with an amount of 0.
    MutableOptions().SetValue(value.option, true);
  }

  bool IsChangeAllowed() const override;
  // Touches only the options; the values themselves stay in the info, so a field may hold a number
  // that no longer counts as set.
  void ResetUse(uint32_t mask) { MutableOptions().ResetUse(mask); }
  // Turns a line-height factor (from an importer) into the line-spacing type it names.
  void SetMultipleLineSpacing(float line_spacing);
};

// Declared early because the traits name this class, while the class itself derives from a
// template over those traits.
class ParagraphProperties;
struct ParagraphTraits {
  using Properties = ParagraphProperties;
  using Record = ParagraphFormattingBase;
  using Option = UsedParagraphFormattingOption;
  using Mask = uint32_t;
  // The cache is looked up from the document model passed in, not held by the traits, which have
  // no state.
  static UniqueItemsCache<ParagraphFormattingBase>& GetCache(CustomDocumentModel& document_model);
  static DocumentModelChangeActions BatchUpdateChangeActions() {
    return ParagraphChangeActions(ParagraphChangeKind::BatchUpdate);
  }
};

// Paragraphs, paragraph and table styles, list levels and the document defaults own paragraph
// properties; the tab stops and frame properties of a paragraph or a style have the same owner.
class ParagraphProperties : public FormattingProperties<ParagraphTraits>,
                            public ParagraphValueSetters<ParagraphProperties> {
 public:
  using FormattingProperties::FormattingProperties;

  // The first Info() gives the ParagraphFormattingBase record, the second the plain values inside
  // it.
  const ParagraphFormattingInfo& ParagraphValues() const override { return Info().Info(); }
  // One undoable change; nothing when the value and its flag are set.
  template <typename V>
  void SetValue(const ParagraphValue<V>& value, const V& new_value) {
    // Tested before SetPropertyValue, so that writing a value that is already set starts no
    // undoable change at all.
    if (Info().Info().*value.field == new_value && GetUse(value.option)) return;
    // The edit goes through the record's own SetValue, so its permission check and the reset of a
    // type's amount apply here as well. The returned actions come from the value's kind. The
    // lambda captures by reference and must not be kept past this call.
    SetPropertyValue([&](ParagraphFormattingBase& record) {
      record.SetValue(value, new_value);
      return ParagraphChangeActions(value.kind);
    });
  }
  // The two kinds share the flag of their value.
  bool UseFirstLineIndentType() const { return Uses(paragraph_value::kFirstLineIndentType); }
  bool UseLineSpacingType() const { return Uses(paragraph_value::kLineSpacingType); }

  using FormattingProperties::CopyFrom;
  // Keeps every value this object sets and takes the others from `properties`.
  void Merge(const ParagraphProperties& properties);
  // Sets on `target` each value in which the two merged results differ, to the source's value.
  static void ApplyPropertiesDiff(ParagraphProperties& target,
                                  const ParagraphFormattingInfo& target_merged,
                                  const ParagraphFormattingInfo& source_merged);
};

// Stops each file that includes this header from instantiating the template's members again.
// Exactly one source file has to hold the matching explicit instantiation, or linking fails.
extern template class FormattingProperties<ParagraphTraits>;

// The specialization has to be declared before anything uses this Merge. Otherwise a file could
// instantiate the generic version, and the program would hold two conflicting definitions without
// the compiler having to report it.
template <>
void MergedProperties<ParagraphFormattingInfo, ParagraphFormattingOptions,
                      ParagraphProperties>::Merge(const ParagraphFormattingInfo& info,
                                                  ParagraphFormattingOptions options);

// Adds only a name to its base and inherits the constructors; merging runs through the
// specialization declared above.
class MergedParagraphProperties
    : public MergedProperties<ParagraphFormattingInfo, ParagraphFormattingOptions,
                              ParagraphProperties> {
 public:
  using MergedProperties::MergedProperties;
};

class ParagraphFormattingInfoCache : public UniqueItemsCache<ParagraphFormattingInfo> {
 public:
  // The caller converts the ten points to model units beforehand, so the cache needs no unit
  // converter of its own.
  explicit ParagraphFormattingInfoCache(int32_t ten_points_in_model_units);
};

class ParagraphFormattingCache : public UniqueItemsCache<ParagraphFormattingBase> {
 public:
  ParagraphFormattingCache(CustomDocumentModel* document_model, CustomPieceTable* main_piece_table,
                           const ParagraphFormattingInfo& default_info);
  // Relies on item 0 being the default record, so no other record may take the first place in this
  // cache. The reference points at that item's info and is not a copy.
  const ParagraphFormattingInfo& DefaultInfo() const { return GetItem(0).Info(); }
};

}  // namespace qw
