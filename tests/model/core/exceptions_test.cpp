#include "model/core/exceptions.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace qw {
namespace {

template <typename E>
std::u16string MessageOf(const std::function<void()>& raise) {
  try {
    raise();
  } catch (const E& e) {
    return e.Message();
  }
  ADD_FAILURE() << "nothing of the expected type was raised";
  return {};
}

TEST(Raisers, RaiseSizesAsTheirTwoExtents) {
  EXPECT_EQ(MessageOf<RichEditException>([] {
              ThrowArgumentExceptionForSizeValue(u"ActualSize", Size{-3, 40});
            }),
            u"'(cx: -3, cy: 40)' is not a valid value for 'ActualSize'");
}

TEST(ExceptionEventArgs, CarryTheExceptionAndStartUnhandled) {
  const RichEditException error(u"bad");
  RichEditUnhandledExceptionEventArgs args(error);
  EXPECT_FALSE(args.Handled());
  EXPECT_EQ(&args.Exception(), &error);
  args.SetHandled(true);
  EXPECT_TRUE(args.Handled());
}

}  // namespace
}  // namespace qw
