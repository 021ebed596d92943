/*
 * Holds the child controllers of a column controller: each AddChild adds one counted reference,
 * RemoveChild drops the first match and ignores an unknown child, and Reset drops them all.
 */
#include "layout/formatter/column_controller.h"

#include <algorithm>

namespace qw {

void CustomColumnController::Reset(Section* /*section*/) {
  ResetToFirstColumn();
  children_.clear();
}

void CustomColumnController::AddChild(CustomColumnController* child) {
  children_.push_back(Ref<CustomColumnController>(child));
}

void CustomColumnController::RemoveChild(CustomColumnController* child) {
  const auto it =
      std::find_if(children_.begin(), children_.end(),
                   [&](const Ref<CustomColumnController>& c) { return c.Get() == child; });
  if (it != children_.end()) children_.erase(it);
}

}  // namespace qw
