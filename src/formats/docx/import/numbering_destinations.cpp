/*
 * Turns the numbering part into model lists through nested destinations, one for each open list,
 * instance, level or override. Child handlers find the destination that encloses them on the
 * importer's stack and write their value straight into the object it is building. The results move
 * outward when elements close: a level goes into its abstract list or its override, an override
 * into its list instance, an abstract list into the model. Instances go to the importer as
 * gathered data that names their abstract list by its id text. Once a close has moved its object
 * on, the destination must not be used again.
 */
#include "formats/docx/import/numbering_destinations.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>
#include <utility>

#include "base/utf.h"
#include "formats/docx/import/body_destinations.h"
#include "formats/docx/import/value_maps.h"
#include "model/core/custom_document_model.h"
#include "model/core/unit_converters.h"
#include "model/formatting/character_properties.h"
#include "model/formatting/list_level_properties.h"
#include "model/formatting/paragraph_properties.h"
#include "model/numbering/document_numbering.h"
#include "model/numbering/numbering_list.h"
#include "model/numbering/numbering_list_level.h"
#include "platform/xml/xml_reader.h"

namespace qw::docx {

namespace {

// Gives the destination on top of the importer's stack as a T, or null when it is of another type.
// The handlers below count on the enclosing element being on top, and do nothing when an element
// turns up under a different parent.
template <typename T>
T* Parent(Importer& importer) {
  return dynamic_cast<T*>(importer.PeekDestination());
}

// A missing attribute reads as the empty string, so callers treat it just like an empty val.
std::string Value(Importer& importer, XmlReader& reader) {
  return importer.ReadAttribute(reader, "val").value_or("");
}

// Reads one to eight hex digits with optional spaces around them; empty or longer text or a
// foreign character gives no value. "0000001F" gives 31 and "FFFFFFFF" gives -1.
[[nodiscard]] std::optional<int64_t> ParseHex(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  // The limit of eight digits also keeps the sum within 32 bits, so the casts at the end lose
  // nothing.
  if (text.empty() || text.size() > 8) return std::nullopt;
  int64_t value = 0;
  for (const char c : text) {
    const int digit = HexDigit(static_cast<char16_t>(c));
    if (digit < 0) return std::nullopt;
    value = value * 16 + digit;
  }
  // Eight digits are a 32-bit signed value as written.
  return static_cast<int32_t>(static_cast<uint32_t>(value));
}

// An unknown name gives no value, which leaves the choice of a fallback to the caller.
[[nodiscard]] std::optional<NumberingFormat> NumberingFormatByName(std::string_view name) {
  return NumberingFormatTable().TryGetKeyByOpenXmlString(name);
}

ListLevelDestination* Level(Importer& importer) { return Parent<ListLevelDestination>(importer); }

DestinationPtr OnStart(Importer& importer, XmlReader& reader) {
  if (ListLevelDestination* level = Level(importer)) {
    // A missing start counts as 0, and a negative one is raised to 0.
    const int32_t start = importer.GetWpSTIntegerValue(reader, "val", 0);
    level->Level().ListLevelProperties().SetStart(std::max(0, start));
  }
  return nullptr;
}

// Which kinds of list the document takes: only simple numbering, only bullets, or both.
bool OnlySimpleAllowed(Importer& importer) {
  // This test and the next are both false when the document takes both kinds or neither; the
  // callers then leave the format and the text of bullets-only documents alone.
  const auto& capabilities = importer.DocumentModel().DocumentCapabilities();
  return capabilities.SimpleAllowed() && !capabilities.BulletedAllowed();
}

bool OnlyBulletsAllowed(Importer& importer) {
  const auto& capabilities = importer.DocumentModel().DocumentCapabilities();
  return capabilities.BulletedAllowed() && !capabilities.SimpleAllowed();
}

DestinationPtr OnNumberingFormat(Importer& importer, XmlReader& reader) {
  if (ListLevelDestination* level = Level(importer)) {
    // An unknown or missing format name is read as decimal before the document's capabilities are
    // looked at, so it goes through the same replacement as a decimal level written out.
    NumberingFormat format =
        NumberingFormatByName(Value(importer, reader)).value_or(NumberingFormat::Decimal);
    // A list the document cannot take becomes one it can.
    if (format == NumberingFormat::Bullet && OnlySimpleAllowed(importer))
      format = NumberingFormat::Decimal;
    // The two restrictions exclude each other, so a bullet turned into a decimal above is not
    // turned back here.
    if (format == NumberingFormat::Decimal && OnlyBulletsAllowed(importer))
      format = NumberingFormat::Bullet;
    level->Level().ListLevelProperties().SetFormat(format);
  }
  return nullptr;
}

DestinationPtr OnRestart(Importer& importer, XmlReader& reader) {
  ListLevelDestination* level = Level(importer);
  if (level == nullptr) return nullptr;
  // For the level with index 3, a val of 1 gives the relative level 2 and a val of 3 gives 0, the
  // level directly above. A val of 4 matches neither branch and leaves the properties as they
  // were. A missing val counts as 1, so on the first level, index 0, it changes nothing.
  const int32_t restart = importer.GetWpSTIntegerValue(reader, "val", 1);
  ListLevelProperties& properties = level->Level().ListLevelProperties();
  // The value counts levels from 1: the level restarts after level `restart`, which lies
  // LevelIndex - restart levels above it. 0 means it never restarts; a value past the level's
  // own position says nothing.
  if (restart == 0) {
    properties.SetSuppressRestart(true);
  } else if (restart >= 1 && restart <= level->LevelIndex()) {
    properties.SetRelativeRestartLevel(level->LevelIndex() - restart);
  }
  return nullptr;
}

DestinationPtr OnLegal(Importer& importer, XmlReader& reader) {
  if (ListLevelDestination* level = Level(importer)) {
    // The element without a val means true, so its mere presence turns the conversion on.
    level->Level().ListLevelProperties().SetConvertPreviousLevelNumberingToDecimal(
        importer.GetOnOffValue(reader, "val", true));
  }
  return nullptr;
}

DestinationPtr OnSuffix(Importer& importer, XmlReader& reader) {
  if (ListLevelDestination* level = Level(importer)) {
    const std::string value = Value(importer, reader);
    // The tab stays when val is missing or matches no name in the table.
    char16_t separator = u'\t';
    for (const auto& [character, name] : LevelSeparatorTable()) {
      if (name.open_xml_value == value) separator = character;
    }
    level->Level().ListLevelProperties().SetSeparator(separator);
  }
  return nullptr;
}

DestinationPtr OnLevelText(Importer& importer, XmlReader& reader) {
  if (ListLevelDestination* level = Level(importer)) {
    // The file's pattern is kept in its own spelling until the last step, because both
    // replacements below are written in that spelling or hold no percent sign. Converting earlier
    // would double the percent signs of a pattern that is already converted.
    std::u16string text = Utf8ToUtf16(Value(importer, reader));
    const auto& capabilities = importer.DocumentModel().DocumentCapabilities();
    // Without bullets a bullet level is numbered; with bullets only every level is one.
    if (!capabilities.BulletedAllowed() && ConvertDisplayFormat(text) == text) text = u"%1.";
    // The text and the font belong together: the dot is drawn from Symbol, so the font name goes
    // into the level's own character properties. An rPr read later writes to the same properties.
    if (OnlyBulletsAllowed(importer)) {
      text = u"\u00B7";
      level->Level().CharacterProperties().SetFontName(u"Symbol");
    }
    level->Level().ListLevelProperties().SetDisplayFormatString(ConvertDisplayFormat(text));
  }
  return nullptr;
}

DestinationPtr OnLevelAlignment(Importer& importer, XmlReader& reader) {
  if (ListLevelDestination* level = Level(importer)) {
    std::string value = Value(importer, reader);
    // The newer schema's names for the same alignments.
    if (value == "start") value = "left";
    if (value == "end") value = "right";
    // Any other unknown or missing value aligns the number left.
    level->Level().ListLevelProperties().SetAlignment(
        ListNumberAlignmentTable().GetKeyByStringDef(value, ListNumberAlignment::Left));
  }
  return nullptr;
}

// The returned destination writes into the level's properties by reference. That holds because the
// level moves to its owner when its own element closes, after its children are done.
DestinationPtr OnLevelRunProperties(Importer& importer, XmlReader&) {
  ListLevelDestination* level = Level(importer);
  if (level == nullptr) return nullptr;
  return std::make_shared<TargetRunPropertiesDestination>(importer,
                                                          level->Level().CharacterProperties());
}

DestinationPtr OnLevelParagraphProperties(Importer& importer, XmlReader&) {
  ListLevelDestination* level = Level(importer);
  if (level == nullptr) return nullptr;
  // Tab stops are passed apart from the paragraph properties, since the level holds them in an
  // object of their own.
  return std::make_shared<TargetParagraphPropertiesDestination>(
      importer, level->Level().ParagraphProperties(), &level->Level().Tabs());
}

DestinationPtr OnLevelParagraphStyle(Importer& importer, XmlReader& reader) {
  if (ListLevelDestination* level = Level(importer)) {
    const int32_t index = importer.LookupParagraphStyleIndex(Value(importer, reader));
    // A style id that is not found gives a negative index, and the level then stays without a
    // paragraph style.
    if (index >= 0) level->Level().SetParagraphStyleIndex(index);
  }
  return nullptr;
}

DestinationPtr OnAbstractLevel(Importer& importer, XmlReader&) {
  AbstractNumberingListDestination* list = Parent<AbstractNumberingListDestination>(importer);
  if (list == nullptr) return nullptr;
  // The level gets a plain pointer to the list; the abstractNum destination owns it and gives it
  // away only at its own close, after its levels have closed.
  return std::make_shared<ListLevelDestination>(importer, &list->List());
}

DestinationPtr OnUniqueId(Importer& importer, XmlReader& reader) {
  AbstractNumberingListDestination* list = Parent<AbstractNumberingListDestination>(importer);
  if (list == nullptr) return nullptr;
  // An id that is no hex number leaves the list's id as it was. "FFFFFFFE" is read as -2 and
  // stored as 2; "80000000" is stored as 2147483647. The absolute value is taken in 64 bits, where
  // it cannot overflow.
  if (const std::optional<int64_t> id = ParseHex(Value(importer, reader))) {
    // The absolute value; that of the smallest 32-bit value does not fit and is held at the
    // largest.
    list->List().SetId(static_cast<int32_t>(std::min<int64_t>(std::llabs(*id), INT32_MAX)));
  }
  return nullptr;
}

DestinationPtr OnLegacy(Importer& importer, XmlReader& reader) {
  if (ListLevelDestination* level = Level(importer)) {
    ListLevelProperties& properties = level->Level().ListLevelProperties();
    properties.SetLegacy(true);
    // Both distances are written in twips and count as 0 when missing.
    const auto& units = importer.UnitConverter();
    properties.SetLegacySpace(
        units.TwipsToModelUnits(importer.GetWpSTIntegerValue(reader, "legacySpace", 0)));
    properties.SetLegacyIndent(
        units.TwipsToModelUnits(importer.GetWpSTIntegerValue(reader, "legacyIndent", 0)));
  }
  return nullptr;
}

DestinationPtr OnMultiLevelType(Importer& importer, XmlReader& reader) {
  AbstractNumberingListDestination* list = Parent<AbstractNumberingListDestination>(importer);
  if (list == nullptr) return nullptr;
  // A missing or unknown type counts as simple and so takes the hybrid path below.
  const NumberingType type =
      NumberingListTypeTable().GetKeyByStringDef(Value(importer, reader), NumberingType::Simple);
  // Anything but a multi-level list is a hybrid one: its levels get template codes of their own.
  if (type != NumberingType::MultiLevel) {
    for (int32_t i = 0; i < list->List().OwnLevels().Count(); ++i) {
      // A code other than 0 is kept; 0 stands for no code yet.
      ListLevelProperties& properties = list->List().OwnLevels()[i].ListLevelProperties();
      if (properties.TemplateCode() == 0)
        properties.SetTemplateCode(
            NumberingListHelper::GenerateNewTemplateCode(importer.Numbering()));
    }
  }
  return nullptr;
}

DestinationPtr OnNumberingStyleLink(Importer& importer, XmlReader& reader) {
  AbstractNumberingListDestination* list = Parent<AbstractNumberingListDestination>(importer);
  if (list == nullptr) return nullptr;
  // The list takes its levels from the numbering style: the levels that follow are dropped.
  if (const int32_t index = importer.LookupNumberingStyleIndex(Value(importer, reader)); index >= 0)
    list->List().SetNumberingStyleReferenceIndex(index);
  return nullptr;
}

DestinationPtr OnAbstractReference(Importer& importer, XmlReader& reader) {
  if (NumberingListDestination* list = Parent<NumberingListDestination>(importer)) {
    // The id stays text here and is compared as text later, so the instance does not need its
    // abstract list at this point.
    list->Info().abstract_id = Value(importer, reader);
  }
  return nullptr;
}

DestinationPtr OnStartOverride(Importer& importer, XmlReader& reader) {
  if (ListLevelOverrideDestination* item = Parent<ListLevelOverrideDestination>(importer)) {
    // Without the mark the override would be dropped when its element closes.
    item->MarkRead();
    item->Override().override_start = true;
    item->Override().new_start = importer.GetWpSTIntegerValue(reader, "val", 0);
  }
  return nullptr;
}

DestinationPtr OnOverrideLevel(Importer& importer, XmlReader&) {
  ListLevelOverrideDestination* item = Parent<ListLevelOverrideDestination>(importer);
  if (item == nullptr) return nullptr;
  // A level of its own in the list instance, in place of the abstract list's level.
  item->MarkRead();
  // The null list and the override item tell the level's destination where to deliver: into the
  // override, not into a list.
  return std::make_shared<ListLevelDestination>(importer, nullptr, item);
}

}  // namespace

// Rewrites each percent sign followed by a digit from counting levels from 1 to counting from 0.
// "%3)" becomes "%2:s)", and "5%" becomes "5%%". Just one digit is taken, so "%12" becomes
// "%0:s2"; "%0" gives the same as "%1". Text without a percent sign comes back unchanged, which
// OnLevelText uses to recognize a bullet.
std::u16string ConvertDisplayFormat(std::u16string_view text) {
  std::u16string result;
  result.reserve(text.size() + 8);
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'%' && i + 1 < text.size() && text[i + 1] >= u'0' && text[i + 1] <= u'9') {
      const int digit = text[i + 1] - u'0';
      result += u'%';
      result += static_cast<char16_t>(u'0' + (digit > 0 ? digit - 1 : 0));
      result += u":s";
      // Steps over the digit, which is already part of the placeholder.
      ++i;
    } else if (text[i] == u'%') {
      // A percent sign of the text is doubled, as the model's pattern spells it.
      result += u"%%";
    } else {
      result += text[i];
    }
  }
  return result;
}

