// The option objects that belong with the document server and the inner control: the scroll bar
// options of an editing control, the options of a server without a window, and the options of an
// editing control (the shared groups plus both scroll bars). A change in a scroll bar's options is
// raised again as the control options' own Changed.
#pragma once

#include <memory>

#include "model/core/control_options.h"
#include "model/core/rich_edit_notification_options.h"
#include "view/options/rich_edit_control_options_base.h"

namespace qw {

class RichEditScrollbarOptions : public RichEditNotificationOptions {
 public:
  RichEditScrollbarVisibility Visibility() const { return visibility_.Get(); }
  // A different value is stored and reported as Visibility.
  void SetVisibility(RichEditScrollbarVisibility value) { visibility_.Set(value); }
  // From the scroll bar options of either direction: the visibility.
  void Assign(const RichEditScrollbarOptions& source) { SetVisibility(source.Visibility()); }

 private:
  Option<RichEditScrollbarVisibility> visibility_{*this, Action::Visibility,
                                                  RichEditScrollbarVisibility::Auto};
};

class VerticalScrollbarOptions : public RichEditScrollbarOptions {};
class HorizontalScrollbarOptions : public RichEditScrollbarOptions {};

// The options of a document server without a window: the shared groups only.
class RichEditDocumentServerOptions : public RichEditControlOptionsBase {
 public:
  // A server has no window to show pictures arriving later: HTML pictures load at once.
  explicit RichEditDocumentServerOptions(IRichEditDocumentServer* document_server);
};

// The options of an editing control: the shared groups and the two scroll bars.
class RichEditControlCustomOptions : public RichEditControlOptionsBase {
 public:
  explicit RichEditControlCustomOptions(IRichEditDocumentServer* document_server);
  ~RichEditControlCustomOptions() override;

  VerticalScrollbarOptions& VerticalScrollbar() const { return *vertical_scrollbar_; }
  HorizontalScrollbarOptions& HorizontalScrollbar() const { return *horizontal_scrollbar_; }
  // Copies into the owned object; the object itself stays.
  void SetVerticalScrollbar(const RichEditScrollbarOptions& value) {
    vertical_scrollbar_->Assign(value);
  }
  void SetHorizontalScrollbar(const RichEditScrollbarOptions& value) {
    horizontal_scrollbar_->Assign(value);
  }

 protected:
  void DoReset() override;

 private:
  std::unique_ptr<VerticalScrollbarOptions> vertical_scrollbar_;
  std::unique_ptr<HorizontalScrollbarOptions> horizontal_scrollbar_;
};

}  // namespace qw
