#include "model/core/events.h"

namespace qw {

const EventArgs& EventArgs::Empty() {
  static const EventArgs empty;
  return empty;
}

}  // namespace qw