const ElementHandlerTable& NumberingsDestination::GetElementHandlerTable() const {
  static const ElementHandlerTable kTable({
      {"abstractNum", Make<AbstractNumberingListDestination>},
      {"num", Make<NumberingListDestination>},
  });
  return kTable;
}

// The list is made at once, before the element's attributes are read, so that child handlers have
// an object to fill. It stays outside the model until the element closes.
AbstractNumberingListDestination::AbstractNumberingListDestination(Importer& importer)
    : ElementDestination(importer),
      list_(std::make_unique<AbstractNumberingList>(importer.Numbering())) {}

AbstractNumberingListDestination::~AbstractNumberingListDestination() = default;

const ElementHandlerTable& AbstractNumberingListDestination::GetElementHandlerTable() const {
  static const ElementHandlerTable kTable({
      {"lvl", OnAbstractLevel},
      {"nsid", OnUniqueId},
      {"multiLevelType", OnMultiLevelType},
      {"numStyleLink", OnNumberingStyleLink},
  });
  return kTable;
}

void AbstractNumberingListDestination::ProcessElementOpen(XmlReader& reader) {
  id_ = GetImporter().ReadAttribute(reader, "abstractNumId").value_or("");
}

void AbstractNumberingListDestination::ProcessElementClose(XmlReader&) {
  // A list without an id could not be named by any instance, so it is discarded together with this
  // destination.
  if (id_.empty()) return;
  AbstractNumberingListCollection& lists = GetImporter().Numbering().AbstractNumberingLists();
  // The count before the add is the index the new list gets. It is recorded under the file's id so
  // that instances can be matched to it.
  const int32_t index = lists.Count();
  lists.Add(std::move(list_));
  GetImporter().AddAbstractListInfo(id_, index);
}

