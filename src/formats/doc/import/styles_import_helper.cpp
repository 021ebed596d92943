/*
 * Works in two phases around a map from istd to style name. InitializeStyles first registers the
 * descriptions, bases before the styles built on them, because a derived style merges its
 * character modifiers over formatting read back from its base in the model. Default font size,
 * next styles and links follow once the styles exist, and the istd tables are filled last. Until
 * then index lookups go by name; afterwards they read the tables. Styles that point at a list also
 * need SetListIndexes to have been called before InitializeStyles.
 */
#include "formats/doc/import/styles_import_helper.h"

#include <algorithm>
#include <type_traits>

#include "formats/doc/import/content_builder.h"
#include "formats/doc/import/lists_import_helper.h"
#include "formats/doc/structures/property_modifiers.h"
#include "formats/doc/structures/style_sheet.h"
#include "model/core/custom_document_model.h"
#include "model/document/model_tiers.h"
#include "model/formatting/character_properties.h"
#include "model/formatting/frame_properties.h"
#include "model/formatting/paragraph_properties.h"
#include "model/formatting/styles.h"
#include "model/formatting/tab_properties.h"
#include "model/formatting/table_cell_properties.h"
#include "model/formatting/table_properties.h"
#include "model/formatting/table_row_properties.h"
#include "model/numbering/document_numbering.h"
#include "model/numbering/numbering_list_styles.h"
#include "model/tables/table_styles.h"

