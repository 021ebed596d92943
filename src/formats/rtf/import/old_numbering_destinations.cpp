/*
 * Reads the older paragraph numbering groups and turns them into numbering lists of the document.
 * Keyword handlers write into the description held by the current group, or into the importer's
 * position for fonts and indents. A "\pnseclvlN" group files its description with the importer
 * when it closes; a "\pn" group may start from such a description. A "\pn" group works in two
 * steps: before its state is popped it decides on a list and makes one if needed, keeping the
 * indexes in its members, and after the pop it writes them to the paragraph and position outside
 * the group.
 */
#include "formats/rtf/import/old_numbering_destinations.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <vector>

#include "formats/rtf/import/importer.h"
#include "model/core/unit_converters.h"
#include "model/document/piece_table.h"
#include "model/formatting/character_properties.h"
#include "model/formatting/document_cache.h"
#include "model/formatting/list_level_properties.h"
#include "model/formatting/paragraph_properties.h"
#include "model/numbering/document_numbering.h"
#include "model/numbering/numbering_list.h"
#include "model/story/simple_document_model.h"
#include "model/story/simple_paragraph.h"

namespace qw::rtf {
namespace {

// A walk back over the paragraphs before a simple list looks at no more than this many: a list
// to continue stands right before it.
constexpr int32_t kContinueSearchBudget = 4096;

// The cast gives null when the group being read is of another type, so a handler that goes through
// here has to test the result before using it.
template <typename TDestination>
TDestination* Current(Importer& importer) {
  return dynamic_cast<TDestination*>(&importer.Destination());
}

// Both kinds of numbering group derive from the base asked for here, so one set of handlers serves
// "\pn" and "\pnseclvlN" alike. Null while some other destination is current; the handlers then
// leave the keyword without effect.
OldListLevelInfo* Info(Importer& importer) {
  auto* d = Current<DestinationOldParagraphNumberingBase>(importer);
  return d != nullptr ? &d->Info() : nullptr;
}

// The formatting belongs to the current position, not to the description. It reaches a list
// through NewLevel or ContinueSimpleList, which read it while the group's state is still in place.
CharacterFormattingBase& Character(Importer& importer) {
  return importer.Position().CharacterFormatting();
}

// The value is fixed by the template argument, so each keyword gets its own function and the
// keyword's parameter is not looked at.
template <NumberingFormat kFormat>
void FormatHandler(Importer& i, int32_t, bool) {
  if (OldListLevelInfo* info = Info(i)) info->format = kFormat;
}
template <ListNumberAlignment kAlignment>
void AlignmentHandler(Importer& i, int32_t, bool) {
  if (OldListLevelInfo* info = Info(i)) info->alignment = kAlignment;
}
// A missing parameter counts as 0. Whether the number is used is decided when the list is made:
// AddSteppedList takes it above 0, ContinueSimpleList from 0 on.
void StartHandler(Importer& i, int32_t v, bool h) {
  if (OldListLevelInfo* info = Info(i)) info->start = h ? v : 0;
}
void PreviousHandler(Importer& i, int32_t, bool) {
  if (OldListLevelInfo* info = Info(i)) info->include_information_from_previous_level = true;
}
// The text is collected by a destination of its own. It comes back to the numbering group through
// NestedGroupFinished when that destination's group ends.
void TextBeforeHandler(Importer& i, int32_t, bool) {
  i.SetDestination(std::make_unique<TextBeforeDestination>(i));
}
void TextAfterHandler(Importer& i, int32_t, bool) {
  i.SetDestination(std::make_unique<TextAfterDestination>(i));
}
template <UnderlineType kType>
void UnderlineHandler(Importer& i, int32_t, bool) {
  Character(i).SetFontUnderlineType(kType);
}
void UnderlineWordsOffHandler(Importer& i, int32_t, bool) {
  Character(i).SetUnderlineWordsOnly(false);
}
void UnderlineWordsHandler(Importer& i, int32_t, bool) { Character(i).SetUnderlineWordsOnly(true); }
// Only an explicit zero switches the value off: "\pnb" and "\pnb1" give bold, "\pnb0" does not.
// Italic follows the same rule.
void BoldHandler(Importer& i, int32_t v, bool h) { Character(i).SetFontBold(!(h && v == 0)); }
void ItalicHandler(Importer& i, int32_t v, bool h) { Character(i).SetFontItalic(!(h && v == 0)); }
void CapsHandler(Importer& i, int32_t v, bool h) { Character(i).SetAllCaps(!(h && v <= 0)); }
void SmallCapsHandler(Importer& i, int32_t v, bool h) { Character(i).SetAllCaps(!(h && v == 0)); }
void StrikeHandler(Importer& i, int32_t v, bool h) {
  Character(i).SetFontStrikeoutType(h && v == 0 ? StrikeoutType::None : StrikeoutType::Single);
}
// Without a parameter the number of the document's default font stands in, so the lookup has a
// number to work with in both cases.
void FontHandler(Importer& i, int32_t v, bool h) {
  const int32_t id = h ? v : i.DocumentProperties().DefaultFontNumber();
  i.SetFont(i.DocumentProperties().Fonts().GetRtfFontInfoById(id));
}
// The size is in half points: "\pnfs20" is 10 points, and a missing parameter gives 24, which is
// 12 points. The clamp raises zero and negative sizes to 1.
void FontSizeHandler(Importer& i, int32_t v, bool h) {
  Character(i).SetDoubleFontSize(h ? std::clamp(v, 1, CharacterFormattingInfo::kMaxDoubleFontSize)
                                   : 24);
}
void ForeColorHandler(Importer& i, int32_t v, bool h) {
  Character(i).SetForeColor(i.DocumentProperties().Colors().GetRtfColorById(h ? v : 0));
}
// The sign picks the kind of indent and the magnitude its size: -360 becomes a hanging indent of
// 360 twips, 360 a first line indent of the same size. The result is read back as
// first_line_indent when a level's left indent is worked out.
void IndentHandler(Importer& i, int32_t v, bool) {
  ParagraphFormattingInfo& paragraph = i.Position().ParagraphFormattingInfo();
  // In 64 bits: the magnitude of the smallest 32-bit number does not fit.
  const auto magnitude = static_cast<int32_t>(std::min<int64_t>(std::llabs(v), INT32_MAX));
  paragraph.SetFirstLineIndent(i.UnitConverter().TwipsToModelUnits(magnitude));
  paragraph.SetFirstLineIndentType(v < 0 ? ParagraphFirstLineIndent::Hanging
                                         : ParagraphFirstLineIndent::Indented);
}
// Changes the kind and leaves the size alone. Order matters: an "\pnindent" that follows sets the
// kind again from its own sign.
void HangHandler(Importer& i, int32_t, bool) {
  i.Position().ParagraphFormattingInfo().SetFirstLineIndentType(ParagraphFirstLineIndent::Hanging);
}
void IgnoredHandler(Importer&, int32_t, bool) {}

// Null inside a "\pnseclvlN" group, which shares the description keywords but has no list level or
// list choice to set.
DestinationOldParagraphNumbering* Group(Importer& importer) {
  return Current<DestinationOldParagraphNumbering>(importer);
}
void LevelHandler(Importer& i, int32_t v, bool) {
  if (auto* d = Group(i)) d->SetOldLevelNumber(v);
}
// Leaves the description as it is, unlike "\pnlvl" with a level number, which replaces it. A later
// "\pnlvl" from 1 to 9 takes the simple list choice back.
void BodyLevelHandler(Importer& i, int32_t, bool) {
  if (auto* d = Group(i)) d->SetSimpleList(true);
}
void BulletLevelHandler(Importer& i, int32_t, bool) {
  if (OldListLevelInfo* info = Info(i)) info->format = NumberingFormat::Bullet;
}
void ContinuationHandler(Importer& i, int32_t, bool) {
  if (OldListLevelInfo* info = Info(i)) info->skip_numbering = true;
}
// The value goes to the position inside the group, which the pop discards. BeforePopRtfState
// therefore copies it to a member, and the flag set here tells it that the file named the level
// itself.
void ListLevelIndexHandler(Importer& i, int32_t v, bool) {
  i.Position().ParagraphFormattingInfo().SetListLevelIndex(v);
  if (auto* d = Group(i)) d->SetExplicitListLevelIndex();
}
void ListOverrideHandler(Importer& i, int32_t v, bool) {
  const auto& map = i.ListOverrideIndexToNumberingListIndexMap();
  // The file's override number is not a list index of the document, so it is translated through
  // the map. A number the map does not hold leaves the position's list index unchanged.
  if (auto found = map.find(v); found != map.end())
    i.Position().ParagraphFormattingInfo().SetNumberingListIndex(found->second);
  if (auto* d = Group(i)) d->SetExplicitNumberingListIndex();
}

// A level that belongs to no list yet takes its numbering values as the index of the record they
// make: `modify` writes them into a copy of its record. A setter's change would refresh every
// paragraph of the document once more for a level that nobody sees before AddList.
template <typename Modify>
void SetDetachedLevelValues(Importer& importer, ListLevel& level, Modify&& modify) {
  ListLevelProperties& properties = level.OwnListLevelProperties();
  // A copy, because records in the cache are shared by index: changing one in place would change
  // every level that has the same index.
  ListLevelInfo record = properties.Info();
  modify(record);
  properties.SetIndexInitial(
      importer.SimpleModel().Cache().ListLevelInfoCache().GetItemIndex(record));
}

// Levels start from the group's character formatting and keep what the old scheme had: no
// space or indent of their own. The level belongs to no list yet: its records are set as indexes
// (see SetDetachedLevelValues).
std::unique_ptr<ListLevel> NewLevel(Importer& importer) {
  // The character formatting is the one current inside the group, so a level has to be made before
  // the group's state is popped.
  auto level = std::make_unique<ListLevel>(importer.SimpleModel());
  importer.SetDetachedLevelCharacterProperties(level->OwnCharacterProperties(),
                                               importer.Position().CharacterFormatting());
  SetDetachedLevelValues(importer, *level, [](ListLevelInfo& record) {
    record.legacy = true;
    record.legacy_space = 0;
    record.legacy_indent = 0;
  });
  return level;
}

// The nine levels of a list, all alike before any gets its own indent and text. The levels after
// the first are set up with its records' indexes: they belong to no list yet, so there is no
// change to record or announce, and the first level's change has already announced these records.
std::vector<std::unique_ptr<ListLevel>> NewLevels(Importer& importer) {
  std::vector<std::unique_ptr<ListLevel>> levels;
  levels.reserve(kListLevelCount);
  levels.push_back(NewLevel(importer));
  const ListLevel& first = *levels.front();
  for (int32_t i = 1; i < kListLevelCount; ++i) {
    auto level = std::make_unique<ListLevel>(importer.SimpleModel());
    // Sharing indexes is possible because later changes to a level look up another record and move
    // that level's index; the record the other levels point to stays as it is.
    level->OwnCharacterProperties().SetIndexInitial(first.OwnCharacterProperties().Index());
    level->OwnListLevelProperties().SetIndexInitial(first.OwnListLevelProperties().Index());
    levels.push_back(std::move(level));
  }
  return levels;
}

// A level that belongs to no list yet takes its indent as the index of the indented record, as
// the setter would find it. The setter's change would also refresh the formatting of every
// paragraph of the document, nine times for each list; AddList does that once, when the list is
// there.
void SetDetachedLevelLeftIndent(Importer& importer, ListLevel& level, int32_t indent) {
  ParagraphProperties& properties = level.OwnParagraphProperties();
  // Both tests are needed. A level whose indent happens to equal the wanted value but is not
  // marked as its own would still take the indent from elsewhere, so it must get a record with the
  // mark set.
  if (properties.Info().Info().left_indent == indent &&
      properties.GetUse(paragraph_value::kLeftIndent.option))
    return;
  ParagraphFormattingBase record = properties.Info();
  record.SetValue(paragraph_value::kLeftIndent, indent);
  properties.SetIndexInitial(
      ParagraphTraits::GetCache(importer.SimpleModel()).GetItemIndex(record));
}

// A level of the single-level lists is indented 150 documents per level from the paragraph's
// first line.
void IndentSteppedLevel(Importer& importer, ListLevel& level, int32_t level_index) {
  // This is the indent inside the group, as "\pnindent" left it. With a first line indent of zero,
  // level index 0 stands at 0, index 1 at 150 and index 8 at 1200 documents.
  const int32_t first_line = importer.Position().ParagraphFormattingInfo().first_line_indent;
  SetDetachedLevelLeftIndent(
      importer, level,
      first_line + importer.SimpleModel().UnitConverter().DocumentsToModelUnits(150 * level_index));
}

// "%" in the texts around a number is text.
std::u16string Escaped(const std::u16string& text) {
  // The display string uses "%" to introduce a placeholder, so one that belongs to the text is
  // doubled: "5%" becomes "5%%". Without this the characters after it could be taken for a level
  // number.
  std::u16string result;
  for (const char16_t ch : text) {
    result += ch;
    if (ch == u'%') result += u'%';
  }
  return result;
}

// Level index 0 gives "%0:s" and index 8 gives "%8:s". One digit is enough because a list has nine
// levels; an index above 9 would run past the digits.
std::u16string Placeholder(int32_t level) {
  return u"%" + std::u16string(1, static_cast<char16_t>(u'0' + level)) + u":s";
}

// The abstract list has to be added first, since the numbering list refers to it by index. Both
// are appended, so Count() - 1 is the one just added. Identifiers run one ahead of indexes: the
// list at index 0 gets 1. Returns the index of the numbering list.
int32_t AddList(Importer& importer, std::unique_ptr<AbstractNumberingList> abstract_list) {
  DocumentNumbering& numbering = importer.Numbering();
  numbering.AddAbstractNumberingListUsingHistory(std::move(abstract_list));
  const int32_t abstract_index = numbering.AbstractNumberingLists().Count() - 1;
  numbering.AddNumberingListUsingHistory(
      std::make_unique<qw::NumberingList>(numbering, abstract_index));
  const int32_t index = numbering.NumberingLists().Count() - 1;
  numbering.NumberingLists()[index]->SetId(index + 1);
  // The levels' records were set while they belonged to no list (SetDetachedLevelValues,
  // SetDetachedLevelLeftIndent).
  importer.SimpleModel().ResetDocumentFormattingCaches(ResetFormattingCacheType::All);
  return index;
}

}  // namespace

// --- Shared by both groups ---------------------------------------------------------------------

void DestinationOldParagraphNumberingBase::AppendParagraphNumberingDescKeywords(
    KeywordTranslatorTable& t) {
  t.Add("pndec", FormatHandler<NumberingFormat::Decimal>);
  t.Add("pncard", FormatHandler<NumberingFormat::CardinalText>);
  t.Add("pnucltr", FormatHandler<NumberingFormat::UpperLetter>);
  t.Add("pnucrm", FormatHandler<NumberingFormat::UpperRoman>);
  t.Add("pnlcltr", FormatHandler<NumberingFormat::LowerLetter>);
  t.Add("pnlcrm", FormatHandler<NumberingFormat::LowerRoman>);
  t.Add("pnord", FormatHandler<NumberingFormat::Ordinal>);
  t.Add("pnordt", FormatHandler<NumberingFormat::OrdinalText>);
  t.Add("pncnum", FormatHandler<NumberingFormat::DecimalEnclosedCircle>);
  t.Add("pnql", AlignmentHandler<ListNumberAlignment::Left>);
  t.Add("pnqc", AlignmentHandler<ListNumberAlignment::Center>);
  t.Add("pnqr", AlignmentHandler<ListNumberAlignment::Right>);
  t.Add("pnstart", StartHandler);
  t.Add("pnprev", PreviousHandler);
  t.Add("pntxtb", TextBeforeHandler);
  t.Add("pntxta", TextAfterHandler);
  t.Add("pnuld", UnderlineHandler<UnderlineType::Dotted>);
  t.Add("pnuldash", UnderlineHandler<UnderlineType::Dashed>);
  t.Add("pnuldashd", UnderlineHandler<UnderlineType::DashDotted>);
  t.Add("pnuldashdd", UnderlineHandler<UnderlineType::DashDotDotted>);
  t.Add("pnuldb", UnderlineHandler<UnderlineType::Double>);
  t.Add("pnulwave", UnderlineHandler<UnderlineType::Wave>);
  t.Add("pnulnone", UnderlineHandler<UnderlineType::None>);
  t.Add("pnulth", UnderlineHandler<UnderlineType::ThickSingle>);
  t.Add("pnulhair", UnderlineHandler<UnderlineType::ThickSingle>);
  t.Add("pnul", UnderlineWordsOffHandler);
  t.Add("pnulw", UnderlineWordsHandler);
  t.Add("pnb", BoldHandler);
  t.Add("pni", ItalicHandler);
  t.Add("pncaps", CapsHandler);
  t.Add("pnscaps", SmallCapsHandler);
  t.Add("pnstrike", StrikeHandler);
  t.Add("pnf", FontHandler);
  t.Add("pnfs", FontSizeHandler);
  t.Add("pncf", ForeColorHandler);
  t.Add("pnindent", IndentHandler);
  t.Add("pnhang", HangHandler);
  t.Add("pnsp", IgnoredHandler);
  t.Add("pnrestart", IgnoredHandler);
}

const KeywordTranslatorTable* DestinationOldParagraphNumberingBase::KeywordHT() const {
  // Built once, on the first call, and shared by the groups that use this table.
  static const KeywordTranslatorTable kTable({AppendParagraphNumberingDescKeywords});
  return &kTable;
}

// A nested group of another type adds nothing here. If the same kind of text comes twice, the
// later one replaces the earlier.
void DestinationOldParagraphNumberingBase::NestedGroupFinished(DestinationBase& nested) {
  if (auto* before = dynamic_cast<TextBeforeDestination*>(&nested)) text_before_ = before->Value();
  if (auto* after = dynamic_cast<TextAfterDestination*>(&nested)) text_after_ = after->Value();
}

// The texts are stored last, so they replace those that SetOldLevelNumber may have copied in with
// a section level's description.
void DestinationOldParagraphNumberingBase::BeforePopRtfState() {
  info_->text_after = text_after_;
  info_->text_before = text_before_;
}

// --- "\pnseclvlN" -----------------------------------------------------------------------------

DestinationOldSectionNumberingLevel::DestinationOldSectionNumberingLevel(Importer& importer,
                                                                         int32_t level_number)
    : DestinationOldParagraphNumberingBase(importer, std::make_shared<OldListLevelInfo>()),
      // Descriptions are of the nine levels a list has.
      level_number_(std::clamp(level_number, 1, kListLevelCount)) {}

// The constructor makes a new description, so the clone starts from a blank one and does not share
// that of the group it was cloned from. The level number is already within range and passes the
// clamp unchanged.
std::unique_ptr<DestinationBase> DestinationOldSectionNumberingLevel::CreateClone() {
  return std::make_unique<DestinationOldSectionNumberingLevel>(GetImporter(), level_number_);
}

void DestinationOldSectionNumberingLevel::BeforePopRtfState() {
  // The base has to run first: it puts the texts into the description that is copied on the next
  // line.
  DestinationOldParagraphNumberingBase::BeforePopRtfState();
  OldListLevelInfo description = Info();
  // The indent lives in the group's position and would be lost with the pop, so it is stored with
  // the description. CreateMultiLevelList uses it as the level's left indent.
  description.indent = GetImporter().Position().ParagraphFormattingInfo().first_line_indent;
  GetImporter().GetOldListLevelInfo(level_number_) = description;
}

// --- "\pn" ------------------------------------------------------------------------------------

DestinationOldParagraphNumbering::DestinationOldParagraphNumbering(Importer& importer)
    : ClonedDestination(importer, std::make_shared<OldListLevelInfo>()) {
  // The levels take only the character formatting the group gives.
  importer.Position().CharacterFormatting().ResetUse(UINT16_MAX);
}

// The description keywords of the base, plus those that choose a level or a list and so have a
// meaning for a paragraph only.
const KeywordTranslatorTable* DestinationOldParagraphNumbering::KeywordHT() const {
  static const KeywordTranslatorTable kTable({AppendParagraphNumberingDescKeywords},
                                             {
                                                 {"pnlvl", LevelHandler},
                                                 {"pnlvlbody", BodyLevelHandler},
                                                 {"pnlvlblt", BulletLevelHandler},
                                                 {"pnlvlcont", ContinuationHandler},
                                                 {"ilvl", ListLevelIndexHandler},
                                                 {"ls", ListOverrideHandler},
                                             });
  return &kTable;
}

void DestinationOldParagraphNumbering::SetOldLevelNumber(int32_t value) {
  // "\pnlvl10" means the same as "\pnlvlbody". It keeps the description read so far and does not
  // touch old_level_number_.
  if (value == 10) {
    simple_list_ = true;
    return;
  }
  // The nine levels of a list: another number counts as the nearest of them.
  old_level_number_ = std::clamp(value, 1, kListLevelCount);
  simple_list_ = false;
  // Replaces the whole description, so keywords that came before "\pnlvl" in the group are
  // overwritten and those after it adjust the section level's values.
  Info() = GetImporter().GetOldListLevelInfo(old_level_number_);
}

// Runs while the group's formatting is still current, which the new levels are built from. What
// has to outlive the pop is left in members for AfterPopRtfState.
void DestinationOldParagraphNumbering::BeforePopRtfState() {
  DestinationOldParagraphNumberingBase::BeforePopRtfState();
  Importer& importer = GetImporter();
  InputPosition& position = importer.Position();
  const bool explicit_list = explicit_list_level_index_ && explicit_numbering_list_index_;
  bool needed = false;
  // A group that names both "\ilvl" and "\ls" already has its list, so none is made. A numbered
  // level needs a new list only while no multilevel list is current; later paragraphs then join
  // that one. A simple list goes through CreateNewList each time, and any other group does unless
  // it asks to skip numbering.
  if (!explicit_list) {
    if (old_level_number_ >= 0 && !simple_list_)
      needed = position.CurrentOldMultiLevelListIndex() < 0;
    else
      needed = simple_list_ || !Info().skip_numbering;
  }
  if (needed && importer.SimpleModel().DocumentCapabilities().AnyNumberingAllowed()) {
    CreateNewList();
  } else {
    // With no list made, the current lists are carried over, and the paragraph joins one of them
    // unless numbering is skipped. This also happens when the document does not allow numbering.
    skip_numbering_ = Info().skip_numbering;
    simple_list_index_ = position.CurrentOldSimpleListIndex();
    multi_level_list_index_ = position.CurrentOldMultiLevelListIndex();
  }
  if (explicit_list) {
    list_level_index_ = position.ParagraphFormattingInfo().ListLevelIndex();
    numbering_list_index_ = position.ParagraphFormattingInfo().NumberingListIndex();
  } else {
    // The file counts levels from 1 and the paragraph from 0: "\pnlvl3" gives index 2. A group
    // without a level number stands at the first level.
    list_level_index_ = old_level_number_ >= 0 ? old_level_number_ - 1 : 0;
  }
}

// The position is now that of the text around the group, so values written here last beyond it and
// reach the paragraph being read.
void DestinationOldParagraphNumbering::AfterPopRtfState() {
  InputPosition& position = GetImporter().Position();
  ParagraphFormattingInfo& paragraph = position.ParagraphFormattingInfo();
  paragraph.SetListLevelIndex(list_level_index_);
  position.SetCurrentOldListSkipNumbering(skip_numbering_);
  // The current lists change only when this group made one; otherwise later groups go on with
  // those already recorded.
  if (is_old_numbering_list_created_) {
    position.SetCurrentOldMultiLevelListIndex(multi_level_list_index_);
    position.SetCurrentOldSimpleListIndex(simple_list_index_);
    position.SetCurrentOldSimpleList(simple_list_);
  }
  if (explicit_list_level_index_ && explicit_numbering_list_index_) {
    paragraph.SetNumberingListIndex(numbering_list_index_);
    paragraph.SetListLevelIndex(list_level_index_);
  } else if (skip_numbering_) {
    // The value -2 marks a paragraph that stands in a list without a number. FindListToContinue
    // steps over such paragraphs, so the list can go on after them.
    paragraph.SetNumberingListIndex(-2);
  } else {
    paragraph.SetNumberingListIndex(simple_list_ ? simple_list_index_ : multi_level_list_index_);
  }
}

// The functions called here append their list at the end of the collection, which is why Count() -
// 1 finds it afterwards. The index of the other kind of list is carried over from the position so
// that AfterPopRtfState does not lose it when it writes both.
void DestinationOldParagraphNumbering::CreateNewList() {
  InputPosition& position = GetImporter().Position();
  if (simple_list_) {
    CreateOrContinueSimpleList();
    simple_list_index_ = GetImporter().Numbering().NumberingLists().Count() - 1;
    multi_level_list_index_ = position.CurrentOldMultiLevelListIndex();
  } else {
    if (Info().format == NumberingFormat::Bullet)
      CreateBulletList();
    else
      CreateMultiLevelList();
    multi_level_list_index_ = GetImporter().Numbering().NumberingLists().Count() - 1;
    simple_list_index_ = position.CurrentOldSimpleListIndex();
  }
}

// The levels come from the section descriptions, not from the group's own one, so a single list
// holds all nine and later paragraphs can use any of its levels.
void DestinationOldParagraphNumbering::CreateMultiLevelList() {
  Importer& importer = GetImporter();
  std::vector<std::unique_ptr<ListLevel>> levels = NewLevels(importer);
  std::u16string previous;
  std::array<int32_t, kListLevelCount> indents{};
  for (int32_t i = 0; i < kListLevelCount; ++i) {
    const OldListLevelInfo& description = importer.GetOldListLevelInfo(i + 1);
    ListLevel& level = *levels[static_cast<size_t>(i)];
    // The levels start with one paragraph record: a level indented as one before it takes that
    // level's record. Most descriptions leave the indent alone, so the nine share one.
    indents[static_cast<size_t>(i)] = description.indent;
    // Searches only the levels already handled, as later entries are still zero and would match
    // falsely. With indents 0, 360, 0 the third level finds the first and takes its record.
    const auto same = std::find(indents.begin(), indents.begin() + i, description.indent);
    if (same != indents.begin() + i)
      level.OwnParagraphProperties().SetIndexInitial(
          levels[static_cast<size_t>(same - indents.begin())]->OwnParagraphProperties().Index());
    else
      SetDetachedLevelLeftIndent(importer, level, description.indent);
    std::u16string display =
        Escaped(description.text_before) + Placeholder(i) + Escaped(description.text_after);
    // The prefix is the complete string of the level before, including what that one took over.
    // With "." after every number and the flag set throughout, the levels give "%0:s.", then
    // "%0:s.%1:s.", then "%0:s.%1:s.%2:s.".
    if (i > 0 && description.include_information_from_previous_level) display = previous + display;
    SetDetachedLevelValues(importer, level,
                           [&](ListLevelInfo& record) { record.display_format_string = display; });
    previous = std::move(display);
  }
  AddList(importer,
          std::make_unique<AbstractNumberingList>(importer.Numbering(), std::move(levels)));
  is_old_numbering_list_created_ = true;
}

// Bullet lists are not entered in the importer's map of simple lists, so FindListToContinue does
// not offer them for continuation.
void DestinationOldParagraphNumbering::CreateBulletList() { AddSteppedList(/*numbered=*/false); }

void DestinationOldParagraphNumbering::CreateOrContinueSimpleList() {
  const int32_t list_to_continue = FindListToContinue();
  if (list_to_continue >= 0)
    ContinueSimpleList(list_to_continue);
  else
    CreateSimpleList();
}

// Returns the index of a simple list that the group can go on with, or -1. A list qualifies if it
// was made from a simple list group with the same texts before and after the number; number format
// and start are not compared.
int32_t DestinationOldParagraphNumbering::FindListToContinue() const {
  Importer& importer = GetImporter();
  const InputPosition& position = importer.Position();
  const auto& made_from = importer.NumberingListToOldListLevelInfoMap();
  const auto continues = [&](int32_t list_index) {
    const auto found = made_from.find(list_index);
    return found != made_from.end() && found->second.text_before == Info().text_before &&
           found->second.text_after == Info().text_after;
  };
  // A current simple list settles the question alone: if its texts differ, the paragraphs before
  // are not searched for another.
  if (position.CurrentOldSimpleList() && position.CurrentOldSimpleListIndex() >= 0)
    return continues(position.CurrentOldSimpleListIndex()) ? position.CurrentOldSimpleListIndex()
                                                           : -1;
  const PieceTable& piece_table = importer.PieceTable();
  // Starts at the paragraph before the current one. At the first paragraph this is -1 and the loop
  // does not run.
  const int32_t last = std::min(position.ParagraphIndex(), piece_table.Paragraphs().Count()) - 1;
  for (int32_t p = last; p >= 0 && p > last - kContinueSearchBudget; --p) {
    const int32_t own = piece_table.Paragraphs()[p]->GetOwnNumberingListIndex();
    // The nearest numbered paragraph decides. A list further back is not tried when this one does
    // not match, and a paragraph outside any list ends the search.
    if (own >= 0) return continues(own) ? own : -1;
    if (own != -2) return -1;
  }
  return -1;
}

// The new list refers to the same abstract list as the one continued and replaces the first level
// only, with the group's own formatting, texts and number format. The other levels stay those of
// the abstract list.
void DestinationOldParagraphNumbering::ContinueSimpleList(int32_t list_index) {
  Importer& importer = GetImporter();
  DocumentNumbering& numbering = importer.Numbering();
  const qw::NumberingList& continued = *numbering.NumberingLists()[list_index];
  auto list =
      std::make_unique<qw::NumberingList>(numbering, continued.AbstractNumberingListIndex());
  auto level = std::make_unique<OverrideListLevel>(importer.SimpleModel());
  level->OwnCharacterProperties().CopyFrom(importer.Position().CharacterFormatting());
  level->OwnParagraphProperties().SetLeftIndent(
      importer.Position().ParagraphFormattingInfo().first_line_indent);
  ListLevelProperties& properties = level->OwnListLevelProperties();
  // Groups the setters that follow into one change, closed by EndUpdate.
  properties.BeginUpdate();
  if (Info().start >= 0) properties.SetStart(Info().start);
  if (Info().format != NumberingFormat::Decimal) properties.SetFormat(Info().format);
  properties.SetDisplayFormatString(Escaped(Info().text_before) + Placeholder(0) +
                                    Escaped(Info().text_after));
  properties.SetTemplateCode(NumberingListHelper::GenerateNewTemplateCode(numbering));
  properties.SetLegacy(true);
  properties.SetLegacySpace(0);
  properties.SetLegacyIndent(0);
  properties.EndUpdate();
  // Read before the new list is added, so this is the most recent of the lists already there;
  // afterwards Last() would be the new list itself.
  const qw::NumberingList& last = *numbering.NumberingLists().Last();
  if (last.Levels()[0].ListLevelProperties().Format() != properties.Format())
    level->SetOverrideStart(true);
  list->SetLevel(0, std::move(level));
  numbering.AddNumberingListUsingHistory(std::move(list));
  const int32_t index = numbering.NumberingLists().Count() - 1;
  numbering.NumberingLists()[index]->SetId(index + 1);
  // Entered under the new index, so that a following group with the same texts can continue from
  // this list in turn.
  importer.NumberingListToOldListLevelInfoMap()[index] = Info();
}

void DestinationOldParagraphNumbering::CreateSimpleList() {
  const int32_t index = AddSteppedList(/*numbered=*/true);
  GetImporter().NumberingListToOldListLevelInfoMap()[index] = Info();
}

// Builds nine levels that differ in indent, placeholder and template code. With "(" and ")" as
// texts the third level of a numbered list shows "(%2:s)"; a bullet list has the texts alone, so
// no number appears.
int32_t DestinationOldParagraphNumbering::AddSteppedList(bool numbered) {
  Importer& importer = GetImporter();
  DocumentNumbering& numbering = importer.Numbering();
  std::vector<std::unique_ptr<ListLevel>> levels = NewLevels(importer);
  for (int32_t i = 0; i < kListLevelCount; ++i) {
    ListLevel& level = *levels[static_cast<size_t>(i)];
    IndentSteppedLevel(importer, level, i);
    SetDetachedLevelValues(importer, level, [&](ListLevelInfo& record) {
      const std::u16string number = numbered ? Placeholder(i) : std::u16string();
      record.display_format_string =
          Escaped(Info().text_before) + number + Escaped(Info().text_after);
      record.template_code = NumberingListHelper::GenerateNewTemplateCode(numbering);
      // Start and number format matter only where a number is shown, so bullet levels end here.
      if (!numbered) return;
      if (Info().start > 0) record.SetStart(Info().start);
      if (Info().format != NumberingFormat::Decimal) record.format = Info().format;
    });
  }
  const int32_t index =
      AddList(importer, std::make_unique<AbstractNumberingList>(numbering, std::move(levels)));
  is_old_numbering_list_created_ = true;
  return index;
}

}  // namespace qw::rtf
