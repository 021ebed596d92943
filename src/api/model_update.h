// The API's writes to the model: each inside one update of the model, so that the views and the
// layout hear of it once, and most of them as one undo step.
#pragma once

#include <utility>

#include "base/finally.h"
#include "model/core/history.h"

namespace qw {

// Runs `change` inside one update of `model`, closed also when it raises; gives what it gives.
template <typename Model, typename F>
decltype(auto) InModelUpdate(Model& model, F&& change) {
  model.BeginUpdate();
  const Finally end_update([&] { model.EndUpdate(); });
  return std::forward<F>(change)();
}

// The same as one undo step: the transaction closes before the update does.
template <typename Model, typename F>
decltype(auto) InUndoStep(Model& model, F&& change) {
  return InModelUpdate(model, [&]() -> decltype(auto) {
    const HistoryTransaction transaction(&model.History());
    return std::forward<F>(change)();
  });
}

// A sub-document's writes as one undo step of its model.
template <typename Document, typename F>
requires requires(Document& document) { document.SimpleModel(); }
decltype(auto) InUndoStep(Document& document, F&& change) {
  return InUndoStep(document.SimpleModel(), std::forward<F>(change));
}

}  // namespace qw
