// Formatting read from the file, stored against what the target inherits: styles keep only what
// differs from their parent style, so the model's merge gives the file's values back.
#include <algorithm>

#include "formats/rtf/import/importer.h"
#include "model/document/document_table_defaults.h"
#include "model/document/piece_table.h"
#include "model/formatting/frame_properties.h"
#include "model/formatting/styles.h"
#include "model/formatting/tab_properties.h"
#include "model/story/simple_document_model.h"

namespace qw::rtf {

namespace {

// Sets on `target` (properties in an update, or a record) each value that differs from the
// parent's, of those the file set when `set` is given. `kChecked`: a value the properties' setter
// refuses is refused here too.
template <bool kChecked = false, typename T>
void SetCharacterValues(T& target, const CharacterFormattingInfo& values,
                        const CharacterFormattingInfo& parent,
                        const CharacterFormattingOptions* set) {
  ForEachCharacterValue([&](const auto& value) {
    // With a set given, a value the file did not mention is passed over even if it differs from
    // the parent: it is merely the reader's default. Without one, the comparison alone decides.
    if (set && !set->GetValue(value.option)) return;
    // A value equal to the parent's is not stored, even if the file states it, so the target goes
    // on inheriting it.
    if (values.*value.field == parent.*value.field) return;
    // Runs before the value is set, so a refused value does not reach the target.
    if constexpr (kChecked) CheckCharacterValue(values.*value.field);
    target.Set(value, values.*value.field);
  });
}

template <typename T>
void SetParagraphValues(T& target, const qw::ParagraphFormattingInfo& values,
                        const qw::ParagraphFormattingInfo& parent) {
  ForEachParagraphValue([&](const auto& value) {
    // The same difference rule as for characters, but without a filter for values the file
    // mentioned: a caller has to pass a complete set.
    if (!(values.*value.field == parent.*value.field)) target.Set(value, values.*value.field);
  });
  // Spacing type and amount go together: one without the other would mean another spacing.
  if (values.line_spacing_type != parent.line_spacing_type ||
      values.line_spacing != parent.line_spacing) {
    // The loop above may have set just one of the two. If the type is equal and the amount is 360
    // against the parent's 240, the loop sets only the amount; this adds the type, so the pair
    // does not depend on the parent.
    target.Set(paragraph_value::kLineSpacingType, values.line_spacing_type);
    target.Set(paragraph_value::kLineSpacing, values.line_spacing);
  }
}

}  // namespace

// The values of a batch written into a copy of `target`'s record, installed in one change: what
// the batch would end with, without the batch. `fill` gets the record; inside an update of the
// caller's, the batch's own record takes the values.
template <typename TTraits, typename Fill>
void ReplaceRecordOnce(typename TTraits::Properties& target, bool reset_use, Fill&& fill) {
  // In an open update the values go straight into the caller's batch, and the caller's end of
  // update installs them. Values filled in before a refusal remain in that batch.
  if (target.IsUpdateLocked()) {
    if (reset_use) target.ResetAllUse();
    fill(target);
    return;
  }
  // A copy, so the target does not change while `fill` runs.
  auto record = target.Info();
  // Clears only the marks of which values are in use; `fill` then sets the ones to keep. Without
  // the reset, earlier settings of the target survive beside the new ones.
  if (reset_use) record.SetOptions({});
  fill(record);
  // The single point where the target changes, so one change is reported however many values were
  // filled in.
  target.ReplaceInfo(record, TTraits::BatchUpdateChangeActions());
}

void Importer::ApplyCharacterProperties(qw::CharacterProperties& target,
                                        const CharacterFormattingInfo& values,
                                        const CharacterFormattingInfo& parent, bool reset_use,
                                        const CharacterFormattingOptions* set) {
  // A refused value leaves `target` as it was: outside an update the values go into a copy of
  // its record, which is installed only when all are in.
  ReplaceRecordOnce<CharacterTraits>(target, reset_use, [&](auto& record) {
    SetCharacterValues<true>(record, values, parent, set);
  });
}

void Importer::ApplyParagraphProperties(qw::ParagraphProperties& target,
                                        const qw::ParagraphFormattingInfo& values,
                                        const qw::ParagraphFormattingInfo& parent, bool reset_use) {
  // Paragraph values are not checked on the way in, unlike the character values above.
  ReplaceRecordOnce<ParagraphTraits>(
      target, reset_use, [&](auto& record) { SetParagraphValues(record, values, parent); });
}

void Importer::SetNewStyleCharacterProperties(qw::CharacterProperties& target,
                                              const CharacterFormattingInfo& values,
                                              const CharacterFormattingInfo& parent,
                                              const CharacterFormattingOptions* set) {
  // Builds the finished record aside and gives the target its cache index directly, without the
  // change handling of ReplaceRecordOnce. This suits a style that is still being set up, as the
  // name says.
  CharacterFormattingBase record = target.Info();
  // Starts with no value in use, so that the style ends up holding only its differences from the
  // parent.
  record.ResetUse(CharacterFormattingOptions::kAll);
  SetCharacterValues(record, values, parent, set);
  target.SetIndexInitial(CharacterTraits::GetCache(SimpleModel()).GetItemIndex(record));
}

void Importer::SetNewStyleParagraphProperties(qw::ParagraphProperties& target,
                                              int32_t rtf_parent_style_index,
                                              const ParagraphFormattingInfo& info) {
  // The number is the file's. One that is not in the style sheet resolves to style 0, so there is
  // a parent to compare with in any case.
  const ParagraphStyle& parent =
      *SimpleModel().ParagraphStyles().GetItem(GetParagraphStyleIndex(rtf_parent_style_index));
  ParagraphFormattingInfo values = info;
  // Works on a copy, as it changes the values. It has to come before the comparison, because the
  // parent's spacing is already in the model's form.
  values.ApplyLineSpacing(UnitConverter());
  SetDetachedLevelParagraphProperties(target, values,
                                      parent.GetMergedWithDefaultParagraphProperties().Info());
}

void Importer::SetDetachedLevelParagraphProperties(qw::ParagraphProperties& target,
                                                   const qw::ParagraphFormattingInfo& values,
                                                   const qw::ParagraphFormattingInfo& parent) {
  ParagraphFormattingBase record = target.Info();
  // The same steps as for a new style, but with the parent's values handed in, so this also serves
  // targets that have no parent style.
  record.ResetUse(ParagraphFormattingOptions::kAll);
  SetParagraphValues(record, values, parent);
  target.SetIndexInitial(ParagraphTraits::GetCache(SimpleModel()).GetItemIndex(record));
}

void Importer::SetDetachedLevelCharacterProperties(qw::CharacterProperties& target,
                                                   const CharacterFormattingBase& values) {
  CharacterFormattingBase record = target.Info();
  // Takes the given record over as it is, without comparing it to a parent; the caller has already
  // decided which values count.
  record.CopyFrom(values);
  target.SetIndexInitial(CharacterTraits::GetCache(SimpleModel()).GetItemIndex(record));
}

void Importer::ApplyParagraphProperties(qw::ParagraphProperties& target,
                                        int32_t rtf_parent_style_index,
                                        const ParagraphFormattingInfo& info) {
  const ParagraphStyle& parent =
      *SimpleModel().ParagraphStyles().GetItem(GetParagraphStyleIndex(rtf_parent_style_index));
  // Kept in a named variable so that the reference from Info() stays valid during the call below.
  // It includes the document defaults, so a value equal to an inherited default is not stored
  // either.
  const MergedParagraphProperties merged = parent.GetMergedWithDefaultParagraphProperties();
  ParagraphFormattingInfo values = info;
  values.ApplyLineSpacing(UnitConverter());
  // The last argument clears the earlier use marks, so afterwards the target holds just the
  // differences found here.
  ApplyParagraphProperties(target, values, merged.Info(), true);
}

void Importer::ApplyTabs(TabProperties& target, int32_t rtf_parent_style_index,
                         const TabFormattingInfo& tabs) {
  // No tabs in the file means nothing to store; the target keeps what it has.
  if (tabs.Count() == 0) return;
  const ParagraphStyle& parent =
      *SimpleModel().ParagraphStyles().GetItem(GetParagraphStyleIndex(rtf_parent_style_index));
  const std::unique_ptr<TabFormattingInfo> inherited = parent.GetTabs();
  // Tabs are compared as a whole, not one by one. If the parent has stops at 720 and 1440 and the
  // file lists the same two, nothing is stored; if one stop differs, the file's complete list is.
  if (inherited && *inherited == tabs) return;
  target.SetTabs(tabs);
}

void Importer::ApplyParagraphFrameFormatting(qw::FrameProperties& target,
                                             const qw::ParagraphFrameFormattingInfo& frame) {
  // Frame values are not compared with a parent: each is marked as used, so the target takes the
  // frame over complete.
  target.CopyFrom(ParagraphFrameFormattingBase(&PieceTable(), &SimpleModel(), &frame,
                                               ParagraphFrameFormattingOptions::CreateAllUsed()));
}

const qw::CharacterProperties& Importer::DefaultCharacterProperties() const {
  return SimpleModel().DefaultCharacterProperties();
}

MergedCharacterProperties Importer::GetStyleMergedCharacterProperties(
    int32_t rtf_character_style) const {
  const CharacterStyle& style =
      *SimpleModel().CharacterStyles().GetItem(GetCharacterStyleIndex(rtf_character_style));
  return style.GetMergedWithDefaultCharacterProperties();
}

MergedCharacterProperties Importer::GetStyleMergedCharacterProperties(
    const MergedCharacterProperties& merged) const {
  // Merges into a copy, so the caller's set stays as it was. The document defaults come last,
  // after the values already merged from the styles; the paragraph and table variants below work
  // in the same way.
  MergedCharacterProperties result(merged);
  result.Merge(SimpleModel().DefaultCharacterProperties());
  return result;
}

MergedParagraphProperties Importer::GetStyleMergedParagraphProperties(
    const MergedParagraphProperties& parent) const {
  MergedParagraphProperties result(parent);
  result.Merge(SimpleModel().DefaultParagraphProperties());
  return result;
}

MergedTableRowProperties Importer::GetStyleMergedTableRowProperties(
    const MergedTableRowProperties& parent) const {
  MergedTableRowProperties result(parent);
  // Table defaults come from a separate source, not from the model used for character and
  // paragraph defaults.
  result.Merge(TableDefaults().DefaultTableRowProperties());
  return result;
}

MergedTableCellProperties Importer::GetStyleMergedTableCellProperties(
    const MergedTableCellProperties& parent) const {
  MergedTableCellProperties result(parent);
  result.Merge(TableDefaults().DefaultTableCellProperties());
  return result;
}

int32_t Importer::GetParagraphStyleIndex(int32_t rtf_index) const {
  auto found = paragraph_style_collection_index_.find(rtf_index);
  // Unknown numbers fall back to style 0, so callers can pass the result to GetItem without a
  // test. Code that must notice an unknown number has to search the map itself, as
  // ApplyStyleSheetLinks does.
  return found == paragraph_style_collection_index_.end() ? 0 : found->second;
}

int32_t Importer::GetCharacterStyleIndex(int32_t rtf_index) const {
  auto found = character_style_collection_index_.find(rtf_index);
  return found == character_style_collection_index_.end() ? 0 : found->second;
}

int32_t Importer::GetTableStyleIndex(int32_t rtf_index, int32_t index_for_unknown) const {
  auto found = table_style_collection_index_.find(rtf_index);
  // Here the caller chooses the answer for an unknown number, so it can tell a missing style from
  // style 0.
  return found == table_style_collection_index_.end() ? index_for_unknown : found->second;
}

// Needs the complete style sheet: a style may name a partner or a next style that is defined after
// it, so the references are kept as file numbers and resolved here in one pass.
void Importer::ApplyStyleSheetLinks() {
  ParagraphStyleCollection& paragraph_styles = SimpleModel().ParagraphStyles();
  CharacterStyleCollection& character_styles = SimpleModel().CharacterStyles();
  StyleLinkManager& links = SimpleModel().StyleLinks();
  for (const auto& [paragraph_number, character_number] :
       link_paragraph_style_index_to_character_style_index_) {
    auto paragraph = paragraph_style_collection_index_.find(paragraph_number);
    auto character = character_style_collection_index_.find(character_number);
    // Searches the maps directly, because the index getters would turn an unknown number into 0
    // and link the wrong style.
    if (paragraph == paragraph_style_collection_index_.end() ||
        character == character_style_collection_index_.end())
      continue;
    ParagraphStyle* p = paragraph_styles.GetItem(paragraph->second);
    CharacterStyle* c = character_styles.GetItem(character->second);
    // A style takes part in one link only: a later claim on either side is dropped.
    if (p->HasLinkedStyle() || c->HasLinkedStyle()) continue;
    links.CreateLinkCore(p, c);
  }
  for (const auto& [number, next_number] : next_paragraph_style_index_table_) {
    auto style = paragraph_style_collection_index_.find(number);
    auto next = paragraph_style_collection_index_.find(next_number);
    // A next style that the file does not define is ignored, and the style keeps the one it had.
    if (style == paragraph_style_collection_index_.end() ||
        next == paragraph_style_collection_index_.end())
      continue;
    paragraph_styles.GetItem(style->second)
        ->SetNextParagraphStyleCore(paragraph_styles.GetItem(next->second));
  }
}

void Importer::LinkParagraphStylesWithNumberingLists() {
  // Runs once per import. The list overrides must have been read before the first call: a list
  // that is missing then is skipped, and a later call does not make up for it.
  if (paragraph_styles_linked_) return;
  paragraph_styles_linked_ = true;
  ParagraphStyleCollection& styles = SimpleModel().ParagraphStyles();
  for (const auto& [style_index, info] : paragraph_style_list_override_index_map_) {
    auto list = list_override_index_to_numbering_list_index_.find(info.RtfNumberingListIndex());
    if (list == list_override_index_to_numbering_list_index_.end()) continue;
    // The key of this map is already an index in the model, not a file number, so no lookup is
    // needed.
    ParagraphStyle& style = *styles.GetItem(style_index);
    style.SetNumberingListIndex(list->second);
    // A level beyond the list's nine counts as the first, as for paragraphs.
    const int32_t level = info.ListLevelIndex();
    // Levels count from 0: 8 is the ninth and stays, while 9 and -1 both become 0.
    style.SetNumberingListLevelIndex(level >= 0 && level <= 8 ? level : 0);
  }
}

}  // namespace qw::rtf
