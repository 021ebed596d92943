// The document-wide caches of the section formatting records. Each starts with its default
// record at index 0, made with the document's unit converter; the footnote cache also holds the
// default endnote settings at index 1.
#pragma once
#include <cstdint>

#include "model/formatting/section_infos.h"
#include "model/formatting/unique_items_cache.h"

namespace qw {

class DocumentModelUnitConverter;

// Left 30 mm, right 15 mm, top and bottom 20 mm, header and footer 12.5 mm from the edges.
class MarginsInfoCache : public UniqueItemsCache<MarginsInfo> {
 public:
  explicit MarginsInfoCache(const DocumentModelUnitConverter& unit_converter);
};

// A portrait Letter page.
class PageInfoCache : public UniqueItemsCache<PageInfo> {
 public:
  explicit PageInfoCache(const DocumentModelUnitConverter& unit_converter);
};

// Starts on the next page.
class GeneralSectionInfoCache : public UniqueItemsCache<GeneralSectionInfo> {
 public:
  explicit GeneralSectionInfoCache(const DocumentModelUnitConverter& unit_converter);
};

// Continues numbering in decimal, no first page number (-1).
class PageNumberingInfoCache : public UniqueItemsCache<PageNumberingInfo> {
 public:
  explicit PageNumberingInfoCache(const DocumentModelUnitConverter& unit_converter);
};

// One equal-width column, 12.5 mm between columns.
class ColumnsInfoCache : public UniqueItemsCache<ColumnsInfo> {
 public:
  explicit ColumnsInfoCache(const DocumentModelUnitConverter& unit_converter);
};

// No line numbers (step 0), restarting at 1 on every page.
class LineNumberingInfoCache : public UniqueItemsCache<LineNumberingInfo> {
 public:
  explicit LineNumberingInfoCache(const DocumentModelUnitConverter& unit_converter);
};

// Footnotes 1, 2, 3 at the bottom of the page; endnotes i, ii, iii at the end of the document.
class FootNoteInfoCache : public UniqueItemsCache<FootNoteInfo> {
 public:
  static constexpr int32_t DefaultFootNoteItemIndex() { return 0; }
  static constexpr int32_t DefaultEndNoteItemIndex() { return 1; }

  explicit FootNoteInfoCache(const DocumentModelUnitConverter& unit_converter);
};

// The seven caches, made together with one unit converter.
class SectionInfoCaches {
 public:
  explicit SectionInfoCaches(const DocumentModelUnitConverter& unit_converter)
      : margins_(unit_converter),
        page_(unit_converter),
        general_(unit_converter),
        page_numbering_(unit_converter),
        columns_(unit_converter),
        line_numbering_(unit_converter),
        foot_note_(unit_converter) {}
  SectionInfoCaches(const SectionInfoCaches&) = delete;
  SectionInfoCaches& operator=(const SectionInfoCaches&) = delete;

  qw::MarginsInfoCache& MarginsInfoCache() { return margins_; }
  qw::PageInfoCache& PageInfoCache() { return page_; }
  qw::GeneralSectionInfoCache& GeneralSectionInfoCache() { return general_; }
  qw::PageNumberingInfoCache& PageNumberingInfoCache() { return page_numbering_; }
  qw::ColumnsInfoCache& ColumnsInfoCache() { return columns_; }
  qw::LineNumberingInfoCache& LineNumberingInfoCache() { return line_numbering_; }
  qw::FootNoteInfoCache& FootNoteInfoCache() { return foot_note_; }

 private:
  qw::MarginsInfoCache margins_;
  qw::PageInfoCache page_;
  qw::GeneralSectionInfoCache general_;
  qw::PageNumberingInfoCache page_numbering_;
  qw::ColumnsInfoCache columns_;
  qw::LineNumberingInfoCache line_numbering_;
  qw::FootNoteInfoCache foot_note_;
};

}  // namespace qw
