// The walk every writer builds on: sections, their headers and footers, the paragraphs of each
// story, tables with their rows and cells (nested ones too), the runs of each paragraph and the
// bookmark and range-permission ends between runs. Each thing met goes to a virtual hook; writers
// override the hooks they need. The walk counts fields, footnotes and endnotes, numbers list
// paragraphs per story, keeps the background colour of the open tables and drives the progress.
// It writes nothing itself.
//
// Boundaries that fall inside a run split that run for the walk; the splits are recorded in the
// undo history and taken back when the story's walk ends, whether or not the writer failed.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/export/custom_document_model_exporter.h"
#include "model/formatting/character_formatting_info.h"
#include "model/story/simple_document_model_exporter.h"

namespace qw {

class AbstractNumberingList;
class Bookmark;
class DocumentModel;
class EndNoteRun;
class FieldCodeEndRun;
class FieldCodeStartRun;
class FieldResultEndRun;
class FloatingObjectAnchorRun;
class FootNoteRun;
class FootNoteRunBase;
class InlineObjectRun;
class InlinePictureRun;
class NumberingListCountersCalculator;
class Paragraph;
class ParagraphRun;
class PieceTable;
class RangePermission;
class Section;
class SectionFootNote;
class SectionFooter;
class SectionHeader;
class SectionHeaderFooterBase;
class SectionRun;
class SeparatorTextRun;
class Table;
class TableCell;
class TableRow;
class TextRun;
class VisitableDocumentIntervalBoundaryIterator;

// What runs and interval boundaries call back on the walk: a run hands itself over
// (ISimpleDocumentModelExporter::Export), a boundary reports the end of its bookmark or permission.
class IDocumentModelExporter : public ISimpleDocumentModelExporter {
 public:
  virtual void ExportBookmarkStart(const Bookmark& bookmark) = 0;
  virtual void ExportBookmarkEnd(const Bookmark& bookmark) = 0;
  virtual void ExportRangePermissionStart(const RangePermission& permission) = 0;
  virtual void ExportRangePermissionEnd(const RangePermission& permission) = 0;

 protected:
  ~IDocumentModelExporter() = default;
};

// A table met by the walk, as the walk hands it to ExportTable, ExportTableRow and
// ExportTableCell.
class TableExportInfo {
 public:
  explicit TableExportInfo(qw::Table& table) : table_(&table) {}
  qw::Table& Table() const { return *table_; }
  // The table at `nested_level` among those holding `table` (the table itself at its own level);
  // null when the table is not that deep or its chain of parents breaks.
  static qw::Table* GetParentTable(qw::Table& table, int32_t nested_level);

 private:
  qw::Table* table_;  // not owned
};

// A footnote or endnote as writers that collect notes keep it.
struct FootNoteExportInfo {
  std::u16string number_text;
  int32_t number = 0;
  PieceTable* note = nullptr;  // not owned
  int32_t id = 0;
  friend bool operator==(const FootNoteExportInfo&, const FootNoteExportInfo&) = default;
};
using FootNoteExportInfoList = std::vector<FootNoteExportInfo>;

// List numbers of one story, one counter per abstract list, counted in walk order.
class PieceTableNumberingListCountersManager {
 public:
  PieceTableNumberingListCountersManager();
  ~PieceTableNumberingListCountersManager();
  PieceTableNumberingListCountersManager(const PieceTableNumberingListCountersManager&) = delete;
  PieceTableNumberingListCountersManager& operator=(const PieceTableNumberingListCountersManager&) =
      delete;

  void BeginCalculateCounters();
  // Empty for a paragraph outside any list.
  std::vector<int32_t> CalculateNextCounters(const Paragraph& paragraph);
  void EndCalculateCounters();

 private:
  std::optional<
      std::map<const AbstractNumberingList*, std::unique_ptr<NumberingListCountersCalculator>>>
      calculators_;
};

class DocumentModelExporter : public CustomDocumentModelExporter, public IDocumentModelExporter {
 public:
  DocumentModelExporter(qw::DocumentModel* document_model,
                        std::shared_ptr<IExporterOptions> options);
  ~DocumentModelExporter() override;

  qw::DocumentModel& DocumentModel() const;
  qw::PieceTable& PieceTable() const { return *piece_table_; }
  Section* CurrentSection() const { return current_section_; }
  int32_t ExportedParagraphCount() const { return exported_paragraph_count_; }

  // The entry point: walks the main story with ExportDocument, inside the progress indication.
  void Export();
  using CustomDocumentModelExporter::Export;
  // Walks another story with `action`; the outer story, its counters and its boundaries come
  // back afterwards, also when the action fails.
  void PerformExportPieceTable(qw::PieceTable& piece_table, const std::function<void()>& action);
  PieceTableNumberingListCountersManager& GetPieceTableNumberingListCounters();
  // The colour of the innermost open table or cell; 0 outside tables.
  AlphaColor GetCurrentTableBackgroundColor() const;
  bool ShouldExportRun(const TextRunBase& run) const;
  bool ShouldExportSection(const Section& section) const;
  bool ShouldExportParagraph(const Paragraph& paragraph) const;

  // The run dispatch and the boundary hooks.
  void Export(const TextRunBase& run) override;
  void ExportBookmarkStart(const Bookmark&) override {}
  void ExportBookmarkEnd(const Bookmark&) override {}
  void ExportRangePermissionStart(const RangePermission&) override {}
  void ExportRangePermissionEnd(const RangePermission&) override {}