namespace qw::doc {
namespace {

constexpr int32_t kHeadingStyleCount = 9;
// List levels run from 0 to 8; a level outside that upper bound is replaced by 0 when a paragraph
// style takes its numbering.
constexpr int32_t kListLevelCount = 9;
// The model's list index that switches numbering off for a numbered style.
constexpr int32_t kRemovedNumbering = -2;
// Passed to SetDoubleFontSize, which counts in half points, so 20 means 10 points.
constexpr int32_t kDefaultStyleFontSize = 20;

// Maps a style kind to the collection its indexes count in. Kinds without a case of their own
// share the paragraph styles, so a new kind needs a case here before its indexes mean anything.
StyleCollectionBase& Collection(CustomDocumentModel& model, DocumentNumbering& numbering,
                                StyleType type) {
  switch (type) {
    case StyleType::CharacterStyle:
      return model.CharacterStyles();
    case StyleType::TableStyle:
      return TableStylesOf(AsDocumentModel(model));
    case StyleType::NumberingListStyle:
      return numbering.NumberingListStyles();
    default:
      return model.ParagraphStyles();
  }
}

// The model a new style of the kind is made for: table styles belong to the full tier.
template <typename TStyle>
auto* StyleOwner(CustomDocumentModel& model) {
  // The choice has to be made at compile time: the two branches return different pointer types,
  // and the deduced return type allows just one of them per instantiation.
  if constexpr (std::is_same_v<TStyle, TableStyle>) {
    return &AsDocumentModel(model);
  } else {
    return &model;
  }
}

// Tells whether making `candidate` the parent of `style` would close a loop, by climbing from the
// candidate towards the root. The climb is bounded, so it also ends on a chain that already loops.
bool IsAncestorOrSelf(const StyleBase* candidate, const StyleBase& style) {
  for (int32_t depth = 0; candidate && depth <= kMaxStyleChainDepth; ++depth) {
    if (candidate == &style) return true;
    candidate = candidate->Parent();
  }
  // A null candidate means the root was reached without meeting the style. A non-null one means
  // the depth limit stopped the climb; that counts as an ancestor, so FindParent refuses chains
  // that are too deep as well as real cycles.
  return candidate != nullptr;
}

}  // namespace

DocStylesImportHelper::DocStylesImportHelper(DocContentBuilder& content_builder,
                                             CustomDocumentModel& document_model,
                                             DocumentNumbering& numbering)
    : content_builder_(content_builder),
      document_model_(document_model),
      numbering_(numbering),
      style_sheet_(content_builder.StyleSheet()) {}

DocStylesImportHelper::~DocStylesImportHelper() = default;

// The header holds the default font as an index into the font table, so the font manager has to
// have that table before this runs. Styles without a base start from these default properties,
// which is why a font set after InitializeStyles would not reach the values already merged into
// them.
void DocStylesImportHelper::SetDocumentDefaults() {
  CharacterProperties& properties = document_model_.DefaultCharacterProperties();
  properties.BeginUpdate();
  properties.SetFontName(content_builder_.FontManager().GetFontName(
      style_sheet_.styles_information.default_ascii_font));
  properties.EndUpdate();
}

// The order of the calls matters. Parents are found through the name map, so it is built first.
// Old links go before new ones are made, since a linked style is passed over. Next styles and
// links may name a style that stands later in the sheet, so they wait until registration is over.
// The index cache comes last because it freezes what each name resolves to.
void DocStylesImportHelper::InitializeStyles() {
  GenerateStyleMapping();
  DeleteStyleLinks();
  for (const int32_t index : OrderByBase())
    RegisterStyle(*style_sheet_.styles[static_cast<size_t>(index)]);
  UpdateDefaultFontSize();
  SetNextParagraphStyles();
  CreateStyleLinks();
  BuildIndexCache();
}

void DocStylesImportHelper::GenerateStyleMapping() {
  style_mapping_.clear();
  // The name stays empty unless entry 0 is a paragraph style, and UpdateDefaultFontSize then does
  // nothing.
  default_style_name_.clear();
  const auto& styles = style_sheet_.styles;
  if (!styles.empty() && styles[0] && styles[0]->style_type == StyleType::ParagraphStyle)
    default_style_name_ = styles[0]->style_name;
  // Empty slots of the sheet get no entry, so MappedName returns null for them. The key is the
  // description's own style_index; if two descriptions share one, the later name stays.
  for (const auto& style : styles)
    if (style) style_mapping_[style->style_index] = style->style_name;
}

// Covers all character styles of the model, also those the sheet does not name. CreateStyleLinks
// skips a style that is already linked, so a link left here would block the one the sheet asks
// for.
void DocStylesImportHelper::DeleteStyleLinks() {
  CharacterStyleCollection& styles = document_model_.CharacterStyles();
  for (int32_t i = 0; i < styles.Count(); ++i) {
    CharacterStyle* style = styles.GetItem(i);
    if (style->HasLinkedStyle()) document_model_.StyleLinks().DeleteLink(style);
  }
}

// Every style after its base, in one pass over the sheet: a style whose base chain comes back to
// it has that base cut, so it and the styles based on it keep their formatting.
std::vector<int32_t> DocStylesImportHelper::OrderByBase() {
  // The result holds positions in the sheet. With style 1 based on 2 and 2 based on 0, start 0
  // places 0, then start 1 collects the chain 1, 2 and stops at the finished 0; placed in reverse
  // this gives 0, 2, 1. A style is entered in a chain once, so the work grows linearly with the
  // sheet.
  const auto& styles = style_sheet_.styles;
  const auto count = static_cast<int32_t>(styles.size());
  enum class State : uint8_t { New, Visiting, Done };
  std::vector<State> state(styles.size(), State::New);
  // The flags are written by sheet position but FindParent reads them by style_index, so the two
  // numbers must agree for a cut to take effect.
  std::vector<bool>& cut = cut_bases_;
  cut.assign(styles.size(), false);
  // A base outside the sheet or one naming an empty slot counts as no base, which ends the walk
  // there.
  auto base_of = [&](int32_t index) {
    const int32_t base = styles[static_cast<size_t>(index)]->base_style_index;
    return base >= 0 && base < count && styles[static_cast<size_t>(base)] ? base : -1;
  };
  std::vector<int32_t> order;
  order.reserve(styles.size());
  std::vector<int32_t> chain;
  for (int32_t start = 0; start < count; ++start) {
    if (!styles[static_cast<size_t>(start)] || state[static_cast<size_t>(start)] != State::New)
      continue;
    // Walk up the base chain to a style already placed, then place the chain top down.
    chain.clear();
    int32_t current = start;
    while (current >= 0 && state[static_cast<size_t>(current)] == State::New) {
      // Marked before the base is looked at, so a style based on itself meets its own Visiting
      // state and is cut too.
      state[static_cast<size_t>(current)] = State::Visiting;
      chain.push_back(current);
      const int32_t base = base_of(current);
      if (base >= 0 && state[static_cast<size_t>(base)] == State::Visiting) {
        // The style that closes the loop loses its base. With 3 based on 4 and 4 based on 3, the
        // walk from 3 reaches 4, sees 3 still Visiting and cuts 4; the order is then 4, 3, and 3
        // keeps 4 as its parent.
        cut[static_cast<size_t>(current)] = true;
        break;
      }
      current = base;
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
      state[static_cast<size_t>(*it)] = State::Done;
      order.push_back(*it);
    }
  }
  return order;
}

// The casts rely on style_type naming the concrete class of the description. A description of
// another kind is passed over and makes no style.
void DocStylesImportHelper::RegisterStyle(StyleDescriptionBase& description) {
  switch (description.style_type) {
    case StyleType::ParagraphStyle:
      AddParagraphStyle(static_cast<ParagraphStyleDescription&>(description));
      break;
    case StyleType::CharacterStyle:
      AddCharacterStyle(static_cast<CharacterStyleDescription&>(description));
      break;
    case StyleType::TableStyle:
      AddTableStyle(static_cast<TableStyleDescription&>(description));
      break;
    case StyleType::NumberingListStyle:
      AddListStyle(static_cast<ListStyleDescription&>(description));
      break;
    default:
      break;
  }
}

// The pointer leads into the map and holds until GenerateStyleMapping clears it. Null means that
// no description has this istd.
const std::u16string* DocStylesImportHelper::MappedName(int32_t doc_style_index) const {
  const auto found = style_mapping_.find(doc_style_index);
  return found == style_mapping_.end() ? nullptr : &found->second;
}

// Brings the name index up to date before it searches. If 5 styles are known and one was added
// since, just the style at index 5 is read. A name is read once, so a style must carry its final
// name when it joins the collection. Of two styles with one name emplace keeps the first, and the
// match is exact, case included.
int32_t DocStylesImportHelper::FindStyleIndex(StyleType type, std::u16string_view name) const {
  StyleCollectionBase& collection = Collection(document_model_, numbering_, type);
  NameIndex& index = name_indexes_[static_cast<int32_t>(type)];
  for (; index.known < collection.Count(); ++index.known)
    index.indexes.emplace(collection.GetItemBase(index.known)->StyleName(), index.known);
  const auto found = index.indexes.find(std::u16string(name));
  return found == index.indexes.end() ? -1 : found->second;
}

StyleBase* DocStylesImportHelper::FindStyle(StyleType type, std::u16string_view name) const {
  const int32_t index = FindStyleIndex(type, name);
  return index < 0 ? nullptr : Collection(document_model_, numbering_, type).GetItemBase(index);
}

// Looks in the collection of the style's own kind, so a base of another kind is found only if a
// style of the wanted kind has the same name. Null makes the style a root: no base, a base cut by
// OrderByBase, an unknown name or a would-be cycle.
StyleBase* DocStylesImportHelper::FindParent(const StyleDescriptionBase& description,
                                             StyleType type, const StyleBase& style) const {
  if (description.base_style_index == kNoStyleIndex) return nullptr;
  const auto index = static_cast<size_t>(description.style_index);
  if (index < cut_bases_.size() && cut_bases_[index]) return nullptr;
  // A base that names no style of the sheet gives no parent.
  const std::u16string* name = MappedName(description.base_style_index);
  if (!name) return nullptr;
  StyleBase* parent = FindStyle(type, *name);
  // Two DOC styles of one name are one model style: a parent must not lead back to it.
  return parent && !IsAncestorOrSelf(parent, style) ? parent : nullptr;
}

// Runs the groups in the order given over one container, so a later group works on top of what the
// earlier ones left. The containers are held by pointer, which keeps the returned reference valid
// while the vector grows with further styles.
PropertyContainer& DocStylesImportHelper::ParseGroups(
    std::initializer_list<const std::vector<uint8_t>*> groups) {
  auto container = content_builder_.Factory().CreatePropertyContainer({});
  for (const std::vector<uint8_t>* group : groups)
    UpdatePropertyContainerFromModifiers(*group, *container, content_builder_.DataReader());
  containers_.push_back(std::move(container));
  return *containers_.back();
}

// Turns the font index the modifiers left into a name. It has to run before the character values
// are merged, as the merge copies font_name. Without the UseFontName flag the style gave no font
// and the name is left alone.
void DocStylesImportHelper::SetFontNames(PropertyContainer& container) const {
  CharacterInfo* info = container.character_info.get();
  if (!info || !info->formatting_options.GetValue(UsedCharacterFormattingOption::UseFontName))
    return;
  info->formatting_info.font_name =
      content_builder_.FontManager().GetFontName(container.font_family_name_index);
}

// Copies the paragraph side of the container to the style, with the option flags deciding which
// values count as set. A part the container lacks leaves the style's own values as they were,
// which matters for a style that was already in the model.
void DocStylesImportHelper::ApplyParagraphValues(PropertyContainer& container,
                                                 ParagraphPropertiesBasedStyle& style) {
  if (container.paragraph_info) {
    const ParagraphInfo& info = *container.paragraph_info;
    style.ParagraphProperties().CopyFrom(
        MergedParagraphProperties(info.formatting_info, info.formatting_options));
    style.Tabs().SetTabs(info.tabs);
  }
  if (container.frame_info) {
    // Set by the first style with a frame and not cleared again here, so it answers for the whole
    // sheet.
    is_contains_paragraph_frame_ = true;
    style.CreateFrameProperties().CopyFrom(MergedFrameProperties(
        container.frame_info->formatting_info, container.frame_info->formatting_options));
  }
}

// The model style of the description's name (a new one when the collection has none), with its
// parent and quick-format flag from the description.
template <typename TStyle>
TStyle* DocStylesImportHelper::TakeStyle(StyleCollectionBase& styles,
                                         const StyleDescriptionBase& description) {
  // The cast holds because the search goes by style_type, whose collection contains this style
  // class.
  auto* style = static_cast<TStyle*>(FindStyle(description.style_type, description.style_name));
  if (!style) {
    auto created = std::make_unique<TStyle>(StyleOwner<TStyle>(document_model_), nullptr, u"");
    // The name is set before Add, since FindStyleIndex records it the first time it sees the new
    // item. The hidden flag is given to new styles alone; a style the model already had keeps its
    // own.
    created->SetStyleNameCore(description.style_name);
    created->SetHidden(description.hidden);
    style = created.get();
    styles.Add(std::move(created));
  }
  // A description without a base leaves the parent of an existing style untouched. One whose base
  // cannot be used passes null and so removes the parent.
  if (description.base_style_index != kNoStyleIndex)
    style->SetParentStyleCore(FindParent(description, style->GetStyleType(), *style));
  style->SetPrimary(description.q_format);
  return style;
}

void DocStylesImportHelper::AddParagraphStyle(ParagraphStyleDescription& description) {
  SetParagraphStyleProperties(
      description, *TakeStyle<ParagraphStyle>(document_model_.ParagraphStyles(), description));
}

// The container is completed before anything is copied out of it: the outline level goes in ahead
// of the paragraph values and the font name ahead of the character values. Numbering comes from
// the same paragraph info but is set on the style directly.
void DocStylesImportHelper::SetParagraphStyleProperties(
    const ParagraphStyleDescription& description, ParagraphStyle& style) {
  PropertyContainer& container =
      ParseGroups({&description.paragraph_upx, &description.character_upx});
  SetParagraphStyleOutlineLevel(description, container);
  SetFontNames(container);
  if (container.character_info) {
    style.CharacterProperties().CopyFrom(
        MergedCharacterProperties(GetParagraphStyleFormattingInfo(description, container),
                                  container.character_info->formatting_options));
  }
  ApplyParagraphValues(container, style);
  if (container.paragraph_info) ProcessParagraphListInfoIndex(*container.paragraph_info, style);
}

void DocStylesImportHelper::SetParagraphStyleOutlineLevel(
    const ParagraphStyleDescription& description, PropertyContainer& container) {
  // The built-in headings sit at indexes 1 to 9.
  if (!container.paragraph_info || description.style_index < 1 ||
      description.style_index > kHeadingStyleCount)
    return;
  // Index 3 gives outline level 3, replacing a level from the modifiers. The option flag goes with
  // it, because the merged properties take a value as set by its flag.
  container.paragraph_info->formatting_info.SetOutlineLevel(description.style_index);
  container.paragraph_info->formatting_options.SetValue(
      UsedParagraphFormattingOption::UseOutlineLevel, true);
}

// Levels 0 to 8 are kept and anything from 9 up becomes 0. The level is set even when no list
// follows. An ilfo other than 0 that leads to no model list leaves the style's list index as it
// was.
void DocStylesImportHelper::ProcessParagraphListInfoIndex(const ParagraphInfo& info,
                                                          ParagraphStyle& style) const {
  style.SetNumberingListLevelIndex(info.list_level < kListLevelCount ? info.list_level : 0);
  const int32_t ilfo = info.list_info_index;
  const int32_t list = lists_ ? lists_->ModelListIndex(ilfo) : -1;
  if (ilfo == 0)
    style.SetNumberingListIndex(kRemovedNumbering);
  else if (list >= 0)
    style.SetNumberingListIndex(list);
}

// Reads character_info without a check; the callers test it first.
qw::CharacterFormattingInfo DocStylesImportHelper::GetFormattingInfoCore(
    const PropertyContainer& container, const qw::CharacterFormattingInfo& start) {
  return container.character_info->formatting_info.MergeWithCharacterFormattingInfo(start);
}

// The base's values are read from the model, so the base must have been registered already. While
// styles are being made the index is found by name. A base that has no style of its name yet
// resolves to index 0, so the collection must hold at least one style.
qw::CharacterFormattingInfo DocStylesImportHelper::GetParagraphStyleFormattingInfo(
    const ParagraphStyleDescription& description, const PropertyContainer& container) const {
  if (description.base_style_index == kNoStyleIndex)
    return GetFormattingInfoCore(container,
                                 document_model_.DefaultCharacterProperties().Info().Info());
  const ParagraphStyle* base = document_model_.ParagraphStyles().GetItem(
      GetStyleIndex(description.base_style_index, StyleType::ParagraphStyle));
  return GetFormattingInfoCore(container, base->CharacterProperties().Info().Info());
}

void DocStylesImportHelper::AddCharacterStyle(CharacterStyleDescription& description) {
  SetCharacterStyleProperties(
      description, *TakeStyle<CharacterStyle>(document_model_.CharacterStyles(), description));
}

void DocStylesImportHelper::SetCharacterStyleProperties(
    const CharacterStyleDescription& description, CharacterStyle& style) {
  PropertyContainer& container = ParseGroups({&description.character_upx});
  SetFontNames(container);
  if (!container.character_info) return;
  style.CharacterProperties().CopyFrom(
      MergedCharacterProperties(GetCharacterStyleFormattingInfo(description, container),
                                container.character_info->formatting_options));
}

qw::CharacterFormattingInfo DocStylesImportHelper::GetCharacterStyleFormattingInfo(
    const CharacterStyleDescription& description, const PropertyContainer& container) const {
  // Without a base (or with one the sheet lacks) a character style starts from style 0.
  const CharacterStyle* base = document_model_.CharacterStyles().GetItem(
      GetStyleIndex(description.base_style_index, StyleType::CharacterStyle));
  return GetFormattingInfoCore(container, base->CharacterProperties().Info().Info());
}

void DocStylesImportHelper::AddTableStyle(TableStyleDescription& description) {
  SetTableStyleProperties(
      description,
      *TakeStyle<TableStyle>(TableStylesOf(AsDocumentModel(document_model_)), description));
}

// The groups go in as character, paragraph, table. Each part is copied only if the modifiers
// produced it, so a style that was in the model keeps the parts its description is silent about.
// Frame values are not taken for table styles.
void DocStylesImportHelper::SetTableStyleProperties(const TableStyleDescription& description,
                                                    TableStyle& style) {
  PropertyContainer& container =
      ParseGroups({&description.character_upx, &description.paragraph_upx, &description.table_upx});
  SetFontNames(container);
  if (container.character_info) {
    style.CharacterProperties().CopyFrom(
        MergedCharacterProperties(GetTableStyleFormattingInfo(description, container),
                                  container.character_info->formatting_options));
  }
  if (container.paragraph_info) {
    const ParagraphInfo& info = *container.paragraph_info;
    style.ParagraphProperties().CopyFrom(
        MergedParagraphProperties(info.formatting_info, info.formatting_options));
    style.Tabs().SetTabs(info.tabs);
  }
  // The table look itself: what the writer puts in the style's table group.
  if (container.table_info && container.table_info->table_properties)
    style.TableProperties().CopyFrom(*container.table_info->table_properties);
  if (container.table_row_info && container.table_row_info->table_row_properties)
    style.TableRowProperties().CopyFrom(*container.table_row_info->table_row_properties);
  if (container.table_cell_info && container.table_cell_info->table_cell_properties)
    style.TableCellProperties().CopyFrom(*container.table_cell_info->table_cell_properties);
}

// Follows the same rule as paragraph styles: no base starts from the model defaults, and a base
// without a style of its name falls back to index 0 of the table styles.
qw::CharacterFormattingInfo DocStylesImportHelper::GetTableStyleFormattingInfo(
    const TableStyleDescription& description, const PropertyContainer& container) const {
  if (description.base_style_index == kNoStyleIndex)
    return GetFormattingInfoCore(container,
                                 document_model_.DefaultCharacterProperties().Info().Info());
  auto* base = static_cast<TableStyle*>(
      TableStylesOf(AsDocumentModel(document_model_))
          .GetItemBase(GetStyleIndex(description.base_style_index, StyleType::TableStyle)));
  return GetFormattingInfoCore(container, base->CharacterProperties().Info().Info());
}

// A list style is no more than a name for a list, so the paragraph group is parsed just for its
// list index. If that leads to no model list, no style is made, and GetNumberingStyleIndex later
// gives -1 unless the model had a style of that name. Bases are not followed for this kind.
void DocStylesImportHelper::AddListStyle(ListStyleDescription& description) {
  PropertyContainer& container = ParseGroups({&description.paragraph_upx});
  if (!container.paragraph_info) return;
  const int32_t list =
      lists_ ? lists_->ModelListIndex(container.paragraph_info->list_info_index) : -1;
  DocumentNumbering& numbering = numbering_;
  if (list < 0) return;
  NumberingListStyleCollection& styles = numbering.NumberingListStyles();
  auto* style = static_cast<NumberingListStyle*>(
      FindStyle(StyleType::NumberingListStyle, description.style_name));
  if (!style) {
    auto created = std::make_unique<NumberingListStyle>(numbering, description.style_name);
    created->SetHidden(description.hidden);
    style = created.get();
    styles.Add(std::move(created));
  }
  style->SetNumberingListIndex(list);
  style->SetPrimary(description.q_format);
}

// Fills in the size of the sheet's default paragraph style when it states none. It runs after
// registration because the flag tested below shows the description's own size only then.
void DocStylesImportHelper::UpdateDefaultFontSize() {
  if (default_style_name_.empty()) return;
  auto* style =
      static_cast<ParagraphStyle*>(FindStyle(StyleType::ParagraphStyle, default_style_name_));
  if (!style) return;
  CharacterProperties& properties = style->CharacterProperties();
  if (properties.Info().Options().GetValue(UsedCharacterFormattingOption::UseDoubleFontSize))
    return;
  properties.SetDoubleFontSize(kDefaultStyleFontSize);
}

// Works by name, as the index cache is still empty at this point. A next style that has a name but
// is no paragraph style is passed on as null.
void DocStylesImportHelper::SetNextParagraphStyles() {
  for (const auto& description : style_sheet_.styles) {
    if (!description || description->style_type != StyleType::ParagraphStyle ||
        description->next_style_index == kNoStyleIndex)
      continue;
    const std::u16string* next = MappedName(description->next_style_index);
    auto* style =
        static_cast<ParagraphStyle*>(FindStyle(StyleType::ParagraphStyle, description->style_name));
    if (!next || !style) continue;
    style->SetNextParagraphStyleCore(
        static_cast<ParagraphStyle*>(FindStyle(StyleType::ParagraphStyle, *next)));
  }
}

void DocStylesImportHelper::CreateStyleLinks() {
  for (const auto& description : style_sheet_.styles) {
    // Linked index 0 stands for no link, so style 0 cannot be linked to from another description.
    if (!description || description->linked_style_index == 0) continue;
    const std::u16string* linked = MappedName(description->linked_style_index);
    if (!linked) continue;
    ParagraphStyle* paragraph = nullptr;
    CharacterStyle* character = nullptr;
    if (description->style_type == StyleType::ParagraphStyle) {
      paragraph = static_cast<ParagraphStyle*>(
          FindStyle(StyleType::ParagraphStyle, description->style_name));
      // The partner is looked for among the styles of the opposite kind. If the sheet links two
      // paragraph styles, this search finds nothing unless a character style has that name, and
      // the pair is skipped.
      character = static_cast<CharacterStyle*>(FindStyle(StyleType::CharacterStyle, *linked));
    } else if (description->style_type == StyleType::CharacterStyle) {
      character = static_cast<CharacterStyle*>(
          FindStyle(StyleType::CharacterStyle, description->style_name));
      paragraph = static_cast<ParagraphStyle*>(FindStyle(StyleType::ParagraphStyle, *linked));
    }
    // A pair named from both sides is linked once: a linked style takes no second link.
    if (!paragraph || !character || paragraph->LinkedStyle() || character->HasLinkedStyle())
      continue;
    document_model_.StyleLinks().CreateLinkCore(paragraph, character);
  }
}

// Resolves all istds in all four kinds. An istd that became a paragraph style therefore has -1 in
// the other three tables unless a style there shares its name. Slots without a description stay
// -1, which GetStyleIndex raises to 0.
void DocStylesImportHelper::BuildIndexCache() {
  const size_t count = style_sheet_.styles.size();
  auto fill = [&](std::vector<int32_t>& indexes, StyleType type) {
    indexes.assign(count, -1);
    for (const auto& [doc_index, name] : style_mapping_)
      if (doc_index >= 0 && static_cast<size_t>(doc_index) < count)
        indexes[static_cast<size_t>(doc_index)] = FindStyleIndex(type, name);
  };
  fill(paragraph_indexes_, StyleType::ParagraphStyle);
  fill(character_indexes_, StyleType::CharacterStyle);
  fill(table_indexes_, StyleType::TableStyle);
  fill(list_indexes_, StyleType::NumberingListStyle);
  // Formatting merged for runs before this point may come from styles that changed since, so it is
  // collected afresh.
  character_style_formatting_.clear();
}

int32_t DocStylesImportHelper::GetStyleIndexCore(int32_t doc_style_index, StyleType type) const {
  const std::vector<int32_t>* indexes = nullptr;
  switch (type) {
    case StyleType::ParagraphStyle:
      indexes = &paragraph_indexes_;
      break;
    case StyleType::CharacterStyle:
      indexes = &character_indexes_;
      break;
    case StyleType::TableStyle:
      indexes = &table_indexes_;
      break;
    case StyleType::NumberingListStyle:
      indexes = &list_indexes_;
      break;
    default:
      return 0;
  }
  const int32_t unmapped = type == StyleType::NumberingListStyle ? -1 : 0;
  // Once the tables are filled an istd inside the sheet is answered from them, -1 included. Past
  // the end, such as istd 20 in a sheet of 15, the answer is 0, or -1 for list styles.
  if (doc_style_index >= 0 && static_cast<size_t>(doc_style_index) < indexes->size())
    return (*indexes)[static_cast<size_t>(doc_style_index)];
  // Before the cache exists (while the styles are being made): by name.
  if (indexes->empty()) {
    const std::u16string* name = MappedName(doc_style_index);
    return name ? FindStyleIndex(type, *name) : unmapped;
  }
  return unmapped;
}

int32_t DocStylesImportHelper::GetStyleIndex(int32_t doc_style_index, StyleType type) const {
  return std::max(GetStyleIndexCore(doc_style_index, type), 0);
}

// Keeps the -1 that GetStyleIndex would turn into 0, because 0 is a real list style.
int32_t DocStylesImportHelper::GetNumberingStyleIndex(int32_t doc_style_index) const {
  return GetStyleIndexCore(doc_style_index, StyleType::NumberingListStyle);
}

// An istd that became no character style uses character style 0. The cached values are not
// refreshed when a style changes later, so the styles must be final by the time runs are read.
qw::CharacterFormattingInfo DocStylesImportHelper::GetCharacterFormattingInfo(
    const CharacterFormattingInfo& info) {
  const int32_t index = GetStyleIndex(info.style_index, StyleType::CharacterStyle);
  auto found = character_style_formatting_.find(index);
  if (found == character_style_formatting_.end()) {
    const CharacterStyle* style = document_model_.CharacterStyles().GetItem(index);
    found = character_style_formatting_.emplace(index, style->CharacterProperties().Info().Info())
                .first;
  }
  return info.MergeWithCharacterFormattingInfo(found->second);
}

}  // namespace qw::doc
