#include "formats/rtf/import/list_destinations.h"

#include <algorithm>
#include <array>
#include <map>
#include <utility>

#include "formats/rtf/import/destination_piece_table.h"
#include "formats/rtf/import/importer.h"
#include "model/core/unit_converters.h"
#include "model/formatting/character_properties.h"
#include "model/formatting/list_level_properties.h"
#include "model/formatting/paragraph_properties.h"
#include "model/numbering/document_numbering.h"
#include "model/numbering/numbering_list.h"
#include "model/numbering/numbering_list_styles.h"
#include "model/story/simple_document_model.h"

namespace qw::rtf {
namespace {

constexpr size_t kNumberingFormatCodeCount = 66;
// A list keeps at most the nine levels the model's lists have; further groups are read and
// dropped.
constexpr size_t kMaxLevels = static_cast<size_t>(kListLevelCount);

constexpr std::array<NumberingFormat, kNumberingFormatCodeCount> MakeFormatTable() {
  std::array<NumberingFormat, kNumberingFormatCodeCount> t{};
  for (NumberingFormat& f : t) f = NumberingFormat::None;
  using enum NumberingFormat;
  t[0] = Decimal;
  t[1] = UpperRoman;
  t[2] = LowerRoman;
  t[3] = UpperLetter;
  t[4] = LowerLetter;
  t[5] = Ordinal;
  t[6] = CardinalText;
  t[7] = OrdinalText;
  t[12] = AIUEOHiragana;
  t[13] = Iroha;
  t[18] = DecimalEnclosedCircle;
  t[20] = AIUEOFullWidthHiragana;
  t[21] = IrohaFullWidth;
  t[22] = DecimalZero;
  t[23] = Bullet;
  t[24] = Ganada;
  t[25] = Chosung;
  t[38] = KoreanCounting;
  t[39] = KoreanDigital;
  t[40] = KoreanDigital2;
  t[41] = KoreanLegal;
  t[42] = Hebrew1;
  t[43] = ArabicAlpha;
  t[44] = Hebrew2;
  t[45] = ArabicAbjad;
  t[46] = HindiVowels;
  t[47] = HindiConsonants;
  t[48] = HindiNumbers;
  t[49] = HindiDescriptive;
  t[50] = ThaiLetters;
  t[51] = ThaiNumbers;
  t[52] = ThaiDescriptive;
  t[53] = VietnameseDescriptive;
  t[54] = NumberInDash;
  t[55] = RussianLower;
  t[56] = RussianUpper;
  return t;
}

constexpr std::array<NumberingFormat, kNumberingFormatCodeCount> kFormatTable = MakeFormatTable();

template <typename TDestination>
TDestination* Current(Importer& importer) {
  return dynamic_cast<TDestination*>(&importer.Destination());
}

ListLevel* CurrentLevel(Importer& importer) {
  auto* d = Current<ListLevelDestination>(importer);
  return d != nullptr ? d->Level().get() : nullptr;
}

ListLevelProperties* CurrentLevelProperties(Importer& importer) {
  ListLevel* level = CurrentLevel(importer);
  return level != nullptr ? &level->ListLevelProperties() : nullptr;
}

// --- List table -------------------------------------------------------------------------------

NumberingList* CurrentList(Importer& importer) {
  auto* d = Current<ListTableDestination>(importer);
  return d != nullptr ? d->CurrentList() : nullptr;
}

void ListHandler(Importer& i, int32_t, bool) {
  if (auto* d = Current<ListTableDestination>(i)) d->StartList();
}
void ListIdHandler(Importer& i, int32_t v, bool has_value) {
  if (NumberingList* list = CurrentList(i); list != nullptr && has_value) list->id = v;
}
void ListStyleIdHandler(Importer& i, int32_t v, bool has_value) {
  if (NumberingList* list = CurrentList(i); list != nullptr && has_value) list->parent_style_id = v;
}
void ListHybridHandler(Importer& i, int32_t, bool) {
  if (NumberingList* list = CurrentList(i)) list->numbering_list_type = NumberingListType::Hybrid;
}
void ListStyleNameHandler(Importer& i, int32_t, bool) {
  i.SetDestination(std::make_unique<ListStyleNameDestination>(i));
}
void ListNameHandler(Importer& i, int32_t, bool) {
  i.SetDestination(std::make_unique<ListNameDestination>(i));
}
void ListLevelHandler(Importer& i, int32_t, bool) {
  i.SetDestination(std::make_unique<ListLevelDestination>(i));
}
void IgnoredHandler(Importer&, int32_t, bool) {}

// --- List override table ----------------------------------------------------------------------

NumberingListOverride* CurrentOverride(Importer& importer) {
  auto* d = Current<ListOverrideTableDestination>(importer);
  return d != nullptr ? d->CurrentOverride() : nullptr;
}

void ListOverrideHandler(Importer& i, int32_t, bool) {
  if (auto* d = Current<ListOverrideTableDestination>(i)) d->StartOverride();
}
void OverrideListIdHandler(Importer& i, int32_t v, bool has_value) {
  if (NumberingListOverride* o = CurrentOverride(i); o != nullptr && has_value) o->list_id = v;
}
void OverrideNumberHandler(Importer& i, int32_t v, bool has_value) {
  if (NumberingListOverride* o = CurrentOverride(i); o != nullptr && has_value) o->id = v;
}
void OverrideLevelHandler(Importer& i, int32_t, bool) {
  auto level = std::make_shared<ListOverrideLevel>();
  if (NumberingListOverride* o = CurrentOverride(i)) {
    // Only the first nine levels of an override can apply; the others are read and dropped.
    if (o->levels.size() < kMaxLevels) o->levels.push_back(level);
  }
  i.SetDestination(std::make_unique<ListOverrideLevelDestination>(i, std::move(level)));
}

// --- Override levels --------------------------------------------------------------------------

ListOverrideLevel* CurrentOverrideLevel(Importer& importer) {
  auto* d = Current<ListOverrideLevelDestination>(importer);
  return d != nullptr ? &d->OverrideLevel() : nullptr;
}

void OverrideFormatHandler(Importer& i, int32_t, bool) {
  if (ListOverrideLevel* l = CurrentOverrideLevel(i)) l->override_format = true;
}
void OverrideStartAtHandler(Importer& i, int32_t, bool) {
  if (ListOverrideLevel* l = CurrentOverrideLevel(i)) l->override_start_at = true;
}
void OverrideLevelStartAtHandler(Importer& i, int32_t v, bool has_value) {
  if (ListOverrideLevel* l = CurrentOverrideLevel(i); l != nullptr && has_value && v >= 0)
    l->start_at = v;
}
void OverrideListLevelHandler(Importer& i, int32_t, bool) {
  ListOverrideLevel* l = CurrentOverrideLevel(i);
  auto destination = std::make_unique<ListLevelDestination>(i);
  if (l != nullptr) l->level = destination->Level();
  i.SetDestination(std::move(destination));
}

// --- Levels -----------------------------------------------------------------------------------

void LevelStartAtHandler(Importer& i, int32_t v, bool has_value) {
  // Lists count from 0 up; a negative start keeps the level's.
  if (ListLevelProperties* p = CurrentLevelProperties(i); p != nullptr && has_value && v >= 0)
    p->SetStart(v);
}
void LevelFormatHandler(Importer& i, int32_t v, bool has_value) {
  ListLevelProperties* p = CurrentLevelProperties(i);
  if (p == nullptr || !has_value) return;
  if (const std::optional<NumberingFormat> format = NumberingFormatOfCode(v)) p->SetFormat(*format);
}
void LevelAlignmentHandler(Importer& i, int32_t v, bool has_value) {
  ListLevelProperties* p = CurrentLevelProperties(i);
  if (p == nullptr || !has_value) return;
  // Only the three alignments RTF has; another number keeps the level's.
  if (v >= 0 && v <= 2) p->SetAlignment(static_cast<ListNumberAlignment>(v));
}
void LevelFollowHandler(Importer& i, int32_t v, bool has_value) {
  ListLevelProperties* p = CurrentLevelProperties(i);
  if (p == nullptr || !has_value) return;
  p->SetSeparator(v == 0 ? u'\t' : v == 1 ? u' ' : u'\0');
}
void LevelOldHandler(Importer& i, int32_t v, bool has_value) {
  if (ListLevelProperties* p = CurrentLevelProperties(i); p != nullptr && (!has_value || v != 0))
    p->SetLegacy(true);
}
void LevelIndentHandler(Importer& i, int32_t v, bool has_value) {
  if (ListLevelProperties* p = CurrentLevelProperties(i); p != nullptr && has_value)
    p->SetLegacyIndent(i.UnitConverter().TwipsToModelUnits(v));
}
void LevelSpaceHandler(Importer& i, int32_t v, bool has_value) {
  if (ListLevelProperties* p = CurrentLevelProperties(i); p != nullptr && has_value)
    p->SetLegacySpace(i.UnitConverter().TwipsToModelUnits(v));
}
void LevelLegalHandler(Importer& i, int32_t v, bool has_value) {
  if (ListLevelProperties* p = CurrentLevelProperties(i); p != nullptr && has_value)
    p->SetConvertPreviousLevelNumberingToDecimal(v != 0);
}
void LevelNoRestartHandler(Importer& i, int32_t v, bool has_value) {
  if (ListLevelProperties* p = CurrentLevelProperties(i); p != nullptr && has_value)
    p->SetSuppressRestart(v != 0);
}
void LevelPictureNoSizeHandler(Importer& i, int32_t, bool) {
  if (ListLevelProperties* p = CurrentLevelProperties(i)) p->SetSuppressBulletResize(true);
}
void LevelStyleHandler(Importer& i, int32_t v, bool) {
  ListLevel* level = CurrentLevel(i);
  if (level == nullptr) return;
  const auto& map = i.ParagraphStyleCollectionIndex();
  if (auto found = map.find(v); found != map.end()) level->SetParagraphStyleIndex(found->second);
}
void LevelTextHandler(Importer& i, int32_t, bool) {
  i.SetDestination(std::make_unique<ListLevelTextDestination>(i));
}
void LevelNumbersHandler(Importer& i, int32_t, bool) {
  i.SetDestination(std::make_unique<ListLevelNumbersDestination>(i));
}
void LevelTemplateIdHandler(Importer& i, int32_t v, bool has_value) {
  if (auto* d = Current<ListLevelTextDestination>(i)) d->SetLevelTemplateId(has_value ? v : 0);
}

bool IsRemovedControlChar(char16_t ch) {
  return (ch < u' ' && ch != u'\t' && ch != u'\n' && ch != u'\r') || ch == u'\uFFFF';
}

}  // namespace

std::optional<NumberingFormat> NumberingFormatOfCode(int32_t code) {
  // 255 is the code of a level without a number.
  if (code == 255) return NumberingFormat::None;
  if (code < 0 || code >= static_cast<int32_t>(kNumberingFormatCodeCount)) return std::nullopt;
  return kFormatTable[static_cast<size_t>(code)];
}

int32_t ListLevelDestination::NumberingFormatsIndexOf(NumberingFormat format) {
  for (size_t code = 0; code < kFormatTable.size(); ++code)
    if (kFormatTable[code] == format) return static_cast<int32_t>(code);
  return -1;
}

// --- Records ----------------------------------------------------------------------------------

ListLevel::ListLevel(SimpleDocumentModel& document_model) : qw::ListLevel(document_model) {
  qw::ListLevelProperties& properties = OwnListLevelProperties();
  properties.SetStart(1);
  properties.SetSeparator(u'\t');
  properties.SetDisplayFormatString(u"%0:s.");
  properties.SetRelativeRestartLevel(0);
}

std::u16string ListLevel::CreateDisplayFormatString() const {
  if (text_.empty()) return {};
  const int32_t length = static_cast<int32_t>(text_.size());
  std::vector<int32_t> positions{0};
  // Only offsets that follow each other and hold a level number 0 to 8 are placeholders: the
  // model's lists have nine levels, and a pattern must not name one it lacks.
  for (size_t i = 0; i < number_.size() && i < kMaxLevels; ++i) {
    const int32_t offset = static_cast<int32_t>(number_[i]);
    if (offset <= positions.back() || offset >= length) continue;
    if (text_[static_cast<size_t>(offset)] >= static_cast<char16_t>(kListLevelCount)) continue;
    positions.push_back(offset);
  }
  positions.push_back(length);
  std::u16string built = BuildListLevelDisplayFormatString(positions, text_);
  std::erase_if(built, IsRemovedControlChar);
  return built;
}

// --- List table -------------------------------------------------------------------------------

std::unique_ptr<DestinationBase> ListTableDestination::CreateClone() {
  return std::make_unique<ListTableDestination>(GetImporter(), current_list_);
}

void ListTableDestination::StartList() {
  current_list_ = std::make_shared<NumberingList>();
  GetImporter().ListTables().list_table.push_back(current_list_);
}

void ListTableDestination::NestedGroupFinished(DestinationBase& nested) {
  if (!current_list_) return;
  if (auto* name = dynamic_cast<ListNameDestination*>(&nested)) {
    current_list_->name = name->Value();
  } else if (auto* style_name = dynamic_cast<ListStyleNameDestination*>(&nested)) {
    current_list_->style_name = style_name->Value();
  } else if (auto* level = dynamic_cast<ListLevelDestination*>(&nested)) {
    std::vector<std::shared_ptr<ListLevel>>& levels = current_list_->levels;
    if (levels.size() < kMaxLevels &&
        std::find(levels.begin(), levels.end(), level->Level()) == levels.end())
      levels.push_back(level->Level());
  }
}

const KeywordTranslatorTable* ListTableDestination::KeywordHT() const {
  static const KeywordTranslatorTable kTable({
      {"list", ListHandler},
      {"listid", ListIdHandler},
      {"listtemplateid", IgnoredHandler},
      {"liststyleid", ListStyleIdHandler},
      {"liststylename", ListStyleNameHandler},
      {"listname", ListNameHandler},
      {"listhybrid", ListHybridHandler},
      {"listrestarthdn", IgnoredHandler},
      {"listsimple", IgnoredHandler},
      {"listlevel", ListLevelHandler},
  });
  return &kTable;
}

// --- List override table ----------------------------------------------------------------------

std::unique_ptr<DestinationBase> ListOverrideTableDestination::CreateClone() {
  return std::make_unique<ListOverrideTableDestination>(GetImporter(), current_override_);
}

void ListOverrideTableDestination::StartOverride() {
  current_override_ = std::make_shared<NumberingListOverride>();
  GetImporter().ListTables().list_override_table.push_back(current_override_);
}

const KeywordTranslatorTable* ListOverrideTableDestination::KeywordHT() const {
  static const KeywordTranslatorTable kTable({
      {"listoverride", ListOverrideHandler},
      {"listid", OverrideListIdHandler},
      {"listoverridecount", IgnoredHandler},
      {"ls", OverrideNumberHandler},
      {"lfolevel", OverrideLevelHandler},
  });
  return &kTable;
}

std::unique_ptr<DestinationBase> ListOverrideLevelDestination::CreateClone() {
  return std::make_unique<ListOverrideLevelDestination>(GetImporter(), override_level_);
}

const KeywordTranslatorTable* ListOverrideLevelDestination::KeywordHT() const {
  static const KeywordTranslatorTable kTable({
      {"listoverrideformat", OverrideFormatHandler},
      {"listoverridestartat", OverrideStartAtHandler},
      {"levelstartat", OverrideLevelStartAtHandler},
      {"listlevel", OverrideListLevelHandler},
  });
  return &kTable;
}

// --- Level text -------------------------------------------------------------------------------

std::unique_ptr<DestinationBase> ListLevelTextDestination::CreateClone() {
  std::unique_ptr<DestinationBase> clone = StringValueDestination::CreateClone();
  static_cast<ListLevelTextDestination&>(*clone).level_template_id_ = level_template_id_;
  return clone;
}

const KeywordTranslatorTable* ListLevelTextDestination::KeywordHT() const {
  static const KeywordTranslatorTable kTable = [] {
    KeywordTranslatorTable t;
    t.Add("leveltemplateid", LevelTemplateIdHandler);
    t.Add(
        "u", +[](Importer& i, int32_t v, bool) { i.ParseUnicodeKeyword(v); });
    return t;
  }();
  return &kTable;
}

// --- Levels -----------------------------------------------------------------------------------

ListLevelDestination::ListLevelDestination(Importer& importer)
    : DestinationBase(importer), level_(std::make_shared<ListLevel>(importer.SimpleModel())) {
  CharacterFormattingBase& formatting = importer.Position().CharacterFormatting();
  formatting.ResetUse(UINT16_MAX);
}

std::unique_ptr<DestinationBase> ListLevelDestination::CreateClone() {
  return std::make_unique<ListLevelDestination>(GetImporter(), level_);
}

void ListLevelDestination::NestedGroupFinished(DestinationBase& nested) {
  if (auto* text = dynamic_cast<ListLevelTextDestination*>(&nested)) {
    level_->SetText(text->Value());
    level_->ListLevelProperties().SetTemplateCode(text->LevelTemplateId());
  } else if (auto* numbers = dynamic_cast<ListLevelNumbersDestination*>(&nested)) {
    level_->SetNumber(numbers->Value());
  }
}

void ListLevelDestination::BeforePopRtfState() {
  Importer& importer = GetImporter();
  InputPosition& position = importer.Position();
  ParagraphFormattingInfo info = position.ParagraphFormattingInfo();
  info.ApplyLineSpacing(importer.UnitConverter());
  const qw::ParagraphFormattingInfo& defaults =
      importer.SimpleModel().DefaultParagraphProperties().Info().Info();
  // The level belongs to no list of the document until the list table is converted, which copies
  // it into the document's list: a change through the setters would refresh the formatting of
  // every paragraph of every story, twice per level.
  importer.SetDetachedLevelParagraphProperties(level_->OwnParagraphProperties(), info, defaults);
  importer.SetDetachedLevelCharacterProperties(level_->OwnCharacterProperties(),
                                               position.CharacterFormatting());
}

bool ListLevelDestination::ProcessKeywordCore(std::string_view keyword, int32_t parameter_value,
                                              bool has_parameter) {
  // Only its own words: the body's would open tables or insert text.
  const TranslateKeywordEvent handler = KeywordHT()->TryGetValue(keyword);
  if (!handler) return false;
  handler(GetImporter(), parameter_value, has_parameter);
  return true;
}

const KeywordTranslatorTable* ListLevelDestination::KeywordHT() const {
  static const KeywordTranslatorTable kTable = [] {
    KeywordTranslatorTable t;
    t.Add("levelstartat", LevelStartAtHandler);
    t.Add("levelnfc", LevelFormatHandler);
    t.Add("levelnfcn", LevelFormatHandler);
    t.Add("leveljc", LevelAlignmentHandler);
    t.Add("leveljcn", LevelAlignmentHandler);
    t.Add("levelfollow", LevelFollowHandler);
    t.Add("levelold", LevelOldHandler);
    t.Add("levelindent", LevelIndentHandler);
    t.Add("levelspace", LevelSpaceHandler);
    t.Add("levellegal", LevelLegalHandler);
    t.Add("levelnorestart", LevelNoRestartHandler);
    t.Add("levelpicturenosize", LevelPictureNoSizeHandler);
    t.Add("s", LevelStyleHandler);
    t.Add("leveltext", LevelTextHandler);
    t.Add("levelnumbers", LevelNumbersHandler);
    t.Add("lvltentative", IgnoredHandler);
    t.Add("levelprev", IgnoredHandler);
    t.Add("levelprevspace", IgnoredHandler);
    t.Add("levelpicture", IgnoredHandler);
    DestinationPieceTable::AddParagraphPropertiesKeywords(t);
    DestinationPieceTable::AddCharacterPropertiesKeywords(t);
    return t;
  }();
  return &kTable;
}

// --- Conversion -------------------------------------------------------------------------------

namespace {

// The level's list properties into a model level's: the start when asked, the format when asked,
// the legacy values always for a legacy level.
void CopyLevelProperties(const ListLevel& source, ListLevelProperties& target, bool start,
                         bool format) {
  const ListLevelProperties& from = source.OwnListLevelProperties();
  target.BeginUpdate();
  if (start) target.SetStart(from.Start());
  if (format) {
    target.SetFormat(from.Format());
    target.SetAlignment(from.Alignment());
    target.SetSuppressBulletResize(from.SuppressBulletResize());
    target.SetSuppressRestart(from.SuppressRestart());
    target.SetSeparator(from.Separator());
    target.SetConvertPreviousLevelNumberingToDecimal(from.ConvertPreviousLevelNumberingToDecimal());
    target.SetDisplayFormatString(source.CreateDisplayFormatString());
    target.SetTemplateCode(from.TemplateCode());
  }
  if (from.Legacy()) {
    target.SetLegacy(true);
    target.SetLegacySpace(from.LegacySpace());
    target.SetLegacyIndent(from.LegacyIndent());
  }
  target.EndUpdate();
}

void CopyLevelFormatting(const ListLevel& source, qw::ListLevel& target) {
  target.OwnParagraphProperties().CopyFrom(source.OwnParagraphProperties());
  target.OwnCharacterProperties().CopyFrom(source.OwnCharacterProperties());
}

}  // namespace

void ListConverter::Convert(const ListTables& tables) {
  ConvertAbstractLists(tables);
  ConvertStyleOverrides(tables);
  CreateListStyleLists();
  ConvertOverrides(tables);
}

int32_t ListConverter::FindAbstractList(int32_t id) const {
  const auto found = std::find_if(abstract_lists_.begin(), abstract_lists_.end(),
                                  [id](const auto& entry) { return entry.first == id; });
  return found != abstract_lists_.end() ? found->second : -1;
}

void ListConverter::ConvertAbstractLists(const ListTables& tables) {
  DocumentNumbering& numbering = importer_->Numbering();
  NumberingListStyleCollection& styles = numbering.NumberingListStyles();
  std::map<int32_t, int32_t> first_index_of_id;
  for (const std::shared_ptr<NumberingList>& rtf_list : tables.list_table) {
    auto list = std::make_unique<AbstractNumberingList>(numbering);
    bool has_template_code = false;
    for (size_t i = 0; i < rtf_list->levels.size() && i < kMaxLevels; ++i) {
      const ListLevel& rtf_level = *rtf_list->levels[i];
      qw::ListLevel& level = list->Level(static_cast<int32_t>(i));
      CopyLevelFormatting(rtf_level, level);
      if (rtf_level.ParagraphStyleIndex() >= 0)
        level.SetParagraphStyleIndex(rtf_level.ParagraphStyleIndex());
      CopyLevelProperties(rtf_level, level.OwnListLevelProperties(), true, true);
      has_template_code |= rtf_level.OwnListLevelProperties().TemplateCode() != 0;
    }
    list->SetId(rtf_list->id);
    AbstractNumberingList* added = numbering.AddAbstractNumberingListUsingHistory(std::move(list));
    if (rtf_list->numbering_list_type != NumberingListType::Unknown || has_template_code)
      NumberingListHelper::SetHybridListType(*added);
    const int32_t index = numbering.AbstractNumberingLists().Count() - 1;
    abstract_lists_.emplace_back(rtf_list->id, index);
    if (!rtf_list->style_name.empty() && styles.GetStyleIndexByName(rtf_list->style_name) < 0) {
      const int32_t style_index =
          styles.Add(std::make_unique<NumberingListStyle>(numbering, rtf_list->style_name));
      added->SetStyleLinkIndex(style_index);
      style_cross_table_.emplace_back(rtf_list->id, style_index);
    }
  }
  for (size_t i = 0; i < tables.list_table.size(); ++i) {
    const NumberingList& rtf_list = *tables.list_table[i];
    if (rtf_list.parent_style_id == 0) continue;
    const auto style =
        std::find_if(style_cross_table_.begin(), style_cross_table_.end(),
                     [&](const auto& entry) { return entry.first == rtf_list.parent_style_id; });
    if (style == style_cross_table_.end()) continue;
    numbering.AbstractNumberingLists()[abstract_lists_[i].second]->SetNumberingStyleReferenceIndex(
        style->second);
  }
}

void ListConverter::ConvertStyleOverrides(const ListTables& tables) {
  DocumentNumbering& numbering = importer_->Numbering();
  for (const std::shared_ptr<NumberingListOverride>& rtf_override : tables.list_override_table) {
    const int32_t abstract_index = FindAbstractList(rtf_override->list_id);
    if (abstract_index < 0) continue;
    const int32_t style_index =
        numbering.AbstractNumberingLists()[abstract_index]->StyleLinkIndex();
    if (style_index < 0) continue;
    qw::NumberingList* added = numbering.AddNumberingListUsingHistory(
        std::make_unique<qw::NumberingList>(numbering, abstract_index));
    const int32_t index = numbering.NumberingLists().Count() - 1;
    added->SetId(numbering.NumberingLists().Count());
    importer_->ListOverrideIndexToNumberingListIndexMap()[rtf_override->id] = index;
    numbering.NumberingListStyles().GetItem(style_index)->SetNumberingListIndex(index);
  }
}

void ListConverter::CreateListStyleLists() {
  DocumentNumbering& numbering = importer_->Numbering();
  NumberingListStyleCollection& styles = numbering.NumberingListStyles();
  AbstractNumberingListCollection& abstract_lists = numbering.AbstractNumberingLists();
  for (const auto& [rtf_id, style_index] : style_cross_table_) {
    NumberingListStyle& style = *styles.GetItem(style_index);
    if (style.NumberingListIndex() >= 0) continue;
    for (const auto& [id, abstract_index] : abstract_lists_) {
      if (abstract_lists[abstract_index]->StyleLinkIndex() != style_index) continue;
      numbering.AddNumberingListUsingHistory(
          std::make_unique<qw::NumberingList>(numbering, abstract_index));
      style.SetNumberingListIndex(numbering.NumberingLists().Count() - 1);
      break;
    }
  }
}

void ListConverter::ConvertOverrides(const ListTables& tables) {
  DocumentNumbering& numbering = importer_->Numbering();
  for (const std::shared_ptr<NumberingListOverride>& rtf_override : tables.list_override_table) {
    const int32_t abstract_index = FindAbstractList(rtf_override->list_id);
    if (abstract_index < 0) continue;
    if (numbering.AbstractNumberingLists()[abstract_index]->StyleLinkIndex() >= 0) continue;
    auto list = std::make_unique<qw::NumberingList>(numbering, abstract_index);
    for (size_t i = 0; i < rtf_override->levels.size() && i < kMaxLevels; ++i) {
      const ListOverrideLevel& item = *rtf_override->levels[i];
      const int32_t level_index = static_cast<int32_t>(i);
      if (item.override_format && item.level) {
        auto level = std::make_unique<OverrideListLevel>(importer_->SimpleModel());
        const AbstractListLevel& current = list->Levels().GetItem(level_index);
        level->OwnListLevelProperties().CopyFrom(current.ListLevelProperties());
        CopyLevelFormatting(*item.level, *level);
        CopyLevelProperties(*item.level, level->OwnListLevelProperties(), item.override_start_at,
                            true);
        if (item.override_start_at) level->SetOverrideStart(true);
        list->SetLevel(level_index, std::move(level));
      } else if (item.override_start_at) {
        AbstractListLevel& level = list->OwnLevels().GetItem(level_index);
        level.SetOverrideStart(true);
        // A start the group did not give counts from the level's own.
        level.SetNewStart(item.start_at != INT32_MIN ? item.start_at
                                                     : level.ListLevelProperties().Start());
      }
    }
    qw::NumberingList* added = numbering.AddNumberingListUsingHistory(std::move(list));
    const int32_t index = numbering.NumberingLists().Count() - 1;
    importer_->ListOverrideIndexToNumberingListIndexMap()[rtf_override->id] = index;
    added->SetId(numbering.NumberingLists().Count());
  }
}

}  // namespace qw::rtf
