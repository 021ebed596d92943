/*
 * Turns the selection's end into the rectangle where a caret is drawn and into the formatting that
 * typing there would take. Update, run with background formatting suspended, carries the log
 * position into the layout search and the model position, then picks the box that gives the caret
 * its height; CalculateCaretBounds reads what Update left behind. Two layout positions take part:
 * position_ for the caret's place, and caret_bounds_position_, which points either at position_ or
 * at own_caret_bounds_. The header, footer, text box, drag and explicit variants supply another
 * layout position or their own log position and reuse the rest.
 */
#include "view/core/caret_position.h"

#include <algorithm>

#include "base/finally.h"
#include "layout/boxes/box.h"
#include "layout/boxes/document_layout.h"
#include "layout/boxes/row.h"
#include "model/core/layout_unit_converters.h"
#include "model/core/paragraph_base.h"
#include "model/document/document_selections.h"
#include "model/document/model_tiers.h"
#include "model/document/piece_table.h"
#include "model/drawing/floating_object_anchor_run.h"
#include "model/story/field.h"
#include "model/story/input_position.h"
#include "model/story/selection.h"
#include "model/story/text_runs.h"
#include "model/story/visible_text_filter.h"
#include "view/core/background_formatter.h"
#include "view/core/rich_edit_view.h"

namespace qw {

namespace {

Rect Intersect(const Rect& a, const Rect& b) {
  const Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
               std::min(a.bottom, b.bottom)};
  // Rectangles that only touch keep their place with zero width or height; ones that lie apart
  // give a default rectangle.
  if (r.right < r.left || r.bottom < r.top) return {};
  return r;
}

Rect Offset(const Rect& r, int32_t dx) { return {r.left + dx, r.top, r.right + dx, r.bottom}; }

// The character's tight bounds cut to its row; empty without both.
Rect CharacterBoundsInRow(const DocumentLayoutPosition& position) {
  const CharacterBox* character = position.Character();
  const Row* row = position.GetRow();
  if (character == nullptr || row == nullptr) return {};
  return Intersect(character->TightBounds(), row->Bounds());
}

// A main text position matches neither cast and is left alone, so callers need not know which kind
// they hold.
void SetLayoutPreferredPage(DocumentLayoutPosition& position, int32_t page_index) {
  if (auto* header_footer = dynamic_cast<HeaderFooterDocumentLayoutPosition*>(&position)) {
    header_footer->SetPreferredPageIndex(page_index);
  } else if (auto* text_box = dynamic_cast<TextBoxDocumentLayoutPosition*>(&position)) {
    text_box->SetPreferredPageIndex(page_index);
  }
}

// Null unless the active story is a text box; the static_cast relies on the IsTextBox check before
// it.
TextBoxContentType* ActiveTextBoxContent(const RichEditView& view) {
  CustomPieceTable* active = view.Selections().ActivePieceTable();
  if (active == nullptr || !active->ContentType()->IsTextBox()) return nullptr;
  return static_cast<TextBoxContentType*>(active->ContentType());
}

}  // namespace

// Caret layout positions ------------------------------------------------------------------------

CaretDocumentLayoutPosition::CaretDocumentLayoutPosition(RichEditView& view)
    : DocumentLayoutPosition(&view.DocumentLayout(), &view.MainPieceTable(), 0), view_(view) {}

// Asks the view on each call, so the position follows a change of active story without being
// rebuilt.
CustomPieceTable* CaretDocumentLayoutPosition::PieceTable() const {
  return view_.Selections().ActivePieceTable();
}

void CaretDocumentLayoutPosition::EnsureFormattingComplete() {
  view_.EnsureFormattingCompleteForSelection();
}

void CaretDocumentLayoutPosition::EnsurePageFormattingComplete(Page* page) {
  if (page != nullptr) view_.EnsurePageSecondaryFormattingComplete(*page);
}

// The clone gets the view but starts at log position 0 with no boxes found; the header and text
// box forms also hand on their preferred page.
std::unique_ptr<DocumentLayoutPosition> CaretDocumentLayoutPosition::CreateEmptyClone() const {
  return std::make_unique<CaretDocumentLayoutPosition>(view_);
}

