// The service that corrects what was just typed (a replaced word, a capital at a sentence's start).
// The editing control registers it with the model's services; the model asks it at the end of an
// update that recorded the autocorrect action.
#pragma once

#include <memory>

namespace qw {

// What the service found to correct; only the service that made it reads it.
class AutoCorrectInfo {
 public:
  virtual ~AutoCorrectInfo() = default;
};

class IAutoCorrectService {
 public:
  virtual ~IAutoCorrectService() = default;
  // nullptr when there is nothing to correct.
  virtual std::unique_ptr<AutoCorrectInfo> CalculateAutoCorrectInfo() = 0;
  virtual void ApplyAutoCorrectInfo(const AutoCorrectInfo& info) = 0;
};

}  // namespace qw
