// What the model asks of the layout when a run has to be measured. The layout implements it;
// the model only hands it the objects to measure.
#pragma once

#include "model/core/size.h"
#include "model/core/utils_types.h"

namespace qw {

class IObjectMeasurer {
 public:
  // The size the object takes on the page, in layout units.
  virtual Size MeasureRectangularObject(const IRectangularObject& object) = 0;

 protected:
  ~IObjectMeasurer() = default;
};

}  // namespace qw
