// The paragraph numbering of RTF before list tables: "\pn" groups inside paragraphs and the level
// descriptions of "\pnseclvlN" groups, turned into the model's lists. A "\pn" group decides
// whether its paragraph starts a list, continues the one before it or is an unnumbered
// continuation; the current list stays in the input position for the next paragraph.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "formats/rtf/import/destination_base.h"
#include "model/formatting/list_level_info.h"

namespace qw::rtf {

// One level description: what its keywords give the level.
struct OldListLevelInfo {
  bool include_information_from_previous_level = false;
  int32_t indent = 0;
  NumberingFormat format = NumberingFormat::Decimal;
  int32_t start = 1;
  ListNumberAlignment alignment = ListNumberAlignment::Left;
  bool skip_numbering = false;
  std::u16string text_after;
  std::u16string text_before;
  bool operator==(const OldListLevelInfo&) const = default;
};

// The level descriptions read so far (by level number, 1 to 9) and what each old-style list was
// made from (by list index).
struct OldNumberingState {
  std::vector<OldListLevelInfo> level_infos;
  std::map<int32_t, OldListLevelInfo> list_infos;
};

class TextBeforeDestination : public ClonedStringValueDestination<TextBeforeDestination> {
 public:
  using ClonedStringValueDestination::ClonedStringValueDestination;
  Role GroupRole() const override { return Role::TextBefore; }
};

class TextAfterDestination : public ClonedStringValueDestination<TextAfterDestination> {
 public:
  using ClonedStringValueDestination::ClonedStringValueDestination;
  Role GroupRole() const override { return Role::TextAfter; }
};

class DestinationOldParagraphNumberingBase : public DestinationBase {
 public:
  DestinationOldParagraphNumberingBase(Importer& importer, std::shared_ptr<OldListLevelInfo> info)
      : DestinationBase(importer), info_(std::move(info)) {}
  void NestedGroupFinished(DestinationBase& nested) override;
  void BeforePopRtfState() override;
  OldListLevelInfo& Info() const { return *info_; }

 protected:
  const KeywordTranslatorTable* KeywordHT() const override;
  static void AppendParagraphNumberingDescKeywords(KeywordTranslatorTable& table);
  const std::shared_ptr<OldListLevelInfo>& SharedInfo() const { return info_; }

 private:
  std::shared_ptr<OldListLevelInfo> info_;
  std::u16string text_after_;
  std::u16string text_before_;
};

// "\pnseclvlN": level description N of the document.
class DestinationOldSectionNumberingLevel : public DestinationOldParagraphNumberingBase {
 public:
  DestinationOldSectionNumberingLevel(Importer& importer, int32_t level_number);
  std::unique_ptr<DestinationBase> CreateClone() override;
  void BeforePopRtfState() override;

 private:
  int32_t level_number_;
};

// "\pn": the numbering of one paragraph.
class DestinationOldParagraphNumbering
    : public ClonedDestination<DestinationOldParagraphNumbering,
                               DestinationOldParagraphNumberingBase> {
 public:
  explicit DestinationOldParagraphNumbering(Importer& importer);
  void BeforePopRtfState() override;
  void AfterPopRtfState() override;

  bool IsOldNumberingListCreated() const { return is_old_numbering_list_created_; }
  int32_t ListLevelIndex() const { return list_level_index_; }
  int32_t MultiLevelListIndex() const { return multi_level_list_index_; }
  int32_t OldLevelNumber() const { return old_level_number_; }
  bool SimpleList() const { return simple_list_; }
  int32_t SimpleListIndex() const { return simple_list_index_; }
  bool SkipNumbering() const { return skip_numbering_; }
  // "\pnlvlN": a level of the section's multi-level list, or 10 for a simple list.
  void SetOldLevelNumber(int32_t value);
  void SetSimpleList(bool value) { simple_list_ = value; }
  void SetExplicitListLevelIndex() { explicit_list_level_index_ = true; }
  void SetExplicitNumberingListIndex() { explicit_numbering_list_index_ = true; }

 protected:
  const KeywordTranslatorTable* KeywordHT() const override;

 private:
  void CreateNewList();
  void CreateMultiLevelList();
  void CreateBulletList();
  void CreateOrContinueSimpleList();
  // The list a simple list continues; -1 when a new one is made.
  int32_t FindListToContinue() const;
  void ContinueSimpleList(int32_t list_index);
  void CreateSimpleList();
  // The nine levels of a bullet or a single-level list, each indented a step further, the group's
  // text around the number (a bullet list has none); the new list's index.
  int32_t AddSteppedList(bool numbered);

  bool is_old_numbering_list_created_ = false;
  int32_t list_level_index_ = 0;
  int32_t multi_level_list_index_ = -1;
  int32_t old_level_number_ = -1;
  bool simple_list_ = false;
  int32_t simple_list_index_ = -1;
  bool skip_numbering_ = false;
  bool explicit_numbering_list_index_ = false;
  bool explicit_list_level_index_ = false;
  int32_t numbering_list_index_ = -1;
};

}  // namespace qw::rtf
