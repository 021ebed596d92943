// Sections of the main story. A section is a run of consecutive paragraphs that shares one page
// setup (margins, page, general settings, page numbering, columns, line numbering, footnote and
// endnote settings) and one set of headers and footers. The document keeps its sections in
// document order; they cover the main story without gap or overlap.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "base/multicast_event.h"
#include "model/core/custom_section.h"
#include "model/document/section_headers_footers.h"
#include "model/formatting/section_properties.h"

namespace qw {

class CustomPieceTable;
class DocumentModel;
class DocumentSettings;

// The tier of a section that the document model builds on; formatting comes with Section.
class SimpleSection : public CustomSection {
 public:
  using CustomSection::CustomSection;
  void SubscribeInnerObjectsEvents() override {}
  void UnsubscribeInnerObjectsEvents() override {}
  void SubscribeHeadersFootersEvents() override {}
  void UnsubscribeHeadersFootersEvents() override {}
};

// The simple model's tier of the section list; the full model's list tells it of every section
// that comes and goes.
class SimpleSectionCollection : public CustomSectionCollection {};

class Section : public SimpleSection {
 public:
  // Every property object starts at its family's default record (notes at the default footnote
  // and endnote records); no headers or footers; paragraph indexes -1.
  explicit Section(qw::DocumentModel* document_model);
  ~Section() override;

  qw::DocumentModel& GetDocumentModel() const { return *document_model_; }
  // The settings of the section's document, which some page settings are (odd and even pages).
  qw::DocumentSettings& DocumentSettings() const;

  SectionMargins& Margins() const { return *margins_; }
  SectionColumns& Columns() const { return *columns_; }
  SectionPage& Page() const { return *page_; }
  SectionGeneralSettings& GeneralSettings() const { return *general_settings_; }
  SectionPageNumbering& PageNumbering() const { return *page_numbering_; }
  SectionLineNumbering& LineNumbering() const { return *line_numbering_; }
  SectionFootNote& FootNote() const { return *foot_note_; }
  SectionFootNote& EndNote() const { return *end_note_; }
  SectionHeaders& Headers() const { return *headers_; }
  SectionFooters& Footers() const { return *footers_; }

  // A section of the same document: its formatting (undoably), its header and footer indexes,
  // then its paragraph range.
  void CopyFrom(const CustomSection& section) override;
  // Each property object takes the source's record of its family, undoably.
  void CopyFromCore(const Section& section);
  // Every property object back to its family's default record, undoably.
  void Reset();

  void SubscribeInnerObjectsEvents() override;
  void UnsubscribeInnerObjectsEvents() override;
  void SubscribeHeadersFootersEvents() override;
  void UnsubscribeHeadersFootersEvents() override;

  // The stories of the stored headers and footers (first, odd, even headers, then footers) and
  // the stories anchored in them.
  virtual void AddPieceTables(std::vector<CustomPieceTable*>& result, bool include_unreferenced);
  bool HasNonEmptyHeadersOrFooters() const;
  // Every paragraph of the section is hidden text (its paragraph mark is hidden), or the section
  // holds no paragraph.
  bool IsHidden() const;
  // At least 1, whatever ColumnCount a file gave.
  int32_t GetActualColumnsCount() const { return columns_->GetActualColumnsCount(); }
  Section* Previous() const;
  Section* Next() const;
  // The run range of this section's paragraphs in the main story (start -1 before the section
  // has paragraphs): what a change of its formatting affects.
  void GetAffectedRange(int32_t& start_run_index, int32_t& end_run_index) const;

  // Inner…: the section's own header or footer of the kind; the plain getters answer the one shown.
  SectionHeader* InnerFirstPageHeader() const { return HeaderOf(RichEditHeaderFooterType::First); }
  SectionHeader* InnerOddPageHeader() const { return HeaderOf(RichEditHeaderFooterType::Odd); }
  SectionHeader* InnerEvenPageHeader() const { return HeaderOf(RichEditHeaderFooterType::Even); }
  SectionHeader* OddPageHeader() const { return InnerOddPageHeader(); }
  // Only when the section has a different first page.
  SectionHeader* FirstPageHeader() const;
  // The odd header unless the document has different odd and even pages.
  SectionHeader* EvenPageHeader() const;
  SectionFooter* InnerFirstPageFooter() const { return FooterOf(RichEditHeaderFooterType::First); }
  SectionFooter* InnerOddPageFooter() const { return FooterOf(RichEditHeaderFooterType::Odd); }
  SectionFooter* InnerEvenPageFooter() const { return FooterOf(RichEditHeaderFooterType::Even); }
  SectionFooter* OddPageFooter() const { return InnerOddPageFooter(); }
  SectionFooter* FirstPageFooter() const;
  SectionFooter* EvenPageFooter() const;

