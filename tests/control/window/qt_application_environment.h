// The application of a widget test: made before the first test and gone before the program
// exits, so that Qt's devices never outlive it.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>

namespace qw::testing {

class QtApplicationEnvironment final : public ::testing::Environment {
 public:
  void SetUp() override { application_ = std::make_unique<QApplication>(argc_, argv_); }
  void TearDown() override { application_.reset(); }

 private:
  int argc_ = 1;
  char name_[16] = "qw_widget_tests";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<QApplication> application_;
};

}  // namespace qw::testing