HeaderFooterCaretDocumentLayoutPosition::HeaderFooterCaretDocumentLayoutPosition(
    RichEditView& view, int32_t preferred_page_index)
    : HeaderFooterDocumentLayoutPosition(&view.DocumentLayout(), &view.MainPieceTable(), 0,
                                         preferred_page_index),
      view_(view) {}

CustomPieceTable* HeaderFooterCaretDocumentLayoutPosition::PieceTable() const {
  return view_.Selections().ActivePieceTable();
}

void HeaderFooterCaretDocumentLayoutPosition::EnsureFormattingComplete() {
  view_.EnsureFormattingCompleteForPreferredPage(PreferredPageIndex());
}

void HeaderFooterCaretDocumentLayoutPosition::EnsurePageFormattingComplete(Page* page) {
  if (page != nullptr) view_.EnsurePageSecondaryFormattingComplete(*page);
}

std::unique_ptr<DocumentLayoutPosition> HeaderFooterCaretDocumentLayoutPosition::CreateEmptyClone()
    const {
  return std::make_unique<HeaderFooterCaretDocumentLayoutPosition>(view_, PreferredPageIndex());
}

TextBoxCaretDocumentLayoutPosition::TextBoxCaretDocumentLayoutPosition(
    RichEditView& view, TextBoxContentType* content_type, int32_t preferred_page_index)
    : TextBoxDocumentLayoutPosition(&view.DocumentLayout(), content_type, 0, preferred_page_index),
      view_(view),
      content_type_(content_type) {}

// The content is null when the position was made while no text box was active. Both layout steps
// below test this before they touch the anchor run.
bool TextBoxCaretDocumentLayoutPosition::HasAnchor() const {
  return content_type_ != nullptr && content_type_->AnchorRun() != nullptr;
}

void TextBoxCaretDocumentLayoutPosition::EnsureFormattingComplete() {
  if (!HasAnchor()) return;
  // A box in a header or footer is found on the preferred page, which is laid out first; the
  // anchor's position counts in the header's story, not in the main text the layout walks.
  if (IsAnchoredInHeaderFooter()) {
    view_.EnsureFormattingCompleteForPreferredPage(PreferredPageIndex());
    return;
  }
  // Positions inside the box count in the box's own story, so the main text is laid out by the
  // anchor instead, through the end of its paragraph.
  view_.EnsureFormattingCompleteForLogPosition(
      content_type_->AnchorRun()->Paragraph()->EndLogPosition());
}

void TextBoxCaretDocumentLayoutPosition::EnsurePageFormattingComplete(Page* page) {
  if (page != nullptr) view_.EnsurePageSecondaryFormattingComplete(*page);
}

std::unique_ptr<DocumentLayoutPosition> TextBoxCaretDocumentLayoutPosition::CreateEmptyClone()
    const {
  return std::make_unique<TextBoxCaretDocumentLayoutPosition>(view_, content_type_,
                                                              PreferredPageIndex());
}

DocumentLayoutDetailsLevel TextBoxCaretDocumentLayoutPosition::UpdateFromPages(
    PageCollection& pages, DocumentLayoutDetailsLevel level) {
  using Level = DocumentLayoutDetailsLevel;
  // Without an anchor there is no page to look for, so the search reports that nothing was
  // reached.
  if (!HasAnchor()) return Level::None;
  const Level reached = TextBoxDocumentLayoutPosition::UpdateFromPages(pages, level);
  Page* page = GetPageValue();
  // Only a search that stopped exactly at the page while more was asked is tried again: asking for
  // Row and reaching Page goes on, asking for Page returns here. The second result is returned as
  // it is, so there is one retry at most.
  if (reached != Level::Page || level <= Level::Page || page == nullptr) return reached;
  // The page was found but not the box on it: a page takes its floating objects, the box's laid
  // out text among them, once its own layout is finished, and a page kept from an earlier search
  // may have been laid out again since. Once the page is finished, the search starts afresh.
  EnsurePageFormattingComplete(page);
  Invalidate();
  return TextBoxDocumentLayoutPosition::UpdateFromPages(pages, level);
}

// CaretLooksScope -------------------------------------------------------------------------------

CaretLooksScope::CaretLooksScope(RichEditView* view)
    : formatter_(view != nullptr ? view->Formatter() : nullptr) {
  // The formatter is remembered, so the destructor ends the looks on the same object that began
  // them. With no view or no formatter the scope does nothing.
  if (formatter_ != nullptr) formatter_->BeginLayoutLooks();
}