// An override's level is built as an OverrideListLevel, any other as a plain ListLevel; the choice
// rests on override_target alone.
ListLevelDestination::ListLevelDestination(Importer& importer, AbstractNumberingList* list,
                                           ListLevelOverrideDestination* override_target)
    : ElementDestination(importer),
      list_(list),
      override_target_(override_target),
      level_(override_target != nullptr
                 ? std::make_unique<OverrideListLevel>(importer.SimpleModel())
                 : std::make_unique<ListLevel>(importer.SimpleModel())) {}

ListLevelDestination::~ListLevelDestination() = default;

const ElementHandlerTable& ListLevelDestination::GetElementHandlerTable() const {
  static const ElementHandlerTable kTable({
      {"start", OnStart},
      {"numFmt", OnNumberingFormat},
      {"lvlRestart", OnRestart},
      {"isLgl", OnLegal},
      {"legacy", OnLegacy},
      {"suff", OnSuffix},
      {"lvlText", OnLevelText},
      {"lvlJc", OnLevelAlignment},
      {"pPr", OnLevelParagraphProperties},
      {"rPr", OnLevelRunProperties},
      {"pStyle", OnLevelParagraphStyle},
  });
  return kTable;
}

void ListLevelDestination::ProcessElementOpen(XmlReader& reader) {
  Importer& importer = GetImporter();
  level_index_ = importer.GetWpSTIntegerValue(reader, "ilvl", 0);
  ListLevelProperties& properties = level_->ListLevelProperties();
  // These values are set before the children are read, so a level that lacks start, numFmt, suff
  // or lvlText ends with start 0, decimal numbers, a tab and no text.
  properties.SetStart(0);
  properties.SetFormat(NumberingFormat::Decimal);
  properties.SetSeparator(u'\t');
  properties.SetDisplayFormatString(std::u16string());
  if (const std::optional<std::string> code = importer.ReadAttribute(reader, "tplc")) {
    // A code that cannot be parsed becomes 0, the same value that OnMultiLevelType takes as no
    // code.
    properties.SetTemplateCode(static_cast<int32_t>(ParseHex(*code).value_or(0)));
  }
}

