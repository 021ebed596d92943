// Runs a function when the scope ends, also on an exception: state put back however a block ends.
#pragma once

#include <utility>

namespace qw {

template <typename F>
class Finally {
 public:
  explicit Finally(F undo) : undo_(std::move(undo)) {}
  ~Finally() { undo_(); }
  Finally(const Finally&) = delete;
  Finally& operator=(const Finally&) = delete;

 private:
  F undo_;
};

}  // namespace qw
