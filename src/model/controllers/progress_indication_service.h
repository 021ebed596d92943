// Where long operations report their progress; whatever the model's service manager holds under
// this interface receives the calls, and without one nothing is reported.
#pragma once

#include <cstdint>
#include <string>

namespace qw {

class IProgressIndicationService {
 public:
  virtual ~IProgressIndicationService() = default;
  virtual void Begin(const std::u16string& display_name, int32_t min_progress, int32_t max_progress,
                     int32_t current_progress) = 0;
  virtual void End() = 0;
  virtual void SetProgress(int32_t current_progress) = 0;
};

}  // namespace qw
