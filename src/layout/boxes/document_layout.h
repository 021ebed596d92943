// The upper levels of the layout tree: a document layout holds pages; a page holds main-text page
// areas (one per section part), shared header and footer areas, and the floating objects and
// frames placed on it; an area holds columns and line numbers; a column holds rows.
//
// Pages, areas and columns cover no text themselves: their positions are those of their first and
// last child, and an empty level answers the maximum positions. Lists that most pages and columns
// never need are made on first use.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "base/multicast_event.h"
#include "layout/boxes/column_tables.h"
#include "layout/boxes/counters.h"
#include "layout/boxes/floating_object_boxes.h"
#include "layout/boxes/row.h"

namespace qw {

class IUiDispatcher;

class BoxMeasurer;
class ContentTypeBase;
class CustomDocumentModel;
class CustomSection;
class DocumentLayoutUnitConverter;
class CommentViewInfo;
class SimpleParagraph;
class SimplePieceTable;

// Detail levels of the upper layout tree.
inline constexpr int32_t kPageDetailsLevel = 0;
inline constexpr int32_t kPageAreaDetailsLevel = 1;
inline constexpr int32_t kColumnDetailsLevel = 2;

// Supplies the measurer a layout is built with (a view, the printer, the document server).
class IBoxMeasurerProvider {
 public:
  virtual ~IBoxMeasurerProvider() = default;
  virtual BoxMeasurer* GetMeasurer() = 0;
};

class Page;
class PageArea;
class Column;

// A collection of one layout level: a hit sets the level through the calculator's setter, a miss
// clears it.
template <typename T, auto kSetLevel>
class LayoutLevelCollection : public BoxCollectionBase<T> {
 public:
  void RegisterSuccessfulItemHitTest(BoxHitTestCustomCalculator& calculator, Box& item) override {
    (RequireBoxHitTestCalculator(calculator).*kSetLevel)(&static_cast<T&>(item));
  }
  void RegisterFailedItemHitTest(BoxHitTestCustomCalculator& calculator) override {
    (RequireBoxHitTestCalculator(calculator).*kSetLevel)(nullptr);
  }
};

class PageCollection : public LayoutLevelCollection<Page, &IBoxHitTestCalculator::SetPage> {};
class PageAreaCollection
    : public LayoutLevelCollection<PageArea, &IBoxHitTestCalculator::SetPageArea> {};
class ColumnCollection : public LayoutLevelCollection<Column, &IBoxHitTestCalculator::SetColumn> {};
class RowCollection : public LayoutLevelCollection<Row, &IBoxHitTestCalculator::SetRow> {};

class LineNumberBoxCollection : public BoxCollectionBase<LineNumberBox> {
 public:
  void RegisterSuccessfulItemHitTest(BoxHitTestCustomCalculator& /*calculator*/,
                                     Box& /*item*/) override {}
  void RegisterFailedItemHitTest(BoxHitTestCustomCalculator& /*calculator*/) override {}
};

// The levels above rows share this: no run, no text, no prototype.
class LayoutLevelBox : public BoxOfKind<NoPositionBox, kContentBoxKind> {
 public:
  RunBase* GetRun(CustomPieceTable& piece_table) const override;
  Ref<Box> CreateBox() const override;
  std::u16string GetText(SimplePieceTable& table) const override;

 protected:
  // A page raises the engine's "Internal error!", areas and columns "An internal error occurred".
  virtual bool RaisesEngineInternalError() const { return false; }

 private:
  [[noreturn]] void ThrowLevelError() const;
};

class ColumnExtendedBoxes {
 public:
  // Inner…: null when never made; ParagraphFrames makes it.
  ParagraphFrameBoxCollection* InnerParagraphFrames() const { return paragraph_frames_.get(); }
  ParagraphFrameBoxCollection& ParagraphFrames();
  // The table layout makes the list on first use (layout/tables: Tables(column)).
  ColumnTables* InnerTables() const { return tables_.get(); }
  void SetTables(std::unique_ptr<ColumnTables> value) { tables_ = std::move(value); }

