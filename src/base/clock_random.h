// Injectable sources of time and randomness.
//
// Everything in the engine that asks for the time, a random number or a generated id goes
// through these sources, so a test can pin them and get the same output every run. Salts, keys
// and initialisation vectors come from the secure source, which is the operating system's
// (getrandom) unless a test replaces it.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace qw {

class Clock {
 public:
  virtual ~Clock() = default;
  // The current time in UTC.
  virtual std::chrono::system_clock::time_point Now() const = 0;
};

class SystemClock final : public Clock {
 public:
  std::chrono::system_clock::time_point Now() const override {
    return std::chrono::system_clock::now();
  }
};

// A clock that stands still until told to move (tests).
class FixedClock final : public Clock {
 public:
  explicit FixedClock(std::chrono::system_clock::time_point now) : now_(now) {}
  std::chrono::system_clock::time_point Now() const override { return now_; }
  void Set(std::chrono::system_clock::time_point now) { now_ = now; }
  void Advance(std::chrono::system_clock::duration by) { now_ += by; }

 private:
  std::chrono::system_clock::time_point now_;
};

// Ordinary (not secret) random numbers: generated ids, jitter, sampling.
class RandomSource {
 public:
  virtual ~RandomSource() = default;
  virtual uint64_t NextUInt64() = 0;
  // Uniform in [0, bound); 0 when bound is 0.
  uint64_t NextBelow(uint64_t bound);
  // Uniform in [0, 1).
  double NextDouble();
};

// xoshiro256** seeded by splitmix64: the same seed gives the same sequence on every platform.
class SeededRandom final : public RandomSource {
 public:
  explicit SeededRandom(uint64_t seed);
  uint64_t NextUInt64() override;

 private:
  uint64_t state_[4];
};

// Random bytes for salts and keys.
class SecureRandomSource {
 public:
  virtual ~SecureRandomSource() = default;
  // Fills the buffer; throws qw::Exception when the system cannot supply the bytes.
  virtual void Fill(std::span<uint8_t> bytes) = 0;
};

// The kernel's generator (getrandom); blocks only before the kernel pool is first seeded.
class SystemSecureRandom final : public SecureRandomSource {
 public:
  void Fill(std::span<uint8_t> bytes) override;
};

// The sources in effect. The defaults are the system clock, a SeededRandom seeded from the
// secure source, and SystemSecureRandom. Setting nullptr restores the default. The setters are
// meant for start-up and tests, not for use while other threads draw from the sources.
Clock& CurrentClock();
void SetCurrentClock(std::shared_ptr<Clock> clock);
RandomSource& CurrentRandom();
void SetCurrentRandom(std::shared_ptr<RandomSource> random);
SecureRandomSource& CurrentSecureRandom();
void SetCurrentSecureRandom(std::shared_ptr<SecureRandomSource> random);

// A random (version 4) GUID from the secure source, as "XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX" in
// upper case, in braces when asked. Files use it as an id that must not repeat across documents.
std::string NewGuidText(bool braces);

}  // namespace qw
