/*
 * Exercises the process-wide clock, random and secure random sources, and the GUID text built on
 * the secure one. A test pins a source by handing over a shared pointer and restores the default
 * by passing null. These sources are shared state, so a test that pins one has to restore it
 * before it ends, or later tests would run on the pinned source.
 */
#include "base/clock_random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>

namespace qw {
namespace {

TEST(ClockRandom, SourcesCanBePinnedAndRestored) {
  using namespace std::chrono;
  auto fixed = std::make_shared<FixedClock>(sys_days{2024y / 2 / 29});
  SetCurrentClock(fixed);
  fixed->Advance(hours(1));
  EXPECT_EQ(CurrentClock().Now(), sys_days{2024y / 2 / 29} + hours(1));
  SetCurrentClock(nullptr);
  // The default clock gives a present time, which lies after the pinned day, so no exact value is
  // needed to tell the two apart.
  EXPECT_GT(CurrentClock().Now(), sys_days{2024y / 2 / 29});

  SetCurrentRandom(std::make_shared<SeededRandom>(42));
  const uint64_t first = CurrentRandom().NextUInt64();
  SetCurrentRandom(std::make_shared<SeededRandom>(42));
  EXPECT_EQ(CurrentRandom().NextUInt64(), first);
  SetCurrentRandom(nullptr);
}

TEST(ClockRandom, DrawsStayInRange) {
  SeededRandom random(7);
  for (int i = 0; i < 1000; ++i) {
    EXPECT_LT(random.NextBelow(6), 6u);
    const double d = random.NextDouble();
    EXPECT_GE(d, 0.0);
    EXPECT_LT(d, 1.0);
  }
  // No number is below 0, so an empty range gives 0 instead of dividing by it or failing.
  EXPECT_EQ(random.NextBelow(0), 0u);
}

TEST(ClockRandom, SecureBytesDiffer) {
  std::set<std::array<uint8_t, 16>> seen;
  for (int i = 0; i < 4; ++i) {
    std::array<uint8_t, 16> salt{};
    CurrentSecureRandom().Fill(salt);
    seen.insert(salt);
  }
  EXPECT_EQ(seen.size(), 4u);
}

class FilledSecureRandom final : public SecureRandomSource {
 public:
  explicit FilledSecureRandom(uint8_t value) : value_(value) {}
  void Fill(std::span<uint8_t> bytes) override { std::fill(bytes.begin(), bytes.end(), value_); }

 private:
  uint8_t value_;
};

TEST(ClockRandom, GuidTextCarriesVersionAndVariantOverTheSecureBytes) {
  struct Case {
    uint8_t fill;
    bool braces;
    const char* expected;
  };
  // The two fills show which bits are overwritten. The version digit becomes 4 in both; the
  // variant digit keeps its low two bits, so 0 turns into 8 and F into B.
  const Case cases[] = {
      {0x00, false, "00000000-0000-4000-8000-000000000000"},
      {0xFF, true, "{FFFFFFFF-FFFF-4FFF-BFFF-FFFFFFFFFFFF}"},
  };
  for (const Case& c : cases) {
    SetCurrentSecureRandom(std::make_shared<FilledSecureRandom>(c.fill));
    EXPECT_EQ(NewGuidText(c.braces), c.expected);
  }
  // Must come before the last check: with the constant source still set, both GUIDs would be
  // equal.
  SetCurrentSecureRandom(nullptr);
  EXPECT_NE(NewGuidText(false), NewGuidText(false));
}

}  // namespace
}  // namespace qw