 private:
  std::unique_ptr<ParagraphFrameBoxCollection> paragraph_frames_;
  std::unique_ptr<ColumnTables> tables_;
};

// Work a column owes what it holds: done before anything reads the column's rows or tables.
// A key that widens a table's column moves the table's rows across on the pages the window shows
// and leaves this on the others, which the paint, the layout or the final pass settles once it
// comes to them.
class ColumnOwedWork {
 public:
  virtual ~ColumnOwedWork() = default;
  // Brings the column's rows and tables to where they stand now (read through the …AsTheyStand
  // accessors: the column owes nothing while this runs).
  virtual void Settle(Column& column) = 0;
};

class Column : public LayoutLevelBox {
 public:
  Column();
  ~Column() override;

  // Every reader of the rows or tables settles what the column owes first. The window's thread
  // and the layout worker read a page only while holding the formatter token, so settling on a
  // read does not race another reader.
  virtual RowCollection& Rows() {
    SettleOwedWork();
    return rows_;
  }
  const RowCollection& Rows() const {
    SettleOwedWork();
    return rows_;
  }
  // The rows and the extended boxes as they stand, owed work not done: for the owed work itself
  // and for the code that lays it on the column.
  RowCollection& RowsAsTheyStand() { return rows_; }
  const RowCollection& RowsAsTheyStand() const { return rows_; }
  ColumnExtendedBoxes* InnerExtendedBoxesAsTheyStand() const { return extended_boxes_.get(); }
  ColumnOwedWork* OwedWork() const { return owed_work_.get(); }
  // Replaces what the column owes (null: nothing); the work replaced is dropped undone.
  void SetOwedWork(std::unique_ptr<ColumnOwedWork> work) { owed_work_ = std::move(work); }
  void SettleOwedWork() const {
    if (owed_work_) SettleOwedWorkCore();
  }
  virtual Column& TopLevelColumn() { return *this; }
  virtual RowCollection& GetOwnRows() { return Rows(); }
  // Adds a frame for the paragraph unless the column has one for it already.
  virtual void AddParagraphFrame(SimplePieceTable* piece_table, int32_t paragraph_index);
  bool IsEmpty() const { return rows_.IsEmpty(); }
  ColumnExtendedBoxes* InnerExtendedBoxes() const {
    SettleOwedWork();
    return extended_boxes_.get();
  }
  ColumnExtendedBoxes& ExtendedBoxes();
  ParagraphFrameBoxCollection* InnerParagraphFrames() const;
  ParagraphFrameBoxCollection& ParagraphFrames() { return ExtendedBoxes().ParagraphFrames(); }
  bool ShouldProcessParagraphFrames() const;
  ColumnTables* InnerTables() const {
    return extended_boxes_ ? extended_boxes_->InnerTables() : nullptr;
  }
  bool ShouldProcessTables() const {
    const ColumnTables* tables = InnerTables();
    return tables && tables->Count() > 0;
  }
  void ClearInvalidatedParagraphFrames(int32_t from);
  // Core clears the frames of paragraphs from..to; the member above clears from `from` on.
  void ClearInvalidatedParagraphFramesCore(int32_t from, int32_t to);

  int32_t GetDetailsLevel() const override { return kColumnDetailsLevel; }
  int32_t HitTestAccuracy() const override { return 4; }
  FormatterPosition GetFirstFormatterPosition() const override;
  FormatterPosition GetLastFormatterPosition() const override;
  DocumentModelPosition GetFirstPosition(CustomPieceTable& piece_table) const override;
  DocumentModelPosition GetLastPosition(CustomPieceTable& piece_table) const override;
  void MoveVertically(int32_t delta_y) override;
  void ExportTo(ISimpleDocumentLayoutExporter& exporter) override {
    RequireDocumentLayoutExporter(exporter).ExportColumn(*this);
  }
  HitTestManagerPtr CreateHitTestManager(IBoxHitTestCustomCalculator& calculator) override {
    return RequireBoxHitTestCalculator(calculator).CreateColumnHitTestManager(*this);
  }

 private:
  void SettleOwedWorkCore() const;

