/*
 * Wraps a provider's document layout in API pages that are built on demand and cached by page
 * index. The constructor subscribes to the provider's three notifications, and these drive the
 * shared state: an invalidation trims the cache and marks formatting incomplete, and completion
 * releases callers blocked in GetPageCount. Each notification is then passed on to this object's
 * own subscribers. Page lookups go through GetPageCore, which extends the cache, while the element
 * helpers run visitors over pages that already exist.
 */
#include "view/layout_api/rich_edit_document_layout.h"

#include "layout/boxes/document_layout.h"

namespace qw {

RichEditDocumentLayout::RichEditDocumentLayout(IRichEditDocumentLayoutProvider& provider)
    : provider_(provider) {
  invalidated_token_ = provider_.AddDocumentLayoutInvalidatedHandler(
      [this](const PageFormattedEventArgs& args) { OnDocumentLayoutInvalidated(args); });
  formatted_token_ = provider_.AddDocumentFormattedHandler([this] { OnDocumentFormatted(); });
  page_formatted_token_ = provider_.AddPageFormattedHandler(
      [this](const PageFormattedEventArgs& args) { OnPageFormatted(args); });
}

// The registered lambdas capture this, so they must be gone before the members are. The provider
// therefore has to outlive this object.
RichEditDocumentLayout::~RichEditDocumentLayout() {
  provider_.RemoveDocumentLayoutInvalidatedHandler(invalidated_token_);
  provider_.RemoveDocumentFormattedHandler(formatted_token_);
  provider_.RemovePageFormattedHandler(page_formatted_token_);
}

RichEditLayoutPage* RichEditDocumentLayout::GetPage(int32_t page_index) {
  if (page_index < 0) ThrowListIndexError(page_index);
  DocumentLayout* layout = provider_.GetDocumentLayout();
  if (!layout || page_index >= layout->Pages().Count()) return nullptr;
  return GetPageCore(page_index, *layout);
}

RichEditLayoutPage* RichEditDocumentLayout::GetPageCore(int32_t page_index,
                                                        DocumentLayout& layout) {
  if (page_index < 0) ThrowListIndexError(page_index);
  // Filling starts at the end of the cache, so a page's position there equals its index in the
  // layout. With 2 pages cached and index 4 requested, pages 2, 3 and 4 are built. The index must
  // already be checked against the layout's page count.
  for (int32_t i = pages_.Count(); i <= page_index; ++i)
    pages_.Add(std::make_unique<RichEditLayoutPage>(*layout.Pages().GetItem(i), Document()));
  return pages_.GetItem(page_index);
}

RichEditLayoutPage* RichEditDocumentLayout::TryGetPageAsyncSynchronously(int32_t page_index) {
  if (page_index < 0) ThrowListIndexError(page_index);
  // A cached page is returned without asking the provider for a layout.
  if (page_index < pages_.Count()) return pages_.GetItem(page_index);
  DocumentLayout* layout = provider_.GetDocumentLayoutAsync();
  if (!layout || page_index >= layout->Pages().Count()) return nullptr;
  Page& page = *layout->Pages().GetItem(page_index);
  // This test comes before GetPageCore because a page built there stays cached and later calls
  // would return it unchecked.
  if (!page.PrimaryFormattingComplete()) return nullptr;
  if (!page.SecondaryFormattingComplete()) provider_.PerformPageSecondaryFormatting(page);
  return GetPageCore(page_index, *layout);
}

int32_t RichEditDocumentLayout::GetPageIndex(IRichEditLayoutElement& element) const {
  RichEditLayoutPage* page = FindLayoutPage(element);
  return page ? page->Index() : -1;
}

int32_t RichEditDocumentLayout::GetFormattedPageCount() {
  DocumentLayout* layout = provider_.GetDocumentLayoutAsync();
  return layout ? layout->Pages().Count() : 0;
}

int32_t RichEditDocumentLayout::GetPageCount() {
  // Manual mode neither waits nor looks at the completion flag.
  if (provider_.GetLayoutCalculationMode() == CalculationModeType::Manual) {
    DocumentLayout* layout = provider_.GetDocumentLayout();
    return layout ? layout->Pages().Count() : 0;
  }
  // Waiting without a limit while the caller holds the formatter would never end: the provider
  // lays the rest out here instead when it must.
  if (!is_document_formatting_completed_ && !provider_.FormatRestOnCallingThread())
    document_formatted_reset_event_.Wait();
  // Counted after the wait, so pages added meanwhile are included.
  return GetFormattedPageCount();
}

std::u16string RichEditDocumentLayout::GetText(IRichEditLayoutElement& element) const {
  RichEditTextCollectorVisitor collector;
  collector.Visit(element);
  return collector.Text();
}

bool RichEditDocumentLayout::IsRangeSupported(RichEditLayoutType type) {
  switch (type) {
    case RichEditLayoutType::Page:
    case RichEditLayoutType::FloatingPicture:
    case RichEditLayoutType::NumberingListMarkBox:
    case RichEditLayoutType::NumberingListWithSeparatorBox:
    case RichEditLayoutType::BookmarkStartBox:
    case RichEditLayoutType::BookmarkEndBox:
    case RichEditLayoutType::RangePermissionStartBox:
    case RichEditLayoutType::RangePermissionEndBox:
    case RichEditLayoutType::CommentStartBox:
    case RichEditLayoutType::CommentEndBox:
    case RichEditLayoutType::LineNumberBox:
    case RichEditLayoutType::ParagraphFrameBox:
      return false;
    // A type not listed above counts as supported, so a new type without a range needs its own
    // case.
    default:
      return true;
  }
}

IRichEditRangedLayoutElement* RichEditDocumentLayout::SearchPage(
    int32_t position, CustomPieceTable* piece_table, RichEditLayoutPage& page,
    const RichEditLayoutElementSearcher::Comparison& comparison) {
  RichEditLayoutElementSearcher searcher(position, piece_table, comparison);
  searcher.Visit(page);
  return searcher.FoundElement();
}

void RichEditDocumentLayout::ThrowNullCallbackException() const {
  ThrowArgumentException(u"callback", u"nil");
}

void RichEditDocumentLayout::ThrowInvalidAsyncOperationException() const {
  throw InvalidOperation(std::u16string(
      u"Cannot obtain the page because the layout is not calculated. Set LayoutCalculationMode "
      u"to Automatic to perform calculation."));
}

void RichEditDocumentLayout::RaiseDocumentLayoutInvalidated(const PageFormattedEventArgs& args) {
  // Cleared before the handlers run, so one that reads the flag sees the layout as incomplete.
  is_document_formatting_completed_ = false;
  document_layout_invalidated_(*this, args);
}

void RichEditDocumentLayout::RaiseDocumentFormatted() {
  // Set first, so a handler calling GetPageCount gets the count without waiting.
  is_document_formatting_completed_ = true;
  document_formatted_(*this);
}

void RichEditDocumentLayout::RaisePageFormatted(const PageFormattedEventArgs& args) {
  page_formatted_(*this, args);
}

void RichEditDocumentLayout::OnDocumentLayoutInvalidated(const PageFormattedEventArgs& args) {
  // The event is manual-reset and stays signalled after a completed run; without this,
  // GetPageCount would not block during the next one.
  document_formatted_reset_event_.Reset();
  // A negative index is clamped to 0 and drops the whole cache; index 3 with 5 pages cached keeps
  // pages 0 to 2. Pointers handed out for dropped pages must not be used afterwards.
  pages_.DeleteFrom(std::max(args.PageIndex(), 0));
  RaiseDocumentLayoutInvalidated(args);
}

void RichEditDocumentLayout::OnDocumentFormatted() {
  // Waiters are released before the handlers run, so a slow handler does not hold them up.
  document_formatted_reset_event_.Set();
  RaiseDocumentFormatted();
}

void RichEditDocumentLayout::OnPageFormatted(const PageFormattedEventArgs& args) {
  RaisePageFormatted(args);
}

}  // namespace qw
