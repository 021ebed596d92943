// RTF lists: the list table ("\*\listtable", one "\list" per abstract list with its "\listlevel"
// groups) and the list override table ("\*\listoverridetable", one "\listoverride" per list that
// paragraphs name with "\ls"), their records, the destinations that read them, and the converter
// that turns them into the model's abstract lists, lists and list styles once both are read.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formats/import/list_level_text.h"
#include "formats/rtf/import/destination_base.h"
#include "model/formatting/list_level_info.h"
#include "model/numbering/numbering_list_level.h"

namespace qw::rtf {

// "\levelnfcN": the format of code N (0 to 65); nothing for another code.
[[nodiscard]] std::optional<NumberingFormat> NumberingFormatOfCode(int32_t code);

enum class NumberingListType : uint8_t { Unknown, Hybrid, Simple };

// One "\listlevel": a model level plus the level text (its first character the length) and the
// level numbers (offsets into the text) it was written with.
class ListLevel : public qw::ListLevel {
 public:
  explicit ListLevel(SimpleDocumentModel& document_model);

  const std::u16string& Text() const { return text_; }
  void SetText(std::u16string value) { text_ = std::move(value); }
  const std::u16string& Number() const { return number_; }
  void SetNumber(std::u16string value) { number_ = std::move(value); }
  // The model's display format of the level text; empty without a text.
  std::u16string CreateDisplayFormatString() const;

 private:
  std::u16string text_;
  std::u16string number_;
};

// One "\list".
struct NumberingList {
  int32_t id = 0;
  std::vector<std::shared_ptr<ListLevel>> levels;
  std::u16string name;
  NumberingListType numbering_list_type = NumberingListType::Unknown;
  int32_t parent_style_id = 0;
  std::u16string style_name;
};

// One "\lfolevel".
struct ListOverrideLevel {
  std::shared_ptr<ListLevel> level;
  bool override_format = false;
  bool override_start_at = false;
  int32_t start_at = INT32_MIN;
};

// One "\listoverride".
struct NumberingListOverride {
  int32_t id = 0;
  int32_t list_id = 0;
  std::vector<std::shared_ptr<ListOverrideLevel>> levels;
};

// What the two tables have given so far.
struct ListTables {
  std::vector<std::shared_ptr<NumberingList>> list_table;
  std::vector<std::shared_ptr<NumberingListOverride>> list_override_table;
};

class ListTableDestination : public DestinationBase {
 public:
  ListTableDestination(Importer& importer, std::shared_ptr<NumberingList> current_list)
      : DestinationBase(importer), current_list_(std::move(current_list)) {}
  std::unique_ptr<DestinationBase> CreateClone() override;
  Role GroupRole() const override { return Role::ListTable; }
  void NestedGroupFinished(DestinationBase& nested) override;

  NumberingList* CurrentList() const { return current_list_.get(); }
  void StartList();

 protected:
  const KeywordTranslatorTable* KeywordHT() const override;

 private:
  std::shared_ptr<NumberingList> current_list_;
};

class ListOverrideTableDestination : public DestinationBase {
 public:
  ListOverrideTableDestination(Importer& importer,
                               std::shared_ptr<NumberingListOverride> current_override)
      : DestinationBase(importer), current_override_(std::move(current_override)) {}
  std::unique_ptr<DestinationBase> CreateClone() override;
  Role GroupRole() const override { return Role::ListOverrideTable; }

  NumberingListOverride* CurrentOverride() const { return current_override_.get(); }
  void StartOverride();

 protected:
  const KeywordTranslatorTable* KeywordHT() const override;

 private:
  std::shared_ptr<NumberingListOverride> current_override_;
};

class ListNameDestination : public ClonedStringValueDestination<ListNameDestination> {
 public:
  using ClonedStringValueDestination::ClonedStringValueDestination;
};

class ListStyleNameDestination : public ClonedStringValueDestination<ListStyleNameDestination> {
 public:
  using ClonedStringValueDestination::ClonedStringValueDestination;
};

class ListLevelTextDestination : public ClonedStringValueDestination<ListLevelTextDestination> {
 public:
  using ClonedStringValueDestination::ClonedStringValueDestination;
  std::unique_ptr<DestinationBase> CreateClone() override;
  int32_t LevelTemplateId() const { return level_template_id_; }
  void SetLevelTemplateId(int32_t value) { level_template_id_ = value; }

 protected:
  const KeywordTranslatorTable* KeywordHT() const override;

 private:
  int32_t level_template_id_ = 0;
};

class ListLevelNumbersDestination
    : public ClonedStringValueDestination<ListLevelNumbersDestination> {
 public:
  using ClonedStringValueDestination::ClonedStringValueDestination;
};

// "\listlevel": the level's own words and the paragraph and character words, which format the
// level as they would format text.
class ListLevelDestination : public DestinationBase {
 public:
  // A new level; the character formatting read so far is not the level's.
  explicit ListLevelDestination(Importer& importer);
  ListLevelDestination(Importer& importer, std::shared_ptr<ListLevel> level)
      : DestinationBase(importer), level_(std::move(level)) {}
  std::unique_ptr<DestinationBase> CreateClone() override;
  void NestedGroupFinished(DestinationBase& nested) override;
  void BeforePopRtfState() override;

  const std::shared_ptr<ListLevel>& Level() const { return level_; }
  // The first code of the format (8 for None); -1 when no code has it.
  static int32_t NumberingFormatsIndexOf(NumberingFormat format);

 protected:
  bool ProcessKeywordCore(std::string_view keyword, int32_t parameter_value,
                          bool has_parameter) override;
  void ProcessControlCharCore(char16_t) override {}
  const KeywordTranslatorTable* KeywordHT() const override;

 private:
  std::shared_ptr<ListLevel> level_;
};

class ListOverrideLevelDestination : public DestinationBase {
 public:
  ListOverrideLevelDestination(Importer& importer,
                               std::shared_ptr<ListOverrideLevel> override_level)
      : DestinationBase(importer), override_level_(std::move(override_level)) {}
  std::unique_ptr<DestinationBase> CreateClone() override;
  ListOverrideLevel& OverrideLevel() const { return *override_level_; }

 protected:
  const KeywordTranslatorTable* KeywordHT() const override;

 private:
  std::shared_ptr<ListOverrideLevel> override_level_;
};

// Turns the read tables into the model's lists and fills the importer's map from "\ls" numbers
// to model list indexes.
class ListConverter {
 public:
  explicit ListConverter(Importer& importer) : importer_(&importer) {}
  void Convert(const ListTables& tables);

 private:
  void ConvertAbstractLists(const ListTables& tables);
  void ConvertStyleOverrides(const ListTables& tables);
  void CreateListStyleLists();
  void ConvertOverrides(const ListTables& tables);
  int32_t FindAbstractList(int32_t id) const;

  Importer* importer_;
  // RTF list id to the list style that list defines.
  std::vector<std::pair<int32_t, int32_t>> style_cross_table_;
  // Abstract lists added by this conversion (their model indexes), by RTF list id.
  std::vector<std::pair<int32_t, int32_t>> abstract_lists_;
};

}  // namespace qw::rtf