  RowCollection rows_;
  std::unique_ptr<ColumnExtendedBoxes> extended_boxes_;
  // Mutable: a reader through the const accessors settles it too.
  mutable std::unique_ptr<ColumnOwedWork> owed_work_;
};

class PageArea : public LayoutLevelBox {
 public:
  PageArea(ContentTypeBase* content_type, CustomSection* section);
  ~PageArea() override;

  ColumnCollection& Columns() { return columns_; }
  const ColumnCollection& Columns() const { return columns_; }
  LineNumberBoxCollection& LineNumbers() { return line_numbers_; }
  CustomSection* Section() const { return section_; }
  ContentTypeBase* ContentType() const { return content_type_; }
  CustomPieceTable* PieceTable() const;
  // No column, or an empty first column.
  bool IsEmpty() const;

  int32_t GetDetailsLevel() const override { return kPageAreaDetailsLevel; }
  int32_t HitTestAccuracy() const override { return 2; }
  FormatterPosition GetFirstFormatterPosition() const override;
  FormatterPosition GetLastFormatterPosition() const override;
  DocumentModelPosition GetFirstPosition(CustomPieceTable& piece_table) const override;
  DocumentModelPosition GetLastPosition(CustomPieceTable& piece_table) const override;
  void MoveVertically(int32_t delta_y) override;
  void ExportTo(ISimpleDocumentLayoutExporter& exporter) override {
    RequireDocumentLayoutExporter(exporter).ExportPageArea(*this);
  }
  HitTestManagerPtr CreateHitTestManager(IBoxHitTestCustomCalculator& calculator) override {
    return RequireBoxHitTestCalculator(calculator).CreatePageAreaHitTestManager(*this);
  }

 private:
  ColumnCollection columns_;
  LineNumberBoxCollection line_numbers_;
  CustomSection* section_;         // not owned
  ContentTypeBase* content_type_;  // not owned
};

class HeaderFooterPageAreaBase : public PageArea {
 public:
  using PageArea::PageArea;
  const Rect& ContentBounds() const { return content_bounds_; }
  void SetContentBounds(const Rect& value) { content_bounds_ = value; }

 private:
  Rect content_bounds_;
};

class HeaderPageArea : public HeaderFooterPageAreaBase {
 public:
  using HeaderFooterPageAreaBase::HeaderFooterPageAreaBase;
};

class FooterPageArea : public HeaderFooterPageAreaBase {
 public:
  using HeaderFooterPageAreaBase::HeaderFooterPageAreaBase;
};

// One note (or the part of one that a page holds) at the foot of a page, below the text; an
// endnote's area follows the text of the last page instead.
class FootNotePageArea : public PageArea {
 public:
  FootNotePageArea(ContentTypeBase* note, CustomSection* section, int32_t reference_run_index)
      : PageArea(note, section), reference_run_index_(reference_run_index) {}
  int32_t ReferenceRunIndex() const { return reference_run_index_; }
  // A note longer than the room left continues on the next page: this part starts at the
  // note's row FirstRowIndex, and Continues says rows are left after its own.
  int32_t FirstRowIndex() const { return first_row_index_; }
  void SetFirstRowIndex(int32_t value) { first_row_index_ = value; }
  bool Continues() const { return continues_; }
  void SetContinues(bool value) { continues_ = value; }
  // The short line that parts the notes from the text; empty but on the first note of a block.
  const Rect& SeparatorBounds() const { return separator_bounds_; }
  void SetSeparatorBounds(const Rect& value) { separator_bounds_ = value; }
  int32_t RowCount() const;
  // Drops the rows that reach below `bottom`, keeping at least `min_rows`; true when any went.
  bool CutRowsBelow(int32_t bottom, int32_t min_rows);
  void MoveVertically(int32_t delta_y) override;

 private:
  int32_t reference_run_index_;
  int32_t first_row_index_ = 0;
  bool continues_ = false;
  Rect separator_bounds_;
};

class FootNotePageAreaList : public BoxList {
 public:
  FootNotePageArea* GetItem(int32_t index) const {
    return static_cast<FootNotePageArea*>(BoxList::GetItem(index));
  }
};

class Page : public LayoutLevelBox {
 public:
  // `page_number_source` is the page whose numbering this one shows; nullptr for itself.
  explicit Page(Page* page_number_source = nullptr);
  ~Page() override;