void ListLevelDestination::ProcessElementClose(XmlReader&) {
  // An override's level is placed by the index of the enclosing lvlOverride; the ilvl read from
  // the level itself serves OnRestart only.
  if (override_target_ != nullptr && level_ != nullptr) {
    override_target_->Override().level = std::move(level_);
    return;
  }
  // Valid levels run from 0 to 8 and must also exist in the list. A level that fails a check here
  // is destroyed with this destination, and the list keeps the one it had.
  if (list_ == nullptr || level_index_ < 0 || level_index_ > 8) return;
  if (list_->NumberingStyleReferenceIndex() >= 0) return;
  if (level_index_ >= list_->OwnLevels().Count()) return;
  list_->SetLevel(level_index_, std::move(level_));
}

const ElementHandlerTable& NumberingListDestination::GetElementHandlerTable() const {
  static const ElementHandlerTable kTable({
      {"abstractNumId", OnAbstractReference},
      {"lvlOverride", Make<ListLevelOverrideDestination>},
  });
  return kTable;
}

void NumberingListDestination::ProcessElementOpen(XmlReader& reader) {
  // INT32_MIN marks a missing numId, so 0 and other negative numbers still count as given.
  info_.id = GetImporter().GetWpSTIntegerValue(reader, "numId", INT32_MIN);
}