  // The stored indexes; setting one stores it without history.
  int32_t InnerFirstPageHeaderIndex() const;
  void SetInnerFirstPageHeaderIndex(int32_t value);
  int32_t InnerOddPageHeaderIndex() const;
  void SetInnerOddPageHeaderIndex(int32_t value);
  int32_t InnerEvenPageHeaderIndex() const;
  void SetInnerEvenPageHeaderIndex(int32_t value);
  int32_t InnerFirstPageFooterIndex() const;
  void SetInnerFirstPageFooterIndex(int32_t value);
  int32_t InnerOddPageFooterIndex() const;
  void SetInnerOddPageFooterIndex(int32_t value);
  int32_t InnerEvenPageFooterIndex() const;
  void SetInnerEvenPageFooterIndex(int32_t value);

  // The header stored for the type of `footer`, and the other way round.
  SectionHeader* GetCorrespondingHeader(const SectionFooter& footer) const;
  SectionFooter* GetCorrespondingFooter(const SectionHeader& header) const;

  // Whether the document shows different headers on odd and even pages.
  bool DifferentOddAndEvenPages() const;

 private:
  SectionHeader* HeaderOf(RichEditHeaderFooterType type) const { return headers_->GetObject(type); }
  SectionFooter* FooterOf(RichEditHeaderFooterType type) const { return footers_->GetObject(type); }
  template <typename F>
  void ForEachPropertyObject(F&& f) const;

  qw::DocumentModel* document_model_;  // not owned; the lower tiers keep the same model
  std::unique_ptr<SectionMargins> margins_;
  std::unique_ptr<SectionColumns> columns_;
  std::unique_ptr<SectionPage> page_;
  std::unique_ptr<SectionGeneralSettings> general_settings_;
  std::unique_ptr<SectionPageNumbering> page_numbering_;
  std::unique_ptr<SectionLineNumbering> line_numbering_;
  std::unique_ptr<SectionFootNote> foot_note_;
  std::unique_ptr<SectionFootNote> end_note_;
  std::unique_ptr<SectionHeaders> headers_;
  std::unique_ptr<SectionFooters> footers_;
  std::vector<std::pair<UndoableIndexBasedObject*, EventToken>> affected_range_handlers_;
};

// The position of `section` in `sections`, -1 when it is not there.
int32_t IndexOfSection(const CustomSectionCollection& sections, const CustomSection* section);

// Raised by the document when a section is inserted or removed.
class SectionEventArgs : public EventArgs {
 public:
  explicit SectionEventArgs(int32_t section_index) : section_index_(section_index) {}
  int32_t SectionIndex() const { return section_index_; }

 private:
  int32_t section_index_;
};

// A detached copy of a section's page values, for the rulers and the column-size command.
class SectionProperties {
 public:
  explicit SectionProperties(Section& section);
  // The copy carries the source's values, its columns too: a ruler makes such copies while a
  // margin or column is dragged and draws the drag from them.
  SectionProperties(const SectionProperties& source);
  SectionProperties& operator=(const SectionProperties&) = delete;

  int32_t PageWidth() const { return page_width_; }
  void SetPageWidth(int32_t v) { page_width_ = v; }
  int32_t PageHeight() const { return page_height_; }
  void SetPageHeight(int32_t v) { page_height_ = v; }
  int32_t LeftMargin() const { return left_margin_; }
  void SetLeftMargin(int32_t v) { left_margin_ = v; }
  int32_t RightMargin() const { return right_margin_; }
  void SetRightMargin(int32_t v) { right_margin_ = v; }
  int32_t TopMargin() const { return top_margin_; }
  void SetTopMargin(int32_t v) { top_margin_ = v; }
  int32_t BottomMargin() const { return bottom_margin_; }
  void SetBottomMargin(int32_t v) { bottom_margin_ = v; }
  // This object's own copy of the section's columns: changing them leaves the section's record
  // (shared by every section that uses it) as it is, until CopyToSection.
  const ColumnInfoView& ColumnInfoCollection() const { return column_info_collection_; }
  // Replaces column `index` (an index of ColumnInfoCollection) by `column`.
  void SetColumnInfo(int32_t index, const ColumnInfo& column);
  bool EqualWidthColumns() const { return equal_width_columns_; }
  void SetEqualWidthColumns(bool v) { equal_width_columns_ = v; }
  int32_t ColumnCount() const { return column_count_; }
  qw::Section& GetSection() const { return *section_; }
  int32_t Space() const { return space_; }
  void SetSpace(int32_t v) { space_ = v; }

  // Writes the values back through the section's undoable setters.
  void CopyToSection(qw::Section& section) const;

 private:
  int32_t page_width_;
  int32_t page_height_;
  int32_t left_margin_;
  int32_t right_margin_;
  int32_t top_margin_;
  int32_t bottom_margin_;
  qw::ColumnInfoCollection columns_;
  // Points into columns_, which never changes its size.
  ColumnInfoView column_info_collection_;
  bool equal_width_columns_;
  int32_t column_count_;
  qw::Section* section_;  // not owned
  int32_t space_;
};

}  // namespace qw