  const Rect& ClientBounds() const { return client_bounds_; }
  void SetClientBounds(const Rect& value) { client_bounds_ = value; }
  const Rect& CommentBounds() const { return comment_bounds_; }
  void SetCommentBounds(const Rect& value) { comment_bounds_ = value; }
  PageAreaCollection& Areas() { return areas_; }
  const PageAreaCollection& Areas() const { return areas_; }
  int32_t PageIndex() const { return page_index_; }
  void SetPageIndex(int32_t value) { page_index_ = value; }
  int32_t PageOrdinal() const { return page_ordinal_; }
  void SetPageOrdinal(int32_t value) { page_ordinal_ = value; }
  int32_t NumPages() const { return num_pages_; }
  void SetNumPages(int32_t value) { num_pages_ = value; }
  // The section whose header and footer the page shows: the one laid out when the page began.
  int32_t SectionIndex() const { return section_index_; }
  void SetSectionIndex(int32_t value) { section_index_ = value; }
  // The pages of that section, as NumPages counts the document's: so far while the layout runs.
  int32_t NumSectionPages() const { return num_section_pages_; }
  void SetNumSectionPages(int32_t value) { num_section_pages_ = value; }
  int32_t NumSkippedPages() const { return num_skipped_pages_; }
  void SetNumSkippedPages(int32_t value) { num_skipped_pages_ = value; }
  bool PrimaryFormattingComplete() const { return primary_formatting_complete_; }
  void SetPrimaryFormattingComplete(bool value) { primary_formatting_complete_ = value; }
  bool SecondaryFormattingComplete() const { return secondary_formatting_complete_; }
  void SetSecondaryFormattingComplete(bool value) { secondary_formatting_complete_ = value; }
  bool CheckSpellingComplete() const { return check_spelling_complete_; }
  void SetCheckSpellingComplete(bool value) { check_spelling_complete_ = value; }
  HeaderPageArea* Header() const { return header_.Get(); }
  void SetHeader(HeaderPageArea* value);
  FooterPageArea* Footer() const { return footer_.Get(); }
  void SetFooter(FooterPageArea* value);
  Page& PageNumberSource() { return page_number_source_ ? *page_number_source_ : *this; }

  // Inner…: null while the page has none; nothing is made here.
  FloatingObjectBoxList* InnerFloatingObjects() const { return floating_objects_.get(); }
  FloatingObjectBoxList* InnerForegroundFloatingObjects() const {
    return foreground_floating_objects_.get();
  }
  FloatingObjectBoxList* InnerBackgroundFloatingObjects() const {
    return background_floating_objects_.get();
  }
  ParagraphFrameBoxList* InnerParagraphFrames() const { return paragraph_frames_.get(); }
  FootNotePageAreaList* InnerFootNotes() const { return foot_notes_.get(); }
  // The comment pane's view infos of the page; the engine keeps none, so there are never any.
  const std::vector<CommentViewInfo*>* InnerComments() const { return nullptr; }
  FloatingObjectBoxList& FloatingObjects();
  FloatingObjectBoxList& ForegroundFloatingObjects();
  FloatingObjectBoxList& BackgroundFloatingObjects();
  ParagraphFrameBoxList& ParagraphFrames();
  FootNotePageAreaList& FootNotes();

