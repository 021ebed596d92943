// A row is one line of a column: a box without a text position that owns the boxes shown on the
// line and, made only when first asked for, its decorations (underlines, errors, highlight areas,
// hidden-text and special-text boxes, box ranges; bookmarks and marks on a full row).
//
// A paragraph keeps the boxes it was last formatted into in a paragraph box collection, so that an
// unchanged paragraph is laid out again from them. The collection is valid while it knows the
// paragraph's first run index; moving that index shifts every cached box's run indexes.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/enum_set.h"
#include "layout/boxes/box_lists.h"
#include "layout/boxes/row_decorations.h"
#include "model/core/utils_types.h"
#include "model/story/paragraph_box_collection.h"

namespace qw {

class CustomParagraph;
class PieceMeasures;
class SimpleParagraph;
class TableCellViewInfo;

// A lazily made part of a row: absent until first asked for, dropped again by Clear.
template <typename T>
class OnDemand {
 public:
  T* Inner() const { return value_.get(); }
  T& Get() {
    if (!value_) value_ = std::make_unique<T>();
    return *value_;
  }
  void Clear() { value_.reset(); }

 private:
  std::unique_ptr<T> value_;
};

class SimpleRowExtendedBoxes {
 public:
  virtual ~SimpleRowExtendedBoxes() = default;
  OnDemand<UnderlineBoxCollection> underlines;
  OnDemand<UnderlineBoxCollection> strikeouts;
  OnDemand<ErrorBoxCollection> errors;
  OnDemand<HighlightAreaCollection> highlight_areas;
  OnDemand<HiddenTextUnderlineBoxCollection> hidden_text_boxes;
  OnDemand<SpecialTextBoxCollection> special_text_boxes;
  OnDemand<RowBoxRangeCollection> box_ranges;
};

class RowExtendedBoxes : public SimpleRowExtendedBoxes {
 public:
  OnDemand<VisitableDocumentIntervalBoxCollection> bookmark_boxes;
  OnDemand<VisitableDocumentIntervalBoxCollection> comment_boxes;
  OnDemand<HighlightAreaCollection> comment_highlight_areas;
  OnDemand<CustomMarkBoxCollection> custom_mark_boxes;
  OnDemand<HighlightAreaCollection> field_highlight_areas;
  OnDemand<VisitableDocumentIntervalBoxCollection> range_permission_boxes;
  OnDemand<HighlightAreaCollection> range_permission_highlight_areas;
};

class SimpleRow : public NoPositionBox {
 public:
  SimpleRow();
  ~SimpleRow() override;

  BoxCollection& Boxes() { return boxes_; }
  const BoxCollection& Boxes() const { return boxes_; }
  int32_t TextOffset() const { return text_offset_; }
  void SetTextOffset(int32_t value) { text_offset_ = value; }
  int32_t SpacingBefore() const { return space_before_; }
  void SetSpacingBefore(int32_t value) { space_before_ = value; }
  int32_t BaseLineOffset() const { return base_line_offset_; }
  void SetBaseLineOffset(int32_t value) { base_line_offset_ = value; }
  int32_t LineNumber() const { return line_number_; }
  void SetLineNumber(int32_t value) { line_number_ = value; }
  int32_t LastParagraphRowOriginalHeight() const { return last_paragraph_row_original_height_; }
  void SetLastParagraphRowOriginalHeight(int32_t value) {
    last_paragraph_row_original_height_ = value;
  }
  RowProcessingFlags ProcessingFlags() const { return processing_flags_; }
  void SetProcessingFlags(RowProcessingFlags value) { processing_flags_ = value; }
  CustomParagraph* Paragraph() const { return paragraph_; }
  // Raises "Bad Paragraph" for nullptr.
  void SetParagraph(CustomParagraph* value);
  int32_t Height() const { return Bounds().Height(); }
  // Raises "Height < 0!" for a negative height.
  void SetHeight(int32_t value);
  bool LastParagraphRow() const { return last_paragraph_row_original_height_ != 0; }

  bool ShouldProcessCharacterLines() const { return Has(RowProcessingFlag::ProcessCharacterLines); }
  bool ShouldProcessHiddenText() const { return Has(RowProcessingFlag::ProcessHiddenText); }
  bool ShouldProcessTextHighlight() const { return Has(RowProcessingFlag::ProcessTextHighlight); }
  bool ShouldProcessSpecialTextBoxes() const {
    return Has(RowProcessingFlag::ProcessSpecialTextBoxes);
  }
  bool ShouldProcessLayoutDependentText() const {
    return Has(RowProcessingFlag::ProcessLayoutDependentText);
  }
  bool IsFirstParagraphRow() const { return Has(RowProcessingFlag::FirstParagraphRow); }
  bool IsLastParagraphRow() const { return Has(RowProcessingFlag::LastParagraphRow); }
  bool ContainsFootNotes() const { return Has(RowProcessingFlag::ContainsFootNotes); }
  bool ContainsEndNotes() const { return Has(RowProcessingFlag::ContainsEndNotes); }

