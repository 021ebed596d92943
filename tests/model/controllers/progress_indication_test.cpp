/*
 * Drives ProgressIndication and RichEditProgressIndicationService against a recording service and
 * compares the calls that reach it as text lines. Time comes from a FixedClock that a test moves
 * by hand, so the half-second decision and the 50 ms throttle are hit to the millisecond without
 * waiting. The fixture ties recorder, service manager, clock and indicator together; the plain
 * tests build their own objects.
 */
#include "model/controllers/progress_indication.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "model/core/service_manager.h"

namespace qw {
namespace {

using std::chrono::milliseconds;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Records every call it receives as one line.
class RecordingService final : public IProgressIndicationService {
 public:
  void Begin(const std::u16string& display_name, int32_t min_progress, int32_t max_progress,
             int32_t current_progress) override {
    // Copies each UTF-16 unit into one char, so display names in these tests must stay ASCII.
    calls.push_back("Begin " + std::string(display_name.begin(), display_name.end()) + " " +
                    std::to_string(min_progress) + " " + std::to_string(max_progress) + " " +
                    std::to_string(current_progress));
  }
  void End() override { calls.push_back("End"); }
  void SetProgress(int32_t current_progress) override {
    calls.push_back("Set " + std::to_string(current_progress));
  }
  std::vector<std::string> calls;
};

class ProgressIndicationTest : public ::testing::Test {
 protected:
  // Runs after the members are built, so progress_ exists before the service is registered and has
  // to look it up later.
  ProgressIndicationTest() { services_.AddService<IProgressIndicationService>(recorder_); }
  std::shared_ptr<RecordingService> recorder_ = std::make_shared<RecordingService>();
  ServiceManager services_;
  FixedClock clock_{std::chrono::system_clock::time_point(std::chrono::hours(24 * 365 * 50))};
  ProgressIndication progress_{&services_, clock_};
};

TEST_F(ProgressIndicationTest, QuickOperationNeverShowsButEndIsForwarded) {
  progress_.Begin(u"Saving", 0, 200, 0);
  clock_.Advance(milliseconds(100));
  progress_.SetProgress(80);  // 40 % within the first half second
  clock_.Advance(milliseconds(400));
  // The decision falls at 500 ms: 90 of 200 is 45 %, and the indicator stays hidden. The 200 at
  // 900 ms is therefore not reported either, although it is the maximum.
  progress_.SetProgress(90);
  EXPECT_EQ(progress_.IndicationState(), ProgressIndicationState::Forbidden);
  clock_.Advance(milliseconds(400));
  progress_.SetProgress(200);
  progress_.End();
  EXPECT_THAT(recorder_->calls, ElementsAre("End"));
}

TEST_F(ProgressIndicationTest, SlowOperationStartsAtItsProgressAndThrottlesUpdates) {
  progress_.Begin(u"Loading", 0, 100, 0);
  clock_.Advance(milliseconds(499));
  progress_.SetProgress(5);  // too early to decide
  EXPECT_THAT(recorder_->calls, IsEmpty());
  clock_.Advance(milliseconds(1));
  // Exactly 500 ms after Begin, with 10 % done: the indication opens at 10, not at the 0 given to
  // Begin, and the same value follows as an update.
  progress_.SetProgress(10);
  EXPECT_THAT(recorder_->calls, ElementsAre("Begin Loading 0 100 10", "Set 10"));
  recorder_->calls.clear();

  clock_.Advance(milliseconds(49));
  progress_.SetProgress(20);  // within 0.05 s of the last update
  clock_.Advance(milliseconds(1));
  progress_.SetProgress(30);
  progress_.SetProgress(30);  // unchanged
  clock_.Advance(milliseconds(10));
  progress_.SetProgress(100);  // always shown, however soon
  progress_.End();
  EXPECT_THAT(recorder_->calls, ElementsAre("Set 30", "Set 100", "End"));
}

TEST_F(ProgressIndicationTest, EqualMinimumAndMaximumUseARangeOfOne) {
  progress_.Begin(u"Merging", 7, 7, 7);
  clock_.Advance(milliseconds(500));
  progress_.SetProgress(7);
  // With the range taken as 1, 7 gives 0 % and 8 gives (8 - 7) / 1 = 100 %, which passes at once
  // because it is the top value.
  progress_.SetProgress(8);
  EXPECT_THAT(recorder_->calls, ElementsAre("Begin Merging 0 100 0", "Set 0", "Set 100"));
}

TEST_F(ProgressIndicationTest, WithoutARegisteredServiceNothingIsReported) {
  services_.RemoveService<IProgressIndicationService>();
  progress_.Begin(u"Saving", 0, 100, 0);
  clock_.Advance(milliseconds(600));
  progress_.SetProgress(10);
  progress_.End();
  // The decision is still taken without a service; just the reporting falls away.
  EXPECT_EQ(progress_.IndicationState(), ProgressIndicationState::Allowed);
  EXPECT_THAT(recorder_->calls, IsEmpty());
}

// The whole 32-bit range must not overflow on the way to a percentage.
TEST_F(ProgressIndicationTest, FullIntegerRangeNormalisesWithoutOverflow) {
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  progress_.Begin(u"Big", kMin, kMax, kMin);
  clock_.Advance(milliseconds(500));
  progress_.SetProgress(kMin);
  clock_.Advance(milliseconds(50));
  // 0 lies 2^31 above kMin in a range of 2^32 - 1. Both numbers are too large for int32_t, and the
  // result comes out as 50.
  progress_.SetProgress(0);
  progress_.SetProgress(kMax);
  EXPECT_THAT(recorder_->calls, ElementsAre("Begin Big 0 100 0", "Set 0", "Set 50", "Set 100"));
}

TEST(ProgressIndication, WithoutAProviderNothingIsReported) {
  const FixedClock clock{std::chrono::system_clock::time_point()};
  ProgressIndication progress(nullptr, clock);
  progress.Begin(u"Saving", 0, 100, 0);
  progress.SetProgress(1);
  progress.End();
  EXPECT_EQ(progress.IndicationState(), ProgressIndicationState::Unknown);
}

TEST(RichEditProgressIndicationService, ForwardsOnlyWhileNotSuspended) {
  auto recorder = std::make_shared<RecordingService>();
  ServiceManager services;
  services.AddService<IProgressIndicationService>(recorder);
  RichEditProgressIndicationService service(services);

  service.SuspendProgressIndication();
  service.SuspendProgressIndication();
  // Suspensions are counted: two suspends and one resume leave one open, so the first round of
  // calls is dropped.
  service.ResumeProgressIndication();
  service.Begin(u"A", 0, 10, 1);
  service.SetProgress(2);
  service.End();
  EXPECT_THAT(recorder->calls, IsEmpty());

  service.ResumeProgressIndication();
  service.Begin(u"B", 0, 10, 1);
  service.SetProgress(2);
  service.End();
  // The values arrive as given, 0 10 1, and are not converted to the 0 to 100 scale that
  // ProgressIndication reports.
  EXPECT_THAT(recorder->calls, ElementsAre("Begin B 0 10 1", "Set 2", "End"));
}

TEST(RichEditProgressIndicationService, WithoutARegisteredServiceDoesNothing) {
  ServiceManager services;
  RichEditProgressIndicationService service(services);
  service.Begin(u"A", 0, 10, 1);
  service.SetProgress(2);
  service.End();
  EXPECT_EQ(services.GetService<IProgressIndicationService>(), nullptr);
}

}  // namespace
}  // namespace qw
