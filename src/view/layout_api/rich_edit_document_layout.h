// The entry point of the layout API: hands out the API page for a page index, keeps the pages it
// built until the layout is invalidated from some page on, passes on the document server's
// layout notifications, counts pages and offers helpers over elements.
//
// Pages are used on the UI thread. The page-formatted and document-formatted notifications may
// arrive on the background formatter's thread; the reset event is all they share with a caller
// waiting in GetPageCount.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "base/multicast_event.h"
#include "base/waitable_event.h"
#include "model/core/control_event_args.h"
#include "model/core/control_options.h"
#include "view/layout_api/layout_visitor.h"

namespace qw {

class DocumentLayout;
class IRichEditDocument;
class Page;

using PageFormattedHandler = std::function<void(const PageFormattedEventArgs&)>;
using DocumentFormattedHandler = std::function<void()>;

// Where the layout, the document and the notifications come from: the control, or the internal
// document server.
class IRichEditDocumentLayoutProvider {
 public:
  virtual ~IRichEditDocumentLayoutProvider() = default;
  virtual IRichEditDocument* GetDocument() = 0;
  virtual CalculationModeType GetLayoutCalculationMode() = 0;
  virtual DocumentLayout* GetDocumentLayout() = 0;
  // May be nullptr while nothing is laid out.
  virtual DocumentLayout* GetDocumentLayoutAsync() = 0;
  virtual EventToken AddDocumentLayoutInvalidatedHandler(PageFormattedHandler handler) = 0;
  virtual EventToken AddPageFormattedHandler(PageFormattedHandler handler) = 0;
  virtual EventToken AddDocumentFormattedHandler(DocumentFormattedHandler handler) = 0;
  virtual void RemoveDocumentLayoutInvalidatedHandler(EventToken token) = 0;
  virtual void RemovePageFormattedHandler(EventToken token) = 0;
  virtual void RemoveDocumentFormattedHandler(EventToken token) = 0;
  virtual void PerformPageSecondaryFormatting(Page& page) = 0;
  // Lays the rest of the document out on the calling thread when waiting for the formatter could
  // never end (the caller holds the formatter token, or the worker does not run); true when it
  // did, or nothing is left to lay out. False when the caller may wait for the worker.
  virtual bool FormatRestOnCallingThread() = 0;
};

// The provider of a layout formatted once and complete (a printout, a tool's page): it never
// changes, so nothing is ever raised but what the owner raises itself.
class StaticDocumentLayoutProvider final : public IRichEditDocumentLayoutProvider {
 public:
  explicit StaticDocumentLayoutProvider(DocumentLayout* layout,
                                        IRichEditDocument* document = nullptr)
      : layout_(layout), document_(document) {}

  IRichEditDocument* GetDocument() override { return document_; }
  CalculationModeType GetLayoutCalculationMode() override { return mode_; }
  void SetLayoutCalculationMode(CalculationModeType value) { mode_ = value; }
  DocumentLayout* GetDocumentLayout() override { return layout_; }
  DocumentLayout* GetDocumentLayoutAsync() override { return layout_; }
  EventToken AddDocumentLayoutInvalidatedHandler(PageFormattedHandler handler) override {
    return invalidated_.Add(std::move(handler));
  }
  EventToken AddPageFormattedHandler(PageFormattedHandler handler) override {
    return page_formatted_.Add(std::move(handler));
  }
  EventToken AddDocumentFormattedHandler(DocumentFormattedHandler handler) override {
    return document_formatted_.Add(std::move(handler));
  }
  void RemoveDocumentLayoutInvalidatedHandler(EventToken token) override {
    invalidated_.Remove(token);
  }
  void RemovePageFormattedHandler(EventToken token) override { page_formatted_.Remove(token); }
  void RemoveDocumentFormattedHandler(EventToken token) override {
    document_formatted_.Remove(token);
  }
  void PerformPageSecondaryFormatting(Page& /*page*/) override {}
  bool FormatRestOnCallingThread() override { return true; }  // complete already

  // What a formatter would raise.
  void RaiseLayoutInvalidated(int32_t page_index) const {
    invalidated_(PageFormattedEventArgs(page_index));
  }
  void RaisePageFormatted(int32_t page_index) const {
    page_formatted_(PageFormattedEventArgs(page_index));
  }
  void RaiseDocumentFormatted() const { document_formatted_(); }

