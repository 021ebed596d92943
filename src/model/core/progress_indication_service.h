// Where long operations report their progress; whatever the model's service manager holds under
// this interface receives the calls, and without one nothing is reported.
#pragma once

#include <cstdint>
#include <string>

namespace qw {

class IProgressIndicationService {
 public:
  virtual ~IProgressIndicationService() = default;
  virtual void Begin(const std::u16string& displayName, int32_t minProgress, int32_t maxProgress,
                     int32_t currentProgress) = 0;
  virtual void End() = 0;
  virtual void SetProgress(int32_t currentProgress) = 0;
};

}  // namespace qw