  // Made on first use.
  SimpleRowExtendedBoxes& ExtendedBoxes();
  UnderlineBoxCollection& Underlines() { return ExtendedBoxes().underlines.Get(); }
  UnderlineBoxCollection& Strikeouts() { return ExtendedBoxes().strikeouts.Get(); }
  ErrorBoxCollection& Errors() { return ExtendedBoxes().errors.Get(); }
  HighlightAreaCollection& HighlightAreas() { return ExtendedBoxes().highlight_areas.Get(); }
  HiddenTextUnderlineBoxCollection& HiddenTextBoxes() {
    return ExtendedBoxes().hidden_text_boxes.Get();
  }
  SpecialTextBoxCollection& SpecialTextBoxes() { return ExtendedBoxes().special_text_boxes.Get(); }
  RowBoxRangeCollection& BoxRanges() { return ExtendedBoxes().box_ranges.Get(); }
  // nullptr when never made; these make nothing.
  UnderlineBoxCollection* InnerUnderlines() const {
    return Inner(&SimpleRowExtendedBoxes::underlines);
  }
  UnderlineBoxCollection* InnerStrikeouts() const {
    return Inner(&SimpleRowExtendedBoxes::strikeouts);
  }
  ErrorBoxCollection* InnerErrors() const { return Inner(&SimpleRowExtendedBoxes::errors); }
  HighlightAreaCollection* InnerHighlightAreas() const {
    return Inner(&SimpleRowExtendedBoxes::highlight_areas);
  }
  HiddenTextUnderlineBoxCollection* InnerHiddenTextBoxes() const {
    return Inner(&SimpleRowExtendedBoxes::hidden_text_boxes);
  }
  SpecialTextBoxCollection* InnerSpecialTextBoxes() const {
    return Inner(&SimpleRowExtendedBoxes::special_text_boxes);
  }
  RowBoxRangeCollection* InnerBoxRanges() const {
    return Inner(&SimpleRowExtendedBoxes::box_ranges);
  }
  void ClearUnderlines() { Clear(&SimpleRowExtendedBoxes::underlines); }
  void ClearStrikeouts() { Clear(&SimpleRowExtendedBoxes::strikeouts); }
  void ClearErrors() { Clear(&SimpleRowExtendedBoxes::errors); }
  void ClearHighlightAreas() { Clear(&SimpleRowExtendedBoxes::highlight_areas); }
  void ClearHiddenTextBoxes() { Clear(&SimpleRowExtendedBoxes::hidden_text_boxes); }
  void ClearSpecialTextBoxes() { Clear(&SimpleRowExtendedBoxes::special_text_boxes); }
  void ClearBoxRanges() { Clear(&SimpleRowExtendedBoxes::box_ranges); }

  // The last box at or after `start_index` that is not a space box; start_index - 1 (at least -1)
  // when there is none.
  static int32_t FindLastNonSpaceBoxIndex(const BoxCollection& boxes, int32_t start_index);
  int32_t FindLastNonSpaceBoxIndex(int32_t start_index = 0) const {
    return FindLastNonSpaceBoxIndex(boxes_, start_index);
  }

  int32_t GetDetailsLevel() const override { return kRowDetailsLevel; }
  int32_t HitTestAccuracy() const override { return kRowHitTestAccuracy; }
  bool IsNotWhiteSpaceBox() const override { return true; }
  bool IsLineBreak() const override { return false; }
  bool IsVisible() const override;
  std::u16string GetText(SimplePieceTable& table) const override;
  RunBase* GetRun(CustomPieceTable& piece_table) const override;
  Ref<Box> CreateBox() const override;
  // An empty row answers the maximum positions.
  FormatterPosition GetFirstFormatterPosition() const override;
  FormatterPosition GetLastFormatterPosition() const override;
  DocumentModelPosition GetFirstPosition(CustomPieceTable& piece_table) const override;
  DocumentModelPosition GetLastPosition(CustomPieceTable& piece_table) const override;
  void ExportTo(ISimpleDocumentLayoutExporter& exporter) override {
    exporter.ExportSimpleRow(*this);
  }
  HitTestManagerPtr CreateHitTestManager(IBoxHitTestCustomCalculator& calculator) override {
    return calculator.CreateRowHitTestManager(*this);
  }
  void MoveVertically(int32_t delta_y) override;