CaretLooksScope::~CaretLooksScope() {
  if (formatter_ != nullptr) formatter_->EndLayoutLooks();
}

// CaretPosition ---------------------------------------------------------------------------------

CaretPosition::CaretPosition(RichEditView& view, int32_t preferred_page_index)
    : view_(view), preferred_page_index_(preferred_page_index) {}

CaretPosition::~CaretPosition() = default;

// Kept out of the constructor because it calls a virtual method: during base construction the call
// would not reach a derived class, and a header caret would get a main text layout position. Until
// this has run, position_ is null and the methods that use it must not be called.
void CaretPosition::Initialize() {
  position_ = CreateCaretDocumentLayoutPosition();
  caret_bounds_position_ = position_.get();
}

qw::DocumentModel& CaretPosition::DocumentModel() const { return view_.DocumentModel(); }

Selection* CaretPosition::FullSelection() const { return view_.Selections().Full(); }

SimpleSelection& CaretPosition::CurrentSelection() const { return view_.Selection(); }

void CaretPosition::SetPreferredPageIndex(int32_t value) {
  preferred_page_index_ = value;
  SetLayoutPreferredPage(*position_, value);
  // The borrowed position must look on the same page, or the caret's height would come from a box
  // on another one.
  if (own_caret_bounds_) SetLayoutPreferredPage(*own_caret_bounds_, value);
}

// Shifts the position by the active selection item's offsets. At 10, a backward item with left
// offset 2 gives 12, or 13 when the previous box is in use; a forward or empty item with right
// offset 3 gives 7. The forward result stops at 0, and both stop at the story's end. The sums are
// 64-bit so that a large offset cannot overflow before the cap is applied.
int32_t CaretPosition::AdjustLogPositionForSelection(int32_t log_position) const {
  SimpleSelection& selection = CurrentSelection();
  int64_t result = log_position;
  if (Selection* full = FullSelection()) {
    const SelectionItem& item = *full->ActiveSelection();
    if (item.End() < item.Start()) {
      result += int64_t{item.LeftOffset()} + (GetUsePreviousBoxBounds() ? 1 : 0);
    } else {
      result = std::max<int64_t>(0, result - item.RightOffset());
    }
  }
  return static_cast<int32_t>(
      std::min<int64_t>(result, selection.PieceTable()->DocumentEndLogPosition()));
}

// Differs from LogPosition in its starting point: the full selection's virtual end, where there is
// a full selection, rather than the plain end. The layout search uses this one, the input position
// uses LogPosition.
int32_t CaretPosition::GetCaretLogPosition() const {
  Selection* full = FullSelection();
  return AdjustLogPositionForSelection(full ? full->VirtualEnd() : CurrentSelection().End());
}

int32_t CaretPosition::LogPosition() const {
  return AdjustLogPositionForSelection(CurrentSelection().End());
}

// The flag is kept by the full selection, not here, so without a full selection the answer is
// false.
bool CaretPosition::GetUsePreviousBoxBounds() const {
  Selection* full = FullSelection();
  return full != nullptr && full->UsePreviousBoxBounds();
}

std::unique_ptr<DragCaretPosition> CaretPosition::CreateDragCaretPosition() const {
  return Create<DragCaretPosition>(view_, preferred_page_index_);
}

std::unique_ptr<DocumentLayoutPosition> CaretPosition::CreateCaretDocumentLayoutPosition() const {
  return std::make_unique<CaretDocumentLayoutPosition>(view_);
}

// Limits the position to the end of the main text; the header, footer and text box variants limit
// it to the active story instead.
std::unique_ptr<ExplicitCaretPosition> CaretPosition::CreateExplicitCaretPosition(
    int32_t log_position) const {
  return Create<ExplicitCaretPosition>(view_, log_position, preferred_page_index_,
                                       view_.MainPieceTable());
}

// Keeps position_ itself and drops what was found for it. Pointing the bounds back at position_
// also frees a borrowed position, and the page view info goes too, so the next Update looks it up
// again.
void CaretPosition::Invalidate() {
  position_->Invalidate();
  SetCaretBoundsPosition(position_.get());
  InvalidatePageViewInfo();
}

