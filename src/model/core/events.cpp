/*
 * Hands out one constant arguments object, built on the first call.
 */
#include "model/core/events.h"

namespace qw {

const EventArgs& EventArgs::Empty() {
  static const EventArgs kEmpty;
  return kEmpty;
}

}  // namespace qw
