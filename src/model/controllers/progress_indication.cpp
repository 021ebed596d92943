/*
 * Raw progress values become percentages, and few of them reach the IProgressIndicationService
 * that the provider returns at the time of the call. Begin merely records the starting values; a
 * SetProgress that comes at least the decision delay later moves the state from Unknown to Allowed
 * or Forbidden, where it stays until the next Begin. indication_time_ holds the start of the
 * operation first and the last forwarded update later, so both delays are measured from the same
 * field.
 */
#include "model/controllers/progress_indication.h"

#include <algorithm>

#include "model/core/service_manager.h"

namespace qw {

std::shared_ptr<IProgressIndicationService> RichEditProgressIndicationService::ActiveService()
    const {
  if (suspend_count_ != 0) return nullptr;
  return provider_.GetService<IProgressIndicationService>();
}

void RichEditProgressIndicationService::Begin(const std::u16string& display_name,
                                              int32_t min_progress, int32_t max_progress,
                                              int32_t current_progress) {
  if (auto service = ActiveService()) {
    service->Begin(display_name, min_progress, max_progress, current_progress);
  }
}

void RichEditProgressIndicationService::End() {
  if (auto service = ActiveService()) service->End();
}

void RichEditProgressIndicationService::SetProgress(int32_t current_progress) {
  if (auto service = ActiveService()) service->SetProgress(current_progress);
}

void ProgressIndication::Begin(const std::u16string& display_name, int32_t min_progress,
                               int32_t max_progress, int32_t current_progress) {
  display_name_ = display_name;
  min_progress_ = min_progress;
  // The lower bound of 1 keeps NormalizeProgress from dividing by zero when the maximum equals the
  // minimum.
  progress_range_ = std::max<int64_t>(1, int64_t{max_progress} - min_progress);
  normalized_progress_ = NormalizeProgress(current_progress);
  indication_time_ = clock_.Now();
  indication_state_ = ProgressIndicationState::Unknown;
}

void ProgressIndication::SetProgress(int32_t current_progress) {
  const int32_t progress = NormalizeProgress(current_progress);
  if (indication_state_ == ProgressIndicationState::Unknown &&
      clock_.Now() - indication_time_ >= kDecisionDelay) {
    DecideWhetherToShow(progress);
  }
  // When the decision above has just shown the indicator, it also stored this percentage, so the
  // call ends here and the value is not sent twice.
  if (progress == normalized_progress_) return;
  normalized_progress_ = progress;
  if (indication_state_ == ProgressIndicationState::Allowed && UpdateIsDue(progress)) {
    UpdateIndication();
    indication_time_ = clock_.Now();
  }
}

void ProgressIndication::DecideWhetherToShow(int32_t normalized_progress) {
  if (normalized_progress > kProgressLimit) {
    indication_state_ = ProgressIndicationState::Forbidden;
    return;
  }
  indication_state_ = ProgressIndicationState::Allowed;
  normalized_progress_ = normalized_progress;
  BeginIndication();
  UpdateIndication();
  indication_time_ = clock_.Now();
}

bool ProgressIndication::UpdateIsDue(int32_t normalized_progress) const {
  return normalized_progress == 100 || clock_.Now() - indication_time_ >= kUpdateInterval;
}

void ProgressIndication::End() {
  // The service also gets this call when its Begin was held back, so it must accept an End without
  // a Begin.
  if (auto service = GetProgressIndicationService()) service->End();
}

void ProgressIndication::BeginIndication() {
  if (auto service = GetProgressIndicationService()) {
    service->Begin(display_name_, 0, 100, normalized_progress_);
  }
}

void ProgressIndication::UpdateIndication() {
  if (auto service = GetProgressIndicationService()) service->SetProgress(normalized_progress_);
}

std::shared_ptr<IProgressIndicationService> ProgressIndication::GetProgressIndicationService()
    const {
  return provider_ ? provider_->GetService<IProgressIndicationService>() : nullptr;
}

int32_t ProgressIndication::NormalizeProgress(int32_t current_progress) const {
  // With a minimum of 10 and a range of 50, a current value of 35 gives 25 * 100 / 50 = 50.
  return static_cast<int32_t>((int64_t{current_progress} - min_progress_) * 100 / progress_range_);
}

}  // namespace qw
