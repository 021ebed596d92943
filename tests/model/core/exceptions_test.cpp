/*
 * Checks the text carried by a size-valued argument error, and that the unhandled-exception event
 * args refer to the caller's exception and start out unhandled.
 */
#include "model/core/exceptions.h"
#include "support/message_of.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace qw {
namespace {

using testing_support::MessageOf;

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
  // Compares addresses, so the args must refer to the caller's object and not hold a copy.
  EXPECT_EQ(&args.Exception(), &error);
  args.SetHandled(true);
  EXPECT_TRUE(args.Handled());
}

}  // namespace
}  // namespace qw
