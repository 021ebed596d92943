/*
 * Turns the words of a mail-merge group into settings of the document's mail-merge properties. Two
 * keyword tables, each built once on first use, map words to handlers: some write a value at once,
 * while those for text install a string collector that holds a setter. The collector gathers
 * characters until its group closes, then trims them and calls the setter. The setters write
 * through raw pointers taken when the word was read, so the properties and the map entry must stay
 * alive and in place until then.
 */
#include "formats/rtf/import/destination_mail_merge.h"

#include <utility>

#include "formats/rtf/import/importer.h"
#include "model/core/mail_merge.h"
#include "model/document/document_mail_merge.h"

namespace qw::rtf {
namespace {

qw::MailMergeProperties& Properties(Importer& importer) {
  return importer.MailMerge().MailMergeProperties();
}

// The entry the field-map words write: the last one, made when the map is empty.
FieldMapData& CurrentEntry(Importer& importer) {
  FieldMapDataCollection& map = Properties(importer).DataSourceObjectProperties().FieldsMapData();
  if (map.Count() == 0) return map.Add(std::make_shared<FieldMapData>());
  return map[map.Count() - 1];
}

// The setter is a template argument, not a captured value, so each word gets a plain function of
// its own that fits the keyword table.
template <void (qw::MailMergeProperties::*kSetter)(const std::u16string&)>
void MailMergeStringHandler(Importer& i, int32_t, bool) {
  qw::MailMergeProperties* properties = &Properties(i);
  i.SetDestination(std::make_unique<StringPropertyBaseDestination>(
      i, [properties](const std::u16string& value) { (properties->*kSetter)(value); }));
}

template <void (FieldMapData::*kSetter)(const std::u16string&)>
void FieldMapStringHandler(Importer& i, int32_t, bool) {
  FieldMapData* entry = &CurrentEntry(i);
  i.SetDestination(std::make_unique<StringPropertyBaseDestination>(
      i, [entry](const std::u16string& value) { (entry->*kSetter)(value); }));
}

template <MailMergeFieldType kType>
void FieldTypeHandler(Importer& i, int32_t, bool) {
  CurrentEntry(i).SetFieldType(kType);
}

void IgnoredHandler(Importer&, int32_t, bool) {}

bool IsTrimmed(char16_t ch) { return ch == u'"' || ch == u' '; }

// Text still waiting in the decoder goes out first, so that the backslash lands after it.
void EscapedBackslashHandler(Importer& i, char16_t ch) {
  i.FlushDecoder();
  i.Destination().ProcessChar(ch);
}

}  // namespace

const KeywordTranslatorTable& MailMergeDestination::CreateKeywordTable() {
  static const KeywordTranslatorTable kTable = [] {
    KeywordTranslatorTable t;
    t.Add("mmconnectstr", MailMergeStringHandler<&qw::MailMergeProperties::SetConnectionString>);
    t.Add("mmquery", MailMergeStringHandler<&qw::MailMergeProperties::SetQuery>);
    t.Add("mmdatasource", MailMergeStringHandler<&qw::MailMergeProperties::SetDataSource>);
    t.Add(
        "mmodsofldmpdata", +[](Importer& i, int32_t, bool) {
          i.SetDestination(std::make_unique<FieldMapDataDestination>(i));
        });
    return t;
  }();
  return kTable;
}

const KeywordTranslatorTable& FieldMapDataDestination::CreateKeywordTable() {
  static const KeywordTranslatorTable kTable = [] {
    KeywordTranslatorTable t;
    t.Add("mmfttypenull", FieldTypeHandler<MailMergeFieldType::Null>);
    t.Add("mmfttypedbcolumn", FieldTypeHandler<MailMergeFieldType::DbColumn>);
    // Listed so that the words are known here, yet the entry's field type stays as it was.
    for (const char* word :
         {"mmfttypeaddress", "mmfttypesalutation", "mmfttypemapped", "mmfttypebarcode"})
      t.Add(word, IgnoredHandler);
    t.Add("mmodsoname", FieldMapStringHandler<&FieldMapData::SetColumnName>);
    t.Add("mmodsomappedname", FieldMapStringHandler<&FieldMapData::SetMappedName>);
    // A bare word stores -1 as the column.
    t.Add(
        "mmodsofmcolumn",
        +[](Importer& i, int32_t v, bool h) { CurrentEntry(i).SetColumnIndex(h ? v : -1); });
    // Only an explicit 0 turns the flag off; a bare word or another number turns it on.
    t.Add(
        "mmodsodynaddr",
        +[](Importer& i, int32_t v, bool h) { CurrentEntry(i).SetDynamicAddress(!(h && v == 0)); });
    // A missing or negative id is stored as 0.
    t.Add(
        "mmodsolid", +[](Importer& i, int32_t v, bool h) {
          CurrentEntry(i).SetMergeFieldNameLanguageId(h && v >= 0 ? v : 0);
        });
    return t;
  }();
  return kTable;
}

StringPropertyBaseDestination::StringPropertyBaseDestination(Importer& importer,
                                                             PropertyModifier modifier)
    : DestinationBase(importer), modifier_(std::move(modifier)) {}

// The clone shares the purpose but not the text collected so far.
std::unique_ptr<DestinationBase> StringPropertyBaseDestination::CreateClone() {
  return std::make_unique<StringPropertyBaseDestination>(GetImporter(), modifier_);
}

// Trims the two ends only: "Sales list" in quotes loses the quotes and keeps its inner space. Text
// of nothing but quotes and spaces still reaches the modifier, as an empty string.
void StringPropertyBaseDestination::AfterPopRtfState() {
  size_t start = 0;
  size_t end = value_.size();
  while (start < end && IsTrimmed(value_[start])) ++start;
  while (end > start && IsTrimmed(value_[end - 1])) --end;
  modifier_(value_.substr(start, end - start));
}

const ControlCharTranslatorTable* StringPropertyBaseDestination::ControlCharHT() const {
  static const ControlCharTranslatorTable kTable({{u'\\', EscapedBackslashHandler}});
  return &kTable;
}

}  // namespace qw::rtf
