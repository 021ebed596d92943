// Runs a function when the scope ends, also on an exception: state put back however a block ends.
//
// An exception from the function propagates when the scope is left normally; when the scope is
// left by another exception, that one wins and the function's own is dropped.
#pragma once

#include <exception>
#include <utility>

namespace qw {

template <typename F>
class Finally {
 public:
  explicit Finally(F undo) : undo_(std::move(undo)) {}
  ~Finally() noexcept(false) {
    if (std::uncaught_exceptions() <= uncaught_exceptions_) {
      undo_();
      return;
    }
    try {
      undo_();
    } catch (...) {
      // The exception that is leaving the scope is the one worth reporting.
    }
  }
  Finally(const Finally&) = delete;
  Finally& operator=(const Finally&) = delete;

 private:
  F undo_;
  int uncaught_exceptions_ = std::uncaught_exceptions();
};

}  // namespace qw