 protected:
  virtual void ExportTableCell(const TableCell& cell, const TableExportInfo& table_info);
  virtual void ExportDocument();
  virtual void ExportEndNoteRun(const EndNoteRun&) { ++end_note_number_; }
  virtual void ExportEvenPageFooter(SectionFooter& footer, bool linked_to_previous);
  virtual void ExportEvenPageHeader(SectionHeader& header, bool linked_to_previous);
  virtual void ExportFieldCodeEndRun(const FieldCodeEndRun&) { --field_level_; }
  virtual void ExportFieldCodeStartRun(const FieldCodeStartRun&) { ++field_level_; }
  virtual void ExportFieldResultEndRun(const FieldResultEndRun&) {}
  virtual void ExportFirstPageFooter(SectionFooter& footer, bool linked_to_previous);
  virtual void ExportFirstPageHeader(SectionHeader& header, bool linked_to_previous);
  virtual void ExportFloatingObjectAnchorRun(const FloatingObjectAnchorRun&) {}
  virtual void ExportFootNoteRun(const FootNoteRun&) { ++foot_note_number_; }
  // Never called by the walk: writers call them from their own run hooks.
  virtual void ExportFloatingObject(const FloatingObjectAnchorRun&) {}
  virtual void ExportInlinePictureContent(const InlinePictureRun&) {}
  virtual void ExportInlineObjectRun(const InlineObjectRun&) {}
  virtual void ExportInlinePictureRun(const InlinePictureRun&) {}
  virtual void ExportOddPageFooter(SectionFooter& footer, bool linked_to_previous);
  virtual void ExportOddPageHeader(SectionHeader& header, bool linked_to_previous);
  // Exports the paragraph's runs; answers its index.
  virtual int32_t ExportParagraph(const Paragraph& paragraph);
  virtual void ExportParagraphRun(const ParagraphRun&) {}
  virtual void ExportParagraphs(int32_t from, int32_t to);
  virtual void ExportPieceTableContent();
  virtual void ExportTableRow(const TableRow& row, const TableExportInfo& table_info);
  virtual void ExportRun(int32_t run_index);
  virtual void ExportSection(Section& section);
  virtual void ExportSectionHeadersFooters(Section& section);
  virtual void ExportSectionHeadersFootersCore(Section& section);
  virtual void ExportSectionRun(const SectionRun&) {}
  virtual void ExportSeparatorTextRun(const SeparatorTextRun&) {}
  // Answers the table's last paragraph index.
  virtual int32_t ExportTable(const TableExportInfo& table_info);
  virtual void ExportTextRun(const TextRun&) {}
  virtual std::unique_ptr<VisitableDocumentIntervalBoundaryIterator>
  CreateVisitableDocumentIntervalBoundaryIterator();
  virtual bool SkipEmptyParagraphAfterNestedTable() const { return false; }
  virtual std::u16string GetParagraphListText(const Paragraph& paragraph);
  virtual bool ShouldExportHiddenText() const { return false; }
  virtual bool HasVisitableDocumentIntervals() const;
  virtual bool IgnoreTableStructure() const { return false; }
  virtual bool ShouldExportInlinePicture(const InlinePictureRun& run) const;
  virtual int32_t GetTotalParagraphCount() const;
  virtual int32_t GetSectionParagraphCount(const Section& section) const;
  virtual int32_t GetHeaderFooterParagraphCount(const SectionHeaderFooterBase* story) const;
  virtual void UpdateFootNoteNumber(const Section& section);
  virtual void UpdateEndNoteNumber(const Section& section);
  virtual int32_t GetNoteNumberAtSectionStart(const SectionFootNote& settings,
                                              int32_t current_number) const;
  virtual FootNoteExportInfo CreateFootNoteExportInfo(const FootNoteRunBase& note);
  virtual FootNoteExportInfo CreateEndNoteExportInfo(const FootNoteRunBase& note);
  static const FootNoteExportInfo* FindNoteExportInfo(const FootNoteExportInfoList& list,
                                                      const qw::PieceTable* note);
  virtual void ExportIntervalBoundaries(int32_t run_index, int32_t offset);
  virtual void PopVisitableDocumentIntervalBoundaryIterator();
  virtual void PushVisitableDocumentIntervalBoundaryIterator();

  // Splits the runs at every boundary that falls inside a run.
  void SplitRunsAtBoundaries();
  void ExportParagraphRuns(const Paragraph& paragraph);
  void PushTableBackgroundColor(AlphaColor color);
  void PopTableBackgroundColor();

 private:
  void RunWithBoundaries(const std::function<void()>& action);
  // Exports paragraph `index` (or the top table it lies in); answers the last index it covered.
  int32_t ExportParagraphOrTable(int32_t index);
  void AdvanceProgress(int32_t paragraphs);
  // The note's record with the number the given settings format.
  FootNoteExportInfo CreateNoteExportInfo(const FootNoteRunBase& note,
                                          const SectionFootNote* settings, int32_t number) const;
  VisitableDocumentIntervalBoundaryIterator* CurrentIterator() const;

  Section* current_section_ = nullptr;  // not owned
  int32_t field_level_ = 0;
  int32_t foot_note_number_ = 0;
  int32_t end_note_number_ = 0;
  int32_t exported_paragraph_count_ = 0;
  qw::PieceTable* piece_table_;  // not owned
  std::unique_ptr<PieceTableNumberingListCountersManager> piece_table_numbering_list_counters_;
  std::vector<AlphaColor> table_background_color_stack_;
  std::vector<std::unique_ptr<VisitableDocumentIntervalBoundaryIterator>>
      visitable_document_intervals_iterator_stack_;
};

}  // namespace qw