  bool IsEmpty() const;
  // Even page ordinals (0, 2, -2) choose the even headers.
  bool IsEven() const { return page_ordinal_ % 2 == 0; }
  PageArea* GetActiveFirstArea(CustomPieceTable& piece_table) const;
  PageArea* GetActiveLastArea(CustomPieceTable& piece_table) const;
  Column* GetLastColumn() const;
  FloatingObjectBox* FindFloatingObject(const RunBase* run) const;
  std::unique_ptr<FloatingObjectBoxList> GetNonBackgroundFloatingObjects();
  std::unique_ptr<FloatingObjectBoxList> GetSortedNonBackgroundFloatingObjects();
  std::unique_ptr<ParagraphFrameBoxList> GetParagraphFrames() const;
  std::unique_ptr<ParagraphFrameBoxList> GetSortedParagraphFrames() const;
  void ClearFloatingObjects();
  void ClearParagraphFrames() { paragraph_frames_.reset(); }
  // Drops what layout restarted from the run will place again; nullptr drops everything.
  void ClearInvalidatedContent(int32_t run_index, CustomPieceTable* piece_table);
  void ClearFootNotes(int32_t run_index);
  // The right edge of the page's content for the simple and draft views.
  int32_t CalculateContentRight() const;

  int32_t GetDetailsLevel() const override { return kPageDetailsLevel; }
  int32_t HitTestAccuracy() const override { return 1; }
  FormatterPosition GetFirstFormatterPosition() const override;
  FormatterPosition GetLastFormatterPosition() const override;
  DocumentModelPosition GetFirstPosition(CustomPieceTable& piece_table) const override;
  DocumentModelPosition GetLastPosition(CustomPieceTable& piece_table) const override;
  void MoveVertically(int32_t delta_y) override;
  void ExportTo(ISimpleDocumentLayoutExporter& exporter) override {
    RequireDocumentLayoutExporter(exporter).ExportPage(*this);
  }
  HitTestManagerPtr CreateHitTestManager(IBoxHitTestCustomCalculator& calculator) override {
    return RequireBoxHitTestCalculator(calculator).CreatePageHitTestManager(*this);
  }

 protected:
  bool RaisesEngineInternalError() const override { return true; }

 private:
  Rect client_bounds_;
  Rect comment_bounds_;
  PageAreaCollection areas_;
  int32_t page_index_ = -1;
  bool primary_formatting_complete_ = false;
  bool secondary_formatting_complete_ = false;
  bool check_spelling_complete_ = false;
  Ref<HeaderPageArea> header_;
  Ref<FooterPageArea> footer_;
  int32_t page_ordinal_ = -1;
  int32_t num_pages_ = -1;
  int32_t section_index_ = -1;
  int32_t num_section_pages_ = -1;
  int32_t num_skipped_pages_ = 0;
  std::unique_ptr<FloatingObjectBoxList> floating_objects_;
  std::unique_ptr<FloatingObjectBoxList> foreground_floating_objects_;
  std::unique_ptr<FloatingObjectBoxList> background_floating_objects_;
  std::unique_ptr<ParagraphFrameBoxList> paragraph_frames_;
  std::unique_ptr<FootNotePageAreaList> foot_notes_;
  Page* page_number_source_;  // not owned
};

// Compares pages, areas and columns with a log position for the layout position's searches:
// positive when the box lies wholly after the position, 0 when it holds it, negative before it.
struct ExactPageComparable {
  CustomPieceTable* piece_table;
  int32_t log_position;
  int32_t ExactPageAndLogPositionCompare(const Page& page) const;
  int32_t ExactPageAreaAndLogPositionCompare(const PageArea& area) const;
  int32_t ExactColumnAndLogPositionCompare(const Column& column) const;
};

enum class MoreButtonHorizontalAlignment : uint8_t { Left, Right, Center };

struct CommentPadding {
  int32_t comment_left = 0;
  int32_t comment_right = 0;
  int32_t content_left = 0;
  int32_t content_right = 0;
  int32_t content_top = 0;
  int32_t content_bottom = 0;
  int32_t distance_between_comments = 0;
  int32_t more_button_offset_x = 0;
  int32_t more_button_offset_y = 0;
  MoreButtonHorizontalAlignment more_button_horizontal_alignment =
      MoreButtonHorizontalAlignment::Left;
  Size more_button_size;

  // The comment pane's padding in the converter's layout units.
  static CommentPadding GetDefaultCommentPadding(const DocumentLayoutUnitConverter& converter);
};

// The character boxes of one row or box, built on demand for caret and hit-test work.
class DetailRow {
 public:
  CharacterBoxCollection& Characters() { return characters_; }