 private:
  DocumentLayout* layout_;       // not owned
  IRichEditDocument* document_;  // not owned
  CalculationModeType mode_ = CalculationModeType::Automatic;
  MulticastEvent<const PageFormattedEventArgs&> invalidated_;
  MulticastEvent<const PageFormattedEventArgs&> page_formatted_;
  MulticastEvent<> document_formatted_;
};

class RichEditDocumentLayout {
 public:
  explicit RichEditDocumentLayout(IRichEditDocumentLayoutProvider& provider);
  virtual ~RichEditDocumentLayout();
  RichEditDocumentLayout(const RichEditDocumentLayout&) = delete;
  RichEditDocumentLayout& operator=(const RichEditDocumentLayout&) = delete;

  IRichEditDocumentLayoutProvider& Provider() const { return provider_; }
  IRichEditDocument* Document() const { return provider_.GetDocument(); }
  bool IsDocumentFormattingCompleted() const { return is_document_formatting_completed_; }
  void SetIsDocumentFormattingCompleted(bool value) { is_document_formatting_completed_ = value; }
  MulticastEvent<RichEditDocumentLayout&>& DocumentFormatted() { return document_formatted_; }
  MulticastEvent<RichEditDocumentLayout&, const PageFormattedEventArgs&>& PageFormatted() {
    return page_formatted_;
  }
  MulticastEvent<RichEditDocumentLayout&, const PageFormattedEventArgs&>&
  DocumentLayoutInvalidated() {
    return document_layout_invalidated_;
  }

  // nullptr at or beyond the layout's page count; never waits for formatting. A negative index
  // raises "List index out of bounds (%d)".
  RichEditLayoutPage* GetPage(int32_t page_index);
  // Builds the missing API pages up to the index.
  RichEditLayoutPage* GetPageCore(int32_t page_index, DocumentLayout& layout);
  // A cached page, or one whose primary formatting is done (its secondary formatting is done
  // now); nullptr otherwise, without building anything.
  RichEditLayoutPage* TryGetPageAsyncSynchronously(int32_t page_index);
  int32_t GetPageIndex(IRichEditLayoutElement& element) const;
  int32_t GetFormattedPageCount();
  // In Automatic mode the count once the whole document is formatted: the provider lays the rest
  // out on this thread when the formatter could not (the caller holds its token), else this waits
  // for the formatter.
  int32_t GetPageCount();
  std::u16string GetText(IRichEditLayoutElement& element) const;
  static bool IsRangeSupported(RichEditLayoutType type);
  // The last element of the page (in visit order) at the position whose class is T or derives
  // from it; nullptr when none.
  template <typename T>
  T* GetElementFromPage(int32_t position, CustomPieceTable* piece_table, RichEditLayoutPage& page) {
    IRichEditRangedLayoutElement* found =
        SearchPage(position, piece_table, page, [](IRichEditRangedLayoutElement& element) {
          // A class query of the API's callers: "T or a class derived from T".
          return dynamic_cast<T*>(&element.AsLayoutElement().GetObject()) != nullptr;
        });
    return found ? dynamic_cast<T*>(&found->AsLayoutElement().GetObject()) : nullptr;
  }

  [[noreturn]] virtual void ThrowNullCallbackException() const;
  [[noreturn]] virtual void ThrowInvalidAsyncOperationException() const;

  void RaiseDocumentLayoutInvalidated(const PageFormattedEventArgs& args);
  void RaiseDocumentFormatted();
  void RaisePageFormatted(const PageFormattedEventArgs& args);

  // The provider's notifications.
  void OnDocumentLayoutInvalidated(const PageFormattedEventArgs& args);
  void OnDocumentFormatted();
  void OnPageFormatted(const PageFormattedEventArgs& args);

 private:
  IRichEditRangedLayoutElement* SearchPage(
      int32_t position, CustomPieceTable* piece_table, RichEditLayoutPage& page,
      const RichEditLayoutElementSearcher::Comparison& comparison);

  IRichEditDocumentLayoutProvider& provider_;
  RichEditLayoutPageCollection pages_;
  std::atomic<bool> is_document_formatting_completed_{false};
  WaitableEvent document_formatted_reset_event_{EventResetMode::Manual, false};
  MulticastEvent<RichEditDocumentLayout&> document_formatted_;
  MulticastEvent<RichEditDocumentLayout&, const PageFormattedEventArgs&> page_formatted_;
  MulticastEvent<RichEditDocumentLayout&, const PageFormattedEventArgs&>
      document_layout_invalidated_;
  EventToken invalidated_token_{};
  EventToken formatted_token_{};
  EventToken page_formatted_token_{};
};

}  // namespace qw
