// The settings a document keeps for its web view.
#pragma once

#include <cstdint>

namespace qw {

// The page margins a document keeps for its web view; none set is the usual case.
class WebSettings {
 public:
  int32_t LeftMargin() const { return left_margin_; }
  void SetLeftMargin(int32_t value) { left_margin_ = value; }
  int32_t TopMargin() const { return top_margin_; }
  void SetTopMargin(int32_t value) { top_margin_ = value; }
  int32_t RightMargin() const { return right_margin_; }
  void SetRightMargin(int32_t value) { right_margin_ = value; }
  int32_t BottomMargin() const { return bottom_margin_; }
  void SetBottomMargin(int32_t value) { bottom_margin_ = value; }
  bool IsBodyMarginsSet() const {
    return left_margin_ != 0 || top_margin_ != 0 || right_margin_ != 0 || bottom_margin_ != 0;
  }

 private:
  int32_t left_margin_ = 0;
  int32_t top_margin_ = 0;
  int32_t right_margin_ = 0;
  int32_t bottom_margin_ = 0;
};

}  // namespace qw