// Sole place after Initialize where caret_bounds_position_ changes. The pointer moves before the
// owned position is freed, so it does not dangle, and the owned one survives only when it is
// itself the new value.
void CaretPosition::SetCaretBoundsPosition(DocumentLayoutPosition* value) {
  if (value == caret_bounds_position_) return;
  caret_bounds_position_ = value;
  if (value != own_caret_bounds_.get()) own_caret_bounds_.reset();
}

// Moves the kept model position instead of building a new one, starting again from the first
// paragraph when the story has changed. The result is then checked against the current runs and
// paragraphs, since indexes kept across an edit may no longer match, and a full lookup replaces it
// if the check fails.
void CaretPosition::UpdateModelPosition(int32_t log_position) {
  CustomPieceTable* piece_table = position_->PieceTable();
  DocumentModelPosition& p = model_position_;
  if (!p.IsValid() || p.PieceTable() != piece_table) {
    p = DocumentModelPosition::FromParagraphStart(piece_table, 0);
  }
  p.SetLogPosition(log_position);
  const int32_t paragraph_count = piece_table->Paragraphs().Count();
  const int32_t run_count = piece_table->Runs().Count();
  // The index ranges are tested first because the lines below use them to fetch the run and the
  // paragraph.
  bool fits = p.ParagraphIndex() >= 0 && p.ParagraphIndex() < paragraph_count &&
              p.RunIndex() >= 0 && p.RunIndex() < run_count;
  if (fits) {
    const RunBase* run = piece_table->Runs()[p.RunIndex()];
    const ParagraphBase* paragraph = piece_table->Paragraphs().GetItemBase(p.ParagraphIndex());
    // The run's end is exclusive: a run of length 5 starting at 10 holds 10 to 14, so 15 belongs
    // to the next run. The run must also lie within the paragraph's own first and last run.
    fits = log_position >= p.RunStartLogPosition() &&
           int64_t{log_position} < int64_t{p.RunStartLogPosition()} + run->Length() &&
           p.RunIndex() >= paragraph->FirstRunIndex() && p.RunIndex() <= paragraph->LastRunIndex();
  }
  if (!fits) p = DocumentModelPosition::FromLogPosition(piece_table, log_position);
}

void CaretPosition::LookupPageViewInfo() {
  if (Page* page = position_->GetPageValue())
    SetPageViewInfo(view_.LookupPageViewInfoByPage(*page));
}

// Returns true only when the layout reached the level and the page has view info. Call it before
// reading the bounds, as CalculateCaretBounds does no search of its own.
bool CaretPosition::Update(DocumentLayoutDetailsLevel level) {
  // The worker grows the page list: read it with the token held.
  view_.SuspendFormatting();
  // Resumes formatting on each return path below.
  Finally resume([this] { view_.ResumeFormatting(); });
  const int32_t log_position = GetCaretLogPosition();
  // Boxes already found are kept while the log position stays the same, so a caller that changes
  // anything else must invalidate first.
  if (position_->LogPosition() != log_position) {
    position_->SetLogPosition(log_position);
    position_->Invalidate();
  }
  CustomPieceTable* piece_table = position_->PieceTable();
  UpdateModelPosition(std::min(log_position, piece_table->DocumentEndLogPosition()));
  PageCollection& pages = view_.DocumentLayout().Pages();
  if (!position_->Update(pages, level)) {
    // A failed search may still have found the page, and its view info is then worth having. The
    // bounds go back to position_ so that no older borrowed box is used.
    if (position_->IsValid(DocumentLayoutDetailsLevel::Page)) LookupPageViewInfo();
    SetCaretBoundsPosition(position_.get());
    return false;
  }
  // Has to follow UpdateModelPosition and the search above, since the choice depends on the model
  // position they were given.
  SetCaretBoundsPosition(GetCaretBoundsLayoutPosition(level));
  if (page_view_info_) return true;
  LookupPageViewInfo();
  return page_view_info_ != nullptr;
}

