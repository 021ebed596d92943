/*
 * Builds the model's numbering from the list tables that the content builder has read. Abstract
 * lists must come first: they fill a map from list identifier to model index, which the creation
 * of lists from overrides then looks up. The lists in turn fill a vector, one entry per override,
 * that answers later queries by override index. Definitions and overrides that carry full
 * formatting share the same level conversion. Style links are set last, on abstract lists already
 * in the model.
 */
#include "formats/doc/import/lists_import_helper.h"

#include "formats/doc/import/content_builder.h"
#include "formats/doc/import/styles_import_helper.h"
#include "formats/doc/structures/property_modifiers.h"
#include "model/formatting/character_properties.h"
#include "model/formatting/list_level_properties.h"
#include "model/formatting/paragraph_properties.h"
#include "model/formatting/tab_properties.h"
#include "model/numbering/document_numbering.h"
#include "model/numbering/numbering_list.h"
#include "model/numbering/numbering_list_level.h"
#include "model/numbering/numbering_list_styles.h"
#include "model/story/simple_document_model.h"

namespace qw::doc {

// All three arguments are kept by reference and must outlive the helper.
DocListsImportHelper::DocListsImportHelper(DocContentBuilder& content_builder,
                                           SimpleDocumentModel& document_model,
                                           DocumentNumbering& numbering)
    : content_builder_(content_builder), document_model_(document_model), numbering_(numbering) {}

DocListsImportHelper::~DocListsImportHelper() = default;

void DocListsImportHelper::InitializeAbstractLists() {
  // Clears only the map. Abstract lists added by an earlier call stay in the model, so a second
  // call would add them again.
  abstract_list_mapping_.clear();
  for (const DocListData& data : content_builder_.ListInfo().list_data) CreateAbstractList(data);
}

void DocListsImportHelper::CreateAbstractList(const DocListData& data) {
  const int32_t id = data.list_formatting.list_identifier;
  // The first definition of an identifier wins.
  if (abstract_list_mapping_.contains(id)) return;
  DocumentNumbering& numbering = numbering_;
  auto list = std::make_unique<AbstractNumberingList>(numbering);
  list->SetId(id);
  // Surplus levels in the file are dropped; levels the file does not give stay as the new abstract
  // list set them up.
  for (size_t i = 0; i < data.levels_formatting.size() && i < kDocListLevelCount; ++i) {
    InitializeListLevel(list->Level(static_cast<int32_t>(i)), data.levels_formatting[i],
                        static_cast<int32_t>(i));
  }
  // The count is read before the list is added, so it is the index the list is about to get: with
  // two abstract lists present, the new one is mapped to 2. Reversing the two statements would
  // store an index one too high.
  abstract_list_mapping_[id] = numbering.AbstractNumberingLists().Count();
  numbering.AddAbstractNumberingListUsingHistory(std::move(list));
}

void DocListsImportHelper::InitializeLists() {
  const DocListOverrideFormatInformation& overrides = content_builder_.ListOverrideInfo();
  list_indexes_.clear();
  for (size_t i = 0; i < overrides.format_override.size(); ++i) {
    // The level data can be shorter than the table of overrides; an override without data gets
    // null and becomes a list with no level changes.
    const DocListOverrideLevelInformation* data =
        i < overrides.format_override_data.size() ? &overrides.format_override_data[i] : nullptr;
    // The result is stored even when it is -1, to keep positions aligned. With an empty model and
    // three overrides, the second naming an unknown identifier, the vector is 0, -1, 1, and index
    // 3 still finds model list 1.
    list_indexes_.push_back(CreateList(overrides.format_override[i], data));
  }
}

int32_t DocListsImportHelper::CreateList(const DocListOverrideFormat& format,
                                         const DocListOverrideLevelInformation* data) {
  const auto found = abstract_list_mapping_.find(format.list_identifier);
  // Nothing has been added to the model at this point, so a failed override leaves no empty list
  // behind.
  if (found == abstract_list_mapping_.end()) return -1;
  DocumentNumbering& numbering = numbering_;
  auto list = std::make_unique<qw::NumberingList>(numbering, found->second);
  if (data) {
    const auto& levels = data->level_format_override_data;
    // Bounded by both the records present and the declared count, whichever is smaller.
    for (size_t k = 0; k < levels.size() && k < format.levels_count; ++k) {
      const DocListOverrideLevelFormat& level = levels[k];
      const int32_t index = level.overridden_level;
      // Only nine levels: an override of level 9 to 15 has no level to change.
      if (index >= kDocListLevelCount) continue;
      // Both the flag and the level data are required. With the flag but no data, the entry can
      // still take effect as a plain change of start number below.
      if (level.override_formatting && level.override_level_formatting) {
        auto replacement = std::make_unique<OverrideListLevel>(document_model_);
        // The target level is passed, not the loop counter k, because the restart calculation
        // depends on the level's place in the list. The start number comes from the replacement
        // level's own data here, not from start_at.
        InitializeListLevel(*replacement, *level.override_level_formatting, index);
        replacement->SetOverrideStart(level.override_start);
        list->SetLevel(index, std::move(replacement));
      } else if (level.override_start) {
        // Only the start changes, on the level the list already has, so its formatting is left
        // alone.
        AbstractListLevel& own = list->OwnLevels().GetItem(index);
        own.SetOverrideStart(true);
        own.SetNewStart(level.start_at);
      }
    }
  }
  qw::NumberingList* added = numbering.AddNumberingListUsingHistory(std::move(list));
  // The identifier is the count after adding, one more than the index returned: the first list in
  // an empty model gets identifier 1 and index 0.
  added->SetId(numbering.NumberingLists().Count());
  return numbering.NumberingLists().Count() - 1;
}

void DocListsImportHelper::LinkNumberingListStyles(const DocStylesImportHelper& styles) {
  DocumentNumbering& numbering = numbering_;
  for (const ListStylesRecordItem& item : content_builder_.FileRecords().list_styles) {
    if (item.list_index < 0 || item.list_index >= numbering.AbstractNumberingLists().Count())
      continue;
    // The item holds a style index of the file, which the styles helper translates, so the list
    // styles must be in the model before this runs. Items whose list or style falls outside the
    // model's collections are skipped.
    const int32_t style = styles.GetNumberingStyleIndex(item.style_index);
    if (style < 0 || style >= numbering.NumberingListStyles().Count()) continue;
    AbstractNumberingList& list = *numbering.AbstractNumberingLists()[item.list_index];
    if (item.style_definition)
      list.SetStyleLinkIndex(style);
    else
      list.SetNumberingStyleReferenceIndex(style);
  }
}

int32_t DocListsImportHelper::ModelListIndex(int32_t ilfo) const {
  // Index 0 must be stopped here, since subtracting 1 below would wrap to a huge position. Callers
  // need only one test, as an override that became no list also yields -1.
  if (ilfo < 1 || static_cast<size_t>(ilfo) > list_indexes_.size()) return -1;
  return list_indexes_[static_cast<size_t>(ilfo - 1)];
}

// Takes the base level type, so it serves the levels of abstract lists as well as override levels.
void DocListsImportHelper::InitializeListLevel(qw::ListLevel& level, const DocListLevel& doc_level,
                                               int32_t level_index) {
  SetListLevelFormatting(level, doc_level);
  SetListLevelProperties(level, doc_level, level_index);
}

void DocListsImportHelper::SetListLevelFormatting(qw::ListLevel& level,
                                                  const DocListLevel& doc_level) {
  auto container = content_builder_.Factory().CreatePropertyContainer({});
  ByteReader* data = content_builder_.DataReader();
  // Character and paragraph modifiers go into one container. Either info may still be null
  // afterwards, and the level then keeps what it had for that part.
  UpdatePropertyContainerFromModifiers(doc_level.character_upx, *container, data);
  UpdatePropertyContainerFromModifiers(doc_level.paragraph_upx, *container, data);
  if (CharacterInfo* info = container->character_info.get()) {
    // The font index is resolved to a name only if the modifiers set a font.
    if (info->formatting_options.GetValue(UsedCharacterFormattingOption::UseFontName)) {
      info->formatting_info.font_name = content_builder_.FontManager().GetFontName(
          info->FontFamilyNameIndex(container->font_family_name_index));
    }
    // The values are merged with the document's default character formatting, but the options
    // passed along are still those read from the file.
    level.OwnCharacterProperties().CopyFrom(
        MergedCharacterProperties(info->formatting_info.MergeWithCharacterFormattingInfo(
                                      document_model_.DefaultCharacterProperties().Info().Info()),
                                  info->formatting_options));
    level.OwnListLevelProperties().SetSuppressBulletResize(
        info->picture_bullet_information.suppress_bullet_resize);
  }
  if (const ParagraphInfo* info = container->paragraph_info.get()) {
    level.OwnParagraphProperties().CopyFrom(
        MergedParagraphProperties(info->formatting_info, info->formatting_options));
    // Without tabs in the file, the level's own tabs are not overwritten.
    if (info->tabs.Count() > 0) level.OwnTabs().SetTabs(info->tabs);
  }
  // The container lives on until the helper is destroyed, not just until this level is done.
  containers_.push_back(std::move(container));
}

void DocListsImportHelper::SetListLevelProperties(qw::ListLevel& level,
                                                  const DocListLevel& doc_level,
                                                  int32_t level_index) {
  const DocListLevelProperties& source = doc_level.list_level_properties;
  ListLevelProperties& properties = level.OwnListLevelProperties();
  properties.SetAlignment(source.alignment);
  properties.SetConvertPreviousLevelNumberingToDecimal(
      source.convert_previous_level_numbering_to_decimal);
  properties.SetDisplayFormatString(doc_level.GetDisplayFormatString());
  properties.SetFormat(source.numbering_format);
  properties.SetLegacy(source.legacy);
  properties.SetLegacyIndent(source.legacy_indent);
  properties.SetLegacySpace(source.legacy_space);
  // The level restarts after level `restart_level_limit`, which lies that many levels above it; a
  // limit past the level's own place (a damaged file) says nothing, as in the other readers.
  const bool restarts =
      source.restart_after_level_limit && source.restart_level_limit <= level_index;
  // The model counts upwards from the level, while the file names the limit itself: level 3 with
  // limit 1 gives 2. Level 3 with limit 5 gives 0, the same value as when no limit is set.
  properties.SetRelativeRestartLevel(restarts ? level_index - source.restart_level_limit : 0);
  properties.SetSeparator(source.separator);
  properties.SetStart(source.start);
  // Must follow the SetFormat call above, which would otherwise replace the bullet format. Every
  // bulleted level gets a newly generated template code.
  if (source.bulleted_list) {
    properties.SetFormat(NumberingFormat::Bullet);
    properties.SetTemplateCode(NumberingListHelper::GenerateNewTemplateCode(numbering_));
  }
}

}  // namespace qw::doc
