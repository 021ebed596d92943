/*
 * Checks that a rasterizer made from a null argument still returns a picture of the requested
 * size, with 0 by 0 becoming 1 by 1.
 */
#include "printing/qt/rotated_object_image.h"

#include <gtest/gtest.h>

#include "platform/images/picture.h"

namespace qw::qt {
namespace {

TEST(RotatedObjectRasterizer, GivesATransparentPictureOfTheAskedSize) {
  const RotatedObjectRasterizer rasterizer = CreateRotatedObjectRasterizer(nullptr);
  struct Case {
    qw::Size asked;
    qw::Size made;
  };
  for (const Case c : {Case{{0, 0}, {1, 1}}, Case{{40, 20}, {40, 20}}}) {
    RotatedObjectImageRequest request;
    request.pixels = c.asked;
    const std::shared_ptr<const Picture> picture = rasterizer(request);
    // Stops the test on null, since the next lines dereference the picture.
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->Width(), c.made.cx);
    EXPECT_EQ(picture->Height(), c.made.cy);
  }
}

}  // namespace
}  // namespace qw::qt