// Chooses whose box sets the caret's height. Inside a run or at a paragraph's start that is the
// caret's own character. At a run boundary within a paragraph it is the run before: with runs at 0
// to 4 and 5 to 9, a caret at 5 steps back to 4 and takes its height from the first run. If there
// is no visible character to step to, or its layout cannot be reached, the caret's own position
// serves.
DocumentLayoutPosition* CaretPosition::GetCaretBoundsLayoutPosition(
    DocumentLayoutDetailsLevel level) {
  if (GetUsePreviousBoxBounds() || model_position_.GetRunOffset() != 0) return position_.get();
  CustomPieceTable* piece_table = model_position_.PieceTable();
  const ParagraphBase* paragraph =
      piece_table->Paragraphs().GetItemBase(model_position_.ParagraphIndex());
  if (model_position_.LogPosition() == paragraph->LogPosition()) return position_.get();
  const int32_t caret = GetCaretLogPosition();
  // Back over at least one visible character (a run boundary alone is no step).
  const int32_t previous = AsPieceTable(*piece_table)
                               .NavigationVisibleTextFilter()
                               .GetPrevVisibleLogPosition(caret, true);
  if (previous >= caret) return position_.get();
  DocumentLayoutPosition* result = GetLayoutPositionFor(previous);
  if (!result->Update(view_.DocumentLayout().Pages(), level)) return position_.get();
  return result;
}

// Looks up the start of the formatting run rather than the position itself, so places within one
// run share a layout position. One already held at that start is reused before another is made.
DocumentLayoutPosition* CaretPosition::GetLayoutPositionFor(int32_t log_position) {
  const int32_t source = GetFormattingSourcePosition(log_position).LogPosition();
  if (caret_bounds_position_->LogPosition() == source) return caret_bounds_position_;
  if (position_->LogPosition() == source) return position_.get();
  std::unique_ptr<DocumentLayoutPosition> own = CreateCaretDocumentLayoutPosition();
  own->SetLogPosition(source);
  // The assignment below destroys the previous owned position, so the bounds pointer is moved off
  // it first. Update points it at the new one once that has been laid out.
  SetCaretBoundsPosition(position_.get());
  own_caret_bounds_ = std::move(own);
  return own_caret_bounds_.get();
}

// Takes the run of the character before the position: for 7 and a text run over 4 to 9, character
// 6 is looked up and 4 is returned. At 0 the character at 0 is used. If that run is not a TextRun,
// the run at LogPosition() is taken instead.
DocumentModelPosition CaretPosition::GetFormattingSourcePosition(int32_t log_position) const {
  CustomPieceTable* piece_table = CurrentSelection().PieceTable();
  DocumentModelPosition before =
      DocumentModelPosition::FromLogPosition(piece_table, std::max(0, log_position - 1));
  if (!RunIs<TextRun>(piece_table->Runs()[before.RunIndex()]))
    before = DocumentModelPosition::FromLogPosition(piece_table, LogPosition());
  return DocumentModelPosition::FromRunStart(piece_table, before.RunIndex());
}

// When a forward selection ends exactly at the first position of a row, moves the caret to the end
// of the box before it. With 3 to 10 selected and a row starting at 10, the caret is then drawn
// after the last selected character, not at the start of the next row. The row must already have
// been found by an earlier Update. False can mean that nothing needed changing, and the flag stays
// set on the selection afterwards.
bool CaretPosition::UpdateAtRowStartOfSelection(DocumentLayoutDetailsLevel level) {
  if (GetUsePreviousBoxBounds()) return false;
  SimpleSelection& selection = CurrentSelection();
  if (selection.Length() == 0 || selection.Start() >= selection.End()) return false;
  if (!position_->IsValid(DocumentLayoutDetailsLevel::Row)) return false;
  const Row* row = position_->GetRow();
  if (row == nullptr ||
      position_->LogPosition() != row->GetFirstPosition(*position_->PieceTable()).LogPosition())
    return false;
  Selection* full = FullSelection();
  if (full == nullptr) return false;
  full->SetUsePreviousBoxBounds(true);
  // Update searches again by itself only when the log position moves, and setting the flag need
  // not move it.
  position_->Invalidate();
  return Update(level);
}