  // …Core: what only a full row holds (Row overrides them); a simple row answers none.
  virtual Box* GetNumberingListBoxCore() const { return nullptr; }
  virtual bool IsTableCellRow() const { return false; }
  // The cell piece a table cell row lies in; nullptr for every other row.
  virtual TableCellViewInfo* GetCellViewInfo() const { return nullptr; }
  virtual void ClearBookmarkBoxes() {}
  virtual void ClearRangePermissionBoxes() {}
  virtual VisitableDocumentIntervalBoxCollection* GetBookmarkBoxesCore() { return nullptr; }
  virtual VisitableDocumentIntervalBoxCollection* GetRangePermissionBoxesCore() { return nullptr; }

 protected:
  virtual std::unique_ptr<SimpleRowExtendedBoxes> CreateExtendedBoxes() const;
  // Null when never made; ExtendedBoxes makes it.
  SimpleRowExtendedBoxes* InnerExtendedBoxes() const { return extended_boxes_.get(); }

 private:
  bool Has(RowProcessingFlag flag) const { return processing_flags_.Contains(flag); }
  template <typename T>
  T* Inner(OnDemand<T> SimpleRowExtendedBoxes::*member) const {
    return extended_boxes_ ? (extended_boxes_.get()->*member).Inner() : nullptr;
  }
  template <typename T>
  void Clear(OnDemand<T> SimpleRowExtendedBoxes::*member) {
    if (extended_boxes_) (extended_boxes_.get()->*member).Clear();
  }

  BoxCollection boxes_;
  std::unique_ptr<SimpleRowExtendedBoxes> extended_boxes_;
  CustomParagraph* paragraph_ = nullptr;  // not owned
  int32_t space_before_ = 0;
  int32_t base_line_offset_ = 0;
  int32_t text_offset_ = 0;
  int32_t line_number_ = 0;
  int32_t last_paragraph_row_original_height_ = 0;
  RowProcessingFlags processing_flags_;
};

class Row : public SimpleRow {
 public:
  ~Row() override;

  NumberingListBox* GetNumberingListBox() const { return numbering_list_box_.Get(); }
  void SetNumberingListBox(NumberingListBox* value);

  RowExtendedBoxes& ExtendedBoxes() {
    return static_cast<RowExtendedBoxes&>(SimpleRow::ExtendedBoxes());
  }
  VisitableDocumentIntervalBoxCollection& BookmarkBoxes() {
    return ExtendedBoxes().bookmark_boxes.Get();
  }
  VisitableDocumentIntervalBoxCollection& RangePermissionBoxes() {
    return ExtendedBoxes().range_permission_boxes.Get();
  }
  VisitableDocumentIntervalBoxCollection& CommentBoxes() {
    return ExtendedBoxes().comment_boxes.Get();
  }
  CustomMarkBoxCollection& CustomMarkBoxes() { return ExtendedBoxes().custom_mark_boxes.Get(); }
  HighlightAreaCollection& FieldHighlightAreas() {
    return ExtendedBoxes().field_highlight_areas.Get();
  }
  HighlightAreaCollection& RangePermissionHighlightAreas() {
    return ExtendedBoxes().range_permission_highlight_areas.Get();
  }
  HighlightAreaCollection& CommentHighlightAreas() {
    return ExtendedBoxes().comment_highlight_areas.Get();
  }
  // Inner…: nullptr when never made, these make nothing; the plain accessors make it on first use.
  VisitableDocumentIntervalBoxCollection* InnerBookmarkBoxes() const {
    return InnerOf(&RowExtendedBoxes::bookmark_boxes);
  }
  VisitableDocumentIntervalBoxCollection* InnerRangePermissionBoxes() const {
    return InnerOf(&RowExtendedBoxes::range_permission_boxes);
  }
  HighlightAreaCollection* InnerFieldHighlightAreas() const {
    return InnerOf(&RowExtendedBoxes::field_highlight_areas);
  }
  HighlightAreaCollection* InnerRangePermissionHighlightAreas() const {
    return InnerOf(&RowExtendedBoxes::range_permission_highlight_areas);
  }
  HighlightAreaCollection* InnerCommentHighlightAreas() const {
    return InnerOf(&RowExtendedBoxes::comment_highlight_areas);
  }
  void ClearFieldHighlightAreas() { ClearOf(&RowExtendedBoxes::field_highlight_areas); }
  void ClearRangePermissionHighlightAreas() {
    ClearOf(&RowExtendedBoxes::range_permission_highlight_areas);
  }
  void ClearCommentHighlightAreas() { ClearOf(&RowExtendedBoxes::comment_highlight_areas); }
  void ClearCommentBoxes() { ClearOf(&RowExtendedBoxes::comment_boxes); }
  void ClearCustomMarkBoxes() { ClearOf(&RowExtendedBoxes::custom_mark_boxes); }