void NumberingListDestination::ProcessElementClose(XmlReader&) {
  // An instance needs both its own id and that of its abstract list; without either it is dropped
  // along with its overrides.
  if (info_.abstract_id.empty() || info_.id == INT32_MIN) return;
  GetImporter().AddListInfo(std::move(info_));
}

const ElementHandlerTable& ListLevelOverrideDestination::GetElementHandlerTable() const {
  static const ElementHandlerTable kTable({
      {"startOverride", OnStartOverride},
      {"lvl", OnOverrideLevel},
  });
  return kTable;
}

void ListLevelOverrideDestination::ProcessElementOpen(XmlReader& reader) {
  override_.level_index = GetImporter().GetWpSTIntegerValue(reader, "ilvl", INT32_MIN);
}

void ListLevelOverrideDestination::ProcessElementClose(XmlReader&) {
  // An override is kept if it held a startOverride or a level and names a level from 0 to 8. A
  // missing ilvl reads as INT32_MIN and fails the range check.
  if (!read_ || override_.level_index < 0 || override_.level_index > 8) return;
  // This needs the enclosing num on top of the stack, so the override's own destination must be
  // off it by the time the close runs.
  NumberingListDestination* list = Parent<NumberingListDestination>(GetImporter());
  if (list != nullptr) list->Info().overrides.push_back(std::move(override_));
}

}  // namespace qw::docx
