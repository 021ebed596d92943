// The mail-merge group ("\mailmerge"): the data source's connection string, query and name, and
// its field map. The other mail-merge words are not read.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "formats/rtf/import/destination_base.h"

namespace qw::rtf {

class MailMergeDestination : public ClonedDestination<MailMergeDestination> {
 public:
  using ClonedDestination::ClonedDestination;
  static const KeywordTranslatorTable& CreateKeywordTable();

 protected:
  const KeywordTranslatorTable* KeywordHT() const override { return &CreateKeywordTable(); }
};

// "\mmodsofldmpdata": the words of the last entry of the field map (made when there is none).
class FieldMapDataDestination : public ClonedDestination<FieldMapDataDestination> {
 public:
  using ClonedDestination::ClonedDestination;
  static const KeywordTranslatorTable& CreateKeywordTable();

 protected:
  const KeywordTranslatorTable* KeywordHT() const override { return &CreateKeywordTable(); }
};

// One text property: at the end of the group the text, without the double quotes and spaces
// around it, goes to the modifier.
class StringPropertyBaseDestination : public DestinationBase {
 public:
  using PropertyModifier = std::function<void(const std::u16string&)>;
  StringPropertyBaseDestination(Importer& importer, PropertyModifier modifier);
  std::unique_ptr<DestinationBase> CreateClone() override;
  void AfterPopRtfState() override;

 protected:
  void ProcessCharCore(char16_t ch) override { value_.push_back(ch); }
  const ControlCharTranslatorTable* ControlCharHT() const override;

 private:
  PropertyModifier modifier_;
  std::u16string value_;
};

}  // namespace qw::rtf
