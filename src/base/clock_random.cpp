/*
 * Keeps one replaceable clock, ordinary random source and secure random source for the whole
 * process, each in a function-local static built on first use. Ordinary numbers come from a seeded
 * generator, while GUIDs draw on the secure source currently installed. The Current functions hand
 * out plain references, so a reference is good only while something still owns that source;
 * replacing it may destroy it.
 */
#include "base/clock_random.h"

#include <sys/random.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <string>

#include "base/exception.h"

namespace qw {
namespace {

// Advances x in place, so repeated calls on one variable walk through a sequence.
uint64_t SplitMix64(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// k must lie in 1 to 63, because shifting a 64-bit value by 64 is undefined.
constexpr uint64_t RotateLeft(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

std::shared_ptr<Clock>& ClockSlot() {
  static std::shared_ptr<Clock> slot = std::make_shared<SystemClock>();
  return slot;
}

std::shared_ptr<SecureRandomSource>& SecureSlot() {
  static std::shared_ptr<SecureRandomSource> slot = std::make_shared<SystemSecureRandom>();
  return slot;
}

// Takes the seed from the system directly, so a replaced secure source has no influence on it.
std::shared_ptr<RandomSource> MakeDefaultRandom() {
  uint64_t seed = 0;
  SystemSecureRandom().Fill(std::span(reinterpret_cast<uint8_t*>(&seed), sizeof seed));
  return std::make_shared<SeededRandom>(seed);
}

std::shared_ptr<RandomSource>& RandomSlot() {
  static std::shared_ptr<RandomSource> slot = MakeDefaultRandom();
  return slot;
}

}  // namespace

uint64_t RandomSource::NextBelow(uint64_t bound) {
  if (bound == 0) return 0;
  // Rejection keeps the result uniform: drop draws from the incomplete last block.
  const uint64_t limit = UINT64_MAX - UINT64_MAX % bound;
  // With bound 10 the limit is 18446744073709551610, so the six highest values are drawn again.
  uint64_t draw;
  do draw = NextUInt64();
  while (draw >= limit);
  return draw % bound;
}

// The top 53 bits fit a double exactly, so the largest result is 1 - 2^-53 and rounding never
// yields 1.
double RandomSource::NextDouble() { return static_cast<double>(NextUInt64() >> 11) * 0x1.0p-53; }

SeededRandom::SeededRandom(uint64_t seed) {
  // Each pass advances the local seed, so the four words differ and the state cannot be all zeros,
  // which the generator could never leave.
  for (uint64_t& word : state_) word = SplitMix64(seed);
}

uint64_t SeededRandom::NextUInt64() {
  // The result comes from the state before it is stepped.
  const uint64_t result = RotateLeft(state_[1] * 5, 7) * 9;
  const uint64_t t = state_[1] << 17;
  state_[2] ^= state_[0];
  state_[3] ^= state_[1];
  state_[1] ^= state_[2];
  state_[0] ^= state_[3];
  state_[2] ^= t;
  state_[3] = RotateLeft(state_[3], 45);
  return result;
}

void SystemSecureRandom::Fill(std::span<uint8_t> bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    // getrandom may deliver fewer bytes than asked, so the loop continues after those already
    // filled.
    const ssize_t n = getrandom(bytes.data() + done, bytes.size() - done, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw Exception(std::string("The system's secure random source failed: ") +
                      std::strerror(errno));
    }
    done += static_cast<size_t>(n);
  }
}

Clock& CurrentClock() { return *ClockSlot(); }
void SetCurrentClock(std::shared_ptr<Clock> clock) {
  ClockSlot() = clock ? std::move(clock) : std::make_shared<SystemClock>();
}

RandomSource& CurrentRandom() { return *RandomSlot(); }
void SetCurrentRandom(std::shared_ptr<RandomSource> random) {
  RandomSlot() = random ? std::move(random) : MakeDefaultRandom();
}

SecureRandomSource& CurrentSecureRandom() { return *SecureSlot(); }
void SetCurrentSecureRandom(std::shared_ptr<SecureRandomSource> random) {
  SecureSlot() = random ? std::move(random) : std::make_shared<SystemSecureRandom>();
}

std::string NewGuidText(bool braces) {
  std::array<uint8_t, 16> g{};
  CurrentSecureRandom().Fill(g);
  g[6] = static_cast<uint8_t>((g[6] & 0x0F) | 0x40);  // version 4
  g[8] = static_cast<uint8_t>((g[8] & 0x3F) | 0x80);  // RFC 4122 variant
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string s;
  if (braces) s += '{';
  for (size_t i = 0; i < g.size(); ++i) {
    // Dashes before bytes 4, 6, 8 and 10 give the 8-4-4-4-12 digit groups.
    if (i == 4 || i == 6 || i == 8 || i == 10) s += '-';
    s += kHex[g[i] >> 4];
    s += kHex[g[i] & 15];
  }
  if (braces) s += '}';
  return s;
}

}  // namespace qw
