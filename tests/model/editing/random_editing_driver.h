// Drives one document through random edits with undo and redo at random, and checks after every
// step what the model must be: undo gives back the state from before the undone step exactly,
// redo the state after it, `Modified` is true exactly away from the save point, and the story's
// own invariants hold. The choices come from a seeded generator (the CTest test) or from fuzz
// input bytes (the fuzz target), so a failure can always be replayed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <random>
#include <span>
#include <string>

namespace qw::random_editing {

// Where the driver's choices come from.
class ChoiceSource {
 public:
  virtual ~ChoiceSource() = default;
  // A number in [0, bound); `bound` is at least 1.
  virtual uint32_t Below(uint32_t bound) = 0;
};

class SeededChoices final : public ChoiceSource {
 public:
  explicit SeededChoices(uint32_t seed) : engine_(seed) {}
  uint32_t Below(uint32_t bound) override {
    return std::uniform_int_distribution<uint32_t>(0, bound - 1)(engine_);
  }

 private:
  std::mt19937 engine_;
};

// Two bytes per choice; zeros once the bytes are used up.
class ByteChoices final : public ChoiceSource {
 public:
  explicit ByteChoices(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  uint32_t Below(uint32_t bound) override;
  bool Exhausted() const { return next_ >= bytes_.size(); }

 private:
  std::span<const uint8_t> bytes_;
  size_t next_ = 0;
};

class RandomEditingDriver {
 public:
  // Builds a small document of three paragraphs with a few intervals and custom marks over it,
  // a header and a footer in its first section, one more character and paragraph style, a list
  // and two document variables.
  explicit RandomEditingDriver(ChoiceSource& choices);
  ~RandomEditingDriver();
  RandomEditingDriver(const RandomEditingDriver&) = delete;
  RandomEditingDriver& operator=(const RandomEditingDriver&) = delete;

  // Makes one random step and checks the model; answers what went wrong, or empty.
  std::string Step();
  // What the last step did, for the failure message.
  const std::string& LastStep() const;
  // The model as the checks see it, for tracing a failure.
  std::string DescribeState() const;

  // The driver's inside, shared by the files of its steps and checks (random_editing_impl.h).
  class Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace qw::random_editing
