// A keyboard on which exactly the listed keys are down, for tests of key and mouse handling.
#pragma once
#include <cstdint>
#include <set>
#include <utility>

#include "platform/input/keys.h"

namespace qw::testing_support {

class KeysDown final : public IKeyboardState {
 public:
  explicit KeysDown(std::set<uint16_t> down) : down_(std::move(down)) {}
  bool IsKeyDown(uint16_t virtual_key) const override { return down_.contains(virtual_key); }

 private:
  std::set<uint16_t> down_;
};

}  // namespace qw::testing_support