Rect CaretPosition::CalculateCaretBounds() const {
  Rect result;
  if (GetUsePreviousBoxBounds()) {
    result = CharacterBoundsInRow(*position_);
    // The caret stands at the character's right edge: left 100 and width 8 give 108.
    result = Offset(result, result.Width());
  } else if (caret_bounds_position_ == position_.get() ||
             caret_bounds_position_->GetRow() != position_->GetRow()) {
    // A borrowed box on another row would put the caret at that row's height, so it is used only
    // when both share a row.
    result = CharacterBoundsInRow(*position_);
  } else {
    result = CharacterBoundsInRow(*caret_bounds_position_);
    // Top and bottom stay those of the borrowed character while the left edge moves to the caret's
    // own: from 100 to 140 the shift is 40.
    if (const CharacterBox* character = position_->Character())
      result = Offset(result, character->TightBounds().left - result.left);
  }
  const DocumentLayoutUnitConverter& converter = view_.LayoutUnitConverter();
  // The character's width is replaced by one screen pixel in layout units, so the caret is equally
  // thin beside wide and narrow characters.
  result.right = result.left + converter.PixelsToLayoutUnits(1, converter.ScreenDpiX());
  return result;
}

Rect CaretPosition::GetRowBoundsRelativeToPage() const {
  const Row* row = position_->GetRow();
  return row ? row->Bounds() : Rect{};
}

void CaretPosition::InvalidateInputPosition() { input_position_.reset(); }

// Built on first use and then kept, even if the caret moves; InvalidateInputPosition makes the
// next call build it again.
InputPosition& CaretPosition::GetInputPosition() {
  if (!input_position_) input_position_ = CreateInputPosition();
  return *input_position_;
}

std::unique_ptr<InputPosition> CaretPosition::CreateInputPosition() {
  return CreateInputPosition(LogPosition());
}

// Collects the formatting for text typed at the position. The log position is the one asked for,
// while the paragraph and the formatting come from the source run that GetFormattingSourcePosition
// picks.
std::unique_ptr<InputPosition> CaretPosition::CreateInputPosition(int32_t log_position) {
  PieceTable& piece_table = *AsPieceTable(view_.Selections().ActivePieceTable());
  const DocumentModelPosition source = GetFormattingSourcePosition(log_position);
  const int32_t run_index = source.RunIndex();
  const RunCollection& runs = piece_table.Runs();
  auto result = std::make_unique<InputPosition>(&piece_table);
  result->SetLogPosition(log_position);
  result->SetParagraphIndex(source.ParagraphIndex());

  int32_t formatting_run = run_index;
  const VisibleTextFilterBase& filter = piece_table.NavigationVisibleTextFilter();
  // Just after a field, typing takes the formatting of the field's first run. If no field is found
  // for the run, its own formatting stays in use.
  if (RunIs<FieldResultEndRun>(runs[run_index])) {
    if (const Field* field = piece_table.FindFieldByRunIndex(run_index))
      formatting_run = field->FirstRunIndex();
  } else if (!filter.IsRunVisible(run_index)) {
    // A hidden run does not lend its formatting: the nearest visible run before it does if that is
    // a TextRun, otherwise the next visible run after it.
    const int32_t previous = filter.GetPrevVisibleRunIndex(run_index);
    formatting_run =
        RunIs<TextRun>(runs[previous]) ? previous : filter.GetNextVisibleRunIndex(run_index);
  }
  const auto* run = RunAs<TextRunBase>(runs[formatting_run]);
  result->SetCharacterStyleIndex(run->CharacterStyleIndex());
  result->CharacterFormatting().CopyFrom(run->CharacterPropertiesInfo());
  result->MergedCharacterFormatting().CopyFrom(run->MergedCharacterFormatting());
  return result;
}

// Variants --------------------------------------------------------------------------------------

void DragCaretPosition::SetLogPosition(int32_t value) {
  // The same position again keeps the layout already found, which matters while a drag reports the
  // same place repeatedly.
  if (value == log_position_) return;
  log_position_ = value;
  Invalidate();
}

// The position is limited once, at construction: 500 in a story ending at 120 becomes 120, and a
// negative one becomes 0.
ExplicitCaretPosition::ExplicitCaretPosition(RichEditView& view, int32_t log_position,
                                             int32_t preferred_page_index,
                                             const CustomPieceTable& end_story)
    : CaretPosition(view, preferred_page_index),
      log_position_(std::clamp(log_position, 0, end_story.DocumentEndLogPosition())) {}

