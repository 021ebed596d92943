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
  void MoveHorizontally(int32_t delta_x) override;
  // Whether the row holds nothing MoveHorizontally would leave behind: no spelling errors, hidden
  // text, special text or box ranges made for it, and none of what Row adds beside its highlights.
  virtual bool MovesWholeHorizontally() const;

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
  void MoveHorizontally(int32_t delta_x) override;
  bool MovesWholeHorizontally() const override;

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
  // The boxes in the first run count their offsets from this many characters before the text's
  // start: a part cut from a paragraph keeps its boxes where they were laid out (the rows on the
  // pages read them) until its next character pass moves them.
  int32_t first_run_offset = 0;
};

// The boxes a paragraph was last formatted into; the paragraph owns them (BoxCollectionOf).
//
// The boxes of a long paragraph from some index on (the anchored boxes, AnchoredFrom() .. Count())
// count their stored positions from bases the collection keeps (BoxPositionBase), one for each
// chunk of consecutive boxes (kChunkBoxes at most when made); the boxes before them hold their
// positions themselves. A box added at index kChunkBoxes or later is anchored as it comes, and
// the whole collection once it moves as a whole (OffsetRunIndices).
// Typing inside a long paragraph inserts runs before the boxes that follow the caret, and its
// first key there cuts the run they are in: the character pass moves them all by changing the
// bases of their chunks (OffsetRunIndicesFrom, OffsetRunOffsets), after at most one chunk is cut
// at the caret, whatever their count. A box leaves the collection (Clear, ReplaceWithLast, the
// collection's end) holding its positions itself again, so no box outlives the base it reads.
// Invariants: the chunks cover AnchoredFrom() .. Count() in order, each with at least one box,
// and a box counts from the base of the chunk its index is in; 0 <= AnchoredFrom() <= Count().
// The inner collection is only read through InnerCollection(); boxes come and go through this
// class.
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
  // The boxes a chunk gets when chunks are made.
  static constexpr int32_t kChunkBoxes = 256;
  // A box added at index kChunkBoxes or later, or after an anchored box, is anchored.
  virtual void Add(Box* box);
  // As BoxListBase::ReplaceWithLast: boxes first .. last - 1 give way to those from `from` on.
  // The anchored boxes that remain stay in their chunks; the boxes moved in join the chunk before
  // them where anchored boxes are on both sides of them, and hold their positions otherwise.
  void ReplaceWithLast(int32_t first, int32_t last, int32_t from);
  int32_t AnchoredFrom() const { return chunks_.empty() ? Count() : chunks_.front().begin; }
  // Moves the run indices of the boxes from `first` (0 .. Count()) on.
  void OffsetRunIndicesFrom(int32_t first, int32_t delta);
  // Moves the offsets of the positions in run `run_index` of boxes first .. last - 1.
  void OffsetRunOffsets(int32_t first, int32_t last, int32_t run_index, int32_t delta);
  void Clear() override;
  virtual bool ContainsFloatingObjectAnchorBox() const { return false; }
  void InvalidateBoxes() override;
  // Keeps the boxes' source, if any, and what the row pass measured of them, for the next
  // character pass.
  void InvalidateBoxesAfterEdit() override;
  void OffsetRunIndices(int32_t delta) override;
  // Cut at the start of the box the length's character is in, or of one before it where that box
  // starts with a dash (whose box follows from the one before); nothing moves where the cache
  // has no source or `head` is not empty. Both parts are left invalid, each with a source of its
  // own text and boxes, for the character pass to compare with the paragraph's text.
  void HandOverHead(int32_t length, IParagraphBoxCollection& head) override;
  // Both must have a source, measured alike; the text of the two sources follows one another,
  // this one's mark included, which the character pass finds gone.
  void TakeOverNext(IParagraphBoxCollection& next) override;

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
  struct Chunk {
    int32_t begin;  // its first box; it ends where the next chunk begins, or at Count()
    std::unique_ptr<BoxPositionBase> base;  // boxes hold its address
  };

  // Lets the boxes first .. last - 1 count their positions from `base` (null: from none).
  void SetPositionBase(int32_t first, int32_t last, const BoxPositionBase* base);
  int32_t ChunkEnd(size_t chunk) const {
    return chunk + 1 < chunks_.size() ? chunks_[chunk + 1].begin : Count();
  }
  // The chunk box `index` (AnchoredFrom() .. Count() - 1) is in.
  size_t ChunkOf(int32_t index) const;
  // Anchors the boxes from `index` (0 .. Count()) on and makes a chunk begin there (when it is
  // not Count()); the index of that chunk, chunks_.size() when none.
  size_t ChunkFrom(int32_t index);
  // Unanchors every anchored box.
  void Unanchor();

  // Large blocks a join let go of (a part's boxes, text and box starts), kept for the next cut:
  // an Enter after a Backspace in a long paragraph writes its new part into memory in use, where a
  // new block would fault in page after page. Dropped with the boxes, and at the next cut.
  struct SpareBlocks {
    std::vector<Ref<Box>> boxes;
    std::u16string text;
    std::vector<int32_t> box_starts;
  };
  // Keeps what the join left in these of a large block, emptied.
  void KeepSpareBlocks(std::vector<Ref<Box>>& boxes, std::u16string& text,
                       std::vector<int32_t>& box_starts);

  BoxCollection box_collection_;
  std::vector<Chunk> chunks_;
  int32_t paragraph_start_run_index_ = -1;
  std::unique_ptr<ParagraphBoxSource> source_;
  std::unique_ptr<SpareBlocks> spare_;             // most paragraphs are never cut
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
