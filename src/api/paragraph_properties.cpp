/*
 * Converts paragraph formatting between API units and model units, and reads and writes it for a
 * range, a style or the document's defaults. For a range, the constructor merges the paragraphs'
 * direct formatting into a snapshot. Setters and resets change only that snapshot until Apply
 * hands it to the modifier, which runs paragraph by paragraph over the span Target works out. Tab
 * stops bypass the snapshot: EndUpdateTabs writes them to the model itself. Styles and defaults
 * hold no snapshot, so their writes reach the model object directly.
 */
#include "api/paragraph_properties.h"

#include <algorithm>

#include "api/native_sub_document.h"
#include "base/exception.h"
#include "model/document/piece_table.h"
#include "model/formatting/document_settings.h"
#include "model/story/simple_paragraph.h"
#include "model/story_formatting/piece_table_formatting.h"

namespace qw {
namespace {

// One line of a Multiple rule counts 12 points.
constexpr float kPointsPerLine = 12.0f;
// The value is 0x3FFFF, bits 0 to 17. Merge compares flags only within it; a difference in a
// higher bit stays as the base class's merge left it.
constexpr uint32_t kMergedFlags = (1U << 18) - 1;  // UseAlignment .. UseBackColor

}  // namespace

std::optional<float> NativeParagraphPropertiesBase::Length(
    const ParagraphValue<int32_t>& value) const {
  const std::optional<int32_t> model_units = Read(value);
  if (!model_units) return std::nullopt;
  return document_.ModelUnitsToUnits(*model_units);
}

void NativeParagraphPropertiesBase::WriteLength(const ParagraphValue<int32_t>& value,
                                                std::optional<float> v) {
  // An empty value clears the use flag instead of storing zero, so the property then reads as
  // empty.
  if (!v) {
    Reset(ParagraphFormattingOptions::Mask(value.option));
    return;
  }
  WriteCore(value, document_.UnitsToModelUnits(*v));
}

std::optional<float> NativeParagraphPropertiesBase::LineSpacing() const {
  std::optional<float> stored = Read(paragraph_value::kLineSpacing);
  if (!stored) return std::nullopt;
  float model_units = *stored;
  // An unset rule compares unequal to Multiple, so the stored number is then read as a length.
  // Under Multiple, a stored 1.5 becomes 18 points before the unit conversion.
  if (LineSpacingRule() == ParagraphLineSpacing::Multiple)
    model_units = document_.PointsToModelUnitsF(*stored * kPointsPerLine);
  return document_.ModelUnitsToUnitsF(model_units);
}

void NativeParagraphPropertiesBase::SetLineSpacing(std::optional<float> value) {
  if (!value) {
    Reset(ParagraphFormattingOptions::Mask(UsedParagraphFormattingOption::UseLineSpacing));
    return;
  }
  float stored = document_.UnitsToModelUnitsF(*value);
  // The inverse of LineSpacing: under Multiple, a length of 18 points is stored as 1.5. The rule
  // in force now decides the conversion, so a caller changing both must set the rule first.
  if (LineSpacingRule() == ParagraphLineSpacing::Multiple)
    stored = document_.ModelUnitsToPointsF(stored) / kPointsPerLine;
  WriteCore(paragraph_value::kLineSpacing, stored);
}

void NativeParagraphPropertiesBase::SetLineSpacingMultiplier(std::optional<float> value) {
  if (!value) {
    Reset(ParagraphFormattingOptions::Mask(UsedParagraphFormattingOption::UseLineSpacing));
    return;
  }
  // An unset rule also gets written here. On live properties that makes two model changes, the
  // rule and then the multiplier.
  if (LineSpacingRule() != ParagraphLineSpacing::Multiple)
    SetLineSpacingRule(ParagraphLineSpacing::Multiple);
  WriteCore(paragraph_value::kLineSpacing, *value);
}

// --- a range ---

NativeParagraphProperties::NativeParagraphProperties(NativeSubDocument& document, int32_t from,
                                                     int32_t length)
    : NativeParagraphPropertiesBase(document), bracket_(document) {
  // This modifier serves only as the reader: its empty value is never applied, and its overrides
  // supply each paragraph's own formatting and the merging.
  const NativeApiParagraphPropertiesModifier reader(MergedParagraphProperties(), reset_options_);
  const MergedParagraphProperties common =
      document.PieceTable().Formatting().ObtainMergedParagraphsProperties(from, length, reader);
  info_ = common.Info();
  used_ = common.Options();
  span_.Keep(document, LogSpan{from, length});
  last_mark_.Keep(document, from + length - 1);
}

// Cuts the followed span off just after the last paragraph mark. With a span at 10 of length 8 and
// the mark at 14, 14 + 1 - 10 gives length 5. The length check comes first because the clamp needs
// an upper bound of at least 1.
std::optional<LogSpan> NativeParagraphProperties::Target() const {
  const std::optional<LogSpan> span = span_.Followed();
  const std::optional<int32_t> last_mark = last_mark_.Followed();
  if (!span || !last_mark || span->length <= 0) return std::nullopt;
  return LogSpan{span->start, std::clamp(*last_mark + 1 - span->start, 1, span->length)};
}

// The bit cleared in reset_options_ makes Apply drop the property from the paragraphs; the one
// cleared in used_ makes it read as empty at once. A later setter turns on only the used_ bit, so
// Apply then drops the old value and writes the new one.
void NativeParagraphProperties::Reset(uint32_t mask) {
  reset_options_.ResetUse(mask);
  used_.ResetUse(mask);
}

void NativeParagraphProperties::Apply() {
  const std::optional<LogSpan> span = Target();
  if (!span) return;
  NativeApiParagraphPropertiesModifier modifier(MergedParagraphProperties(info_, used_),
                                                reset_options_);
  Document().PieceTable().Formatting().ApplyParagraphFormatting(span->start, span->length,
                                                                modifier);
}

TabInfoCollectionPtr NativeParagraphProperties::BeginUpdateTabs(bool only_own_tabs) {
  NativeSubDocument& document = Document();
  document.CheckValid();
  const int32_t default_width = document.DocumentSettings().DefaultTabWidth();
  const std::optional<LogSpan> span = Target();
  // With no paragraphs left, the caller still gets a list, an empty one, rather than null.
  if (!span) return CreateTabInfoCollection(document, TabFormattingInfo());
  const std::unique_ptr<TabFormattingInfoModifier> reader =
      only_own_tabs ? CreateOwnTabFormattingInfoModifier({}, default_width)
                    : CreateTabFormattingInfoModifier({}, default_width);
  return CreateTabInfoCollection(
      document, document.PieceTable().Formatting().ObtainMergedParagraphsTabFormattingInfo(
                    span->start, span->length, *reader));
}

void NativeParagraphProperties::EndUpdateTabs(const TabInfoCollectionPtr& tabs) {
  if (!tabs) return;
  NativeSubDocument& document = Document();
  document.CheckValid();
  std::optional<TabFormattingInfo> list = ChangedTabs(document, *tabs);
  if (!list) return;
  const std::optional<LogSpan> span = Target();
  if (!span) return;
  const std::unique_ptr<TabFormattingInfoModifier> modifier = CreateTabFormattingInfoModifier(
      std::move(*list), document.DocumentSettings().DefaultTabWidth());
  document.PieceTable().Formatting().ApplyParagraphFormatting(span->start, span->length, *modifier);
}

// --- a style's ---

TabInfoCollectionPtr NativeStyleParagraphProperties::BeginUpdateTabs(bool /*only_own_tabs*/) {
  return CreateTabInfoCollection(Document(), Tabs().Info());
}

void NativeStyleParagraphProperties::EndUpdateTabs(const TabInfoCollectionPtr& tabs) {
  if (!tabs) return;
  // Tabs() is the style's own model object, so SetTabs takes effect here without an Apply.
  TabProperties& own = Tabs();
  if (std::optional<TabFormattingInfo> list = ChangedTabs(Document(), *tabs)) own.SetTabs(*list);
}

// --- defaults ---

void NativeDefaultParagraphProperties::Reset() {
  ThrowInvalidOperationException(u"Can not reset default style settings.");
}

// Writing an empty value through a setter ends up here too, so it raises as well.
void NativeDefaultParagraphProperties::Reset(uint32_t) {
  ThrowInvalidOperationException(u"Can not reset default style settings.");
}

// --- the modifier ---

void NativeApiParagraphPropertiesModifier::ModifyParagraph(Paragraph& paragraph,
                                                           int32_t paragraph_index) {
  // Bits cleared by Reset come out as ones: if only bit 2 was reset, dropped is 4. The mask keeps
  // out bits that are no formatting option.
  const uint32_t dropped = ~reset_options_.Value() & ParagraphFormattingOptions::kAll;
  if (dropped != 0 && (paragraph.ParagraphPropertiesInfo().Options().Value() & dropped) != 0)
    paragraph.ParagraphProperties().ResetUse(dropped);
  // Runs after the reset, so that a value set again since then is not dropped with the old one.
  ParagraphPropertiesModifier::ModifyParagraph(paragraph, paragraph_index);
}

MergedParagraphProperties NativeApiParagraphPropertiesModifier::GetParagraphPropertyValue(
    const Paragraph& paragraph) const {
  const ParagraphFormattingBase& own = paragraph.ParagraphPropertiesInfo();
  return MergedParagraphProperties(own.Info(), own.Options());
}

void NativeApiParagraphPropertiesModifier::Merge(MergedParagraphProperties& left,
                                                 const MergedParagraphProperties& right) const {
  // Taken before the base merge, which may change left's flags.
  const uint32_t left_flags = left.Options().Value();
  ParagraphPropertiesModifier::Merge(left, right);
  // A flag set on one side only is no common value either.
  const uint32_t differing = (left_flags ^ right.Options().Value()) & kMergedFlags;
  ParagraphFormattingOptions options = left.Options();
  options.ResetUse(differing);
  left.SetOptions(options);
}

}  // namespace qw
