// The numbering of paragraphs: which list and level a paragraph is in, its number text, and the
// story's counter cache.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "model/core/font_cache_interface.h"
#include "model/document/document_model.h"
#include "model/document/model_tiers.h"
#include "model/formatting/styles.h"
#include "model/number_formats/number_converters.h"
#include "model/numbering/document_numbering.h"
#include "model/numbering/numbering_counters.h"
#include "model/numbering/numbering_list.h"
#include "model/numbering/piece_table_numbering.h"
#include "model/story/simple_paragraph.h"
#include "model/story/text_runs.h"

namespace qw {
namespace {

// Used for every number text built by GetNumberingListText, whatever language the paragraph is in.
constexpr int32_t kEnglishLanguageId = 1033;

// Reaches the full document model through the paragraph's story, so the paragraph must belong to a
// story of a full document.
DocumentModel& ModelOf(const SimpleParagraph& paragraph) {
  return *AsPieceTable(paragraph.PieceTable())->DocumentModel();
}

}  // namespace

// An own index of 0 or more names a list, and -2 keeps the style's list from applying; both are
// final. Otherwise the style decides: own -1 with a style in list 3 gives 3, while own -2 gives
// -2. A style index out of range gives -1. Callers must therefore treat every negative result as
// no list.
int32_t Paragraph::GetNumberingListIndex() const {
  const int32_t own = GetOwnNumberingListIndex();
  if (own >= 0 || own == -2) return own;
  const ParagraphStyleCollection& styles = ModelOf(*this).ParagraphStyles();
  const int32_t style_index = ParagraphStyleIndex();
  if (style_index < 0 || style_index >= styles.Count()) return -1;
  return styles.GetItem(style_index)->GetNumberingListIndex();
}

// Takes the level from the same source as the list, so that an own list is not paired with the
// style's level. For an own index of -2 this still gives the style's level, but GetListLevel
// rejects the negative list index before using it.
int32_t Paragraph::GetListLevelIndex() const {
  if (GetOwnNumberingListIndex() >= 0) return GetOwnListLevelIndex();
  const ParagraphStyleCollection& styles = ModelOf(*this).ParagraphStyles();
  const int32_t style_index = ParagraphStyleIndex();
  if (style_index < 0 || style_index >= styles.Count()) return 0;
  return styles.GetItem(style_index)->GetListLevelIndex();
}

// Null means that the list or the level index does not resolve. Otherwise the pointer refers to a
// level held by the document's list, and the caller does not own it.
const AbstractListLevel* Paragraph::GetListLevel() const {
  const int32_t list_index = GetNumberingListIndex();
  const NumberingListCollection& lists = ModelOf(*this).Numbering().NumberingLists();
  if (list_index < 0 || list_index >= lists.Count()) return nullptr;
  const ListLevelCollection& levels = lists[list_index]->Levels();
  const int32_t level_index = GetListLevelIndex();
  if (level_index < 0 || level_index >= levels.Count()) return nullptr;
  return &levels[level_index];
}

// Stricter than a non-null GetListLevel: a level whose format is None exists but does not count as
// being in a list.
bool Paragraph::IsInList() const {
  const AbstractListLevel* level = GetListLevel();
  return level && level->ListLevelProperties().Format() != NumberingFormat::None;
}

int32_t Paragraph::GetAbstractNumberingListIndex() const {
  return ModelOf(*this).Numbering().AbstractNumberingListIndexOf(GetNumberingListIndex());
}

const AbstractNumberingList* Paragraph::GetAbstractNumberingList() const {
  return ModelOf(*this).Numbering().AbstractNumberingListOf(GetNumberingListIndex());
}

const qw::ParagraphProperties* Paragraph::GetListLevelParagraphProperties() const {
  if (!IsInList()) return nullptr;
  // IsInList has already found the level, so this pointer cannot be null.
  return &GetListLevel()->ParagraphProperties();
}

const qw::ParagraphProperties* Paragraph::GetOwnListLevelParagraphProperties() const {
  return IsInNonStyleList() ? GetListLevelParagraphProperties() : nullptr;
}

// The index serves as part of the merge cache key, where -1 stands for no own list level.
int32_t Paragraph::GetOwnListLevelParagraphPropertiesIndex() const {
  const qw::ParagraphProperties* properties = GetOwnListLevelParagraphProperties();
  return properties ? properties->Index() : -1;
}

// The paragraph must have a list level, as it is used unchecked. A zero separator gives an empty
// string, not a string holding a zero character.
std::u16string Paragraph::GetListLevelSeparator() const {
  const char16_t separator = GetListLevel()->ListLevelProperties().Separator();
  return separator == 0 ? std::u16string() : std::u16string(1, separator);
}

std::u16string Paragraph::GetNumberingListText() const {
  // The counter cache is the story's: it lives as long as the story, not as this paragraph.
  const auto& story = *static_cast<const qw::PieceTable*>(PieceTable());
  return GetNumberingListText(
      story.Numbering().NumberingListCalculatorCache().GetRangeListCounters(*this));
}

std::u16string Paragraph::GetNumberingListText(std::span<const int32_t> counters) const {
  const auto& story = *static_cast<const qw::PieceTable*>(PieceTable());
  // A text stored for this paragraph wins over the counters and is returned even before the list
  // level is looked up. The map is keyed by the paragraph's address.
  if (const PreCalculatedNumberingListTextMap* texts =
          story.Numbering().PreCalculatedNumberingListTexts()) {
    auto stored = texts->find(this);
    if (stored != texts->end()) return stored->second;
  }
  const AbstractListLevel* level = GetListLevel();
  if (!level) return {};
  const ListLevelInfo& info = level->ListLevelProperties().Info();
  // GetListLevel has just succeeded, so the list index is known to be in range here.
  const ListLevelCollection& levels =
      ModelOf(*this).Numbering().NumberingLists()[GetNumberingListIndex()]->Levels();
  std::u16string text = Format(info.display_format_string, counters, levels, kEnglishLanguageId,
                               info.convert_previous_level_numbering_to_decimal);
  // A bullet shows only the first UTF-16 unit of its expanded text.
  if (level->BulletLevel() && text.size() > 1) text.resize(1);
  return text;
}

// Converts the counter of each level to text, then places the texts in the display format. It
// stops at the shorter of the two inputs: three counters against nine levels give three texts.
std::u16string Paragraph::Format(std::u16string_view display_format,
                                 std::span<const int32_t> counters,
                                 const ListLevelCollection& levels, int32_t language_id,
                                 bool display_all_levels_using_arabic_numerals) {
  std::vector<std::u16string> texts;
  for (size_t i = 0; i < counters.size() && static_cast<int32_t>(i) < levels.Count(); ++i) {
    NumberingFormat format = levels[static_cast<int32_t>(i)].ListLevelProperties().Format();
    // With the flag set, a Roman level at 4 gives "4" and not "IV". DecimalZero is already in
    // Arabic digits and keeps its own format.
    if (display_all_levels_using_arabic_numerals && format != NumberingFormat::Decimal &&
        format != NumberingFormat::DecimalZero)
      format = NumberingFormat::Decimal;
    texts.push_back(OrdinalBasedNumberConverter::CreateConverter(format, language_id)
                        ->ConvertNumber(counters[i]));
  }
  // If the display format cannot be expanded, the first level's number alone is shown, or nothing
  // when there were no counters.
  if (std::optional<std::u16string> text = ExpandDisplayFormat(display_format, texts)) return *text;
  return texts.empty() ? std::u16string() : texts.front();
}

// Starts from the level's own character properties and adds those of the paragraph's last run. The
// paragraph must have a list level.
MergedCharacterProperties Paragraph::GetNumerationCharacterProperties() const {
  const AbstractListLevel& level = *GetListLevel();
  MergedCharacterProperties merged(level.CharacterProperties());
  const SimplePieceTable& story = *PieceTable();
  const MergedCharacterProperties mark = story.Run(LastRunIndex())->GetMergedCharacterProperties();
  CharacterFormattingOptions options = mark.Options();
  // Clearing a use flag keeps that property of the last run out of the merge, so an underlined
  // paragraph end does not underline its number. Bullets leave out its bold and italic as well.
  options.SetValue(UsedCharacterFormattingOption::UseFontUnderlineType, false);
  if (level.BulletLevel()) {
    options.SetValue(UsedCharacterFormattingOption::UseFontBold, false);
    options.SetValue(UsedCharacterFormattingOption::UseFontItalic, false);
  }
  merged.Merge(mark.Info(), options);
  return merged;
}

int32_t Paragraph::GetNumerationFontCacheIndex() const {
  // Worked out from the merged properties on each call and not stored, so a change to the level or
  // the last run is picked up.
  const MergedCharacterProperties properties = GetNumerationCharacterProperties();
  return CalculateFontIndex(*PieceTable()->DocumentModel(), properties.Info().font_name,
                            properties.Info());
}

const FontInfo& Paragraph::GetNumerationFontInfo() const {
  // GetNumerationFontCacheIndex has raised when the document has no font cache.
  const int32_t index = GetNumerationFontCacheIndex();
  return PieceTable()->DocumentModel()->FontCache()->GetItem(index);
}

std::unique_ptr<TabFormattingInfo> Paragraph::GetListLevelTabs() const {
  if (!IsInList()) return nullptr;
  return GetListLevel()->Tabs().GetTabs();
}

// The merge is made on the level's tabs with the style's tabs as the argument. A null result and
// an empty set from the level are treated alike: the style's tabs are returned alone.
std::unique_ptr<TabFormattingInfo> Paragraph::GetParentTabs() const {
  std::unique_ptr<TabFormattingInfo> style_tabs = SimpleParagraph::GetParentTabs();
  std::unique_ptr<TabFormattingInfo> level_tabs = GetListLevelTabs();
  if (!level_tabs || level_tabs->Count() == 0) return style_tabs;
  return level_tabs->Merge(*style_tabs);
}

bool Paragraph::ShouldExportNumbering() const {
  DocumentModel& model = ModelOf(*this);
  int32_t list_index = GetNumberingListIndex();
  // GetNumberingListIndex stops at -2 without asking the style, so the style's list is looked up
  // here. A paragraph kept out of its style's list 3 is thus judged by list 3 and can still be
  // exported.
  if (list_index == -2) {
    const ParagraphStyleCollection& styles = model.ParagraphStyles();
    const int32_t style_index = ParagraphStyleIndex();
    list_index = style_index >= 0 && style_index < styles.Count()
                     ? styles.GetItem(style_index)->GetNumberingListIndex()
                     : -1;
  }
  if (list_index < 0 || list_index >= model.Numbering().NumberingLists().Count()) return false;
  switch (NumberingListHelper::GetListType(*model.Numbering().NumberingLists()[list_index])) {
    case NumberingType::Simple:
      return model.DocumentCapabilities().SimpleAllowed();
    case NumberingType::Bullet:
      return model.DocumentCapabilities().BulletedAllowed();
    default:
      return model.DocumentCapabilities().MultiLevelAllowed();
  }
}

void Paragraph::CopyNumberingListProperties(Paragraph& target) const {
  DocumentModel& target_model = ModelOf(target);
  // All three kinds of list must be allowed in the target's document; if one is not, the target is
  // left untouched.
  if (!target_model.DocumentCapabilities().BulletedAllowed() ||
      !target_model.DocumentCapabilities().SimpleAllowed() ||
      !target_model.DocumentCapabilities().MultiLevelAllowed())
    return;
  auto& target_story = static_cast<qw::PieceTable&>(*target.PieceTable());
  // Only a list of the target's own is removed first. A list that comes from its style is not
  // stored on the paragraph.
  if (target.IsInNonStyleList() && target.IsInList())
    target_story.Numbering().RemoveNumberingFromParagraph(target);
  const int32_t own = GetOwnNumberingListIndex();
  // -2 is a marker and not an index into the lists, so it is copied as it stands, without
  // translation between documents.
  if (own == -2) {
    target_story.Numbering().AddNumberingListToParagraph(target, -2, GetOwnListLevelIndex());
    return;
  }
  // Without an own list in the source, the target is left to follow its own style.
  if (own < 0) return;
  // The own index counts in the source document's lists and must be translated to the target's
  // before it is used there.
  const int32_t list_index =
      ModelOf(*this).Numbering().GetNumberingListIndex(target_model.Numbering(), own, INT32_MAX);
  target_story.Numbering().AddNumberingListToParagraph(target, list_index, GetOwnListLevelIndex());
  // Where the target story keeps stored texts, it receives the number as the source paragraph
  // shows it, not one counted in the target.
  if (PreCalculatedNumberingListTextMap* texts =
          target_story.Numbering().PreCalculatedNumberingListTexts())
    (*texts)[&target] = GetNumberingListText();
}

MergedParagraphProperties Paragraph::GetParentMergedParagraphProperties() const {
  return GetParentMergedWithTableStyleParagraphProperties({});
}

// A style index from a damaged file that names no style counts as no style.
MergedParagraphProperties Paragraph::GetParentMergedWithTableStyleParagraphProperties(
    SpecialTableStyle special) const {
  const ParagraphStyle* style = Style();
  const qw::ParagraphProperties* level = GetListLevelParagraphProperties();
  // A list of the paragraph's own outranks its style; a list that comes from the style ranks below
  // the style.
  const bool own_list = level && IsInNonStyleList();
  // What is merged first wins, so the order of these calls is the ranking. If the level indents by
  // 720 and the style by 360, an own list gives 720 and a list from the style gives 360. The table
  // cell and then the base's properties fill only what is still unset.
  MergedParagraphProperties merged;
  if (own_list) merged.Merge(*level);
  if (style) merged.Merge(style->GetMergedParagraphProperties());
  if (level && !own_list) merged.Merge(*level);
  if (const CustomTableCell* cell = GetCellCore())
    cell->MergeTableParagraphProperties(merged, special);
  merged.Merge(SimpleParagraph::GetParentMergedParagraphProperties());
  return merged;
}

// The own list level is part of the key, since two paragraphs of one style merge differently when
// one has its own list. On false the new keys are already in cached_result, so the caller must
// compute the merge and store it there.
bool Paragraph::TryUseParentMergedCachedResult(
    ParagraphMergedParagraphPropertiesCachedResult& cached_result,
    int32_t table_style_paragraph_properties_index) const {
  return TryUseParentMergedCachedResultCore(cached_result,
                                            GetOwnListLevelParagraphPropertiesIndex(),
                                            table_style_paragraph_properties_index);
}

}  // namespace qw