  Box* GetNumberingListBoxCore() const override { return numbering_list_box_.Get(); }
  void ClearBookmarkBoxes() override { ClearOf(&RowExtendedBoxes::bookmark_boxes); }
  void ClearRangePermissionBoxes() override { ClearOf(&RowExtendedBoxes::range_permission_boxes); }
  VisitableDocumentIntervalBoxCollection* GetBookmarkBoxesCore() override {
    return &BookmarkBoxes();
  }
  VisitableDocumentIntervalBoxCollection* GetRangePermissionBoxesCore() override {
    return &RangePermissionBoxes();
  }
  void ExportTo(ISimpleDocumentLayoutExporter& exporter) override {
    RequireDocumentLayoutExporter(exporter).ExportRow(*this);
  }
  void MoveVertically(int32_t delta_y) override;

 protected:
  std::unique_ptr<SimpleRowExtendedBoxes> CreateExtendedBoxes() const override;

 private:
  // Inner…: as the public ones, nothing is made.
  RowExtendedBoxes* InnerRowExtendedBoxes() const {
    return static_cast<RowExtendedBoxes*>(InnerExtendedBoxes());
  }
  template <typename T>
  T* InnerOf(OnDemand<T> RowExtendedBoxes::*member) const {
    auto* boxes = InnerRowExtendedBoxes();
    return boxes ? (boxes->*member).Inner() : nullptr;
  }
  template <typename T>
  void ClearOf(OnDemand<T> RowExtendedBoxes::*member) {
    if (auto* boxes = InnerRowExtendedBoxes()) (boxes->*member).Clear();
  }

  Ref<NumberingListBox> numbering_list_box_;
};

// What a long paragraph's boxes were made from, kept with them so that after an edit the
// character pass makes again only the boxes of the text the edit changed
// (ParagraphCharacterFormatter). Kept only for paragraphs of plain visible text.
struct ParagraphBoxSource {
  // A run as the character pass sees it: its length and what its boxes are measured with.
  struct Run {
    int32_t length = 0;
    int32_t formatting = -1;  // the merged character formatting's index in the model's cache
    int32_t font = -1;        // the font's index in the font cache
    friend bool operator==(const Run&, const Run&) = default;
  };
  std::u16string text;  // the paragraph's characters, its mark included
  std::vector<Run> runs;
  int32_t first_run_index = -1;  // moves with the boxes (OffsetRunIndices)
  bool in_cell = false;
  const void* measurer = nullptr;
  const void* font_cache = nullptr;
  // The character each box starts at, in order: the boxes cover the text one after another.
  std::vector<int32_t> box_starts;
};

// The boxes a paragraph was last formatted into; the paragraph owns them (BoxCollectionOf).
//
//
// The boxes from TailFrom() on (the tail) count their stored positions from a base the collection
// keeps (BoxPositionBase); the boxes before it hold their positions themselves. Typing inside a
// long paragraph inserts runs before the boxes that follow the caret, and its first key there cuts
// the run they are in: the character pass moves them all by changing the base
// (OffsetTailRunIndices, OffsetTailRunOffsets), whatever their count. A box leaves the collection
// (Clear, ReplaceWithLast, the collection's end) holding its positions itself again, so no box
// outlives the base it reads. Invariant: 0 <= TailFrom() <= Count(); a box counts from the base
// exactly when its index is TailFrom() or more. The inner collection is only read through
// InnerCollection(); boxes come and go through this class.
class SimpleParagraphBoxCollection : public IParagraphBoxCollection {
 public:
  SimpleParagraphBoxCollection();
  ~SimpleParagraphBoxCollection() override;
  SimpleParagraphBoxCollection(const SimpleParagraphBoxCollection&) = delete;
  SimpleParagraphBoxCollection& operator=(const SimpleParagraphBoxCollection&) = delete;

  BoxCollection& InnerCollection() { return box_collection_; }
  int32_t Count() const override { return box_collection_.Count(); }
  Box* GetItem(int32_t index) const { return box_collection_.GetItem(index); }
  // The first box covering exactly the info's characters; nullptr when none does.
  Box* GetBox(const BoxInfo& box_info) const;
  int32_t ParagraphStartRunIndex() const { return paragraph_start_run_index_; }
  // Shifts the cached boxes' run indexes by the change while the collection is valid.
  void SetParagraphStartRunIndex(int32_t value);