 private:
  CharacterBoxCollection characters_;
};

// Splits a row, or one box of it, into character boxes: the view's character-level exporter.
class IDetailRowExporter {
 public:
  virtual ~IDetailRowExporter() = default;
  virtual void ExportRow(Row& row) = 0;
  virtual void ExportRowBox(Row& row, Box& box) = 0;
};

// Makes the exporter that fills a detail row's characters, measuring with the layout's measurer;
// without one the layout splits rows itself (CharacterBoxLevelDocumentLayoutExporter).
using CharacterBoxLevelExporterFactory = std::function<std::unique_ptr<IDetailRowExporter>(
    CharacterBoxCollection& characters, BoxMeasurer* measurer)>;

class DocumentLayout {
 public:
  DocumentLayout(CustomDocumentModel* document_model,
                 std::shared_ptr<IBoxMeasurerProvider> measurer_provider);
  ~DocumentLayout();
  DocumentLayout(const DocumentLayout&) = delete;
  DocumentLayout& operator=(const DocumentLayout&) = delete;

  CustomDocumentModel* DocumentModel() const { return document_model_; }
  IBoxMeasurerProvider* MeasurerProvider() const { return measurer_provider_.get(); }
  // Asked at every call: the provider may change its measurer.
  BoxMeasurer* Measurer() const;
  PageCollection& Pages() { return pages_; }
  const PageCollection& Pages() const { return pages_; }
  Counters& GetCounters() { return counters_; }
  int32_t FirstVisiblePageIndex() const { return first_visible_page_index_; }
  void SetFirstVisiblePageIndex(int32_t value) { first_visible_page_index_ = value; }
  int32_t LastVisiblePageIndex() const { return last_visible_page_index_; }
  void SetLastVisiblePageIndex(int32_t value) { last_visible_page_index_ = value; }
  MulticastEvent<DocumentLayout&>& OnBeforeCreateDetailRow() {
    return on_before_create_detail_row_;
  }
  MulticastEvent<DocumentLayout&>& OnAfterCreateDetailRow() { return on_after_create_detail_row_; }
  void SetCharacterBoxLevelExporterFactory(CharacterBoxLevelExporterFactory factory) {
    character_box_level_exporter_factory_ = std::move(factory);
  }
  // Where layout hands the model writes it makes (a text box grown to its text) when it runs
  // beside the interface thread; without one it writes at once.
  IUiDispatcher* ModelWriteDispatcher() const { return model_write_dispatcher_; }
  void SetModelWriteDispatcher(IUiDispatcher* value) { model_write_dispatcher_ = value; }
  // Expires when the layout goes: work posted for it checks it first.
  std::weak_ptr<const int> AliveToken() const { return alive_; }

  // The character boxes of the row. The view suspends background formatting around it through
  // the two events, which fire also when building fails.
  std::unique_ptr<DetailRow> CreateDetailRow(Row& row);
  // The same for one box; when the caller has suspended formatting itself, no event fires.
  std::unique_ptr<DetailRow> CreateDetailRowForBox(Row& row, Box& box,
                                                   bool suppress_suspend_formatting);

 private:
  CustomDocumentModel* document_model_;  // not owned
  std::shared_ptr<IBoxMeasurerProvider> measurer_provider_;
  PageCollection pages_;
  Counters counters_;
  int32_t first_visible_page_index_ = -1;
  int32_t last_visible_page_index_ = -1;
  MulticastEvent<DocumentLayout&> on_before_create_detail_row_;
  MulticastEvent<DocumentLayout&> on_after_create_detail_row_;
  CharacterBoxLevelExporterFactory character_box_level_exporter_factory_;
  IUiDispatcher* model_write_dispatcher_ = nullptr;  // not owned
  std::shared_ptr<const int> alive_ = std::make_shared<const int>(0);

  std::unique_ptr<DetailRow> BuildDetailRow(
      const std::function<void(IDetailRowExporter&)>& export_row);
  std::unique_ptr<DetailRow> BuildDetailRowAnnounced(
      const std::function<void(IDetailRowExporter&)>& export_row);
};

}  // namespace qw
