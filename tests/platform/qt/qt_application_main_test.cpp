#include <gtest/gtest.h>

#include "control/window/qt_application_environment.h"

namespace qw::testing {
namespace {

// One application for every test of the folder, gone before the program exits: a test's own
// application, or one kept in a static until exit, was destroyed after Qt's devices and crashed
// the program at its end.
const ::testing::Environment* const kEnvironment = AddOffscreenQtApplication();

}  // namespace
}  // namespace qw::testing
