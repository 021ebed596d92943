// Fields: a "\field" group with an instruction group ("\fldinst", the code) and a result group
// ("\fldrslt"). The field's three marks go into the story when its code starts, the code and
// result text between them as it is read, so fields nest as their groups do.
#pragma once

#include <memory>

#include "formats/rtf/import/destination_piece_table.h"

namespace qw::rtf {

struct RtfFieldInfo;

// The destinations of a field's groups; they read every body word. Each counts the groups opened
// inside its own, so that it knows when its own group ends.
class FieldSubDestination : public DefaultDestination {
 public:
  explicit FieldSubDestination(Importer& importer);
  std::unique_ptr<DestinationBase> CreateClone() override;
  void IncreaseGroupLevel() override;
  void BeforePopRtfState() override;
  int32_t NestedGroupLevel() const { return nested_group_level_; }

 protected:
  virtual void FinishFieldPart() {}
  // Makes the field's marks when the field has none yet; the position stands after the code
  // start mark.
  void EnsureField(RtfFieldInfo& info);
  virtual std::unique_ptr<FieldSubDestination> CreateInstance() = 0;

 private:
  int32_t nested_group_level_ = 1;
};

// A field part whose nested groups get a new part of its own class, Self.
template <typename Self, typename Base = FieldSubDestination>
class ClonedFieldSubDestination : public Base {
 public:
  using Base::Base;

 protected:
  std::unique_ptr<FieldSubDestination> CreateInstance() override {
    return std::make_unique<Self>(this->GetImporter());
  }
};

// The "\field" group itself.
class FieldDestination : public ClonedFieldSubDestination<FieldDestination> {
 public:
  using ClonedFieldSubDestination::ClonedFieldSubDestination;
  static const KeywordTranslatorTable& CreateFieldKeywords();

 protected:
  const ControlCharTranslatorTable* ControlCharHT() const override { return nullptr; }
  const KeywordTranslatorTable* KeywordHT() const override { return &CreateFieldKeywords(); }
  void FinishFieldPart() override;
};

class CodeFieldDestination : public ClonedFieldSubDestination<CodeFieldDestination> {
 public:
  using ClonedFieldSubDestination::ClonedFieldSubDestination;

 protected:
  void ProcessCharCore(char16_t ch) override;
  void ProcessTextCore(std::u16string_view text) override;
  void FinishFieldPart() override;

 private:
  static void NoteCodeWord(RtfFieldInfo& info, std::u16string_view text);
};

// Where hyperlinks are not allowed: a HYPERLINK field leaves its result as plain text.
class CodeFieldHyperlinksDisabledDestination
    : public ClonedFieldSubDestination<CodeFieldHyperlinksDisabledDestination,
                                       CodeFieldDestination> {
 public:
  using ClonedFieldSubDestination::ClonedFieldSubDestination;

 protected:
  void ProcessCharCore(char16_t ch) override;
  void ProcessTextCore(std::u16string_view text) override;
  void FinishFieldPart() override;
};

class ResultFieldDestination : public ClonedFieldSubDestination<ResultFieldDestination> {
 public:
  using ClonedFieldSubDestination::ClonedFieldSubDestination;
};

// "\field": a new field on the story's stack, read by a field destination.
void StartFieldHandler(Importer& importer, int32_t value, bool has_value);

}  // namespace qw::rtf
