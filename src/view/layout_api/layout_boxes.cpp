#include "view/layout_api/layout_boxes.h"

#include "layout/boxes/box.h"
#include "layout/boxes/floating_object_boxes.h"
#include "layout/boxes/row.h"
#include "model/core/custom_piece_table.h"
#include "model/document/model_tiers.h"
#include "model/drawing/floating_object_anchor_run.h"
#include "model/formatting/floating_object_properties.h"
#include "model/story/simple_paragraph.h"
#include "model/story/simple_piece_table.h"
#include "view/layout_api/layout_containers.h"
#include "view/layout_api/layout_visitor.h"

namespace qw {
namespace {

// The log position a formatter position stands for in the story.
int32_t LogPosition(CustomPieceTable& piece_table, const FormatterPosition& position) {
  return static_cast<int32_t>(
      static_cast<int64_t>(piece_table.GetRunLogPosition(position.run_index)) + position.offset);
}

std::u16string BoxText(Box& box, CustomPieceTable* piece_table) {
  auto* table = dynamic_cast<SimplePieceTable*>(piece_table);
  return table ? box.GetText(*table) : std::u16string();
}

RichEditLayoutRow& ParentRow(IRichEditLayoutElement& element) {
  return static_cast<RichEditLayoutRow&>(*element.Parent());
}

// The boxes of the row whose left (right) edge meets the element's, skipping anchors.
RichEditFixedRange RangeOfEdges(IRichEditLayoutElement& element) {
  RichEditBoxCollection& boxes = ParentRow(element).Boxes();
  const Rect bounds = element.Bounds();
  RichEditBox* start = nullptr;
  RichEditBox* end = nullptr;
  for (int32_t i = 0; i < boxes.Count() && !(start && end); ++i) {
    RichEditBox* box = boxes.GetItem(i);
    if (box->Type() == RichEditLayoutType::FloatingObjectAnchorBox) continue;
    const Rect box_bounds = box->Bounds();
    if (box_bounds.left == bounds.left) start = box;
    if (box_bounds.right == bounds.right) end = box;
  }
  if (!start || !end) ThrowListIndexError(0);
  return SpanRanges(start->Range(), end->Range());
}

}  // namespace

// --- boxes ---

RichEditBox::RichEditBox(Box& box, RichEditLayoutType type, IRichEditLayoutElement* parent)
    : RichEditRangedLayoutElementBase(parent), box_(&box), type_(type) {}
RichEditBox::~RichEditBox() = default;

Rect RichEditBox::GetLayoutBounds() { return box_->Bounds(); }

RichEditFixedRange RichEditBox::CreateRange() {
  CustomPieceTable* piece_table = FindPieceTable(*this);
  if (!piece_table) return {0, 0};
  const int32_t start = LogPosition(*piece_table, box_->StartPos());
  const int32_t end = LogPosition(*piece_table, box_->EndPos());
  return {start, static_cast<int32_t>(static_cast<int64_t>(end) - start + 1)};
}

const std::u16string& RichEditPlainTextBox::Text() {
  if (!text_) text_ = BoxText(ModelBox(), FindPieceTable(*this));
  return *text_;
}

OfficeImageReference* RichEditInlinePictureBox::Image() {
  if (!image_) {
    CustomPieceTable* piece_table = FindPieceTable(*this);
    auto& box = static_cast<InlinePictureBox&>(ModelBox());
    image_ = piece_table ? box.GetImage(*piece_table) : nullptr;
  }
  return *image_;
}

RichEditFloatingObjectAnchorBox::RichEditFloatingObjectAnchorBox(Box& box, const Rect& bounds,
                                                                 IRichEditLayoutElement* parent)
    : RichEditBox(box, RichEditLayoutType::FloatingObjectAnchorBox, parent), bounds_(bounds) {}

RichEditLayoutFloatingObject* RichEditFloatingObjectAnchorBox::FloatingObjectBox() {
  if (floating_object_) return *floating_object_;
  floating_object_ = nullptr;
  RichEditLayoutPage* page = FindLayoutPage(*this);
  CustomPieceTable* piece_table = FindPieceTable(*this);
  FloatingObjectAnchorRun* run =
      piece_table ? RunAs<FloatingObjectAnchorRun>(ModelBox().GetRun(*piece_table)) : nullptr;
  if (!page || !run) return nullptr;
  const FloatingObjectProperties& properties = run->FloatingObjectProperties();
  RichEditLayoutFloatingObjectCollection& objects =
      properties.TextWrapType() != DrawingObjectTextWrapType::None
          ? page->FloatingObjects()
          : (properties.IsBehindDoc() ? page->BackgroundFloatingObjects()
                                      : page->ForegroundFloatingObjects());
  for (int32_t i = 0; i < objects.Count(); ++i) {
    if (objects.GetItem(i)->AnchorRun() == run) {
      floating_object_ = objects.GetItem(i);
      break;
    }
  }
  return *floating_object_;
}

// --- list numbers and line numbers ---

RichEditNumberingListMarkBox::RichEditNumberingListMarkBox(NumberingListBox& box,
                                                           IRichEditLayoutElement* parent)
    : RichEditLayoutElementBase(parent), box_(box) {}
RichEditNumberingListMarkBox::~RichEditNumberingListMarkBox() = default;

Rect RichEditNumberingListMarkBox::GetLayoutBounds() { return box_.Bounds(); }
const std::u16string& RichEditNumberingListMarkBox::Text() const {
  return box_.NumberingListText();
}

void RichEditNumberingListMarkBox::ReadList() {
  if (list_read_) return;
  list_read_ = true;
  CustomPieceTable* piece_table = FindPieceTable(*this);
  RunBase* run = piece_table ? box_.GetRun(*piece_table) : nullptr;
  auto* paragraph = run ? dynamic_cast<SimpleParagraph*>(run->Paragraph()) : nullptr;
  if (!paragraph) return;
  list_index_ = paragraph->GetNumberingListIndex();
  list_level_ = paragraph->GetListLevelIndex();
}

int32_t RichEditNumberingListMarkBox::ListIndex() {
  ReadList();
  return list_index_;
}

int32_t RichEditNumberingListMarkBox::ListLevel() {
  ReadList();
  return list_level_;
}

RichEditNumberingListWithSeparatorBox::RichEditNumberingListWithSeparatorBox(
    NumberingListBox& box, IRichEditLayoutElement* parent)
    : RichEditNumberingListMarkBox(box, parent) {
  Box* separator = static_cast<NumberingListBoxWithSeparator&>(box).GetSeparatorBox();
  if (!separator) return;
  separator_ = std::make_unique<RichEditPlainTextBox>(
      *separator,
      separator->IsTabSpaceBox() ? RichEditLayoutType::TabSpaceBox : RichEditLayoutType::SpaceBox,
      this);
  const Rect& numbering = box.Bounds();
  const Rect& own = separator->Bounds();
  separator_->SetBounds({own.left, numbering.top, own.right, numbering.bottom});
  std::u16string text;
  CustomPieceTable* piece_table = parent ? FindPieceTable(*parent) : nullptr;
  RunBase* run = piece_table ? box.GetRun(*piece_table) : nullptr;
  if (auto* paragraph = run ? dynamic_cast<Paragraph*>(run->Paragraph()) : nullptr)
    text = paragraph->GetListLevelSeparator();
  separator_->SetText(std::move(text));
}

RichEditNumberingListWithSeparatorBox::~RichEditNumberingListWithSeparatorBox() = default;

RichEditLineNumberBox::RichEditLineNumberBox(LineNumberBox& box, IRichEditLayoutElement* parent)
    : RichEditLayoutElementBase(parent), box_(box) {}

Rect RichEditLineNumberBox::GetLayoutBounds() { return box_.Bounds(); }
const std::u16string& RichEditLineNumberBox::Text() const { return box_.Text(); }

RichEditLayoutRow* RichEditLineNumberBox::Row() {
  if (row_) return *row_;
  row_ = nullptr;
  auto& column = static_cast<RichEditLayoutColumn&>(*Parent());
  RichEditLayoutRowCollection& rows = column.Rows();
  for (int32_t i = 0; i < rows.Count(); ++i) {
    if (&rows.GetItem(i)->ModelRow() == box_.GetRow()) {
      row_ = rows.GetItem(i);
      break;
    }
  }
  return *row_;
}

// --- decorations ---

RichEditUnderlineBox::RichEditUnderlineBox(UnderlineBox& box, IRichEditLayoutElement* parent)
    : RichEditRangedLayoutElementBase(parent), box_(&box) {}
RichEditUnderlineBox::~RichEditUnderlineBox() = default;

Rect RichEditUnderlineBox::GetLayoutBounds() { return box_->ClipBounds(); }
int32_t RichEditUnderlineBox::Thickness() const { return box_->UnderlineThickness(); }

RichEditFixedRange RichEditUnderlineBox::CreateRange() {
  RichEditBoxCollection& boxes = ParentRow(*this).Boxes();
  return SpanRanges(boxes.GetItem(box_->StartAnchorIndex())->Range(),
                    boxes.GetItem(box_->EndAnchorIndex() - 1)->Range());
}

RichEditFixedRange RichEditHighlightAreaBox::CreateRange() { return RangeOfEdges(*this); }
RichEditFixedRange RichEditHiddenTextUnderlineBox::CreateRange() { return RangeOfEdges(*this); }

Rect RichEditBookmarkBox::GetLayoutBounds() {
  const Rect row = Parent()->Bounds();
  const int32_t x = box_.HorizontalPosition();
  return {x, row.top, x, row.top};
}

Rect RichEditHiddenTextUnderlineBox::GetLayoutBounds() {
  auto& row = static_cast<RichEditLayoutRow&>(*Parent());
  const int32_t y = static_cast<int32_t>(static_cast<int64_t>(row.Bounds().top) +
                                         row.ModelRow().BaseLineOffset() + box_.BottomOffset());
  return {box_.Start(), y, box_.End(), y};
}

// --- the row's decorations ---

namespace {

// Each fills its slot on first use (the row's list may be null) and answers the collection.
template <typename Element, typename Collection, typename List>
Collection& Counted(std::unique_ptr<Collection>& slot, List* list, RichEditLayoutRow& parent) {
  if (slot) return *slot;
  auto result = std::make_unique<Collection>();
  for (int32_t i = 0; list && i < list->Count(); ++i)
    result->Add(std::make_unique<Element>(*list->GetItem(i), &parent));
  return *(slot = std::move(result));
}

template <typename Element, typename Collection>
Collection& Highlights(std::unique_ptr<Collection>& slot, const HighlightAreaCollection* list,
                       RichEditLayoutRow& parent) {
  if (slot) return *slot;
  auto result = std::make_unique<Collection>();
  for (int32_t i = 0; list && i < list->Count(); ++i)
    result->Add(std::make_unique<Element>((*list)[i], &parent));
  return *(slot = std::move(result));
}

// Start boxes of bookmarks and permissions are BookmarkStartBox; every other box is an end.
template <typename Element, typename Collection>
Collection& Marks(std::unique_ptr<Collection>& slot, VisitableDocumentIntervalBoxCollection* list,
                  RichEditLayoutType start, RichEditLayoutType end, RichEditLayoutRow& parent) {
  if (slot) return *slot;
  auto result = std::make_unique<Collection>();
  if (list) {
    for (const std::unique_ptr<VisitableDocumentIntervalBox>& box : *list) {
      const bool is_start = dynamic_cast<const BookmarkStartBox*>(box.get()) != nullptr;
      result->Add(std::make_unique<Element>(*box, is_start ? start : end, &parent));
    }
  }
  return *(slot = std::move(result));
}

}  // namespace

RichEditRowExtendedBoxes::~RichEditRowExtendedBoxes() = default;

RichEditUnderlineBoxCollection& RichEditRowExtendedBoxes::Underlines() {
  return Counted<RichEditUnderlineBox>(underlines_, row_.InnerUnderlines(), parent_);
}

RichEditStrikeoutBoxCollection& RichEditRowExtendedBoxes::Strikeouts() {
  return Counted<RichEditStrikeoutBox>(strikeouts_, row_.InnerStrikeouts(), parent_);
}

RichEditErrorBoxCollection& RichEditRowExtendedBoxes::Errors() {
  return Counted<RichEditErrorBox>(errors_, row_.InnerErrors(), parent_);
}

RichEditHighlightAreaCollection& RichEditRowExtendedBoxes::HighlightAreas() {
  return Highlights<RichEditHighlightAreaBox>(highlight_areas_, row_.InnerHighlightAreas(),
                                              parent_);
}

RichEditFieldHighlightAreaCollection& RichEditRowExtendedBoxes::FieldHighlightAreas() {
  return Highlights<RichEditFieldHighlightAreaBox>(field_highlight_areas_,
                                                   row_.InnerFieldHighlightAreas(), parent_);
}

RichEditRangePermissionHighlightAreaCollection&
RichEditRowExtendedBoxes::RangePermissionHighlightAreas() {
  return Highlights<RichEditRangePermissionHighlightAreaBox>(
      range_permission_highlight_areas_, row_.InnerRangePermissionHighlightAreas(), parent_);
}

RichEditCommentHighlightAreaCollection& RichEditRowExtendedBoxes::CommentHighlightAreas() {
  return Highlights<RichEditCommentHighlightAreaBox>(comment_highlight_areas_,
                                                     row_.InnerCommentHighlightAreas(), parent_);
}

RichEditBookmarkBoxCollection& RichEditRowExtendedBoxes::BookmarkBoxes() {
  return Marks<RichEditBookmarkBox>(bookmark_boxes_, row_.InnerBookmarkBoxes(),
                                    RichEditLayoutType::BookmarkStartBox,
                                    RichEditLayoutType::BookmarkEndBox, parent_);
}

RichEditRangePermissionBoxCollection& RichEditRowExtendedBoxes::RangePermissionBoxes() {
  return Marks<RichEditRangePermissionBox>(range_permission_boxes_,
                                           row_.InnerRangePermissionBoxes(),
                                           RichEditLayoutType::RangePermissionStartBox,
                                           RichEditLayoutType::RangePermissionEndBox, parent_);
}

RichEditCommentBoxCollection& RichEditRowExtendedBoxes::CommentBoxes() {
  if (!comment_boxes_) comment_boxes_ = std::make_unique<RichEditCommentBoxCollection>();
  return *comment_boxes_;
}

RichEditHiddenTextUnderlineBoxCollection& RichEditRowExtendedBoxes::HiddenTextUnderlineBoxes() {
  if (!hidden_text_underline_boxes_) {
    hidden_text_underline_boxes_ = std::make_unique<RichEditHiddenTextUnderlineBoxCollection>();
    if (const HiddenTextUnderlineBoxCollection* boxes = row_.InnerHiddenTextBoxes()) {
      for (const HiddenTextUnderlineBox& box : *boxes)
        hidden_text_underline_boxes_->Add(
            std::make_unique<RichEditHiddenTextUnderlineBox>(box, &parent_));
    }
  }
  return *hidden_text_underline_boxes_;
}

// --- the row exporter ---

RichEditLayoutRowExporter::RichEditLayoutRowExporter(RichEditLayoutRow& row)
    : row_(row), boxes_(std::make_unique<RichEditBoxCollection>()) {}
RichEditLayoutRowExporter::~RichEditLayoutRowExporter() = default;

void RichEditLayoutRowExporter::ExportRow(Row& row) {
  BoxCollection& boxes = row.Boxes();
  for (int32_t i = 0; i < boxes.Count(); ++i) {
    Box& box = *boxes.GetItem(i);
    AddAnchorsBefore(row, box);
    box.ExportTo(*this);
  }
}

void RichEditLayoutRowExporter::AddAnchorsBefore(Row& row, Box& box) {
  CustomParagraph* paragraph = row.Paragraph();
  SimpleParagraphBoxCollection* paragraph_boxes =
      paragraph ? BoxCollectionOf(AsSimpleParagraph(*paragraph)) : nullptr;
  if (!paragraph_boxes || !paragraph_boxes->ContainsFloatingObjectAnchorBox()) return;
  BoxCollection& all = paragraph_boxes->InnerCollection();
  const auto matches = [&box](Box* candidate) {
    return candidate == &box ||
           (candidate->StartPos() == box.StartPos() && candidate->EndPos() == box.EndPos());
  };
  if (search_from_ < 0) {
    // The paragraph's boxes are in text order: the row's first box is found by bisection, and
    // each next box from where the last one was, so a long paragraph stays linear.
    int32_t low = 0;
    int32_t high = all.Count();
    while (low < high) {
      const int32_t middle = low + (high - low) / 2;
      if (all.GetItem(middle)->StartPos() < box.StartPos())
        low = middle + 1;
      else
        high = middle;
    }
    search_from_ = low;
  }
  int32_t index = -1;
  for (int32_t i = search_from_; i < all.Count() && index < 0; ++i) {
    if (matches(all.GetItem(i))) index = i;
  }
  for (int32_t i = 0; i < search_from_ && i < all.Count() && index < 0; ++i) {
    if (matches(all.GetItem(i))) index = i;  // boxes out of order: look at the rest too
  }
  if (index < 0) return;
  search_from_ = index + 1;
  if (index == 0) return;
  int32_t first = index;
  while (first > 0 && all.GetItem(first - 1)->IsFloatingObjectAnchorBox()) --first;
  const Rect& at = all.GetItem(index)->Bounds();
  for (int32_t i = first; i < index; ++i) {
    Box& anchor = *all.GetItem(i);
    const Rect& own = anchor.Bounds();
    boxes_->Add(std::make_unique<RichEditFloatingObjectAnchorBox>(
        anchor, Rect{at.left, at.top, at.left + own.Width(), at.top + own.Height()}, &row_));
  }
}

void RichEditLayoutRowExporter::Add(Box& box, RichEditLayoutType type) {
  boxes_->Add(std::make_unique<RichEditPlainTextBox>(box, type, &row_));
}

void RichEditLayoutRowExporter::ExportInlinePictureBox(Box& box) {
  boxes_->Add(std::make_unique<RichEditInlinePictureBox>(box, &row_));
}

void RichEditLayoutRowExporter::ExportSimpleRow(SimpleRow& /*row*/) {
  throw NotImplemented(std::u16string(u"Not implemented"));
}

bool RichEditLayoutRowExporter::IsAnchorVisible(TableCellVerticalAnchor& /*anchor*/) {
  throw NotImplementedException();
}

bool RichEditLayoutRowExporter::IsTableRowVisible(TableRowViewInfoBase& /*row*/) {
  throw NotImplementedException();
}

}  // namespace qw
