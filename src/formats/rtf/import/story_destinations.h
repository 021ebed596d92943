// Destinations of the groups that read into another story (headers, footers, notes) or into the
// document's defaults, and the page background group.
#pragma once

#include <memory>

#include "formats/rtf/import/destination_piece_table.h"

namespace qw::rtf {

class SectionHeaderFooterDestinationBase : public DestinationPieceTable {
 public:
  using DestinationPieceTable::DestinationPieceTable;
};

class SectionPageHeaderDestination : public SectionHeaderFooterDestinationBase {
 public:
  using SectionHeaderFooterDestinationBase::SectionHeaderFooterDestinationBase;
  std::unique_ptr<DestinationBase> CreateClone() override;
};

class SectionPageFooterDestination : public SectionHeaderFooterDestinationBase {
 public:
  using SectionHeaderFooterDestinationBase::SectionHeaderFooterDestinationBase;
  std::unique_ptr<DestinationBase> CreateClone() override;
};

class FootNoteDestinationBase : public DestinationPieceTable {
 public:
  using DestinationPieceTable::DestinationPieceTable;

 protected:
  const KeywordTranslatorTable* KeywordHT() const override;
};

class FootNoteDestination : public FootNoteDestinationBase {
 public:
  using FootNoteDestinationBase::FootNoteDestinationBase;
  std::unique_ptr<DestinationBase> CreateClone() override;
};

class EndNoteDestination : public FootNoteDestinationBase {
 public:
  using FootNoteDestinationBase::FootNoteDestinationBase;
  std::unique_ptr<DestinationBase> CreateClone() override;
};

// "\background": the page colour comes from the fill colour of the shape it holds, which the
// shape reader gives.
class PageBackgroundDestination : public DestinationBase {
 public:
  using DestinationBase::DestinationBase;
  std::unique_ptr<DestinationBase> CreateClone() override;
};

// "\defchp": the document's default character properties.
class DefaultCharacterPropertiesDestination : public DestinationPieceTable {
 public:
  explicit DefaultCharacterPropertiesDestination(Importer& importer);
  bool CanAppendText() const override { return false; }
  void BeforePopRtfState() override;

 protected:
  void ProcessCharCore(char16_t) override {}
  void ProcessTextCore(std::u16string_view) override {}
  const ControlCharTranslatorTable* ControlCharHT() const override { return nullptr; }
  const KeywordTranslatorTable* KeywordHT() const override;
};

// "\defpap": the document's default paragraph properties.
class DefaultParagraphPropertiesDestination : public DestinationPieceTable {
 public:
  explicit DefaultParagraphPropertiesDestination(Importer& importer);
  bool CanAppendText() const override { return false; }
  void BeforePopRtfState() override;

 protected:
  void ProcessCharCore(char16_t) override {}
  void ProcessTextCore(std::u16string_view) override {}
  const ControlCharTranslatorTable* ControlCharHT() const override { return nullptr; }
  const KeywordTranslatorTable* KeywordHT() const override;
};

// "\footnote": a new note read from the rest of the group.
void OpenFootNoteHandler(Importer& importer, int32_t value, bool has_value);

}  // namespace qw::rtf