// A header's or footer's story can show on many pages, so the preferred page goes along to say
// which copy holds the caret.
std::unique_ptr<DocumentLayoutPosition>
HeaderFooterCaretPosition::CreateCaretDocumentLayoutPosition() const {
  return std::make_unique<HeaderFooterCaretDocumentLayoutPosition>(View(), PreferredPageIndex());
}

std::unique_ptr<ExplicitCaretPosition> HeaderFooterCaretPosition::CreateExplicitCaretPosition(
    int32_t log_position) const {
  return Create<ExplicitHeaderFooterCaretPosition>(View(), log_position, PreferredPageIndex());
}

std::unique_ptr<DragCaretPosition> HeaderFooterCaretPosition::CreateDragCaretPosition() const {
  return Create<HeaderFooterDragCaretPosition>(View(), PreferredPageIndex());
}

// The box is read from the active story at this moment, so the text box has to be active when the
// position is initialized.
std::unique_ptr<DocumentLayoutPosition> TextBoxCaretPosition::CreateCaretDocumentLayoutPosition()
    const {
  return std::make_unique<TextBoxCaretDocumentLayoutPosition>(View(), ActiveTextBoxContent(View()),
                                                              PreferredPageIndex());
}

std::unique_ptr<ExplicitCaretPosition> TextBoxCaretPosition::CreateExplicitCaretPosition(
    int32_t log_position) const {
  return Create<ExplicitTextBoxCaretPosition>(View(), log_position, PreferredPageIndex());
}

std::unique_ptr<DragCaretPosition> TextBoxCaretPosition::CreateDragCaretPosition() const {
  return Create<TextBoxDragCaretPosition>(View(), PreferredPageIndex());
}

// The limit is the active story's end, so the header or footer must already be active here; the
// main text's length would not fit its positions.
ExplicitHeaderFooterCaretPosition::ExplicitHeaderFooterCaretPosition(RichEditView& view,
                                                                     int32_t log_position,
                                                                     int32_t preferred_page_index)
    : ExplicitCaretPosition(view, log_position, preferred_page_index,
                            *view.Selections().ActivePieceTable()) {}

std::unique_ptr<DocumentLayoutPosition>
ExplicitHeaderFooterCaretPosition::CreateCaretDocumentLayoutPosition() const {
  return std::make_unique<HeaderFooterCaretDocumentLayoutPosition>(View(), PreferredPageIndex());
}

ExplicitTextBoxCaretPosition::ExplicitTextBoxCaretPosition(RichEditView& view, int32_t log_position,
                                                           int32_t preferred_page_index)
    : ExplicitCaretPosition(view, log_position, preferred_page_index,
                            *view.Selections().ActivePieceTable()) {}

std::unique_ptr<DocumentLayoutPosition>
ExplicitTextBoxCaretPosition::CreateCaretDocumentLayoutPosition() const {
  return std::make_unique<TextBoxCaretDocumentLayoutPosition>(View(), ActiveTextBoxContent(View()),
                                                              PreferredPageIndex());
}

std::unique_ptr<DocumentLayoutPosition>
HeaderFooterDragCaretPosition::CreateCaretDocumentLayoutPosition() const {
  return std::make_unique<HeaderFooterCaretDocumentLayoutPosition>(View(), PreferredPageIndex());
}

// Overridden along with the layout position so that an explicit position made from a drag caret
// stays in the header or footer. The inherited version would limit it by the main text and search
// there.
std::unique_ptr<ExplicitCaretPosition> HeaderFooterDragCaretPosition::CreateExplicitCaretPosition(
    int32_t log_position) const {
  return Create<ExplicitHeaderFooterCaretPosition>(View(), log_position, PreferredPageIndex());
}

std::unique_ptr<DocumentLayoutPosition>
TextBoxDragCaretPosition::CreateCaretDocumentLayoutPosition() const {
  return std::make_unique<TextBoxCaretDocumentLayoutPosition>(View(), ActiveTextBoxContent(View()),
                                                              PreferredPageIndex());
}

// Keeps explicit positions inside the active text box, for the same reason as in the header and
// footer form.
std::unique_ptr<ExplicitCaretPosition> TextBoxDragCaretPosition::CreateExplicitCaretPosition(
    int32_t log_position) const {
  return Create<ExplicitTextBoxCaretPosition>(View(), log_position, PreferredPageIndex());
}

}  // namespace qw
