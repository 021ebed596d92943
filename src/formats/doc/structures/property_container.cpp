/*
 * Builds the default records that property modifiers write into, and resolves a run's character
 * record against its style. A factory's CreatePropertyContainer makes an empty container and has
 * the virtual UpdatePropertyContainer fill in the records a set of change kinds needs. Character,
 * paragraph, frame and section records start as copies of values from the model's caches, while
 * table, row and cell records own new property objects made on the main piece table. Character
 * toggles stay unresolved until MergeWithCharacterFormattingInfo is given the style-merged
 * formatting.
 */
#include "formats/doc/structures/property_container.h"

#include <unicode/uchar.h>

#include "base/exception.h"
#include "model/core/custom_document_model.h"
#include "model/core/unit_converters.h"
#include "model/document/document_table_defaults.h"
#include "model/document/piece_table.h"
#include "model/formatting/character_properties.h"
#include "model/formatting/document_cache.h"
#include "model/formatting/paragraph_properties.h"
#include "model/formatting/section_info_caches.h"
#include "model/formatting/style_base.h"
#include "model/formatting/table_cell_properties.h"
#include "model/formatting/table_properties.h"
#include "model/formatting/table_row_properties.h"
#include "model/formatting/value_caches.h"

namespace qw::doc {
namespace {

// Folds one UTF-16 unit at a time, so names of different length are never equal and the halves of
// a surrogate pair must match exactly.
bool EqualIgnoringCase(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (u_foldCase(a[i], U_FOLD_CASE_DEFAULT) != u_foldCase(b[i], U_FOLD_CASE_DEFAULT))
      return false;
  return true;
}

}  // namespace

CharacterFormattingInfo CharacterFormattingInfo::CreateDefault() {
  CharacterFormattingInfo info;
  info.font_name = u"Times New Roman";
  // The size is in half points: 24 is 12 points.
  info.SetDoubleFontSize(24);
  info.script = CharacterFormattingScript::Normal;
  return info;
}

// A record that is only default-constructed holds 0, a size this setter refuses; CreateDefault
// gives it a valid one.
void CharacterFormattingInfo::SetDoubleFontSize(int32_t value) {
  if (value <= 0) ThrowArgumentExceptionForIntegerValue(u"DoubleFontSize", value);
  double_font_size_ = value;
}

// Toggles are compared as stored, not as they would resolve: bold "on" (1) and bold "the style's
// value" (0x80) are unequal even where the style is bold. The font name, the costliest comparison,
// comes last.
bool CharacterFormattingInfo::Equals(const CharacterFormattingInfo& other) const {
  return double_font_size_ == other.double_font_size_ && font_bold == other.font_bold &&
         font_italic == other.font_italic && strike == other.strike &&
         double_strike == other.double_strike && all_caps == other.all_caps &&
         hidden == other.hidden && no_proof == other.no_proof &&
         font_underline_type == other.font_underline_type && fore_color == other.fore_color &&
         back_color == other.back_color && underline_color == other.underline_color &&
         strikeout_color == other.strikeout_color &&
         underline_words_only == other.underline_words_only &&
         strikeout_words_only == other.strikeout_words_only && script == other.script &&
         style_index == other.style_index && EqualIgnoringCase(font_name, other.font_name);
}

bool CharacterFormattingInfo::ContainsInvertedProperties() const {
  // Only 0x81 counts. A toggle of 0x80 also depends on the style, yet gives false here.
  for (uint8_t toggle : {all_caps, font_bold, font_italic, hidden, no_proof, strike, double_strike})
    if (toggle == kToggleInvertedStyleValue) return true;
  return false;
}

qw::CharacterFormattingInfo CharacterFormattingInfo::MergeWithCharacterFormattingInfo(
    const qw::CharacterFormattingInfo& info) const {
  // The copy supplies the style's side of each toggle, so a toggle is resolved from the value
  // still in `merged` before that value is overwritten. Colours, font name, size, underline and
  // script simply replace the style's.
  qw::CharacterFormattingInfo merged = info;
  merged.all_caps = ApplyDocToggleProperty(merged.all_caps, all_caps);
  merged.font_bold = ApplyDocToggleProperty(merged.font_bold, font_bold);
  merged.font_italic = ApplyDocToggleProperty(merged.font_italic, font_italic);
  merged.font_name = font_name;
  merged.SetDoubleFontSize(double_font_size_);
  // Two toggles of the file become one strikeout type in the model, so both are resolved together
  // against the style's type.
  merged.SetFontStrikeoutType(
      CalculateDocStrikeoutType(strike, double_strike, merged.font_strikeout_type));
  merged.SetFontUnderlineType(font_underline_type);
  merged.back_color = back_color;
  merged.fore_color = fore_color;
  merged.underline_color = underline_color;
  merged.strikeout_color = strikeout_color;
  merged.hidden = ApplyDocToggleProperty(merged.hidden, hidden);
  merged.no_proof = ApplyDocToggleProperty(merged.no_proof, no_proof);
  merged.SetScript(script);
  merged.strikeout_words_only = strikeout_words_only;
  merged.underline_words_only = underline_words_only;
  return merged;
}

std::unique_ptr<CharacterInfo> CharacterInfo::CreateDefault(CustomDocumentModel& model) {
  auto info = std::make_unique<CharacterInfo>();
  info->formatting_info = CharacterFormattingInfo::CreateDefault();
  // The values are fixed by CreateDefault above, but the options come from the cache's item 0,
  // which must therefore exist.
  info->formatting_options = model.Cache().CharacterFormattingCache()[0].Options();
  return info;
}

// The formatting options stay default-constructed; MarkUsed sets them one by one as values arrive
// from the file.
std::unique_ptr<ParagraphInfo> ParagraphInfo::CreateDefault(CustomDocumentModel& model) {
  auto info = std::make_unique<ParagraphInfo>();
  info->formatting_info = model.Cache().ParagraphFormattingInfoCache().DefaultItem();
  info->tabs = model.Cache().TabFormattingInfoCache().DefaultItem();
  info->paragraph_style_index = StyleCollectionBase::kDefaultItemIndex;
  return info;
}

std::unique_ptr<FrameInfo> FrameInfo::CreateDefault(CustomDocumentModel& model) {
  auto info = std::make_unique<FrameInfo>();
  info->formatting_info = model.Cache().ParagraphFrameFormattingInfoCache().DefaultItem();
  return info;
}

std::unique_ptr<SectionInfo> SectionInfo::CreateDefault(CustomDocumentModel& model) {
  SectionInfoCaches& caches = model.Cache().SectionCaches();
  auto info = std::make_unique<SectionInfo>();
  info->section_margins = caches.MarginsInfoCache().DefaultItem();
  info->section_columns = caches.ColumnsInfoCache().DefaultItem();
  info->section_page = caches.PageInfoCache().DefaultItem();
  info->section_general_settings = caches.GeneralSectionInfoCache().DefaultItem();
  // Set after the copy, so that Top holds whatever the cache's default item says.
  info->section_general_settings.vertical_text_alignment = VerticalAlignment::Top;
  info->section_page_numbering = caches.PageNumberingInfoCache().DefaultItem();
  info->section_line_numbering = caches.LineNumberingInfoCache().DefaultItem();
  // Footnote and endnote defaults lie in the same cache under two indexes; swapping them would
  // give each kind of note the other's defaults.
  info->foot_note = caches.FootNoteInfoCache()[FootNoteInfoCache::DefaultFootNoteItemIndex()];
  info->end_note = caches.FootNoteInfoCache()[FootNoteInfoCache::DefaultEndNoteItemIndex()];
  return info;
}

// Defined here, where TableProperties is a complete type: the header only declares it, and the
// unique_ptr member cannot be destroyed without its definition. The same holds for the row and
// cell records below.
TableInfo::TableInfo() = default;
TableInfo::~TableInfo() = default;

std::unique_ptr<TableInfo> TableInfo::CreateDefault(CustomDocumentModel& model) {
  auto info = std::make_unique<TableInfo>();
  info->table_properties = std::make_unique<TableProperties>(model.MainPieceTable());
  // A table has fixed layout unless something applied later changes it.
  info->table_properties->SetTableLayout(RichEditTableLayoutType::Fixed);
  return info;
}

TableRowInfo::TableRowInfo() = default;
TableRowInfo::~TableRowInfo() = default;

std::unique_ptr<TableRowInfo> TableRowInfo::CreateDefault(CustomDocumentModel& model) {
  auto info = std::make_unique<TableRowInfo>();
  info->table_row_properties = std::make_unique<TableRowProperties>(model.MainPieceTable());
  return info;
}

// Reserves capacity only; the list is still empty.
TableCellInfo::TableCellInfo() { cell_colors.reserve(64); }
TableCellInfo::~TableCellInfo() = default;

std::unique_ptr<TableCellInfo> TableCellInfo::CreateDefault(CustomDocumentModel& model,
                                                            DocumentTableDefaults& table_defaults) {
  auto info = std::make_unique<TableCellInfo>();
  info->table_cell_properties =
      std::make_unique<TableCellProperties>(model.MainPieceTable(), &table_defaults);
  return info;
}

// The container keeps a reference to this factory for later Update calls, so the factory must
// outlive it. An empty set of changes gives a container whose records depend on the override
// alone.
std::unique_ptr<PropertyContainer> PropertyContainerFactoryBase::CreatePropertyContainer(
    ChangeActionTypes change_actions) const {
  auto container = std::make_unique<PropertyContainer>(*this, model_.UnitConverter());
  UpdatePropertyContainer(*container, change_actions);
  return container;
}

// Stores the two references and makes no record: every record pointer is null until an update
// fills it, so code that reads one must check it or go through RecordOf.
PropertyContainer::PropertyContainer(const PropertyContainerFactoryBase& factory,
                                     const IDocumentModelUnitConverter& unit_converter)
    : factory_(factory), unit_converter_(unit_converter) {}

PropertyContainer::~PropertyContainer() = default;

}  // namespace qw::doc
