// A picture fetched after the load reaches the content showing it in two notifications: the
// Changing one opens a model update, the Changed one places the picture and ends it. The arrival
// is not the user's edit: it records no undo step and leaves the history and the modified state
// as they were, also at the end of that update, where steps would be recorded.
#pragma once

#include <functional>

namespace qw {

class SimpleDocumentModel;

class PictureArrival {
 public:
  void Begin(SimpleDocumentModel& model);
  // Runs `place` with recording off and ends the update Begin opened (also when `place` throws).
  void Place(SimpleDocumentModel& model, const std::function<void()>& place);

 private:
  bool update_open_ = false;  // Begin opened an update not yet ended
};

}  // namespace qw
