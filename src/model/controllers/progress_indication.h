// Progress of long operations (loading, saving, merging), throttled so that quick operations never
// show an indicator.
//
// ProgressIndication waits half a second after Begin before it decides: an operation that is past
// 30 % by then will soon be done and shows nothing at all; a slower one shows the indicator and
// then updates it at most every 0.05 s (and always at 100 %), so that reporting costs little even
// when callers report every item. End is always passed on.
//
// RichEditProgressIndicationService is the document model's switch over whatever the host
// registered: it forwards the three calls unless indication is suspended.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "base/clock_random.h"
#include "model/controllers/progress_indication_service.h"
#include "model/core/utils_types.h"

namespace qw {

class ServiceManager;

class IRichEditProgressIndicationService {
 public:
  virtual ~IRichEditProgressIndicationService() = default;
  virtual void SuspendProgressIndication() = 0;
  virtual void ResumeProgressIndication() = 0;
};

// Forwards to the IProgressIndicationService of the provider while not suspended. Suspends nest:
// each needs its own resume (the count has no lower bound, as callers pair them).
class RichEditProgressIndicationService final : public IProgressIndicationService,
                                                public IRichEditProgressIndicationService {
 public:
  // The provider outlives the service (it is the document model's, which owns both).
  explicit RichEditProgressIndicationService(ServiceManager& provider) : provider_(provider) {}

  void Begin(const std::u16string& display_name, int32_t min_progress, int32_t max_progress,
             int32_t current_progress) override;
  void End() override;
  void SetProgress(int32_t current_progress) override;
  void SuspendProgressIndication() override { ++suspend_count_; }
  void ResumeProgressIndication() override { --suspend_count_; }

 private:
  std::shared_ptr<IProgressIndicationService> ActiveService() const;

  ServiceManager& provider_;
  int32_t suspend_count_ = 0;
};

class ProgressIndication : public IProgressIndicationService {
 public:
  // The provider (the document model's services; without one nothing is reported) and the clock
  // outlive the object.
  explicit ProgressIndication(ServiceManager* provider, const Clock& clock = CurrentClock())
      : provider_(provider), clock_(clock) {}
  ~ProgressIndication() override = default;

  void Begin(const std::u16string& display_name, int32_t min_progress, int32_t max_progress,
             int32_t current_progress) override;
  void SetProgress(int32_t current_progress) override;
  void End() override;

  ProgressIndicationState IndicationState() const { return indication_state_; }

 protected:
  static constexpr int32_t kProgressLimit = 30;
  static constexpr std::chrono::milliseconds kDecisionDelay{500};
  static constexpr std::chrono::milliseconds kUpdateInterval{50};

  virtual void BeginIndication();
  virtual void UpdateIndication();
  virtual std::shared_ptr<IProgressIndicationService> GetProgressIndicationService() const;
  // (current - minimum) * 100 / range, truncated toward zero.
  virtual int32_t NormalizeProgress(int32_t current_progress) const;

 private:
  void DecideWhetherToShow(int32_t normalized_progress);
  bool UpdateIsDue(int32_t normalized_progress) const;

  ServiceManager* provider_;
  const Clock& clock_;
  std::chrono::system_clock::time_point indication_time_;
  std::u16string display_name_;
  int32_t min_progress_ = 0;
  // Computed in 64 bits: the minimum and maximum may lie further apart than 32 bits hold.
  int64_t progress_range_ = 1;
  int32_t normalized_progress_ = 0;  // 0 to 100
  ProgressIndicationState indication_state_ = ProgressIndicationState::Unknown;
};

}  // namespace qw
