// A view without sheets (draft or simple) over a real layout: driven through the fake control
// with rulers of the test's thickness and window scroll bars, laid out by a background formatter
// whose worker runs only while a test waits for it.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "../../commands/core/view_harness.h"
#include "../core/fake_scroll_bar.h"
#include "layout/boxes/document_layout.h"
#include "model/core/unit_converters.h"
#include "model/document/document_model.h"

namespace qw::testing {

class RulerControl final : public FakeControl {
 public:
  using FakeControl::FakeControl;
  int32_t VerticalRulerWidth() const override { return vertical; }
  int32_t HorizontalRulerHeight() const override { return horizontal; }
  int32_t vertical = 0;
  int32_t horizontal = 0;
};

template <class View>
class NonPrintViewFixture : public ::testing::Test, protected ViewHarness<View, RulerControl> {
 protected:
  using Harness = ViewHarness<View, RulerControl>;
  using Harness::control_;
  using Harness::DropView;
  using Harness::Model;
  using Harness::Settle;
  using Harness::UseModel;
  using Harness::view_;

  NonPrintViewFixture() { UseModel(MakeLayoutModel()); }
  // The view goes while the scroll bars it drives are still there.
  ~NonPrintViewFixture() override { DropView(); }
  // The view made, activated at the bounds and laid out.
  void LayOut(Rect bounds = {0, 0, 4000, 3000}) {
    this->AttachView(RichEditView::Create<View>(*control_));
    view_->CorrectZoomFactor();
    view_->Activate(bounds);
    Settle();
  }
  Page& FirstPage() const { return *view_->DocumentLayout().Pages().GetItem(0); }
  int32_t LU(int32_t twips) const {
    return Model().ToDocumentLayoutUnitConverter().ToLayoutUnits(twips);
  }

  FakeScrollbar vertical_bar_;
  FakeScrollbar horizontal_bar_;
};

}  // namespace qw::testing