  bool IsValid() const override { return paragraph_start_run_index_ >= 0; }
  // A box added after the tail's first joins the tail.
  virtual void Add(Box* box);
  // As BoxListBase::ReplaceWithLast: boxes first .. last - 1 give way to those from `from` on.
  // The tail stays the boxes it was (those of it that remain, and the boxes that take the places
  // of its dropped ones); only the boxes that leave or move in change how they count.
  void ReplaceWithLast(int32_t first, int32_t last, int32_t from);
  int32_t TailFrom() const { return tail_from_; }
  // Makes the boxes from `value` (0 .. Count()) on the tail: the boxes between the old and the new
  // first of the tail change how they count, their positions stay as they are.
  void SetTailFrom(int32_t value);
  // Moves the run indices of the tail's boxes.
  void OffsetTailRunIndices(int32_t delta) { tail_base_.run_index += delta; }
  // Moves the offsets of the tail's boxes in run `run_index`; false, with nothing moved, where the
  // tail moves those of another run already.
  bool OffsetTailRunOffsets(int32_t run_index, int32_t delta);
  void Clear() override;
  virtual bool ContainsFloatingObjectAnchorBox() const { return false; }
  void InvalidateBoxes() override;
  // Keeps the boxes' source, if any, and what the row pass measured of them, for the next
  // character pass.
  void InvalidateBoxesAfterEdit() override;
  void OffsetRunIndices(int32_t delta) override;

  // The source of the boxes after the last character pass, kept through an edit; null when the
  // paragraph is not of the kind kept or its boxes are to be measured again whole.
  std::unique_ptr<ParagraphBoxSource> TakeSource() { return std::move(source_); }
  void SetSource(std::unique_ptr<ParagraphBoxSource> source) { source_ = std::move(source); }
  // What the row pass measured of the pieces of long words over these boxes; made when first
  // asked for, forgotten with the boxes.
  PieceMeasures& GetPieceMeasures();
  void ForgetPieceMeasures();
  // Kept through an edit for the next character pass, which keeps those of unchanged text.
  std::unique_ptr<PieceMeasures> TakePieceMeasures();
  void SetPieceMeasures(std::unique_ptr<PieceMeasures> value);
  // Whether the paragraph's text holds right-to-left characters (ParagraphHasRightToLeftText),
  // when that was asked while the boxes were valid; forgotten with the boxes, which go with any
  // change of the text.
  std::optional<bool> KnownRightToLeftText() const { return right_to_left_text_; }
  void SetKnownRightToLeftText(bool value) { right_to_left_text_ = value; }

 private:
  // Lets the boxes first .. last - 1 count their positions from the tail's base, or from none.
  void SetPositionBase(int32_t first, int32_t last, bool tail);

  BoxCollection box_collection_;
  int32_t tail_from_ = 0;
  BoxPositionBase tail_base_;
  int32_t paragraph_start_run_index_ = -1;
  std::unique_ptr<ParagraphBoxSource> source_;
  std::unique_ptr<PieceMeasures> piece_measures_;  // most paragraphs have no long word
  std::optional<bool> right_to_left_text_;
};

class ParagraphBoxCollection : public SimpleParagraphBoxCollection {
 public:
  NumberingListBox* GetNumberingListBox() const { return numbering_list_box_.Get(); }
  void SetNumberingListBox(NumberingListBox* value);

  // A paragraph showing layout-dependent text (a page number) is formatted again every time.
  bool IsValid() const override;
  void Add(Box* box) override;
  void Clear() override;
  bool ContainsFloatingObjectAnchorBox() const override {
    return contains_floating_object_anchor_box_;
  }
  void InvalidateBoxes() override;
  void InvalidateBoxesAfterEdit() override;
  void OffsetRunIndices(int32_t delta) override;

 private:
  bool contains_layout_dependent_box_ = false;
  bool contains_floating_object_anchor_box_ = false;
  Ref<NumberingListBox> numbering_list_box_;
};

// Lets every paragraph made from now on keep its boxes in a cache of the layout's: a full
// paragraph in a ParagraphBoxCollection, a simple one in a SimpleParagraphBoxCollection. Called
// once when the program starts.
void RegisterParagraphBoxCollections();

// The paragraph's cache; null unless RegisterParagraphBoxCollections ran first.
SimpleParagraphBoxCollection* BoxCollectionOf(const SimpleParagraph& paragraph);

}  // namespace qw
