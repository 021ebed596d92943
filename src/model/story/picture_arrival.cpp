/*
 * Brackets the late placing of a picture: Begin opens a model update, and Place runs the caller's
 * step with history disabled before ending it.
 */
#include "model/story/picture_arrival.h"

#include <utility>

#include "model/core/history.h"
#include "model/story/simple_document_model.h"

namespace qw {

void PictureArrival::Begin(SimpleDocumentModel& model) {
  if (model.IsDestroying()) return;
  model.BeginUpdate();
  update_open_ = true;
}

void PictureArrival::Place(SimpleDocumentModel& model, const std::function<void()>& place) {
  if (model.IsDestroying()) return;
  DocumentHistory& history = model.History();
  history.DisableHistory();
  try {
    place();
  } catch (...) {
    // Clearing the flag while reading it ends one Begin's update at most once.
    if (std::exchange(update_open_, false)) model.EndUpdate();
    history.EnableHistory();
    throw;
  }
  if (std::exchange(update_open_, false)) model.EndUpdate();
  history.EnableHistory();
}

}  // namespace qw
