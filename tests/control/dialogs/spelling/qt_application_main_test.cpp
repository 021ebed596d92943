#include <gtest/gtest.h>

#include "control/window/qt_application_environment.h"

namespace qw::testing {
namespace {

// One application for every test of the folder, gone before the program exits.
const ::testing::Environment* const kEnvironment = AddOffscreenQtApplication();

}  // namespace
}  // namespace qw::testing
